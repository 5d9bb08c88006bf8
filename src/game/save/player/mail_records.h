// The mails that the player record keeps for `MailDataManager`. Time stamps are in Unix seconds.
#pragma once

#include "game/save/player/user_info.h"
#include "game/shop/item_ids.h"

namespace jorvel::Jorvel_App_API {
struct Mail;
}

namespace jorvel::MailData {

enum class PrefabType : int32_t { Support, Gift, Message, Send, Pending, WelcomeBack, LoginBonus, ForceInfiniteHeart };

// A row of any tab of the mail box.
struct InfoBase {
  PrefabType PrefabID = PrefabType::Support;
  // The sender, when that is a known friend.
  std::shared_ptr<Data::User::IUserInfoDatable> User;
  NullableString FriendID;

  virtual ~InfoBase() = default;

  // Looks `User` up among the players met in this run, if there is a `FriendID`. True when one was found.
  bool SyncUserByID();

  static void Describe(ArrayFields<InfoBase>& f);
};

struct ReceiveShow;

// A mail that has come, but is not listed yet.
struct ReceiveHide : InfoBase {
  static constexpr int32_t kNoStoryDemo = -1;

  enum class ServerMailType : int32_t { Support = 1, Present, FriendGift, WelcomeBack, LoginBonus, Compensation = 99 };

  struct ItemData {
    Define::Item::Id ID{};
    int32_t Count = 0;

    static void Describe(ArrayFields<ItemData>& f);
  };

  std::string MailID;
  std::string Title;
  std::optional<std::vector<ItemData>> Item;
  int32_t StoryDemoID = kNoStoryDemo;
  bool IsSupport = false;
  double ReceiveTimeStamp = 0;
  bool IsInvisible = false;
  double Expire = 0;

  DateTime ReceiveTimeUTC() const;
  DateTime ExpireTimeUTC() const;
  bool IsNoExpire() const { return Expire == 0; }
  // Empty when there is no `Item`.
  std::span<const ItemData> Items() const { return Item ? std::span(*Item) : std::span<const ItemData>(); }
  bool HasAnyItem(std::span<const Define::Item::Id> ids) const;

  // A friend's gift is left without contents.
  static std::shared_ptr<ReceiveHide> Create(const Jorvel_App_API::Mail& mail);

  // A copy, with a sender of its own, that stays listed for `span` from now.
  std::shared_ptr<ReceiveShow> ConvertShowData(TimeSpan span) const;

  static void Describe(ArrayFields<ReceiveHide>& f);
};

// A mail in the list.
struct ReceiveShow : ReceiveHide {
  double LimitShowTimeStamp = 0;

  DateTime LimitShowTimeUTC() const;
  TimeSpan RemainLimitSpan() const;
  void SetRemainLimitSpan(TimeSpan span);

  static void Describe(ArrayFields<ReceiveShow>& f);
};

}  // namespace jorvel::MailData

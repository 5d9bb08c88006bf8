// The mail box (see docs/social.md): mail from the server, the story characters' daily gifts, the gifts that the player
// sends, and the three tabs' badges. The mails themselves are in the player record.
//
// A server mail is fetched, stored, listed, and then received or left to expire.
#pragma once

#include <set>

#include "engine/async/observable.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/core/values/random.h"
#include "game/save/player/mail_records.h"

namespace jorvel {

namespace Data::User {
class Player;
}
namespace Jorvel_App_API {
struct Mail;
}

class MailDataManager : public SingletonComponent<MailDataManager> {
 public:
  using PrefabType = MailData::PrefabType;
  using InfoBase = MailData::InfoBase;
  using ReceiveHide = MailData::ReceiveHide;
  using ReceiveShow = MailData::ReceiveShow;
  using ItemData = ReceiveHide::ItemData;
  using ListedMails = std::vector<std::shared_ptr<ReceiveShow>>;
  using ItemCounts = OrderedMap<Define::Item::Id, int>;

  // The tabs.
  enum class MailType { Receive, Send, Accept };
  enum class ConnectType { GetMails, PostMailsACK, PostGift };

  // A mail's order to clear a city's stages up to this one. The listener answers `done`: true when it has, false when
  // it could not, which leaves the mail listed.
  struct StageGrant {
    int cityId = 0;
    Define::City::TimeZone timeZone{};
    int stageOrder = 0;
    uint8_t stars = 3;
    Completion<bool> done{};
  };

  struct GiftAddressee {
    std::string friendCode;
    // The caller's own name for its row.
    std::string entryId;
  };

  // Beyond this, gifts wait unlisted.
  static constexpr size_t MAX_SHOW_RECEIVE_DATA_COUNT = 50;
  static constexpr std::string_view MAIL_ID_NONE{};
  // How long each kind stays listed.
  static constexpr int LIMIT_GIFT_DAYS = 3;
  static constexpr int LIMIT_SUPPORT_DAYS = 30;
  static constexpr int LIMIT_OTHER_DAYS = 14;
  // The fewest and the most characters who send a gift in a day.
  static constexpr Vector2Int HOLLIN_RECEIVE_MINMAX{1, 5};

  // The first badge counts are in place.
  bool IsInit() const { return mIsInit; }
  bool IsConnecting() const { return !m_ConnectState.empty(); }
  // Whether that call has ended in this run, well or badly.
  bool HaveConnected(ConnectType type) const { return m_HaveConnected.contains(type); }

  // For whoever changes what a tab holds: its badge follows within a frame.
  void ForceUpdateBadge(MailType tab) { m_ForceUpdateBadgeFlags.insert(tab); }
  static Define::Jorvel::BadgeType ConvertToBadgeType(MailType tab);

  // The Receive tab. Drops what has expired, lists what there is room for, and saves if that changed anything.
  ListedMails GetReceiveListData(bool updateSpecialItems);
  // The friends who have had no gift in this game day.
  std::vector<InfoBase> GetSendListData();
  std::vector<InfoBase> GetPendingListData() const;

  // These two calls run to their end even when the caller stops waiting.
  Task<> ConnectRequestReceiveMailDataAsync();
  // The entry ids of the gifts that went: all, or none.
  Task<std::vector<std::string>> SendGiftAsync(std::vector<GiftAddressee> addressees);

  // Grants what the listed mails of these ids hold, saves, and gives the sums. A mail that grants stages is left listed
  // while nobody listens to `OnGrantStage`, and all are left while the fetched mails cannot be stored.
  Task<ItemCounts> ReceiveMailDataAsync(std::vector<std::string> mailIds);
  Observable<StageGrant> OnGrantStage() const { return m_OnGrantStage; }
  Observable<> OnGrantCountry() const { return m_OnGrantCountry; }

  // A grant item is a command from support, whose count is its argument.
  static bool IsGrantItem(Define::Item::Id id);
  bool HaveGrantItem() const;
  static std::string GenerateGrantItemDescription(Define::Item::Id id, int num);
  static std::string GenerateGrantItemSubDescription(Define::Item::Id id, int num);

  // Lists the befriended characters' gifts once a game day. It never ends: the city runs it as a task of its own.
  Task<> BeginReceiveHollinFriendGiftAsync();
  // Draws what a gift holds.
  ItemData GenerateGiftId();

  // None of these three saves.
  void AddHideReceiveDirect(std::shared_ptr<ReceiveHide> mail);
  std::shared_ptr<ReceiveShow> AddShowReceiveDirect(const ReceiveHide& mail, double limitSeconds);
  void RemoveReceiveShowUserGiftWithChildren(const Data::User::UserInfoBase* user);
  // Logs what a mail holds: at step 1 when it comes, at step 2 when it is received.
  static void Receive_Support_Data(const ReceiveHide& mail, int step);

  // What the listed welcome-back mails hold, and the listed mails of unlimited lives, which the city receives unasked.
  std::vector<ItemData> WelcomeBackItems;
  std::vector<std::string> ForceInfiniteHeartMailIDs;

 private:
  static Data::User::Player& player();

  void LateAwake() override;
  Task<> Initialize();
  int CountTab(MailType tab);
  void UpdateBadge(MailType tab);
  Task<> KeepBadge(MailType tab, float intervalSeconds);

  void BeginGiftDayIfDue();

  bool TakeBackFarLimits(DateTime now);
  bool DropExpiredMails(DateTime now);
  bool DropRepeatedMails();
  bool ListStoredMails(DateTime now);
  void CollectWelcomeBackItems();
  void CollectForcedMailIDs();

  Task<> FetchMails();
  void EndCall(ConnectType type);
  void StoreNewMails(const std::vector<Jorvel_App_API::Mail>& mails);
  void RecallUnacknowledged();
  static Completion<bool> RememberUnacknowledged(const std::set<std::string>& ids);
  Task<bool> SaveFetchedMails();
  Task<> PostGifts(std::vector<std::string> friendCodes, Completion<bool> sent);
  void NoteGiftsSent(const std::vector<std::string>& friendCodes);

  Task<bool> RunCommands(std::shared_ptr<ReceiveShow> mail);
  Task<bool> RunCommand(ItemData command);
  Task<bool> GrantStages(StageGrant grant, bool showPanel);
  Task<> GrantCountry(int countryId);
  void TakeMail(const std::shared_ptr<ReceiveShow>& mail, ItemCounts& received);

  void ListCharacterGifts(DateTime now);
  std::string MakeCharacterGiftID(Types::Random& random);

  bool mIsInit = false;
  // In minutes.
  float m_DailyGiftByHollinFriendInterval = 10;
  // The ids that a character gift may not take.
  std::set<std::string> m_IgnoreConnectMailId;
  // The fetched mails that the server may send again. Kept in the preferences too.
  std::set<std::string> mUnacknowledged;
  // The ids that the preferences hold on the disk, with their mails in a save there too.
  std::set<std::string> mRemembered;
  // The calls that are under way, or wait for another to end.
  std::set<ConnectType> m_ConnectState;
  bool mLineIsBusy = false;
  std::set<ConnectType> m_HaveConnected;
  std::set<MailType> m_ForceUpdateBadgeFlags;
  std::optional<Types::Random> m_GiftIdRandom;
  Subject<StageGrant> m_OnGrantStage;
  Subject<> m_OnGrantCountry;
};

}  // namespace jorvel

// What a gift holds, and the story characters' daily gifts, which are made on this device alone.

#include "engine/base/far_marks.h"
#include "engine/text/format.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/wording/localize_manager.h"

#include "engine/async/timeless_wait.h"
namespace jorvel {
namespace {

using Define::Item::Id;

// Eighty equally likely entries.
std::vector<MailDataManager::ItemData> MakeGiftPool() {
  std::vector<MailDataManager::ItemData> pool;
  for (const Id booster :
       {Id::FreeBoosterMissileBomb, Id::FreeBoosterFennickDouble, Id::FreeBoosterRirivoBall, Id::FreeBoosterPointCrush,
        Id::FreeBoosterSideCrush, Id::FreeBoosterFallCrush, Id::FreeBoosterShuffle}) {
    pool.push_back({booster, 1});
  }
  // How often an entry is repeated sets its odds. The loop adds 13 films, 12 lives, 12 tens, 4
  // fifties and 32 fives of coins; with the seven boosters above that makes 80, so five coins come
  // 32 times in 80, or 40%. Another entry of one kind lowers the odds of all the others.
  for (int i = 0; i < 32; ++i) {
    if (i < 13) pool.push_back({Id::Film, 1});
    if (i < 12) pool.insert(pool.end(), {{Id::Life, 1}, {Id::FreeCoin, 10}});
    if (i < 4) pool.push_back({Id::FreeCoin, 50});
    pool.push_back({Id::FreeCoin, 5});
  }
  return pool;
}

}  // namespace

MailDataManager::ItemData MailDataManager::GenerateGiftId() {
  static const std::vector<ItemData> kPool = MakeGiftPool();
  // The generator is empty until LateAwake fills it, so no gift may be drawn earlier.
  return m_GiftIdRandom->PickUp(kPool);
}

Task<> MailDataManager::BeginReceiveHollinFriendGiftAsync() {
  // The day's gifts listed by a clock far ahead are today's.
  const auto isDue = [] {
    if (TakeBackFarMark(player().MailReceiveHollinFriendTimeStamp, DateTimeUtil::NowSeconds(),
                        "The characters' gifts")) {
      Data::UserData::Instance().SavePlayerData();
    }
    // Read only after the mark may have been taken back. Zero means that no gifts were ever
    // listed, which makes them due at once.
    const int64_t last = player().MailReceiveHollinFriendTimeStamp;
    return last == 0 || DateTimeUtil::IsNextDayJorvel(ToDateTime(last), DateTimeUtil::Now());
  };
  while (true) {
    co_await WaitUntilTimeless(
        [] { return std::ssize(player().FriendHollinCharacterList) >= HOLLIN_RECEIVE_MINMAX.x; });
    if (isDue()) ListCharacterGifts(DateTimeUtil::Now());
    // At the default of 10 this looks again after 600 seconds, so a new day's gifts can come some
    // minutes late.
    co_await WaitRealSeconds(m_DailyGiftByHollinFriendInterval * 60);
  }
}

void MailDataManager::ListCharacterGifts(DateTime now) {
  Types::Random random;
  int giftsLeft = random.Range(HOLLIN_RECEIVE_MINMAX.x, HOLLIN_RECEIVE_MINMAX.y);
  for (const int characterId : random.Shuffle(player().FriendHollinCharacterList)) {
    const auto character = Data::User::UserInfoHollin::Create(characterId);
    if (!character) continue;
    // Tested after the skip above, so an id without a character uses up no gift. With 2 drawn, the
    // third character found meets 0 and ends the loop; with fewer friends than drawn, each gives
    // one.
    if (giftsLeft-- == 0) break;

    ReceiveHide gift;
    gift.PrefabID = PrefabType::Gift;
    gift.User = character;
    gift.MailID = MakeCharacterGiftID(random);
    gift.Title = Format(LocalizeManager::GetWording("COMMON_GIFT_FROM_CHARACTER_TITLE"), character->UserName);
    gift.Item = {GenerateGiftId()};
    gift.ReceiveTimeStamp = DateTimeUtil::DateTimeToUnixTimeStamp(now);
    // Must come before the new gift is listed, since it is told only the character and not which
    // gift to keep.
    RemoveReceiveShowUserGiftWithChildren(character.get());
    AddShowReceiveDirect(gift, TimeSpan::FromDays(LIMIT_GIFT_DAYS).totalSeconds());
  }
  // Set even if no gift was listed, so the next try waits for the next game day. The one save
  // below stores the mark and the gifts together.
  player().MailReceiveHollinFriendTimeStamp = ToTimeStamp(now);
  Data::UserData::Instance().SavePlayerData();
}

// Negative, which the server's never are.
std::string MailDataManager::MakeCharacterGiftID(Types::Random& random) {
  constexpr int kIdCount = 65535;
  for (const auto& mail : player().MailReceiveShowData) m_IgnoreConnectMailId.insert(mail->MailID);
  const int number =
      random.RangeUntil(1, kIdCount, [this](int n) { return !m_IgnoreConnectMailId.contains(std::to_string(-n)); });
  // Taken at once and not given back here, so a later gift in this run cannot get the same id. A
  // drawn 42 becomes "-42".
  return *m_IgnoreConnectMailId.insert(std::to_string(-number)).first;
}

}  // namespace jorvel

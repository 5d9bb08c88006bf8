/*
 * Builds the help page's address and the short texts for remaining time. The time texts pick their
 * units by testing from the largest down, and drop what is smaller than the units shown, so they
 * round down.
 */
#include "game/core/define/jorvel_texts.h"

#include "engine/codec/byte_text.h"
#include "engine/text/format.h"
#include "game/core/define/jorvel.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel::Define::Jorvel {
namespace {

std::string TwoDigits(int number) { return FormatValue(number, "00"); }

}  // namespace

std::string HelpURL() {
  // Dereferenced unchecked, so the player must exist before this is called.
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  return HelpURL({player.SupportID, player.CountryCode(), player.UserName});
}

std::string HelpURL(const HelpIdentity& player) {
  const LANGUAGE language = CurrentLanguage();
  // The three texts are percent-encoded, so that a name such as "A&B" cannot end its field early.
  // The language goes as its number, 0 for Japanese and 1 for English.
  return Format("{0}?id={1}&os=android&lang={2}&country={3}&name={4}",
                language == LANGUAGE::JAPANESE ? HELP_URL_JP() : HELP_URL_EN(), PercentEncode(player.supportId),
                static_cast<int>(language), PercentEncode(player.countryCode), PercentEncode(player.userName));
}

std::array<std::string, 4> GetLimitTimeText(int64_t seconds) {
  // The finished word sits in the third slot alone; the other three stay empty.
  if (seconds <= 0) return {"", "", "完成", ""};
  const DateTimeUtil::HMS left = DateTimeUtil::SecondToHMS(seconds);
  if (left.hours > 0) return {std::to_string(left.hours), "時間", TwoDigits(left.minutes), "分"};
  // 125 seconds give "2", "分", "05", "秒".
  if (left.minutes > 0) return {std::to_string(left.minutes), "分", TwoDigits(left.seconds), "秒"};
  return {"あと", "", std::to_string(left.seconds), "秒"};
}

std::string GetEventTimeText(int64_t end) {
  const int64_t now = DateTimeUtil::NowSeconds();
  if (end <= now) return "終了";
  const DateTimeUtil::DHMS left = DateTimeUtil::SecondToDHMS(end - now);
  // 90000 seconds left are one day and one hour, and show as "あと1日".
  if (left.days > 0) return Format("あと{0}日", left.days);
  if (left.hours > 0) return Format("あと{0}時間", left.hours);
  if (left.minutes > 0) return Format("あと{0}分", left.minutes);
  return Format("あと{0}秒", left.seconds);
}

std::string GetRecoveryTimeText(int seconds) {
  // Minutes are not carried into hours: 3661 gives "61:01".
  return Format("{0}:{1:00}", seconds / MINUTES_TO_SECOND, seconds % MINUTES_TO_SECOND);
}

}  // namespace jorvel::Define::Jorvel

// The player's settings, and the counts on the menus' badges.
#pragma once

#include <map>

#include "engine/async/event.h"
#include "game/core/define/flags.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/values/bit_flag.h"

namespace jorvel::Data::User {

class Option {
 public:
  Option() { InitWork(); }
  void InitWork();

  static Bytes Serialize(Option& option);
  // Also sets the mixer by the music and sound switches.
  static Option Deserialize(ByteSpan bytes);
  static void Describe(MapFields<Option>& f);

  // Silences the music and the effects, or lets them sound, as their switches say.
  void ApplySoundSwitches() const;

  std::string GpgsName() const { return mGpgsName.value_or(""); }
  // Emoji become asterisks.
  void SetGpgsName(std::string_view name);

  // The device has the last word: asking brings the stored bit into line with it.
  bool UseNotifcation();
  // Asks the device to switch its notifications to match, when the stored bit differs.
  void SetUseNotifcation(bool on);

  int GetBadgeValue(Define::Jorvel::BadgeType badge) const;
  void SetBadgeValue(Define::Jorvel::BadgeType badge, int value);

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  // The game-services account.
  NullableString Gpgsid;
  NullableString mGpgsName;
  // Stored, but not used.
  NullableString mReviewCheckVersion;
  int32_t mReviewCheckCount = 0;
  // Of `Define::LocalSettingFlag::Id`.
  BitFlag SettingFlag;

  // Not saved.
  std::map<Define::Jorvel::BadgeType, int> Badges;
  Event<> OnChangeBadgesEvent;

 private:
  void FollowDeviceNotifications();
};

}  // namespace jorvel::Data::User

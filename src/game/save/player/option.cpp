/*
 * Keeps the player's settings in step with the device and the sound mixer. The sound switches go
 * outward, from the stored bits to the mixer, while the notification bit is read from the device
 * when an Option is made, loaded or asked for it. Badge counts live in memory only and announce
 * their changes.
 */
#include "game/save/player/option.h"

#include "engine/audio/audio_system.h"
#include "game/ads/notification_manager.h"
#include "game/core/text/string_utils.h"
#include "game/core/time/date_time_util.h"
#include "game/native/qtx_native.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel::Data::User {
namespace {

using Define::Jorvel::MixerGroups;
using Setting = Define::LocalSettingFlag::Id;

void SwitchMixerGroup(MixerGroups group, bool on) {
  SoundManager::Instance().SetMixerGroupVolume(group, on ? 0 : AudioSystem::kSilentDecibels);
}

}  // namespace

// Sets the sound switches without touching the mixer, which ApplySoundSwitches does.
void Option::InitWork() {
  FollowDeviceNotifications();
  SettingFlag.On(Setting::UseBGM, Setting::UseSE);
}

Bytes Option::Serialize(Option& option) {
  // Stamps the caller's object as well as the bytes, which is why the parameter is not const.
  option.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(option);
}

Option Option::Deserialize(ByteSpan bytes) {
  Option option = FromLz4MessagePack<Option>(bytes);
  // The stored bit may be out of date, as notifications can be switched in the system's settings
  // between runs, so the device's answer replaces it.
  option.FollowDeviceNotifications();
  option.ApplySoundSwitches();
  return option;
}

void Option::ApplySoundSwitches() const {
  SwitchMixerGroup(MixerGroups::BGM, SettingFlag.IsOn(Setting::UseBGM));
  SwitchMixerGroup(MixerGroups::SE, SettingFlag.IsOn(Setting::UseSE));
}

void Option::SetGpgsName(std::string_view name) { mGpgsName = StringUtils::ReplaceEmojiToAsterisk(name); }

void Option::FollowDeviceNotifications() {
  SettingFlag.Set(Setting::Notification, QTXNative::isEnableRemoteNotification());
}

bool Option::UseNotifcation() {
  FollowDeviceNotifications();
  return SettingFlag.IsOn(Setting::Notification);
}

void Option::SetUseNotifcation(bool on) {
  // Compares with the stored bit and does not ask the device first.
  if (SettingFlag.IsOn(Setting::Notification) == on) return;
  SettingFlag.Set(Setting::Notification, on);
  NotificationManager::SetIsNotificationEnabled(on);
}

int Option::GetBadgeValue(Define::Jorvel::BadgeType badge) const {
  return Badges.contains(badge) ? Badges.at(badge) : 0;
}

void Option::SetBadgeValue(Define::Jorvel::BadgeType badge, int value) {
  constexpr int kNeverSet = -1;
  // A badge never set counts as -1 here but as 0 in GetBadgeValue. So a first SetBadgeValue of 0
  // is stored and announced, and a second 0 does nothing.
  if ((Badges.contains(badge) ? Badges.at(badge) : kNeverSet) == value) return;
  Badges[badge] = value;
  // Comes after the store, so that listeners who ask for the count get the new one.
  OnChangeBadgesEvent.Emit();
}

void Option::Describe(MapFields<Option>& f) {
  f.NeverBlank();
  f("Gpgsid", &Option::Gpgsid);
  f("version", &Option::version);
  f("mSaveTimeStamp", &Option::mSaveTimeStamp);
  f("mGpgsName", &Option::mGpgsName);
  f("mReviewCheckVersion", &Option::mReviewCheckVersion);
  f("mReviewCheckCount", &Option::mReviewCheckCount);
  f("SettingFlag", &Option::SettingFlag);
}

}  // namespace jorvel::Data::User

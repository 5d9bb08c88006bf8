/*
 * Shows badges by switching their own scene objects on and off. Badge reads its count again
 * whenever the saved options report a change, which is also what brings back a badge that has
 * hidden itself. BadgeTime is given an end time, and a task hides it once the clock gets there.
 */
#include "game/ui/widgets/badge.h"

#include <numbers>

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/option.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

// Three dying hops and a rest.
constexpr std::array<float, 9> kHopHeights{40, 8, 2};
// The three hops take 0.75 seconds and the six zero heights rest for 1.5.
constexpr float kHopSeconds = 0.25f;

Data::User::Option& SavedOptions() { return *Data::UserData::Instance().mOption; }

}  // namespace

REGISTER_COMPONENT(Badge);
REGISTER_COMPONENT(BadgeTime);

void Badge::Describe(ComponentFields<Badge>& f) {
  f("Text", &Badge::Text).Optional();
  f("BadgeType", &Badge::BadgeType);
  f("mAnimation", &Badge::mAnimation);
  f("manualnum", &Badge::manualnum);
}

void Badge::Start() {
  // Taken before the first hop, which moves the badge relative to it.
  basePos = transform().localPosition();
  SavedOptions().OnChangeBadgesEvent.Add(this, [this] { set(); });
  set();
}

void Badge::OnEnable() {
  if (!mHasHopped) return;
  mHop.Stop();
  mHop = StartRoutine(Hop());
}

void Badge::SetManualNum(int count) {
  manualnum = count;
  // Makes listening badges read their counts again. Those with an unchanged count stop early in
  // set().
  SavedOptions().OnChangeBadgesEvent.Emit();
}

void Badge::set() {
  const bool manual = BadgeType == Define::Jorvel::BadgeType::Manual;
  const int count = manual ? manualnum : SavedOptions().GetBadgeValue(BadgeType);
  if (std::exchange(mLastValue, count) == count) return;
  if (Text) Text->SetText(std::to_string(count));
  sceneObject().SetActive(count > 0);
  // On a hidden screen the hop begins when that is shown.
  if (mAnimation && count > 0 && !std::exchange(mHasHopped, true) && isActiveAndEnabled()) OnEnable();
}

Task<> Badge::Hop() {
  for (float hops = 0;; hops = std::fmod(hops + Time::deltaTime() / kHopSeconds, kHopHeights.size())) {
    // The whole part of `hops` picks the height and the fraction the point on the arc: 1.5 is the
    // top of the second hop, 8 up.
    const float arc = std::sin(std::fmod(hops, 1.0f) * std::numbers::pi_v<float>);
    transform().SetLocalPosition(basePos + Vector3(0, kHopHeights[static_cast<size_t>(hops)] * arc, 0));
    co_await NextFrame();
  }
}

void BadgeTime::Describe(ComponentFields<BadgeTime>& f) {
  f("ShopButtonObject", &BadgeTime::ShopButtonObject).Optional();
  f.Handler("disp", &BadgeTime::disp);
}

void BadgeTime::disp(int32_t end) {
  // An end can be put off but not brought forward: while 1000 stands, 900 is ignored and 1200
  // accepted. 0 hides the badge at once.
  if (end != 0 && end < endTime) return;
  endTime = end;
  Show(end != 0);
  mTimer.Stop();
  // A task, so that it goes on while the screen is hidden.
  if (end != 0) mTimer = StartTask(HideAtEnd());
}

void BadgeTime::Show(bool shown) {
  sceneObject().SetActive(shown);
  SafeSetActive(ShopButtonObject, !shown);
}

Task<> BadgeTime::HideAtEnd() {
  do {
    co_await WaitSeconds(0.2f);
  } while (DateTimeUtil::NowSeconds() < endTime);
  // Without this, a later call with an earlier end would still be ignored.
  endTime = 0;
  Show(false);
}

}  // namespace jorvel

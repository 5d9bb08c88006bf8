/*
 * Shows one mission's text on a banner moved by tweens and timed waits. The text is set first;
 * then a coroutine drops the banner in, holds it and sends it out, in 0.35 + 2.75 + 0.35 = 3.45
 * seconds. The icon swings on an endless loop of its own, which the coroutine starts and ends.
 */
#include "game/events/missions/mission_notice_view.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/events/missions/mission_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr float kMoveSeconds = 0.35f;
constexpr float kHoldSeconds = 2.75f;
constexpr float kDrop = 300;
constexpr float kSwingDegrees = 15;

}  // namespace

REGISTER_COMPONENT(MissionNoticeView);

void MissionNoticeView::Describe(ComponentFields<MissionNoticeView>& f) {
  f("mText", &MissionNoticeView::mText);
  f("mBar", &MissionNoticeView::mBar);
  f("mIcon", &MissionNoticeView::mIcon);
  f("mAnimation", &MissionNoticeView::mAnimation);
}

void MissionNoticeView::UpdateDisplay(const MissionDatas::MissionData& mission) {
  // The banner has the room for one line, which the breaks made for the narrower list rows would only shrink.
  std::string text = MissionManager::GetDescription(mission);
  std::erase(text, '\n');
  SetClear(std::move(text));
}

void MissionNoticeView::SetClear(std::string text) { mText->SetText(text); }

// An earlier swing is killed first, or its endless loop would work against the new one. The icon
// turns to 15 degrees, then goes between 15 and -15 until killed.
void MissionNoticeView::SwingIcon() {
  Transform& icon = mIcon->transform();
  Tweens::Of(icon).Kill();
  icon.TweenLocalRotate({0, 0, kSwingDegrees}, kMoveSeconds).Ease(Ease::OutSine).OnComplete(Bind(&icon, [&icon] {
    icon.TweenLocalRotate({0, 0, -kSwingDegrees}, kMoveSeconds)
        .Ease(Ease::InOutSine)
        .Loops(Tween::kForever, LoopType::Yoyo);
  }));
}

Task<> MissionNoticeView::PlayAnimationRoutine() {
  playing = true;
  // The height is read at each start and a run ends 300 above it, so the view must be placed again
  // before the next run: standing at 500, it starts and ends at 800.
  const Vector3 shown{0, transform().localPosition().y, 0};
  const Vector3 hidden{0, shown.y + kDrop, 0};
  SwingIcon();
  transform().SetLocalPosition(hidden);
  transform().TweenLocalMove(shown, kMoveSeconds).Ease(Ease::OutBack);
  co_await WaitSeconds(kMoveSeconds);

  mAnimation->sceneObject().SetActive(true);
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_019);
  co_await WaitSeconds(kHoldSeconds);

  transform().TweenLocalMove(hidden, kMoveSeconds).Ease(Ease::OutBack);
  playing = false;
  co_await WaitSeconds(kMoveSeconds);

  Tweens::Of(transform()).Kill();
  // Out of sight, the icon swings no more until the next notice.
  Tweens::Of(mIcon->transform()).Kill();
  // Deactivated here so that the next notice's activation plays it again.
  mAnimation->sceneObject().SetActive(false);
  sceneObject().SetActive(false);
}

}  // namespace jorvel

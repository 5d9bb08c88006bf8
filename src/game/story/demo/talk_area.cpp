/*
 * Runs the backdrop and the speech balloon of a story. For a line, the caller measures the text,
 * opens the balloon at that size, and then points its tail, which depends on the kind stored by
 * the opening. The waiting marker is moved by a routine of its own that runs until it is stopped.
 * Sizes and positions are worked out from those that the prefab had when the component awoke.
 */
#include "game/story/demo/talk_area.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/assets/res_manager.h"
#include "game/ui/popups/screen_cover.h"
#include "game/ui/text/type_text.h"

namespace jorvel {
namespace {

constexpr Vector3 kClosedScale{0.01f, 0.01f, 1};
constexpr float kOpeningSeconds = 0.5f;
// The marker hops three times, and rests for as long as six more hops would take.
constexpr std::array<float, 9> kHopHeights{40, 8, 2};
constexpr float kHopSeconds = 0.25f;

}  // namespace

REGISTER_COMPONENT(TalkArea);

void TalkArea::Describe(ComponentFields<TalkArea>& f) {
  f("mBg", &TalkArea::mBg);
  f("mCharaParent", &TalkArea::mCharaParent);
  f("BalloonParent", &TalkArea::BalloonParent);
  f("BalloonArrow_Voice", &TalkArea::BalloonArrow_Voice);
  f("BalloonArrow_Think", &TalkArea::BalloonArrow_Think);
  f("mNameParent", &TalkArea::mNameParent);
  f("mName", &TalkArea::mName);
  f("typeText", &TalkArea::typeText);
  f("mDummyText", &TalkArea::mDummyText);
  f("WaitingMarker", &TalkArea::WaitingMarker);
}

void TalkArea::Awake() {
  // Taken before anything is resized or moved; later values are offsets from these and so don't
  // add up from line to line.
  balloonMaxSize = BalloonParent->sizeDelta();
  markerbasePos = WaitingMarker->anchoredPosition();
}

Task<bool> TalkArea::ChangeBg(int id) {
  const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(AddressableKeyEnum::HudAtlas);
  // The number has at least two digits: 3 asks for "StoryWindow03". An unknown one keeps the old
  // picture.
  const auto picture = atlas ? atlas->GetSprite(Format("StoryWindow{0:D2}", id)) : nullptr;
  if (picture) mBg->SetSprite(picture);
  co_return picture != nullptr;
}

void TalkArea::BgEnable(bool shown) { mBg->sceneObject().SetActive(shown); }

Tween TalkArea::BgFade(float from, float to, float seconds) {
  const Ref<CanvasGroup> group = mBg->GetComponent<CanvasGroup>();
  Tweens::Of(group).Kill();
  mBg->GetComponent<ScreenCover>()->Uncover();
  group->SetAlpha(from);
  return group->TweenFade(to, seconds);
}

void TalkArea::BgCover() { mBg->GetComponent<ScreenCover>()->Cover(); }

Task<Vector2> TalkArea::Measure(std::string line) {
  mDummyText->SetText(line);
  mDummyText->sceneObject().SetActive(true);
  // The layout needs a frame with the text active before its rectangle fits the new line.
  co_await NextFrame();
  const Vector2 size = mDummyText->transform().rect().size();
  mDummyText->sceneObject().SetActive(false);
  co_return size;
}

void TalkArea::FukidasiActive(FUKIDASHI_KIND kind, Vector2 textSize) {
  // Read before the balloon is switched on below, or it would always count as shown and never pop
  // up.
  const bool wasShown = BalloonParent->sceneObject().activeSelf();
  if (kind >= FUKIDASHI_KIND::NONE && kind <= FUKIDASHI_KIND::THINK) {
    BalloonParent->sceneObject().SetActive(true);
    BalloonArrow_Voice->sceneObject().SetActive(kind == FUKIDASHI_KIND::VOICE);
    BalloonArrow_Think->sceneObject().SetActive(kind == FUKIDASHI_KIND::THINK);
  }
  if (!wasShown) {
    mOpening.Kill();
    BalloonParent->SetLocalScale(kClosedScale);
    mOpening = BalloonParent->TweenScale(1, kOpeningSeconds).Ease(Ease::OutBack);
  }
  // Only the height follows the text: one of 53 is 80 short of 133, so the balloon is 80 lower
  // than in the prefab.
  BalloonParent->SetSizeDelta({balloonMaxSize.x, balloonMaxSize.y - (MAX_TEXT_HEIGHT - textSize.y)});
  mFukidashiKind = kind;
}

void TalkArea::FukidasiDeactive() {
  mOpening.Kill(true);
  BalloonParent->sceneObject().SetActive(false);
  mDummyText->sceneObject().SetActive(false);
  // A line that was skipped has left its marker behind.
  TextArrowFinish();
}

void TalkArea::FukidashiSetPos(float x) {
  const bool isThought = mFukidashiKind == FUKIDASHI_KIND::THINK;
  if (!isThought && mFukidashiKind != FUKIDASHI_KIND::VOICE) return;
  Transform& tail = isThought ? *BalloonArrow_Think : *BalloonArrow_Voice;
  tail.SetAnchoredPosition({x, tail.anchoredPosition().y});
  // The two tails are mirrored opposite ways: for a speaker right of the centre, the thought's
  // tail has scale 1 and the voice's -1.
  tail.SetLocalScale({isThought == (x > 0) ? 1 : -1, 1, 1});
}

void TalkArea::NameChange(const std::string& name) {
  mNameParent->SetLocalScale(1);
  mName->SetText(name);
}

void TalkArea::TextArrowStart() {
  // Two routines at once would both move the marker.
  mTextArrowCoroutine.Stop();
  mTextArrowCoroutine = StartRoutine(TextArrow());
}

void TalkArea::TextArrowFinish() {
  mTextArrowCoroutine.Stop();
  WaitingMarker->sceneObject().SetActive(false);
}

Task<> TalkArea::TextArrow() {
  WaitingMarker->sceneObject().SetActive(true);
  for (float seconds = 0;; seconds += Time::deltaTime()) {
    const float hops = seconds / kHopSeconds;
    // Each height lasts a quarter of a second, and the cycle 2.25. At 0.125 seconds the marker is
    // at the top of the first hop, 40 up.
    const float height = kHopHeights[static_cast<size_t>(hops) % kHopHeights.size()];
    WaitingMarker->SetAnchoredPosition(markerbasePos +
                                       Vector2(0, height * std::abs(std::sin(glm::radians(180 * hops)))));
    // Squeezing and mirroring the width makes the marker seem to spin once a second, even while it
    // rests from hopping.
    WaitingMarker->SetLocalScale({std::sin(glm::radians(360 * seconds)), 1, 1});
    co_await NextFrame();
  }
}

}  // namespace jorvel

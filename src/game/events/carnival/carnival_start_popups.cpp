/*
 * Drives two carnival announcement popups from opening to exit. For both, InitPopup stores
 * callbacks and a flight target, a button records how the popup was closed in mCloseKind, and Hide
 * plays the exit before calling the matching callback. The opening popup is led by animation clip
 * events, which reveal the partner on the way in and launch a star on the way out. The start popup
 * uses tweens alone, spinning in and then flying to the target. InitPopup has to run before the
 * popup opens, since the later steps rely on what it stored.
 */
#include "game/events/carnival/carnival_start_popups.h"

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/updates.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/flow/game_main.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/master/master_text.h"
#include "game/story/partner/partner_viewer.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Define::Jorvel::Port;
using Key = AddressableKeyEnum;

// Two full turns, so the popup ends upright, both on entering and on leaving.
constexpr float kSpinDegrees = -720;
constexpr float kSpinSeconds = 1;
// The reveal takes 0.4 + 0.15 + 0.35 = 0.9 seconds: the partner, the gap, then the halo.
constexpr float kRevealSeconds = 0.4f;
constexpr float kRevealGapSeconds = 0.15f;
constexpr float kHaloSeconds = 0.35f;
constexpr float kShrinkSeconds = 0.25f;
// The star's whole course takes 0.5 + 0.25 + 1 + 0.1 + 0.3 = 2.15 seconds, and the closing popup
// waits for all of it.
constexpr float kStarGrowSeconds = 0.5f;
constexpr float kStarPauseSeconds = 0.25f;
constexpr float kStarFlySeconds = 1;
constexpr float kStarLandSeconds = 0.1f;
constexpr float kStarFadeSeconds = 0.3f;

void PlayButton(Key key) { SoundManager::Instance().Play(key, {.port = Port::SE3, .priority = 10}); }
void PlayEffect(Key key) { SoundManager::Instance().Play(key, {.priority = 10}); }

// Gives an empty name when the table is not loaded or has no such partner, so the caller can set
// the text without a test.
std::string PartnerName(int partnerId) {
  const auto& partners = Masters().mPartnerDatas;
  const auto* partner = partners ? partners->datas.Find(partnerId) : nullptr;
  return partner ? partner->LocalizedName() : "";
}

// The target's place on the screen, at the popup's own depth; without a target, the middle of the screen, where the
// popup's root stands.
Vector3 FlightEnd(const Ref<Transform>& target, const Transform& self) {
  const float z = self.position().z;
  if (!target) return self.position();
  const Vector3 at = target->position();
  // For example, a target at (3, 5, 90) and a popup at depth 10 give (3, 5, 10).
  return {at.x, at.y, z};
}

// Shrinks an object away and then puts its own scale back while it is inactive, so that switching
// it on again shows it at full size. Null or already inactive objects are skipped.
void Shrink(const Ref<SceneObject>& object, float seconds, Ease ease) {
  if (!object || !object->activeSelf()) return;
  Transform& transform = object->transform();
  const Vector3 rest = transform.localScale();
  transform.TweenScale(0, seconds).Ease(ease).OnComplete([object, rest] {
    // The object may be gone by the time the tween ends.
    if (!object) return;
    // Switched off before the scale is restored; the other way round it could appear at full size
    // again.
    object->SetActive(false);
    object->transform().SetLocalScale(rest);
  });
}

}  // namespace

REGISTER_COMPONENT(PresentCarnivalOPPopup);
REGISTER_COMPONENT(PCStartPopup);

// ---- The opening popup

void PresentCarnivalOPPopup::Describe(ComponentFields<PresentCarnivalOPPopup>& f) {
  f.Base<PopupBase>();
  f("mTitleTextImage_JP", &PresentCarnivalOPPopup::mTitleTextImage_JP);
  f("mTitleTextImage_EN", &PresentCarnivalOPPopup::mTitleTextImage_EN);
  f("mName", &PresentCarnivalOPPopup::mName);
  f("mAnimator", &PresentCarnivalOPPopup::mAnimator);
  f("mAnimationEvents", &PresentCarnivalOPPopup::mAnimationEvents);
  f("mOkBtn", &PresentCarnivalOPPopup::mOkBtn);
  f("mBackBtn", &PresentCarnivalOPPopup::mBackBtn);
  f("mPartnerBackLight", &PresentCarnivalOPPopup::mPartnerBackLight);
  f("mPartnerTrailStar", &PresentCarnivalOPPopup::mPartnerTrailStar);
  f("mPartnerScreen", &PresentCarnivalOPPopup::mPartnerScreen);
  f("mPartnerViewer", &PresentCarnivalOPPopup::mPartnerViewer);
  f("PCEaseCurve", &PresentCarnivalOPPopup::PCEaseCurve);
  f.Handler("OnClick_Ok", &PresentCarnivalOPPopup::OnClick_Ok);
  f.Handler("OnClick_Close", &PresentCarnivalOPPopup::OnClick_Close);
}

// Picks a curve by the enum's number, so the prefab's list must keep the enum's order.
// InBack_OutSine is 4 and needs a list of at least five; a shorter list falls back to a default
// curve. That fallback is static, so the returned reference stays valid.
const AnimationCurve& PresentCarnivalOPPopup::EaseCurve(PCEaseType type) const {
  static const AnimationCurve kLinear;
  const auto index = static_cast<size_t>(type);
  return index < PCEaseCurve.size() ? PCEaseCurve[index] : kLinear;
}

void PresentCarnivalOPPopup::InitPopup(int aPartnerId, Callback<> okcb, Callback<> closecb, Ref<Transform> target) {
  mLoaded = false;
  mCurrentState = PopupState::AWAKE;
  // A close that comes through neither button counts as a decline and calls mCloseCallback.
  mCloseKind = CLOSEKIND::CLOSE;
  // Kept off until OnOpenAnim has set its event handlers and starts the clip.
  mAnimator->SetEnabled(false);
  mOkCallback = std::move(okcb);
  mCloseCallback = std::move(closecb);
  mCloseAnimeTarget = std::move(target);

  for (const Ref<SceneObject>& part : {mOkBtn, mBackBtn, mPartnerBackLight, mPartnerTrailStar})
    SafeSetActive(part, false);
  SafeSetActive(mPartnerScreen, false);
  const bool japanese = MasterText::IsJapanese();
  SafeSetActive(mTitleTextImage_JP, japanese);
  SafeSetActive(mTitleTextImage_EN, !japanese);
  mName->SetText(PartnerName(aPartnerId));

  // The partner is drawn into a texture of the same size as the area that shows it. The casts drop
  // fractions, so a width of 512.7 becomes 512.
  const Vector2 size = mPartnerScreen->transform().rect().size();
  // Init comes before GetRenderTexture, because the size given here is the one the texture is
  // meant to have.
  mPartnerViewer->Init(static_cast<int>(size.x), static_cast<int>(size.y));
  mPartnerScreen->SetTexture(mPartnerViewer->GetRenderTexture());
  mPartnerViewer->SetPartner(aPartnerId, PartnerViewer::Anime::IDLE1, Bind(this, [this] { mLoaded = true; }));

  OnClose.Add(this, [] { PopupManager::Instance().DeletePopups(Key::PresentCarnivalOPPopup); });
}

void PresentCarnivalOPPopup::Open(bool autoLock) {
  // Stays OPENING until the clip has ended and FinishOpen has run; Update takes the back key only
  // in IDLE.
  mCurrentState = PopupState::OPENING;
  BeginOpen(autoLock);
  OnOpenAnim(Bind(this, [this, autoLock] {
    FinishOpen(autoLock);
    mCurrentState = PopupState::IDLE;
  }));
}

void PresentCarnivalOPPopup::OnOpenAnim(Callback<> finish) {
  AnimationEvents& relay = *mAnimationEvents;
  // The handlers are set before Play, so that no event of the clip is missed. They replace those
  // of an earlier opening or closing.
  relay.mOnAnimationEvent1 = [](SceneObject&) { PlayEffect(Key::JV_SE_033); };
  relay.mOnAnimationEvent2 = [](SceneObject&) { PlayEffect(Key::JV_SE_069); };
  relay.mOnAnimationEvent3 = [](SceneObject&) { PlayEffect(Key::JV_SE_051); };
  relay.mOnAnimationEvent4 = [this](SceneObject&) { RevealPartner(); };
  relay.mOnAnimationFinish = [this, finish](SceneObject&) {
    mAnimationEvents->mOnAnimationFinish = {};
    // The buttons appear only now, so the player cannot press them while the clip is running.
    SafeSetActive(mOkBtn, true);
    SafeSetActive(mBackBtn, true);
    finish();
  };
  mAnimator->SetEnabled(true);
  // Starts from time 0, whatever the animator was doing before.
  mAnimator->Play("Opening", 0, 0);
}

void PresentCarnivalOPPopup::RevealPartner() {
  Transform& screen = mPartnerScreen->transform();
  Transform& halo = mPartnerBackLight->transform();
  // Both objects are scaled to nothing before they are switched on, so neither is seen at full
  // size before its tween starts.
  screen.SetLocalScale(0);
  mPartnerScreen->sceneObject().SetActive(true);
  halo.SetLocalScale(0);
  mPartnerBackLight->SetActive(true);
  Sequence(this)
      .AppendCallback([] { PlayEffect(Key::JV_SE_022); })
      .Append(screen.TweenScale(1, kRevealSeconds).Ease(EaseCurve(PCEaseType::OutBackBounce)))
      .AppendInterval(kRevealGapSeconds)
      .Append(halo.TweenScale(1, kHaloSeconds).Ease(Ease::OutQuad));
}

void PresentCarnivalOPPopup::Start() { WakeOnInput(*this); }

void PresentCarnivalOPPopup::Update() {
  // A popup over this one takes the back key. Between the player's moves there is nothing to look at.
  RestUpdates(*this);
  const bool frontmost = PopupManager::Instance().CurrentPopup().get() == this;
  // The back key acts exactly like the close button, including its sound and its tween check.
  if (mCurrentState == PopupState::IDLE && frontmost && GameMain::Instance().BackKeyTrg()) OnClick_Close();
}

void PresentCarnivalOPPopup::OnClick_Ok() {
  // While a tween runs the press is dropped, so it cannot change mCloseKind in the middle of one.
  if (IsTweenig()) return;
  PlayButton(Key::JV_SE_001);
  // Set before Close(), because Hide reads it later to choose the callback.
  mCloseKind = CLOSEKIND::OK;
  Close();
}

void PresentCarnivalOPPopup::OnClick_Close() {
  if (IsTweenig()) return;
  PlayButton(Key::JV_SE_004);
  mCloseKind = CLOSEKIND::CLOSE;
  Close();
}

// Plays the exit first, then finishes the hide, calls the given callback, and only then reports OK
// or close to the opener. The partner's viewer is released last.
void PresentCarnivalOPPopup::Hide(Callback<> callback) {
  mCurrentState = PopupState::CLOSING;
  BeginHide();
  OnCloseAnim(Bind(this, [this, callback] {
    FinishHide([this, callback] {
      if (callback) callback();
      const Callback<>& told = mCloseKind == CLOSEKIND::OK ? mOkCallback : mCloseCallback;
      if (told) told();
      // The screen is hidden and lets go of the texture before the viewer that supplied it is
      // reset.
      mPartnerScreen->sceneObject().SetActive(false);
      mPartnerScreen->SetTexture(nullptr);
      mPartnerViewer->Reset();
    });
  }));
}

void PresentCarnivalOPPopup::OnCloseAnim(Callback<> finish) {
  Pause();
  AnimationEvents& relay = *mAnimationEvents;
  // Shared flags, because the handlers that set them run after this method has returned.
  const auto flown = std::make_shared<bool>(false);
  const auto ended = std::make_shared<bool>(false);
  // The star's flight and the clip may end in either order; the popup closes when both have.
  const auto both = [finish, flown, ended] {
    if (*flown && *ended) finish();
  };
  // Replaces the sound that the opening put on the same event. Events 2 to 4 keep their opening
  // handlers, so a closing clip that raised them would play those sounds or reveal the partner
  // again.
  relay.mOnAnimationEvent1 = [this, flown, both](SceneObject&) {
    mAnimationEvents->mOnAnimationEvent1 = {};
    SendStarOff([flown, both] {
      *flown = true;
      both();
    });
  };
  relay.mOnAnimationFinish = [this, ended, both](SceneObject&) {
    mAnimationEvents->mOnAnimationFinish = {};
    // Matches the Pause() at the top of this method; the clip's end lifts it, even if the star is
    // still flying.
    Resume();
    *ended = true;
    both();
  };
  // Triggered last, once both handlers are in place.
  mAnimator->SetTrigger("OnClose");
}

void PresentCarnivalOPPopup::SendStarOff(Callback<> finish) {
  // These four run beside the star's sequence, not inside it. They take 0.25 seconds, so they are
  // done when the star is halfway through its 0.5 seconds of growing.
  Shrink(mPartnerBackLight, kShrinkSeconds, Ease::OutSine);
  Shrink(Ref<SceneObject>(&mPartnerScreen->sceneObject()), kShrinkSeconds, Ease::OutSine);
  Shrink(mOkBtn, kShrinkSeconds, Ease::InBack);
  Shrink(mBackBtn, kShrinkSeconds, Ease::InBack);

  Transform& star = mPartnerTrailStar->transform();
  star.SetLocalScale(0);
  mPartnerTrailStar->SetActive(true);
  Sequence(this)
      .AppendCallback([] { PlayEffect(Key::JV_SE_115); })
      .Append(star.TweenScale(1, kStarGrowSeconds).Ease(EaseCurve(PCEaseType::OutBackBounce)))
      .AppendInterval(kStarPauseSeconds)
      .AppendCallback([] { PlayEffect(Key::JV_SE_017); })
      .Append(star.TweenMove(FlightEnd(mCloseAnimeTarget, transform()), kStarFlySeconds)
                  .Ease(EaseCurve(PCEaseType::InBack_OutSine)))
      .AppendInterval(kStarLandSeconds)
      .Append(star.TweenScale(0, kStarFadeSeconds).Ease(EaseCurve(PCEaseType::InBack)))
      .OnComplete(std::move(finish));
}

// ---- The start popup

void PCStartPopup::Describe(ComponentFields<PCStartPopup>& f) {
  f.Base<PopupBase>();
  f("mTitleTextImage", &PCStartPopup::mTitleTextImage);
  f("mImage", &PCStartPopup::mImage);
  f.Handler("OnClick_Ok", &PCStartPopup::OnClick_Ok);
  f.Handler("OnClick_Close", &PCStartPopup::OnClick_Close);
}

// Lets go of the atlas and its sprites, both before a new load and when the popup closes, so that
// the popup does not keep them in memory.
void PCStartPopup::DropSprites() {
  mEventAtlas = nullptr;
  mImageSprite = nullptr;
  mTitleSprite = nullptr;
}

void PCStartPopup::InitPopup(std::shared_ptr<const PresentCarnivalData> data, Callback<> okcb, Callback<> closecb,
                             Ref<Transform> target) {
  // Must not be null: the atlas address is read from it below, and the load callback reads the
  // sprite names from it.
  mData = std::move(data);
  mOkCallback = std::move(okcb);
  mCloseCallback = std::move(closecb);
  mCloseAnimeTarget = std::move(target);
  mCloseKind = CLOSEKIND::CLOSE;
  DropSprites();
  SafeSetActive(mTitleTextImage, false);
  SafeSetActive(mImage, false);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      mData->AtlasAdress, Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) {
        // A failed load leaves both pictures hidden; the popup and its buttons still work.
        if (!atlas) return;
        mEventAtlas = atlas;
        mTitleSprite = atlas->GetSprite(MasterText::IsJapanese() ? mData->PCTitleTextSpriteName_JP
                                                                 : mData->PCTitleTextSpriteName_EN);
        mImageSprite = atlas->GetSprite(mData->PCStartImageSpriteName);
        for (const auto& [image, sprite] :
             {std::pair{mTitleTextImage, mTitleSprite}, std::pair{mImage, mImageSprite}}) {
          image->SetSprite(sprite);
          // Each picture is judged by itself, so a missing title sprite does not hide the main
          // image.
          image->sceneObject().SetActive(sprite != nullptr);
        }
      }));
  OnClose.Add(this, [this] {
    DropSprites();
    PopupManager::Instance().DeletePopups(Key::PCStartPopup);
  });
}

Tween PCStartPopup::PlayEntrance() {
  Transform& self = transform();
  // Starts at nothing and upright, then grows to tgScale while turning. The two tweens are joined,
  // so they run together and end after the same second.
  self.SetLocalScale({0, 0, 0});
  self.SetLocalEulerAngles({0, 0, 0});
  return Sequence(this)
      .Append(self.TweenScale(tgScale, kSpinSeconds).Ease(Ease::OutBack))
      .Join(self.TweenLocalRotate({0, 0, kSpinDegrees}, kSpinSeconds, RotateMode::Full));
}

Tween PCStartPopup::PlayExit() {
  Transform& self = transform();
  // The exit shrinks from full size while flying and turning. It moves the popup's own root, which
  // is why Hide puts the position and rotation back afterwards.
  self.SetLocalScale({1, 1, 1});
  return Sequence(this)
      .Append(self.TweenScale(0, kSpinSeconds).Ease(Ease::Linear))
      .Join(self.TweenMove(FlightEnd(mCloseAnimeTarget, self), kSpinSeconds))
      .Join(self.TweenLocalRotate({0, 0, kSpinDegrees}, kSpinSeconds, RotateMode::Full));
}

void PCStartPopup::Hide(Callback<> callback) {
  // The base class does the hiding; the lambda runs once that is over, so the opener is told only
  // after the popup has gone.
  PopupBase::Hide(Bind(this, [this, callback] {
    if (callback) callback();
    const Callback<>& told = mCloseKind == CLOSEKIND::OK ? mOkCallback : mCloseCallback;
    if (told) told();
    // The next showing starts from where the popup belongs.
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalEulerAngles({0, 0, 0});
  }));
}

void PCStartPopup::OnClick_Ok() {
  if (IsTweenig()) return;
  PlayButton(Key::JV_SE_001);
  // Decides which callback Hide will call, so it has to be set before Close().
  mCloseKind = CLOSEKIND::OK;
  Close();
}

void PCStartPopup::OnClick_Close() {
  if (IsTweenig()) return;
  PlayButton(Key::JV_SE_004);
  mCloseKind = CLOSEKIND::CLOSE;
  Close();
}

}  // namespace jorvel

/*
 * Runs the partner's presentation as a small state machine that Update moves on frame by frame.
 * InitPopup hides the partner, the effects and the buttons, starts the loads and leaves the popup
 * in INIT until the partner has loaded and the popup has opened. DECO then lasts until the
 * decoration reaches its reveal point, WAIT covers the scale-in, and the end of that gives IDLE,
 * where input is first taken. OnClick_Set turns IDLE into SET, and the state at closing decides
 * which answer _Close hands to the callback.
 */
#include "game/events/carnival/carnival_partner_info_popup.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/save/commerce/act_record.h"
#include "game/save/user_data.h"
#include "game/story/partner/partner_viewer.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Define::Jorvel::Port;

// Where a decoration that is not played from its start begins, and where the partner comes in.
constexpr float kSkippedDecoration = 0.6f;
// Like kSkippedDecoration, a share of the decoration's length and not seconds. On a clip of two
// seconds the partner comes in at 1.5 seconds, and a start at 0.6 leaves 0.3 seconds to wait.
constexpr float kRevealAt = 0.75f;
constexpr float kRevealSeconds = 0.3f;
constexpr float kEffectSeconds = 1;

// Gives an empty name when the partner table is null or has no such id.
std::string PartnerName(int partnerId) {
  const auto& partners = Masters().mPartnerDatas;
  const auto* partner = partners ? partners->datas.Find(partnerId) : nullptr;
  return partner ? partner->LocalizedName() : "";
}

}  // namespace

REGISTER_COMPONENT(PresentCarnivalPartnerInfPopup);

void PresentCarnivalPartnerInfPopup::Describe(ComponentFields<PresentCarnivalPartnerInfPopup>& f) {
  using P = PresentCarnivalPartnerInfPopup;
  f.Base<PopupBase>();
  f("mPartnerScreen", &P::mPartnerScreen);
  f("mPartnerViewer", &P::mPartnerViewer);
  f("mDecoAnim", &P::mDecoAnim);
  f("mEffectAnim", &P::mEffectAnim);
  f("mEffectGroup", &P::mEffectGroup);
  f("mBtnParent", &P::mBtnParent);
  f("mName", &P::mName);
  f("mDesc", &P::mDesc);
  f("mBtnOK", &P::mBtnOK);
  f("mPointIconImage", &P::mPointIconImage);
  f.Handler("OnClick_OK", &P::OnClick_OK);
  f.Handler("OnClick_Cancel", &P::OnClick_Cancel);
  f.Handler("OnClick_Close", &P::OnClick_Close);
  f.Handler("OnClick_Set", &P::OnClick_Set);
  f.Handler("BackKey", &P::BackKey);
}

// The lambda holds its own copies of the arguments, so it does not depend on this call's variables
// when the popup is set up.
void PresentCarnivalPartnerInfPopup::Show(std::shared_ptr<const PresentCarnivalData> data, int partnerId,
                                          Callback<SelectedItem> closecb, bool showDeco) {
  const std::string address = data->PCPartnerInfoPopupAdress;
  PopupManager::Instance().Show<PresentCarnivalPartnerInfPopup>(
      AssetAddress(address), PopupManager::CloseType::Back,
      [=](PresentCarnivalPartnerInfPopup& popup) { popup.InitPopup(data, partnerId, closecb, showDeco, 0); });
}

void PresentCarnivalPartnerInfPopup::InitPopup(std::shared_ptr<const PresentCarnivalData> _data, int aPartnerId,
                                               Callback<SelectedItem> closecb, bool aShowDeco, int aNeedPoint) {
  // The state and both flags are reset before the loads below begin, so a callback that came at
  // once would not be wiped.
  mState = State::INIT;
  mLoaded = false;
  mOpend = false;
  OnOpend.Add(this, [this] { mOpend = true; });
  mCloseCallBack = std::move(closecb);
  mPartnerId = aPartnerId;
  mShowDeco = aShowDeco;
  mData = std::move(_data);
  mEventAtlas = nullptr;
  mPointIconSprite = nullptr;
  // The icon stays hidden unless both the atlas and its sprite are found, so a failed load leaves
  // no blank image.
  SafeSetActive(mPointIconImage, false);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      mData->AtlasAdress, Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) {
        if (!atlas) return;
        mEventAtlas = atlas;
        mPointIconSprite = atlas->GetSprite(mData->PointSpriteName);
        mPointIconImage->SetSprite(mPointIconSprite);
        SafeSetActive(mPointIconImage, mPointIconSprite != nullptr);
      }));

  // The viewer renders at the size of the screen's own rectangle, with fractions cut off.
  const Vector2 size = mPartnerScreen->transform().rect().size();
  mPartnerViewer->Init(static_cast<int>(size.x), static_cast<int>(size.y));
  mPartnerScreen->SetTexture(mPartnerViewer->GetRenderTexture());
  SafeSetActive(mPartnerScreen, false);
  mPartnerViewer->SetPartner(mPartnerId, PartnerViewer::Anime::IDLE1, Bind(this, [this] { mLoaded = true; }));

  mName->SetText(PartnerName(mPartnerId));
  mDesc->SetText(Format(LocalizeManager::GetWording("EVENT_PRESENTCARNIVAL_START_02"), aNeedPoint));
  SafeSetActive(mBtnOK, true);
  SafeSetActive(mDecoAnim, false);
  SafeSetActive(mEffectAnim, false);
  mEffectGroup->SetAlpha(1);
  SafeSetActive(mBtnParent, false);

  // The partner is logged when the popup is set up, whichever button closes it later.
  Data::UserData& save = Data::UserData::Instance();
  save.mActRecord->AddGetPartnerLog(mPartnerId);
  save.SaveActRecord(false, true);
}

void PresentCarnivalPartnerInfPopup::Update() {
  switch (mState) {
    case State::INIT:
      // The load and the opening may end in either order; the decoration waits for both.
      if (!mLoaded || !mOpend) break;
      mState = State::DECO;
      SafeSetActive(mDecoAnim, true);
      // Restarts the state that the animator is in, further along, so the reveal comes sooner but
      // still through DECO.
      if (!mShowDeco) mDecoAnim->Play(mDecoAnim->GetCurrentStateInfo(0).shortNameHash, 0, kSkippedDecoration);
      break;
    case State::DECO:
      if (mDecoAnim->GetCurrentStateInfo(0).normalizedTime < kRevealAt) break;
      // Leaving DECO first keeps the next Update from revealing a second time.
      mState = State::WAIT;
      Reveal();
      break;
    default: break;
  }
}

void PresentCarnivalPartnerInfPopup::Reveal() {
  Transform& screen = mPartnerScreen->transform();
  // Shrunk to nothing before it is switched on, so it never shows at full size ahead of the tween.
  screen.SetLocalScale(0);
  SafeSetActive(mPartnerScreen, true);
  mEffectGroup->transform().SetLocalScale(0);
  screen.TweenScale(1, kRevealSeconds).Ease(Ease::OutBack);
  SoundManager::Instance().Play(Key::JV_SE_112, {.priority = 10});
  SafeSetActive(mEffectAnim, true);
  // The buttons wait for this longer tween of one second, not for the partner's 0.3 seconds.
  mEffectGroup->transform().TweenScale(1, kEffectSeconds).Ease(Ease::OutQuad).OnComplete(Bind(this, [this] {
    SafeSetActive(mBtnParent, true);
    mState = State::IDLE;
  }));
}

void PresentCarnivalPartnerInfPopup::OnClick_Cancel() {
  if (mState != State::IDLE) return;
  mState = State::CLOSE;
  _Close(SelectedItem::CANCEL);
}

// Does not close the popup: it moves to SET, from which OnClick_OK and BackKey answer OK.
void PresentCarnivalPartnerInfPopup::OnClick_Set() {
  if (mState != State::IDLE) return;
  mState = State::SET;
  StartRoutine([this]() -> Task<> {
    SoundManager::Instance().Play(Key::JV_SE_001, {.port = Port::AUTO_SE1, .priority = 127});
    SafeSetActive(mBtnOK, true);
    co_await NextFrame();
  });
}

// From IDLE this button answers CANCEL; it answers OK only once OnClick_Set has run. In the other
// states it does nothing.
void PresentCarnivalPartnerInfPopup::OnClick_OK() {
  if (mState == State::IDLE) {
    _Close(SelectedItem::CANCEL);
  } else if (mState == State::SET) {
    _Close(SelectedItem::OK);
  } else {
    return;
  }
  mState = State::CLOSE;
}

void PresentCarnivalPartnerInfPopup::BackKey() {
  if (mState != State::IDLE && mState != State::SET) return;
  const SelectedItem item = mState == State::SET ? SelectedItem::OK : SelectedItem::CANCEL;
  // The answer is read from the state before CLOSE overwrites it, and CLOSE makes a second press
  // do nothing.
  mState = State::CLOSE;
  _Close(item);
}

void PresentCarnivalPartnerInfPopup::_Close(SelectedItem item) {
  // The screen lets go of the render texture before the viewer that supplied it is reset. The
  // callback runs before the popup closes.
  SafeSetActive(mPartnerScreen, false);
  mPartnerScreen->SetTexture(nullptr);
  mPartnerViewer->Reset();
  if (mCloseCallBack) mCloseCallBack(item);
  Close();
}

}  // namespace jorvel

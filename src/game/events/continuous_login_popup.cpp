/*
 * Shows the login bonus popup: a row of daily items with stamps, and a partner who reacts to taps.
 * Show picks the prefab and hands the data to InitPopup, which loads pictures, partner and cells
 * and decides whether today's stamp is still to be played. Open then either scales the popup in at
 * once or waits for the partner and plays its clip. If a stamp is due, a routine plays it after
 * the opening. mAnimationPlaying blocks closing and partner taps until that routine is done.
 */
#include "game/events/continuous_login_popup.h"

#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/scene/random.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/scene/scene_extensions.h"
#include "game/events/link_banner_manager.h"
#include "game/shop/item_helper.h"
#include "game/story/partner/partner_viewer.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Port = Define::Jorvel::Port;
using Sounds = PopupManager::SEType;

constexpr std::string_view kDefaultPrefab = "ContinuousLoginPopup";
constexpr std::string_view kStampState = "ContinuousLoginStampAnime";
constexpr int kStampLayer = 0;
// After the tutorial step, the OK button comes back 1 + 0.5 = 1.5 seconds later, with the stamp
// starting in between.
constexpr float kBeforeStampSeconds = 1;
constexpr float kAfterStampSeconds = 0.5f;
constexpr float kImmediateOpenSeconds = 0.3f;
constexpr float kClosedScale = 0.001f;
// A sound of the popup itself outranks those of what goes on around it.
constexpr int kPopupSoundPriority = 10;

}  // namespace

REGISTER_COMPONENT(ContinuousLoginPopup);

void ContinuousLoginPopup::Describe(ComponentFields<ContinuousLoginPopup>& f) {
  f.Base<PopupBase>();
  f("mPartnerScreen", &ContinuousLoginPopup::mPartnerScreen);
  f("mPartnerViewer", &ContinuousLoginPopup::mPartnerViewer);
  f("mGetAnim", &ContinuousLoginPopup::mGetAnim);
  f("mItem", &ContinuousLoginPopup::mItem);
  f("mItenNum", &ContinuousLoginPopup::mItenNum);
  f("mTitleImage", &ContinuousLoginPopup::mTitleImage);
  f("mPresentImage", &ContinuousLoginPopup::mPresentImage);
  f("mDecoImage1", &ContinuousLoginPopup::mDecoImage1);
  f("mDecoImage2", &ContinuousLoginPopup::mDecoImage2);
  f("mCanvasGroup", &ContinuousLoginPopup::mCanvasGroup);
  f("mAnimator", &ContinuousLoginPopup::mAnimator);
  f("mAnimationEvent", &ContinuousLoginPopup::mAnimationEvent);
  f("mOKButton", &ContinuousLoginPopup::mOKButton);
  f.Handler("OnClick_Close", &ContinuousLoginPopup::OnClick_Close);
  f.Handler("BackKey", &ContinuousLoginPopup::BackKey);
  f.Handler("OnClick_Partner", &ContinuousLoginPopup::OnClick_Partner);
}

void ContinuousLoginPopup::Show(std::shared_ptr<LoginBonusInfo> aInfo, bool _immeidate, Callback<> aCloseCB) {
  const std::string& named = aInfo->mServerSetting.Prefabs;
  // The bonus table may name its own prefab; an empty name falls back to the default one.
  const std::string key = named.empty() ? std::string(kDefaultPrefab) : named;
  // A table that names a prefab which is not there still lets its caller go on.
  PopupManager::Instance().ShowThen<ContinuousLoginPopup>(
      key, PopupManager::CloseType::Back,
      [aInfo, _immeidate](ContinuousLoginPopup& popup) {
        // The close callback is left empty here because ShowThen reports the end through its
        // result. Passing aCloseCB as well would call it twice.
        popup.InitPopup(aInfo, _immeidate, {});
        // Deletes this very instance rather than going by key, since the key varies with the
        // table.
        popup.OnClose.Add(&popup, [&popup] { PopupManager::Instance().DeletePopup(popup); });
      },
      [aCloseCB, key](PopupResult result) {
        if (result == PopupResult::Failed) Log::Warning("The login bonus popup {} could not be shown", key);
        if (aCloseCB) aCloseCB();
      });
}

void ContinuousLoginPopup::InitPopup(std::shared_ptr<LoginBonusInfo> aInfo, bool _immeidate, Callback<> _closecb) {
  mImmediateOpen = _immeidate;
  mInfo = std::move(aInfo);
  mCloseCallBack = std::move(_closecb);
  if (mImmediateOpen) mAnimator->SetTrigger("wait");
  // Hidden only when a stamp is still to come; StampSequence shows it again once the stamp is
  // down.
  if (mInfo->mNeedShow && !mImmediateOpen) mOKButton->sceneObject().SetActive(false);

  ShowPicture(mInfo->TitleURL(), mTitleImage);
  ShowPicture(mInfo->PresentURL(), mPresentImage);
  ShowPicture(mInfo->DecoURL1(), mDecoImage1);
  ShowPicture(mInfo->DecoURL2(), mDecoImage2);

  const Vector2 screen = mPartnerScreen->transform().rect().size();
  mPartnerViewer->Init(static_cast<int>(screen.x), static_cast<int>(screen.y));
  mPartnerScreen->SetTexture(mPartnerViewer->GetRenderTexture());
  mPartnerScreen->sceneObject().SetActive(false);

  const Jorvel_App_API::LoginBonusTables& table = mInfo->mServerSetting;
  mAnimIdxIdle = LoginBonusInfo::ParseMotion(mInfo->IsComplete() ? table.MotionComplete : table.MotionIdle);
  // Emptied first, so that a repeated InitPopup does not add the same motions again.
  mAnimIdxTaps.clear();
  for (const std::string& motion : mInfo->mMotionTap) mAnimIdxTaps.push_back(LoginBonusInfo::ParseMotion(motion));
  // Counted up before the request, so the count stays right even if the callback comes at once.
  // OpenWhenLoaded waits for it to return to zero.
  ++mLoadingCnt;
  mPartnerViewer->SetPartner(table.Character, mAnimIdxIdle, Bind(this, [this] {
                               --mLoadingCnt;
                               mPartnerScreen->sceneObject().SetActive(true);
                             }));

  FillDayCells();
  PlaceStamps();
}

// An empty address leaves the prefab's own picture.
void ContinuousLoginPopup::ShowPicture(const std::string& url, const Ref<Image>& image) {
  if (url.empty() || !image) return;
  // Hidden while loading, and it stays hidden if no sprite arrives, so the prefab's picture does
  // not stand in for a failed download.
  image->sceneObject().SetActive(false);
  LinkBannerManager::Instance().GetSprite(url).Subscribe(this, [image](const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || !image) return;
    image->SetSprite(sprite);
    image->sceneObject().SetActive(true);
  });
}

// Each day shows its first item. The search goes on from the last day's item, and a day without one leaves it and the
// days after it as the prefab has them.
void ContinuousLoginPopup::FillDayCells() {
  const std::vector<Jorvel_App_API::LoginBonusItems>& items = mInfo->ItemList();
  auto from = items.begin();
  for (size_t cell = 0; cell < mItem.size(); ++cell) {
    const int day = static_cast<int>(cell) + 1;
    // The search only moves forward, so the list must be in order of day. With days 1, 1, 2 the
    // first entry fills cell 0 and the third fills cell 1; with 2, 1 day 1 is found but day 2 no
    // longer is, and filling stops there.
    const auto found = std::find_if(from, items.end(), [day](const auto& item) { return item.Idx == day; });
    if (found == items.end()) break;
    from = found;
    // The list of count texts may be shorter than the list of icons, or have gaps. Unique items
    // show no count.
    if (cell < mItenNum.size() && mItenNum[cell]) {
      const bool unique = ItemHelper::IsUniqueItem(found->ItemID);
      mItenNum[cell]->sceneObject().SetActive(!unique);
      if (!unique) mItenNum[cell]->SetText(std::to_string(found->ItemNum));
    }
    const Ref<Image> icon = mItem[cell];
    icon->sceneObject().SetActive(false);
    const auto put = [icon](const std::shared_ptr<Sprite>& sprite) {
      if (!sprite || !icon) return;
      icon->SetSprite(sprite);
      icon->sceneObject().SetActive(true);
    };
    // A picture named in the table takes the place of the item's usual icon.
    if (found->PickupImage.empty()) {
      ItemHelper::GetIconSprite(found->ItemID, Bind(this, put), false);
    } else {
      LinkBannerManager::Instance().GetSprite(found->PickupImage).Subscribe(this, put);
    }
  }
}

// Days granted before show their stamps in place; the day granted now waits for the opening to be pressed.
void ContinuousLoginPopup::PlaceStamps() {
  const int progress = mInfo->Progress();
  // With a progress of 3, cells 0 and 1 show finished stamps, cell 2 is today's, and the later
  // ones stay switched off.
  for (size_t cell = 0; cell < mGetAnim.size(); ++cell) {
    Animator& stamp = *mGetAnim[cell];
    const int day = static_cast<int>(cell) + 1;
    if (day > progress) {
      stamp.SetEnabled(false);
    } else if (day < progress || !mInfo->mNeedShow || mImmediateOpen) {
      // A normalized time of 1 is the clip's end, so the stamp appears already in place.
      PlaceStamp(stamp, 1);
      if (day == progress) {
        mAnimationPlaying = false;
        mOKButton->sceneObject().SetActive(true);
      }
    } else {
      // Set here, before the popup opens, so that it cannot be closed between the opening and the
      // stamp.
      mAnimationPlaying = true;
      stamp.SetEnabled(false);
      OnOpend.Add(this, [this] { StartRoutine(StampSequence()); });
    }
  }
}

void ContinuousLoginPopup::PlaceStamp(Animator& stamp, float normalizedTime) {
  stamp.SetEnabled(true);
  stamp.Play(kStampState, kStampLayer, normalizedTime);
  // Applies the pose chosen by Play at once, without moving time on.
  stamp.Advance(0);
}

void ContinuousLoginPopup::Open(bool autoLock) {
  // The opening sounds are this popup's own.
  const Sounds sounds = std::exchange(SEType, Sounds::None);
  BeginOpen(autoLock);
  SEType = sounds;
  if (!mImmediateOpen) {
    // Invisible while the partner loads; the clip started in OpenWhenLoaded brings the popup into
    // view.
    mCanvasGroup->SetAlpha(0);
    StartRoutine(OpenWhenLoaded(autoLock));
    return;
  }
  if (SEType == Sounds::All || SEType == Sounds::OpenOnly) {
    SoundManager::Instance().Play(Key::JV_SE_003, {.port = Port::SE3, .priority = kPopupSoundPriority});
  }
  Transform& self = transform();
  self.SetLocalScale({kClosedScale, kClosedScale, 1});
  // In RealTime mode the tween ignores the game's time scale, so the popup still opens while the
  // game is paused.
  self.TweenScale(tgScale, kImmediateOpenSeconds)
      .Ease(Ease::OutBack)
      .Delay(OpenDelay())
      .Unscaled(UpdateMode == PopupManager::UpdateMode::RealTime)
      .OnComplete(Bind(this, [this, autoLock] { FinishOpening(autoLock); }));
}

// The popup's own clip brings it in, once the partner is there to be seen.
Task<> ContinuousLoginPopup::OpenWhenLoaded(bool autoLock) {
  co_await WaitUntil([this] { return mLoadingCnt <= 0; });
  SoundManager::Instance().Play(Key::JV_SE_033);
  // Set before the trigger, so the clip's event cannot come before there is a handler for it.
  mAnimationEvent->mOnAnimationEvent1 = Bind(this, [this, autoLock](SceneObject&) { FinishOpening(autoLock); });
  mAnimator->SetTrigger("open");
}

void ContinuousLoginPopup::FinishOpening(bool autoLock) {
  // Cleared so that a later event 1 does not finish the opening a second time.
  mAnimationEvent->mOnAnimationEvent1 = {};
  FinishOpen(autoLock);
}

Task<> ContinuousLoginPopup::StampSequence() {
  co_await PlayTutorial();
  co_await WaitSeconds(kBeforeStampSeconds);
  // Days count from 1 and cells from 0. A progress of 0 gives -1, which wraps to a huge size_t and
  // fails the bounds test, so no stamp is played.
  const size_t cell = static_cast<size_t>(mInfo->Progress() - 1);
  if (cell < mGetAnim.size()) {
    Animator& stamp = *mGetAnim[cell];
    stamp.sceneObject().SetActive(true);
    PlaceStamp(stamp, 0);
    SoundManager::Instance().Play(Key::JV_SE_019);
  }
  co_await WaitSeconds(kAfterStampSeconds);
  mAnimationPlaying = false;
  mOKButton->sceneObject().SetActive(true);
}

void ContinuousLoginPopup::OnClick_Partner() {
  if (!mAnimationPlaying) SetPartnerTapAnim();
}

void ContinuousLoginPopup::SetPartnerTapAnim() {
  // The old routine is stopped first; otherwise it would switch to the idle motion in the middle
  // of the new one.
  mPartnerTapAnimCoroutine.Stop();
  mPartnerTapAnimCoroutine = StartRoutine(PartnerTapRoutine());
}

// A tap during a motion starts another; the one cut off leaves the idle motion to its successor.
Task<> ContinuousLoginPopup::PartnerTapRoutine() {
  // Also protects GetRamdonAnimIndex, which divides by the number of motions.
  if (mAnimIdxTaps.empty()) co_return;
  // Shared, because the viewer may still call back after this routine has been stopped.
  const auto finished = std::make_shared<bool>(false);
  mPartnerViewer->ChangePartnerAnim(mAnimIdxTaps[GetRamdonAnimIndex()],
                                    [finished](const std::string&) { *finished = true; });
  // Also ends when the partner is gone, since the motion's end might then never be reported.
  co_await WaitUntil([this, finished] { return *finished || !mPartnerViewer->GetPartner(); });
  mPartnerViewer->ChangePartnerAnim(mAnimIdxIdle);
}

// Never the same motion twice in a row, unless there is only one.
int ContinuousLoginPopup::GetRamdonAnimIndex() {
  const int count = static_cast<int>(mAnimIdxTaps.size());
  int index = EngineRandom::Range(0, count);
  // With three motions, drawing 2 after 2 gives (2 + 1) % 3 = 0. With a single motion, (0 + 1) % 1
  // is 0 again.
  if (index == mLastAnimIndex) index = (index + 1) % count;
  mLastAnimIndex = index;
  return index;
}

void ContinuousLoginPopup::OnClick_Close() {
  // Ignored until the stamp is down, so the player cannot leave before seeing it.
  if (mAnimationPlaying) return;
  SoundManager::Instance().Play(Key::JV_SE_004, {.port = Port::SE3});
  if (mCloseCallBack) mCloseCallBack();
  Close();
}

}  // namespace jorvel

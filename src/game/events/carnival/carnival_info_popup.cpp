/*
 * Runs the carnival popup around its two pages: opening, tabs and cursors, badges, countdown and
 * buttons. InitPopup must come first, since the other methods read the data and save it stores. It
 * picks the starting page through UpdateBadge, and page changes then go through ActivateTab, which
 * starts the build routine by way of CreatePage. The refreshRequests flags decide whether a page
 * is rebuilt or kept. Click handlers do nothing while IsBusy holds.
 */
#include "game/events/carnival/carnival_info_popup.h"

#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/carnival/carnival_cells.h"
#include "game/flow/web/web_view.h"
#include "game/master/master_text.h"
#include "game/native/qtx_native.h"
#include "game/save/events/present_carnival_save.h"
#include "game/social/sharing/share_util.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/badge.h"
#include "game/ui/wording/localize_manager.h"
#include "wire/schedule_records.h"

namespace jorvel {
namespace {

using Define::Jorvel::Port;
using Key = AddressableKeyEnum;

// A mode's number doubles as the page index of the snap scroll and as the position in the per-tab
// lists.
int PageIndex(PresentCarnivalInfoPopup::Mode mode) { return static_cast<int>(mode); }

}  // namespace

REGISTER_COMPONENT(PresentCarnivalInfoPopup);

void PresentCarnivalInfoPopup::Describe(ComponentFields<PresentCarnivalInfoPopup>& f) {
  using P = PresentCarnivalInfoPopup;
  f.Base<PopupBase>();
  f("addPointPerSec", &P::addPointPerSec);
  f("mGetAnimationSpeedMax", &P::mGetAnimationSpeedMax);
  f("mGetAnimationSpeedRate", &P::mGetAnimationSpeedRate);
  f("mWindowList", &P::mWindowList);
  f("mTabSelectList", &P::mTabSelectList);
  f("mTabUnSelectList", &P::mTabUnSelectList);
  f("mBadgeList", &P::mBadgeList);
  f("mContentList", &P::mContentList);
  f("mScrollRectList", &P::mScrollRectList);
  f("mDisableFilterList", &P::mDisableFilterList);
  f("mWindowParent", &P::mWindowParent);
  f("mWindowContent", &P::mWindowContent);
  f("mSnapScrollRect", &P::mSnapScrollRect);
  f("mTitle", &P::mTitle);
  f("mTitleTextImage_JP", &P::mTitleTextImage_JP);
  f("mTitleTextImage_EN", &P::mTitleTextImage_EN);
  f("mTimeText", &P::mTimeText);
  f("LeftCurosr", &P::LeftCurosr);
  f("RightCurosr", &P::RightCurosr);
  f("mMRIconNext", &P::mMRIconNext);
  f("mMRIconNext_EF", &P::mMRIconNext_EF);
  f("mMRBalloonText", &P::mMRBalloonText);
  f("mMRBalloon2Text", &P::mMRBalloon2Text);
  f("mMRPointIcon", &P::mMRPointIcon);
  f("mMRPointGaugeBase", &P::mMRPointGaugeBase);
  f("mMRPointText", &P::mMRPointText);
  f("mMRPointTextMax", &P::mMRPointTextMax);
  f("mMRPointGaugeInner", &P::mMRPointGaugeInner);
  f("mMRCharNormal", &P::mMRCharNormal);
  f("mMRCharClear", &P::mMRCharClear);
  f("mMRComplete", &P::mMRComplete);
  f("mMRNextArrow", &P::mMRNextArrow);
  f("mMRNextArrowSpr", &P::mMRNextArrowSpr);
  f("mMyRewardAnimator", &P::mMyRewardAnimator);
  f("mMyRewardEvents", &P::mMyRewardEvents);
  f("mBRUpperWindow", &P::mBRUpperWindow);
  f("mBRPointIcon", &P::mBRPointIcon);
  f("mBRPointGaugeBase", &P::mBRPointGaugeBase);
  f("mBRPointText", &P::mBRPointText);
  f("mBRPointTextMax", &P::mBRPointTextMax);
  f("mBRPointGaugeInner", &P::mBRPointGaugeInner);
  f("mBRScrollRect", &P::mBRScrollRect);
  f("mBRPointBoxEffects", &P::mBRPointBoxEffects);
  f("mBRComplete", &P::mBRComplete);
  f("mBigGiftAnimator", &P::mBigGiftAnimator);
  f("mBigGiftEvents", &P::mBigGiftEvents);
  f.Handler("OnClick_Close", &P::OnClick_Close);
  f.Handler("OnClick_TabMyInfo", &P::OnClick_TabMyInfo);
  f.Handler("OnClick_TabBigGift", &P::OnClick_TabBigGift);
  f.Handler("OnClick_LeftCursor", &P::OnClick_LeftCursor);
  f.Handler("OnClick_RightCursor", &P::OnClick_RightCursor);
  f.Handler("OnClick_Help", &P::OnClick_Help);
  f.Handler("OnClick_Share", &P::OnClick_Share);
  f.Handler("OnClick_BigRewardsBox", &P::OnClick_BigRewardsBox);
}

// The starting page comes from UpdateBadge, not from the mode passed in. The pages fill in later,
// so this method also puts the gauges and labels into a neutral state for the frames until then.
void PresentCarnivalInfoPopup::InitPopup(std::shared_ptr<const Jorvel_App_API::Schedule> _schedule,
                                         std::shared_ptr<Save> _save, std::shared_ptr<const PresentCarnivalData> _data,
                                         const std::string& _poppupaddress, Mode /*_mode*/, Callback<bool> _closecb) {
  mSchedule = std::move(_schedule);
  mSave = std::move(_save);
  mData = std::move(_data);
  mCloseCallBack = std::move(_closecb);
  mPartnerChanged = false;
  // Transparent, so no old icon shows before BuildMyInfo has chosen the next reward.
  if (mMRIconNext) mMRIconNext->SetColor({0, 0, 0, 0});

  // Every opening builds a fresh popup.
  OnClose.Add(this, [_poppupaddress] { PopupManager::Instance().DeletePopups(AssetAddress(_poppupaddress)); });

  const bool japanese = MasterText::IsJapanese();
  SafeSetActive(mTitleTextImage_JP, japanese);
  SafeSetActive(mTitleTextImage_EN, !japanese);

  // Measured on the first opening only; later calls keep that height.
  if (std::exchange(firstopen, false)) {
    mWindowContentBaseHeight = mWindowContent->rect().height;
  }

  // Makes BuildPage load the atlas again, as the new data may name a different one.
  mEventAtlas = nullptr;
  mPointIconSprite = nullptr;
  mMRPointText->SetText("");
  mBRPointText->SetText("");
  mBRPointTextMax->SetText("");
  mMRPointGaugeInner->SetFillAmount(0);
  mBRPointGaugeInner->SetFillAmount(0);

  // Registered once, however often InitPopup runs, or one swipe would be handled several times. If
  // the page reported is already active, ActivateTab returns early and nothing is built twice.
  if (!std::exchange(mListening, true)) {
    mSnapScrollRect->SetOnChangeIndexCB(Bind(this, [this](int page, int) {
      if (page != PageIndex(Mode::MYINFO) && page != PageIndex(Mode::BIGGIFT)) return;
      ActivateTab(static_cast<Mode>(page), false);
      PlaySe(Key::JV_SE_021, Port::AUTO_SE1);
    }));
  }
  mTitle->SetText(mData->EventName());

  const Mode first = UpdateBadge();
  mSnapScrollRect->SetHIndexImmediate(PageIndex(first));
  // Forced, because mMode may already equal the first page, and the early return would leave the
  // page unbuilt.
  ActivateTab(first, true);
  UpdateCursor();
  // The sprites are not loaded yet; the page build shows the icons again once they are.
  SafeSetActive(mMRPointIcon, false);
  SafeSetActive(mBRPointIcon, false);
  UpdateTime();
}

void PresentCarnivalInfoPopup::PlaySe(AddressableKeyEnum key, Port port) {
  SoundManager::Instance().Play(key, {.port = port, .priority = 127});
}

// Only switches the effect state on: whoever ends the effect has to clear playingeffect and allow
// dragging again.
void PresentCarnivalInfoPopup::BeginEffectOn(Mode page) {
  playingeffect = true;
  mSnapScrollRect->SetIgnoreDrag(true);
  mSnapScrollRect->SetHIndex(static_cast<int>(page));
}

// Leaves the gauge at its pulse size, so returning it to normal is up to the caller. The reference
// is tested after the wait because the gauge may have gone in the meantime.
Task<> PresentCarnivalInfoPopup::RaiseGauge(Ref<Transform> gauge) {
  co_await WaitRealSeconds(kBeforeGaugeSeconds);
  if (gauge) co_await gauge->TweenScale({kGaugePulseLength, kGaugePulseThickness, 1}, kGaugePulseSeconds);
}

void PresentCarnivalInfoPopup::Update() { UpdateTime(); }

void PresentCarnivalInfoPopup::UpdateTime() {
  if (!mTimeText) return;
  const int64_t now = DateTimeUtil::NowSeconds();
  // The start counts as inside the term and the end does not: with InvalidAt at 1000, second 999
  // still shows one second left and 1000 shows the out-of-term text. A missing schedule reads as
  // out of term too.
  if (mSchedule && mSchedule->ValidAt <= now && now < mSchedule->InvalidAt) {
    const DateTimeUtil::HMS left = DateTimeUtil::SecondToHMS(mSchedule->InvalidAt - now);
    mTimeText->SetText(Format(LocalizeManager::GetWording(TIMEFORMAT), left.hours, left.minutes, left.seconds));
  } else {
    mTimeText->SetText(LocalizeManager::GetWording(OUTOFTERM));
  }
}

std::vector<PresentCarnivalData::Reward> PresentCarnivalInfoPopup::CheckMyRewardNeedRecive() const {
  return mData->CheckMyRewardNeedRecive(mSave->mPoint, mSave->mLastPoint);
}

// Sets the badges and also tells InitPopup where to open. Rewards waiting for the player win; the
// big gift page comes first only when there are none and friends have added points.
PresentCarnivalInfoPopup::Mode PresentCarnivalInfoPopup::UpdateBadge() {
  const int waiting = static_cast<int>(CheckMyRewardNeedRecive().size());
  // Counts only while the goal has been crossed but not yet shown: with a need of 500, going from
  // 480 to 520 gives 1, and once 500 has been shown it gives 0.
  const int bigGift =
      mSave->mFriendPoint >= mData->BigRewardNeedPoint && mData->BigRewardNeedPoint > mSave->mLastFriendPoint ? 1 : 0;
  const std::array counts{waiting, bigGift};
  for (size_t i = 0; i < counts.size() && i < mBadgeList.size(); ++i) {
    if (mBadgeList[i]) mBadgeList[i]->SetManualNum(counts[i]);
  }
  return waiting == 0 && mSave->mLastFriendPoint < mSave->mFriendPoint ? Mode::BIGGIFT : Mode::MYINFO;
}

void PresentCarnivalInfoPopup::ActivateTab(Mode aMode, bool force) {
  if (!force && aMode == mMode) return;
  mMode = aMode;
  const int page = PageIndex(aMode);
  if (static_cast<size_t>(page) < mTabSelectList.size()) mTabSelectList[page]->transform().SetAsLastSibling();
  // The flag asks for one rebuild and is then cleared, so coming back to the tab keeps its cells.
  // OnClick_Close sets the flags again.
  CreatePage(aMode, refreshRequests[page]);
  refreshRequests[page] = false;
  for (int i = 0; i < PageIndex(Mode::MODE_NUM); ++i) {
    const bool shown = i == page;
    // The lists come from the prefab and may be shorter than the number of modes, hence a size
    // test for each.
    if (static_cast<size_t>(i) < mTabSelectList.size()) SafeSetActive(mTabSelectList[i], shown);
    if (static_cast<size_t>(i) < mTabUnSelectList.size()) SafeSetActive(mTabUnSelectList[i], !shown);
    if (static_cast<size_t>(i) < mDisableFilterList.size()) SafeSetActive(mDisableFilterList[i], !shown);
  }
  UpdateCursor();
}

void PresentCarnivalInfoPopup::UpdateCursor() {
  SafeSetActive(LeftCurosr, mMode != Mode::MYINFO);
  SafeSetActive(RightCurosr, mMode != Mode::BIGGIFT);
}

// Stopping the previous build keeps two of them from filling pages at once when tabs change
// quickly. A page left empty that way is built on its next visit, even without a reset.
void PresentCarnivalInfoPopup::CreatePage(Mode aMode, bool _reset) {
  mPageBuilding.Stop();
  mPageBuilding = StartRoutine(BuildPage(aMode, _reset));
}

// Rounds up: 7 items at 3 per line need 6 / 3 + 1 = 3 lines, and 6 items need 2. Zero or negative
// input gives 0.
int PresentCarnivalInfoPopup::GetLines(int x, int y) {
  if (x <= 0 || y <= 0) return 0;
  return (x - 1) / y + 1;
}

// Turns the number of reached rewards into a scroll position, 1 being the top. With 3 of 6 lines
// reached, rows is 2 and the result is 1 - (2 + 4/6) / 6, about 0.56. With none reached rows is -1
// and the clamp gives 1; on the last line it gives 0.
float PresentCarnivalInfoPopup::ListPositionFor(int reached, int total) {
  const auto rows = static_cast<float>(GetLines(reached, kItemsPerLine) - 1);
  const auto lines = static_cast<float>(GetLines(total, kItemsPerLine));
  // An empty ladder would divide by zero; the top is the natural place for it.
  if (lines <= 0) return 1;
  return std::clamp(1 - (rows + 2 * rows / lines) / lines, 0.0f, 1.0f);
}

// Pressing the tab of the page already shown builds nothing, because ActivateTab is not forced.
void PresentCarnivalInfoPopup::ShowPage(Mode page) {
  mSnapScrollRect->SetHIndexImmediate(PageIndex(page));
  ActivateTab(page, false);
}

void PresentCarnivalInfoPopup::OnClick_TabMyInfo() {
  if (IsBusy()) return;
  ShowPage(Mode::MYINFO);
  PlaySe(Key::JV_SE_003, Port::AUTO_SE1);
}

void PresentCarnivalInfoPopup::OnClick_TabBigGift() {
  if (IsBusy()) return;
  ShowPage(Mode::BIGGIFT);
  PlaySe(Key::JV_SE_003, Port::AUTO_SE1);
}

void PresentCarnivalInfoPopup::OnClick_LeftCursor() {
  // Below 1 there is no page to the left, so the index cannot turn negative.
  if (IsBusy() || PageIndex(mMode) < 1) return;
  const auto page = static_cast<Mode>(PageIndex(mMode) - 1);
  mSnapScrollRect->SetHIndex(PageIndex(page));
  ActivateTab(page, false);
  PlaySe(Key::JV_SE_021, Port::AUTO_SE1);
  PlaySe(Key::JV_SE_001, Port::AUTO_SE2);
}

void PresentCarnivalInfoPopup::OnClick_RightCursor() {
  if (IsBusy() || PageIndex(mMode) > 0) return;
  const auto page = static_cast<Mode>(PageIndex(mMode) + 1);
  mSnapScrollRect->SetHIndex(PageIndex(page));
  ActivateTab(page, false);
  PlaySe(Key::JV_SE_021, Port::AUTO_SE1);
  PlaySe(Key::JV_SE_001, Port::AUTO_SE2);
}

void PresentCarnivalInfoPopup::OnClick_Close() {
  if (IsBusy()) return;
  SoundManager::Instance().Play(Key::JV_SE_004, {.port = Port::SE3, .priority = 10});
  // Makes both pages build afresh if this popup is opened again.
  refreshRequests.fill(true);
  // Called before Close, so the owner learns whether the partner changed while the popup still
  // exists.
  if (mCloseCallBack) mCloseCallBack(mPartnerChanged);
  Close();
}

// Unlike FirstHelp, this neither waits for the dialog nor marks the first help as watched.
void PresentCarnivalInfoPopup::ShowHelp() {
  const std::string url = Define::Jorvel::WebPage{mData->HelpURL()}();
  PopupManager::Instance().Show<WebViewDialog>(
      Key::FullScreenWebViewPopup, PopupManager::CloseType::Back,
      [url](WebViewDialog& dialog) { dialog.Open(url, LocalizeManager::GetWording("COMMON_PLAYHELP")); });
}

void PresentCarnivalInfoPopup::OnClick_Help() {
  if (IsBusy()) return;
  ShowHelp();
}

void PresentCarnivalInfoPopup::OnClick_Share() {
  if (IsBusy()) return;
  QTXNative::NativeGC();
  mShareProcessing = true;
  ShareUtil::Post(ShareUtil::Invitation());
  // Logged once Post has returned, without looking at its outcome.
  ActionLogManager::Send_sns_posts({.type = 0, .place = ActionLog::SharePlace::PresentCarnival}, true);
  QTXNative::NativeGC();
  mShareProcessing = false;
}

// Nothing here turns the animators back on, so an effect that needs one must enable it first.
void PresentCarnivalInfoPopup::OnDisable() {
  PopupBase::OnDisable();
  if (mMyRewardAnimator) mMyRewardAnimator->SetEnabled(false);
  if (mBigGiftAnimator) mBigGiftAnimator->SetEnabled(false);
}

void PresentCarnivalInfoPopup::OnDestroy() {
  mPointIconSprite = nullptr;
  PopupBase::OnDestroy();
}

}  // namespace jorvel

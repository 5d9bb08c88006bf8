// Building the carnival popup's pages from the points last shown, and what follows each showing: the first help, the
// page's effect, and the arrow over the next reward.
#include "engine/async/wait.h"
#include "engine/prefab/prefab.h"
#include "engine/render/sprite_atlas.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel_settings.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/util/util.h"
#include "game/events/carnival/carnival_cells.h"
#include "game/events/carnival/carnival_info_popup.h"
#include "game/events/carnival/carnival_partner_info_popup.h"
#include "game/events/carnival/carnival_popups.h"
#include "game/flow/web/web_view.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/social/friends/friend_manager.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

constexpr double kSettleSeconds = 0.1;
constexpr double kBeforeDescriptionSeconds = 0.25;
constexpr float kArrowBob = -10;
constexpr float kArrowBobSeconds = 0.5f;
constexpr float kArrowLift = 50;

// The first reward up the ladder from `last` that is a partner, if any.
std::optional<PresentCarnivalData::Reward> PartnerAhead(const PresentCarnivalData& data, int last) {
  // Passing the top of the ladder as the points reached asks for what still lies ahead, not just
  // for what the player has already earned.
  for (const PresentCarnivalData::Reward& reward : data.CheckMyRewardNeedRecive(data.RewardNeedPointMax(), last)) {
    if (ItemHelper::IsPartner(reward.rewardid)) return reward;
  }
  return std::nullopt;
}

}  // namespace

// Finds the step of the ladder on which `shown` lies; the rewards must be sorted by rising
// NeedPoint. With rewards at 100 and 300 and 150 shown, the second pass gives start 100, length
// 200 and next 1. At 300 or more the loop runs out: next is left unset, and start and length stay
// those of the last step.
PresentCarnivalInfoPopup::Segment PresentCarnivalInfoPopup::SegmentOf(const std::vector<Reward>& rewards, int shown) {
  Segment segment{.start = static_cast<float>(shown)};
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (i >= 1) segment.start = static_cast<float>(rewards[i - 1].NeedPoint);
    segment.length = static_cast<float>(rewards[i].NeedPoint) - segment.start;
    if (shown < rewards[i].NeedPoint) {
      segment.next = static_cast<int>(i);
      return segment;
    }
  }
  return segment;
}

std::vector<PresentCarnivalInfoPopup::FriendRankingItemData> PresentCarnivalInfoPopup::SortRanking(
    std::vector<FriendRankingItemData> rows) {
  // Stable, so equal scores keep the order of RankingRows, which puts the player first: the player
  // therefore stands above friends with the same points.
  std::ranges::stable_sort(rows, std::greater(), &FriendRankingItemData::point);
  return rows;
}

// Shows one page, in order: load the art, build the cells if needed, then start AfterProcess. A
// mode without a content entry is ignored.
Task<> PresentCarnivalInfoPopup::BuildPage(Mode mode, bool reset) {
  const size_t page = static_cast<size_t>(mode);
  if (page >= mContentList.size()) co_return;
  Transform& content = *mContentList[page];

  // InitPopup clears both, so the atlas is fetched on the first page of an opening and reused when
  // the player changes tabs.
  if (!mEventAtlas || !mPointIconSprite) {
    // Without the atlas the page goes on with no point icons.
    mEventAtlas = co_await ResManager::Instance().Load<SpriteAtlas>(mData->AtlasAdress);
    if (mEventAtlas) mPointIconSprite = mEventAtlas->GetSprite(mData->PointSpriteName);
  }
  if (mode == Mode::MYINFO) {
    // The list keeps the loaded atlases referenced while the page is in use. One that fails to
    // load is left out, and the page is still built.
    mCacheSpriteAtlas.clear();
    // Every icon that a cell or the effect may show is at hand before the page is drawn.
    for (const Reward& reward : mData->rewards) {
      for (const int id : {reward.rewardid, reward.insteadrewardid}) {
        if (id == 0) continue;
        const ItemHelper::IconName icon = ItemHelper::GetIconSpriteKeyAndName(id, false);
        if (auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(icon.atlas)) {
          mCacheSpriteAtlas.push_back(std::move(atlas));
        }
      }
    }
  }
  // InitPopup hides the point icons after it has started this routine. Yielding here keeps the
  // build, which shows them again, behind that step even when the loads finish at once.
  co_await NextFrame();

  if (content.childCount() > 0) {
    // A page that already has its cells is kept as it is; only the follow-up runs again, to pick
    // up points gained since.
    if (!reset) {
      mAfterProcess.Stop();
      mAfterProcess = StartRoutine(AfterProcess(mode));
      co_return;
    }
    Util::DestroyAllChildren(content);
    // The target is one of the cells just destroyed. Clearing it also ends the loop in NextArrow,
    // which would otherwise go on reading its position.
    if (mode == Mode::MYINFO) mMRNextArrowTg = nullptr;
  }
  if (mode == Mode::MYINFO) {
    co_await BuildMyInfo(content);
  } else {
    co_await BuildBigGift(content);
  }
  mAfterProcess.Stop();
  mAfterProcess = StartRoutine(AfterProcess(mode));
}

// Draws the state at mLastPoint, not at mPoint, so that AfterProcess can start the effect that
// covers the difference.
Task<> PresentCarnivalInfoPopup::BuildMyInfo(Ref<Transform> content) {
  mMRNextArrow->sceneObject().SetActive(false);
  mMRNextArrowTg = nullptr;
  const Segment segment = SegmentOf(mData->rewards, mSave->mLastPoint);
  if (segment.next >= 0) SetNextIcon(segment.next);
  mMRBalloonText->SetText(mData->BalloonText());
  mMRBalloon2Text->SetText(mData->Balloon2Text());
  mMRPointIcon->SetSprite(mPointIconSprite);
  mMRPointIcon->sceneObject().SetActive(mPointIconSprite != nullptr);
  // With rewards at 100 and 300 and 150 points last shown, `into` is 50, the missing points are
  // 200 - 50 = 150 and the gauge stands at 0.25.
  const float into = static_cast<float>(mSave->mLastPoint) - segment.start;
  ShowMissingPoints(segment.length - into);
  // Despite its name this label carries the player's own points; AfterProcess sets it to mPoint
  // when no effect is due.
  mMRPointTextMax->SetText(ToDigitSeparator(mSave->mLastPoint));
  if (mData->RewardNeedPointMax() >= 1 && segment.length > 0) {
    mMRPointGaugeInner->SetFillAmount(std::min(into / segment.length, 1.0f));
  }
  // Replaces what was set above, since at the top there are no points left to miss: 350 on a
  // ladder ending at 300 would give -50.
  if (mSave->mLastPoint >= mData->RewardNeedPointMax()) {
    mMRPointGaugeInner->SetFillAmount(1);
    mMRPointText->SetText("");
  }

  int clearNum = 0;
  mRewardGODict.clear();
  if (const auto cell = co_await ResManager::Instance().Load<Prefab>(Key::PCRewardItem)) {
    for (size_t i = 0; i < mData->rewards.size(); ++i) {
      const Reward& reward = mData->rewards[i];
      const bool reached = mSave->mLastPoint >= reward.NeedPoint;
      if (reached) ++clearNum;
      const Ref<SceneObject> made = ResManager::InstantiateGameObject(cell, content);
      const Ref<PCRewardItem> item = made->GetComponent<PCRewardItem>();
      item->SetData(mData, reward, mPointIconSprite, reached);
      // Reached cells go straight to the resting clip, without sound or callback.
      if (reached) item->SetClear(false);
      // Keyed by the place on the ladder, which is how NextArrow looks the cell up.
      mRewardGODict[static_cast<int>(i)] = item;
    }
    RestartNextArrow();
  }
  // The new cells get time to be laid out before the list is scrolled, as the scroll position
  // depends on the height of the content.
  co_await EndOfFrame();
  co_await WaitRealSeconds(kSettleSeconds);
  MyInfoList().SetVerticalNormalizedPosition(ListPositionFor(clearNum, static_cast<int>(mData->rewards.size())));
  UpdateMyRewardComplete(false);
}

std::vector<PresentCarnivalInfoPopup::FriendRankingItemData> PresentCarnivalInfoPopup::RankingRows() const {
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  // The player's row uses the current mPoint, though the gauges start from the points last shown.
  std::vector<FriendRankingItemData> rows{
      {player.UserName, player.FriendCode, mSave->mPoint, player.mUsePlayerIconID, true}};
  for (const auto& [code, helper] : mSave->mFriends) {
    const FriendManager::User user = FriendManager::Instance().GetUser(code);
    // A friend who is gone from the list has no row.
    if (!user) continue;
    rows.push_back({user->UserName, user->FriendID, helper.mPoint, user->IconID, false});
  }
  return SortRanking(std::move(rows));
}

Task<> PresentCarnivalInfoPopup::BuildBigGift(Ref<Transform> content) {
  mBRPointIcon->SetSprite(mPointIconSprite);
  mBRPointIcon->sceneObject().SetActive(mPointIconSprite != nullptr);
  mBRPointText->SetText(ToDigitSeparator(mSave->mLastFriendPoint));
  mBRPointTextMax->SetText(ToDigitSeparator(mData->BigRewardNeedPoint));
  // A need of zero would divide by zero, so the gauge then keeps the 0 from InitPopup. Otherwise
  // 30 of 120 gives 0.25, and anything beyond the need is capped at 1.
  if (mData->BigRewardNeedPoint >= 1) {
    mBRPointGaugeInner->SetFillAmount(
        std::min(static_cast<float>(mSave->mLastFriendPoint) / static_cast<float>(mData->BigRewardNeedPoint), 1.0f));
  }
  UpdateBigGiftBoxOpen(false);
  UpdateBigGiftComplete(false);

  mRankingGODict.clear();
  mRankingDatas = RankingRows();
  if (const auto row = co_await ResManager::Instance().Load<Prefab>(Key::PCRankingListItem)) {
    int mine = 0;
    for (size_t i = 0; i < mRankingDatas.size(); ++i) {
      const FriendRankingItemData& data = mRankingDatas[i];
      const Ref<SceneObject> made = ResManager::InstantiateGameObject(row, content);
      const Ref<PCRankingListItem> item = made->GetComponent<PCRankingListItem>();
      // Rank is simply the place in the sorted list, so two friends with equal points get
      // different ranks.
      item->SetData(mData, data.name, data.point, data.iconid, static_cast<int>(i) + 1, data.me);
      mRankingGODict[data.friendid] = item;
      if (data.me) mine = static_cast<int>(i);
    }
    const auto rows = static_cast<float>(mRankingDatas.size());
    co_await WaitRealSeconds(kSettleSeconds);
    // 1 is the top and 0 the bottom: the third of five rows gives 1 - 2/4 = 0.5. A lone row takes
    // 1, which avoids dividing by zero.
    mBRScrollRect->SetNormalizedPosition({0, rows > 1 ? 1 - static_cast<float>(mine) / (rows - 1) : 1});
  }
  co_await EndOfFrame();
  co_await WaitRealSeconds(kSettleSeconds);
  if (mScrollRectList.size() > 1) mScrollRectList[1]->SetVerticalNormalizedPosition(1);
}

// Runs after each showing, also when the cells were kept. The help is awaited first so that the
// effect does not play behind its dialogs.
Task<> PresentCarnivalInfoPopup::AfterProcess(Mode mode) {
  if (!mSave->watchedFirstHelp()) co_await FirstHelp();
  if (mode == Mode::BIGGIFT) {
    UpdateBigGiftBoxOpen(false);
    UpdateBigGiftComplete(false);
    if (mSave->mLastFriendPoint < mSave->mFriendPoint) {
      mBigGiftEffect.Stop();
      mBigGiftEffect = StartRoutine(BigGiftEffect());
    }
  } else {
    UpdateMyRewardComplete(false);
    // Above the top of the ladder there is nothing to animate: with the top at 300, going from 300
    // to 340 only updates the label.
    if (mSave->mLastPoint < mSave->mPoint && mSave->mLastPoint < mData->RewardNeedPointMax()) {
      mMyRewardEffect.Stop();
      mMyRewardEffect = StartRoutine(MyRewardEffect());
    } else {
      mMRPointTextMax->SetText(ToDigitSeparator(mSave->mPoint));
    }
  }
}

Task<> PresentCarnivalInfoPopup::FirstHelp() {
  PopupManager& popups = PopupManager::Instance();
  // Looked up before any dialog opens. With no partner ahead, both the partner popup and the
  // description are skipped.
  const std::optional<Reward> partner = PartnerAhead(*mData, mSave->mLastPoint);
  const std::string url = Define::Jorvel::WebPage{mData->HelpURL()}();
  co_await popups.ShowAndWait<WebViewDialog>(
      Key::FullScreenWebViewPopup, PopupManager::CloseType::Back,
      [url](WebViewDialog& dialog) { dialog.Open(url, LocalizeManager::GetWording("COMMON_PLAYHELP")); });
  if (partner) {
    co_await popups.ShowAndWait<PresentCarnivalPartnerInfPopup>(
        AssetAddress(mData->PCPartnerInfoPopupAdress), PopupManager::CloseType::Back,
        [this, partner](PresentCarnivalPartnerInfPopup& popup) {
          popup.InitPopup(mData, partner->rewardid, {}, false, partner->NeedPoint);
        });
    co_await WaitRealSeconds(kBeforeDescriptionSeconds);
    co_await popups.ShowAndWait<PCDescPopup>(Key::PCDescPopup, PopupManager::CloseType::Back,
                                             [this](PCDescPopup& popup) { popup.InitPopup(mData, {}); });
  }
  // Set only once the whole chain has been closed, so if this routine is stopped halfway, the help
  // comes up again next time.
  mSave->SetWatchedFirstHelp(true);
  UserDataManager::Instance().Save(false);
}

// The follow loop runs for as long as it has a target, so the old routine must be stopped or two
// would move the arrow.
void PresentCarnivalInfoPopup::RestartNextArrow() {
  mNextArrow.Stop();
  mNextArrow = StartRoutine(NextArrow());
}

Task<> PresentCarnivalInfoPopup::NextArrow() {
  mMRNextArrow->sceneObject().SetActive(false);
  mMRNextArrowTg = nullptr;
  // The routine may start before the cells exist; it waits until there is one for every reward.
  co_await WaitUntil([this] { return mRewardGODict.size() >= mData->rewards.size(); });
  // Strictly greater, like the test in SegmentOf, so the arrow and the gauge agree on the next
  // reward. When everything is reached the arrow stays hidden.
  const auto next =
      std::ranges::find_if(mData->rewards, [this](const Reward& r) { return r.NeedPoint > mSave->mLastPoint; });
  if (next == mData->rewards.end()) co_return;
  const Ref<PCRewardItem> cell = mRewardGODict[static_cast<int>(next - mData->rewards.begin())];
  if (!cell) co_return;
  mMRNextArrowTg = &cell->transform();
  mMRNextArrow->sceneObject().SetActive(true);
  // The cell's parent is the page content, so the arrow goes under the content's parent and
  // survives when the content's children are destroyed.
  if (const Ref<Transform> row = cell->transform().parent(); row && row->parent())
    mMRNextArrow->SetParent(row->parent(), true);
  Tweens::Of(*mMRNextArrowSpr).Kill();
  // The bob moves mMRNextArrowSpr while the loop below places mMRNextArrow, so neither overwrites
  // the other.
  mMRNextArrowSpr->TweenLocalMoveY(kArrowBob, kArrowBobSeconds).Relative().Loops(Tween::kForever, LoopType::Yoyo);
  while (mMRNextArrowTg) {
    // Set afresh every frame because scrolling moves the cell. The lift is added to the newly
    // copied position, so it does not build up.
    mMRNextArrow->SetPosition(mMRNextArrowTg->position());
    const Vector3 local = mMRNextArrow->localPosition();
    mMRNextArrow->SetLocalPosition({local.x, local.y + kArrowLift, local.z});
    co_await NextFrame();
  }
}

}  // namespace jorvel

/*
 * Shows a sideways list of scores for one stage, the player's own among the others, in a panel
 * that slides in and out. Init gathers and sorts the entries, then starts MakeListItems, which
 * builds a row for each and scrolls to the player's. Arrows at the sides follow the scroll
 * position through ShowCursors. Init may be called again at any time: it stops the slide and the
 * row building still under way before starting new ones.
 */
#include "game/puzzle/screen/popups/score_ranking_list.h"

#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/text_extensions.h"
#include "game/core/util/util.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/shop/popups/item_cells.h"
#include "game/ui/wording/localize_manager.h"
#include "game/ui/wording/player_name.h"
#include "wire/ranking_records.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// An offset from the resting place, used both as the start of the slide in and as the relative
// move of the slide out.
constexpr Vector2 kSlideAway{0, -500};
constexpr float kSlideSeconds = 0.3f;
// Of the scroll's range: closer than this to an end counts as being there.
constexpr float kEndMargin = 0.01f;
// Entry i belongs to rank i + 1 and is picked with the index of mRankImages, so the prefab may not
// list more than three of those.
constexpr std::array crownanimes{Key::RankingCrownAnim1th, Key::RankingCrownAnim2nd, Key::RankingCrownAnim3rd};

// Puts an instance of the prefab beside an object, on the same spot.
Task<> PlaceOver(Key key, Ref<Transform> object, CachePriority priority) {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(key, priority);
  if (!prefab) co_return;
  ResManager::InstantiateGameObject(prefab, object->parent())->transform().SetLocalPosition(object->localPosition());
}

}  // namespace

REGISTER_COMPONENT(ScoreRankingList);
REGISTER_COMPONENT(ScoreRankingListItem);

void ScoreRankingList::Describe(ComponentFields<ScoreRankingList>& f) {
  f("mContent", &ScoreRankingList::mContent);
  f("mScrollRect", &ScoreRankingList::mScrollRect);
  f("mMyScoreNum", &ScoreRankingList::mMyScoreNum);
  f("mCursorL", &ScoreRankingList::mCursorL);
  f("mCursorR", &ScoreRankingList::mCursorR);
}

void ScoreRankingList::Init(int stageId, Define::City::TimeZone timeZone,
                            const Jorvel_App_API::RankingResponse* response, bool crownAnime) {
  // The resting place is read only once: on a later call the panel may be displaced by a slide,
  // and reading it then would shift the panel for good. The scroll listener is likewise added just
  // once.
  if (!mBasePos) {
    mBasePos = transform().anchoredPosition();
    mScrollRect->onValueChanged.Add(this, [this](Vector2 position) { ShowCursors(position); });
  }
  Tweens::Of(transform()).Kill();
  transform().SetAnchoredPosition(*mBasePos + kSlideAway);
  transform().TweenAnchoredPosition(*mBasePos, kSlideSeconds).Ease(Ease::OutSine);

  const Data::UserData& save = Data::UserData::Instance();
  const auto own = save.mStages->GetPuzzleStageSave(stageId, timeZone);
  mMyScoreNum->SetText(ToDigitSeparator(own->Score()));
  mDatas.clear();
  // The player is listed only after clearing the stage, though the score text above is set
  // regardless.
  if (own->IsClear()) {
    mDatas.push_back({LocalizeManager::GetWording("COMMON_YOU"), own->Score(), save.mPlayer->mUsePlayerIconID, true});
  }
  if (response) {
    for (const auto& other : response->UserScores) mDatas.push_back({other.Name, other.Score, other.IconID});
  }
  // Equal scores keep their order, and the player was added first, so a tie at 500 puts the player
  // above the others.
  std::ranges::stable_sort(mDatas, std::greater{}, &FirendRankingItemData::score);

  // Two builders running at once would both add rows to the same content.
  mMakeListItems.Stop();
  mMakeListItems = StartRoutine(MakeListItems(crownAnime));
}

Task<> ScoreRankingList::MakeListItems(bool crownAnime) {
  Util::DestroyAllChildren(mContent);
  mNeedCursor = false;
  ShowCursors({});
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(Key::ScoreRankingListItem);
  if (!prefab) co_return;

  const int count = static_cast<int>(mDatas.size());
  float ownPosition = 0;
  for (int i = 0; i < count; ++i) {
    const FirendRankingItemData& entry = mDatas[i];
    const auto row = ResManager::InstantiateGameObject(prefab, mContent)->GetComponent<ScoreRankingListItem>();
    row->SetData(entry.name, entry.score, entry.iconid, i + 1, entry.me, entry.me && crownAnime);
    // The scroll position runs from 0 to 1: the third of five entries gives 2 / 4 = 0.5. A lone
    // entry stays at 0, which avoids dividing by zero.
    if (entry.me && count > 1) ownPosition = static_cast<float>(i) / static_cast<float>(count - 1);
  }

  // By then the rows have been laid out.
  co_await WaitSeconds(0.1f);
  mNeedCursor = mScrollRect->viewport().rect().size().x <= mContent->rect().size().x;
  mScrollRect->SetHorizontalNormalizedPosition(ownPosition);
  // Called directly because mNeedCursor has just changed, even if the scroll position has not.
  ShowCursors({ownPosition, 0});
}

// Halfway along, both arrows show; at 0.005 the left one is hidden, as that counts as the end.
void ScoreRankingList::ShowCursors(Vector2 position) {
  SafeSetActive(mCursorL, mNeedCursor && position.x > kEndMargin);
  SafeSetActive(mCursorR, mNeedCursor && position.x < 1 - kEndMargin);
}

// Stops the builder first, so that no rows arrive during the slide. The object ends up inactive
// and Init does not switch it on, so that is up to whoever reopens the list.
void ScoreRankingList::Close() {
  mMakeListItems.Stop();
  Tweens::Of(transform()).Kill();
  transform()
      .TweenAnchoredPosition(kSlideAway, kSlideSeconds)
      .Relative()
      .Ease(Ease::OutSine)
      .OnComplete(Bind(this, [this] {
        Util::DestroyAllChildren(mContent);
        sceneObject().SetActive(false);
      }));
}

void ScoreRankingListItem::Describe(ComponentFields<ScoreRankingListItem>& f) {
  f("mIcon", &ScoreRankingListItem::mIcon);
  f("mUserName", &ScoreRankingListItem::mUserName);
  f("mScore", &ScoreRankingListItem::mScore);
  f("mRankImages", &ScoreRankingListItem::mRankImages);
  f("mRankNum", &ScoreRankingListItem::mRankNum);
}

void ScoreRankingListItem::SetData(const std::string& userName, int score, int iconId, int rank, bool me, bool anime) {
  mUserName->SetText(ShownPlayerName(userName));
  mScore->SetText(ToDigitSeparator(score));
  ShowItemIcon(mIcon, iconId);
  for (int i = 0; i < std::ssize(mRankImages); ++i) {
    const bool earned = rank == i + 1;
    // With the animation the still crown is hidden, and the animated one takes its spot.
    SafeSetActive(mRankImages[i], earned && !anime);
    if (earned && anime) StartTask(PlaceOver(crownanimes[i], mRankImages[i]->transform(), CachePriority::None));
  }
  // With three images, the number appears from rank 4 on.
  SafeSetActive(mRankNum, rank > std::ssize(mRankImages));
  mRankNum->SetText(StringUtils::GetRankText(rank));
  if (me) StartTask(PlaceOver(Key::IconRippleAnim, mIcon->transform(), CachePriority::Scene));
}

}  // namespace jorvel

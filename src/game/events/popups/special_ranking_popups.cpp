/*
 * Shows a star ranking to the player through popups for its start, its standings, its reward
 * table, its staged result and a result that was missed. The standings and the result both take
 * their rows from `CalRanking`: the first three fill a header, the rest become list rows, and the
 * list scrolls to the player's own. Rows, icons and effects load in routines, which a popup stops
 * and starts again when it rebuilds, so that two builds do not mix. Rewards are looked up by rank
 * in the master table, where a rank without a row means no rewards. Close callbacks may be empty
 * and are tested before each call.
 */
#include "game/events/popups/special_ranking_popups.h"

#include "engine/prefab/fields.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/item_cells.h"
#include "game/story/partner/partner.h"
#include "game/story/partner/partner_viewer.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/player_name.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Port = Define::Jorvel::Port;
using Row = Data::User::JorvelModeSaves::JorvelModeRankingItemData;

// The header holds the first three; the list begins with the fourth.
constexpr int kHeaderSlots = 3;
// Shared by the scaling, the turning and the flight to the target, which run side by side and so
// end together.
constexpr float kSpinSeconds = 1;
constexpr float kPulseScale = 1.05f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kWobbleDegrees = 10;
constexpr float kWobbleSeconds = 0.4f;
// The staged result: a pause, each place of the podium in turn, a burst, the rewards, and a last pause.
constexpr float kEffectFirstPause = 0.5f;
// Also the time in which the player's rank shrinks to its normal size.
constexpr float kPodiumSeconds = 0.75f;
constexpr float kBurstPause = 1.5f;
constexpr float kRewardsPause = 2.0f;
constexpr float kPartnerRiseSeconds = 0.5f;
constexpr float kMusicFadeSeconds = 0.5f;
// Where the host starts; `DisplayRewards` later raises it from here to `partner_y`.
constexpr Vector3 kPartnerPosition{0, -13.1f, 0};
constexpr float kPartnerScale = 2.5f;

// Dereferenced without a test, so the user data has to be loaded before any of these popups needs
// the ranking.
Data::User::JorvelModeSaves& Special() { return *Data::UserData::Instance().mJorvelModeSaves; }

void PlayPopupSound(Key key, int priority = 10) {
  SoundManager::Instance().Play(key, {.port = Port::SE3, .priority = priority});
}

// A total of stars, on the podium and in the rows alike: a score, written as scores are, not a count of pieces.
std::string StarText(int stars) { return StringUtils::ToDigitSeparator(stars); }

// Puts the glow of the player's icon behind it, and keeps it among `effects` for the next build to remove.
Task<> PlaceIconEffect(Ref<Image> icon, std::shared_ptr<std::vector<Ref<SceneObject>>> effects) {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(Key::JRPlayerIconEffect, CachePriority::Scene);
  // The icon may have been destroyed while the prefab loaded, and its parent is needed below.
  if (!prefab || !icon) co_return;
  const Ref<SceneObject> effect = ResManager::InstantiateGameObject(prefab, icon->transform().parent());
  effect->transform().SetLocalScale({1, 1, 1});
  effect->transform().SetLocalPosition(icon->transform().localPosition());
  // The effect is a sibling of the icon, and the first sibling is drawn behind the others.
  effect->transform().SetAsFirstSibling();
  effects->push_back(effect);
}

// Fills one slot of a header of the first three.
void FillTopSlot(Component& owner, const Row& row, Ref<Image> icon, Ref<Text> name, Ref<Text> stars,
                 const std::shared_ptr<std::vector<Ref<SceneObject>>>& effects) {
  // The icon stays off until its sprite comes, so that a reused slot does not show the former
  // player's picture next to the new name.
  icon->SetEnabled(false);
  ItemHelper::GetIconSprite(row.iconid,
                            Bind(icon, [&owner, icon, me = row.me, effects](std::shared_ptr<Sprite> sprite) {
                              // Tested before the next line moves the sprite away, after which the
                              // pointer would be null. An icon without a sprite stays off.
                              icon->SetEnabled(sprite != nullptr);
                              icon->SetSprite(std::move(sprite));
                              if (me) owner.StartRoutine(PlaceIconEffect(icon, effects));
                            }));
  name->SetText(ShownPlayerName(row.username));
  stars->SetText(StarText(row.starnum));
}

// Works on the shared list in place, so a `PlaceIconEffect` that is still loading adds to the same
// list that the next build clears.
void ClearEffects(std::vector<Ref<SceneObject>>& effects) {
  for (const Ref<SceneObject>& effect : effects) {
    if (effect) effect->Destroy();
  }
  effects.clear();
}

void ShowRankBadges(const std::vector<Ref<SceneObject>>& badges, int ranknum) {
  // The last badge stands behind every rank; the rank's own lies over it.
  for (int i = 0; i < std::ssize(badges); ++i) {
    // With four badges, rank 2 switches on the second and the last; rank 7 has none of its own and
    // gets the last alone. Badges are only switched on here, so the row has to be a fresh copy. An
    // empty list skips the loop, and `back` is not called.
    if (i == ranknum - 1) {
      SafeSetActive(badges[i], true);
    } else {
      SafeSetActive(badges.back(), true);
    }
  }
}

Task<> InstantiateRows(Key rowKey, Ref<Transform> parent, int count, std::function<void(Ref<SceneObject>, int)> fill) {
  std::shared_ptr<const Prefab> prefab;
  for (int i = 0; i < count; ++i) {
    // Loaded with the first row and kept for the rest, so a count of 0 loads nothing. If the load
    // fails, no row is made and `fill` is not called.
    if (!prefab) prefab = co_await ResManager::Instance().Load<Prefab>(rowKey, CachePriority::Scene);
    if (!prefab) co_return;
    fill(ResManager::InstantiateGameObject(prefab, parent), i);
  }
}

// An icon under `parent` for each reward as this player gets it; a reward that comes to nothing has none.
Task<> AddRewardIcons(std::vector<RewardData> rewards, Ref<Transform> parent) {
  std::shared_ptr<const Prefab> prefab;
  for (const RewardData& reward : rewards) {
    // The amounts depend on the player, who may get the substitute instead of the reward itself,
    // so the icon takes its id and number from this result and not from the table's row.
    const auto [id, num] =
        ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue);
    if (id == 0) continue;
    // Loaded only when the first icon is due; a list in which nothing counts loads no prefab.
    if (!prefab) prefab = co_await ResManager::Instance().Load<Prefab>(Key::ItemIconL, CachePriority::Scene);
    if (!prefab) co_return;
    ResManager::InstantiateGameObject(prefab, parent)->GetComponent<ItemIcon>()->SetData(id, num);
  }
}

void CenterRow(ScrollRect& list, const Transform& content, int index) {
  // `index` counts the list's children from 0, and is not a rank: the first row of a ranking list
  // is rank 4.
  list.SetVerticalNormalizedPosition(SpecialRanking::ScrollPositionOf(index, content.childCount()));
}

// A row for every rank below the header's, noting the player's rank; the list then scrolls to the player's row.
Task<> FillRankRows(std::vector<Row> rows, Ref<Transform> content, Ref<ScrollRect> list) {
  auto own = std::make_shared<std::optional<int>>();
  // The size is made an int before the subtraction: two rows give -1 and so 0, where an unsigned
  // size would wrap to a huge count.
  co_await InstantiateRows(Key::JRRankingListItem, content, std::max(0, static_cast<int>(rows.size()) - kHeaderSlots),
                           [&rows, own](Ref<SceneObject> object, int i) {
                             const int rank = i + kHeaderSlots + 1;
                             // The first list row, i = 0, is rank 4 and takes `rows[3]`. The
                             // lambda may refer to `rows` because this routine waits for
                             // `InstantiateRows` and keeps them alive.
                             const Row& row = rows[rank - 1];
                             object->GetComponent<JRRankingListItem>()->SetData(row.username, row.starnum, row.iconid,
                                                                                rank, row.me);
                             if (!row.me) return;
                             Special().mRankingMyRank = rank;
                             *own = i;
                           });
  // The new rows get a frame to be laid out before the list scrolls.
  co_await NextFrame();
  // `own` is empty when the player is in the header or not in the ranking; the list then stays
  // where it is. The list and its content are tested because they may be gone after the waits.
  if (*own && list && content) CenterRow(*list, *content, **own);
}

}  // namespace

REGISTER_COMPONENT(JRRankingListItem);
REGISTER_COMPONENT(JRRankingInfoListItem);
REGISTER_COMPONENT(JRListItem);
REGISTER_COMPONENT(JRRankingPopup);
REGISTER_COMPONENT(JRRankingInfoPopup);
REGISTER_COMPONENT(JRStartPopup);
REGISTER_COMPONENT(JRRewardPopup);
REGISTER_COMPONENT(JRRewardLostPopup);

// ---- What the popups share

const JorvelRankingRewardDatas::JorvelRankingRewardData* SpecialRanking::RewardRowOf(int rank) {
  const auto& table = Masters().mJorvelRankingRewardDatas;
  // Ranks count from 1 and the rows are found by position, not by their `rank` field, so the table
  // has to be in order of rank without gaps. With 100 rows, rank 100 gives the last and rank 101
  // null, which callers take as no rewards.
  if (!table || rank < 1 || rank > std::ssize(table->datas)) return nullptr;
  return &table->datas[rank - 1];
}

float SpecialRanking::ScrollPositionOf(int index, int rowCount) {
  // A single row or none would divide by zero below; 1 is the top of the list.
  if (rowCount <= 1) return 1;
  // Row 0 gives 1, the top, and the last row 0, the bottom; row 2 of 5 gives 1 - 2/4 = 0.5. The
  // clamp holds an index outside the list at its nearer end.
  return std::clamp(1 - static_cast<float>(index) / static_cast<float>(rowCount - 1), 0.0f, 1.0f);
}

std::string SpecialRanking::TimeLeftText() {
  const auto end = static_cast<int64_t>(DateTimeUtil::DateTimeToUnixTimeStamp(Special().mRankingEndTime));
  const int64_t now = DateTimeUtil::NowSeconds();
  // Once the end has passed the text stays at zeros, and no negative span is split into hours.
  if (now >= end) return fmt::format(JRRankingPopup::TIMEFORMAT, 0, 0, 0);
  const auto [hours, minutes, seconds] = DateTimeUtil::SecondToHMS(end - now);
  return fmt::format(JRRankingPopup::TIMEFORMAT, hours, minutes, seconds);
}

// ---- Rows

void JRRankRow::Describe(ComponentFields<JRRankRow>& f) {
  f("mIcon", &JRRankRow::mIcon);
  f("mUserName", &JRRankRow::mUserName);
  f("mStarNum", &JRRankRow::mStarNum);
  f("mRankGOs", &JRRankRow::mRankGOs);
  f("mRankNum", &JRRankRow::mRankNum);
}

// Fills what both kinds of row have in common. `markMe` is the row's own way to mark the player;
// it runs when the icon's request answers, not at once, and only for the player's row.
void JRRankRow::SetPlayer(const std::string& username, int star, int iconid, bool me, Callback<> markMe) {
  mUserName->SetText(ShownPlayerName(username));
  mStarNum->SetText(StarText(star));
  mIcon->SetEnabled(false);
  ItemHelper::GetIconSprite(iconid, Bind(this, [this, me, markMe](std::shared_ptr<Sprite> sprite) {
                              mIcon->SetEnabled(sprite != nullptr);
                              mIcon->SetSprite(std::move(sprite));
                              if (me) markMe();
                            }));
}

void JRRankingListItem::Describe(ComponentFields<JRRankingListItem>& f) { f.Base<JRRankRow>(); }

void JRRankingListItem::SetData(const std::string& username, int star, int iconid, int ranknum, bool me) {
  SetPlayer(username, star, iconid, me, [this] {
    // Ends an earlier pulse first, since it runs forever and a second one would work on the same
    // scale.
    Tweens::Of(transform()).Kill();
    transform().TweenScale(kPulseScale, kPulseSeconds).Loops(Tween::kForever, LoopType::Yoyo);
  });
  ShowRankBadges(mRankGOs, ranknum);
  mRankNum->SetText(std::to_string(ranknum));
}

void JRRankingInfoListItem::Describe(ComponentFields<JRRankingInfoListItem>& f) {
  f("mRankGOs", &JRRankingInfoListItem::mRankGOs);
  f("mRankNums", &JRRankingInfoListItem::mRankNums);
  f("mItemParent", &JRRankingInfoListItem::mItemParent);
}

// Can be called again on the same row: the badges, icons and running routine of the former rank
// are all cleared.
void JRRankingInfoListItem::SetData(const JorvelRankingRewardDatas::JorvelRankingRewardData& rewarddata) {
  for (const Ref<SceneObject>& badge : mRankGOs) SafeSetActive(badge, false);
  if (!mRankGOs.empty()) {
    const int own = rewarddata.rank - 1;
    // Ranks without a badge of their own share the last. With four badges, rank 2 takes index 1,
    // while rank 9 would be index 8 and takes index 3 instead.
    const int chosen = own >= 0 && own < std::ssize(mRankGOs) ? own : static_cast<int>(mRankGOs.size()) - 1;
    SafeSetActive(mRankGOs[chosen], true);
    // There may be fewer number texts than badges, and a badge may have none.
    if (chosen < std::ssize(mRankNums) && mRankNums[chosen]) {
      mRankNums[chosen]->SetText(StringUtils::GetRankText(rewarddata.rank));
    }
  }
  Util::DestroyAllChildren(mItemParent);
  // An earlier routine may still be waiting for its prefab, and would add the old rank's icons to
  // the new ones.
  mAddIcons.Stop();
  mAddIcons = StartRoutine(AddRewardIcons(rewarddata.rewarddatas, mItemParent));
}

void JRListItem::Describe(ComponentFields<JRListItem>& f) {
  f.Base<JRRankRow>();
  f("mRewards", &JRListItem::mRewards);
}

void JRListItem::SetData(const std::string& username, int star, int iconid, int ranknum, bool me) {
  SetPlayer(username, star, iconid, me, [this] {
    Transform& icon = mIcon->transform();
    Tweens::Of(icon).Kill();
    // Starts at one end of the swing, so that the endless back and forth runs evenly from -10 to
    // 10 degrees. Here the icon alone moves, not the whole row.
    icon.SetLocalEulerAngles({0, 0, -kWobbleDegrees});
    icon.TweenLocalRotate({0, 0, kWobbleDegrees}, kWobbleSeconds)
        .Ease(Ease::InOutSine)
        .Loops(Tween::kForever, LoopType::Yoyo);
  });
  // Each badge is set on or off, so the row can be filled again with another rank.
  for (int i = 0; i < std::ssize(mRankGOs); ++i) SafeSetActive(mRankGOs[i], ranknum == i + 1);
  // The number stands in where the badges run out: with three badges it shows from rank 4.
  SafeSetActive(mRankNum, ranknum > std::ssize(mRankGOs));
  mRankNum->SetText(StringUtils::GetRankText(ranknum));
  // A rank beyond the table has no rewards to show.
  if (const auto* row = SpecialRanking::RewardRowOf(ranknum)) {
    mRewards->SetData(*row);
  } else {
    // An entry with no rewards still goes through `SetData`, which clears the icons of a former
    // rank.
    mRewards->SetData({.rank = ranknum});
  }
}

// ---- The standings

void JRRankingPopup::Describe(ComponentFields<JRRankingPopup>& f) {
  f.Base<PopupBase>();
  f("mContent", &JRRankingPopup::mContent);
  f("mScrollRect", &JRRankingPopup::mScrollRect);
  f("mCloseButtuon", &JRRankingPopup::mCloseButtuon);
  f("mTimeValue", &JRRankingPopup::mTimeValue);
  f("mTopIcons", &JRRankingPopup::mTopIcons);
  f("mTopNames", &JRRankingPopup::mTopNames);
  f("mTopStarNums", &JRRankingPopup::mTopStarNums);
  f.Handler("OnClick_Close", &JRRankingPopup::OnClick_Close);
  f.Handler("OnClick_Info", &JRRankingPopup::OnClick_Info);
}

void JRRankingPopup::InitPopup(Callback<> closecb) {
  mCloseCallBack = std::move(closecb);
  CreateList();
}

void JRRankingPopup::CreateList() {
  // A build still under way would go on adding its rows to those of the new one.
  mBuild.Stop();
  mBuild = StartRoutine(BuildList());
}

Task<> JRRankingPopup::BuildList() {
  ClearEffects(*mEffects);
  Util::DestroyAllChildren(mContent);
  // A frame passes between clearing and filling. `CenterRow` works from the number of children,
  // and old rows still among them would shift the position.
  co_await NextFrame();

  const std::vector<Row> rows = Special().CalRanking();
  // Fewer than three players fill fewer slots. `at` throws if the popup has fewer icons, names or
  // star texts than there are slots to fill.
  for (int k = 0; k < kHeaderSlots && k < std::ssize(rows); ++k) {
    FillTopSlot(*this, rows[k], mTopIcons.at(k), mTopNames.at(k), mTopStarNums.at(k), mEffects);
  }
  co_await FillRankRows(rows, mContent, mScrollRect);
}

void JRRankingPopup::SetCenterItem(int index) { CenterRow(*mScrollRect, *mContent, index); }

void JRRankingPopup::Update() { mTimeValue->SetText(SpecialRanking::TimeLeftText()); }

void JRRankingPopup::OnClick_Close() {
  if (mCloseCallBack) mCloseCallBack();
  Close();
}

void JRRankingPopup::OnClick_Info() {
  PopupManager::Instance().Show<JRRankingInfoPopup>(Key::JRRankingInfoPopup, PopupManager::CloseType::Back,
                                                    [](JRRankingInfoPopup& popup) { popup.InitPopup([] {}); });
}

// ---- The reward table

void JRRankingInfoPopup::Describe(ComponentFields<JRRankingInfoPopup>& f) {
  f.Base<PopupBase>();
  f("mContent", &JRRankingInfoPopup::mContent);
  f("mCloseButtuon", &JRRankingInfoPopup::mCloseButtuon);
  f.Handler("OnClick_Close", &JRRankingInfoPopup::OnClick_Close);
}

void JRRankingInfoPopup::InitPopup(Callback<> closecb) {
  mCloseCallBack = std::move(closecb);
  // As in the standings, a running build is stopped first, so that the table is not listed twice.
  mBuild.Stop();
  mBuild = StartRoutine(BuildList());
}

Task<> JRRankingInfoPopup::BuildList() {
  Util::DestroyAllChildren(mContent);
  co_await NextFrame();
  // Held by value and captured by the filling function, since the rows are made after further
  // waits.
  const auto table = Masters().mJorvelRankingRewardDatas;
  if (!table) co_return;
  co_await InstantiateRows(Key::JRRankingInfoListItem, mContent, static_cast<int>(table->datas.size()),
                           [table](Ref<SceneObject> object, int i) {
                             object->GetComponent<JRRankingInfoListItem>()->SetData(table->datas[i]);
                           });
}

void JRRankingInfoPopup::OnClick_Close() {
  if (mCloseCallBack) mCloseCallBack();
  Close();
}

// ---- The start of a ranking

void JRStartPopup::Describe(ComponentFields<JRStartPopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Ok", &JRStartPopup::OnClick_Ok);
  f.Handler("OnClick_Close", &JRStartPopup::OnClick_Close);
}

void JRStartPopup::InitPopup(Callback<> ok, Callback<> close, Ref<SceneObject> closeTarget) {
  mOkCallback = std::move(ok);
  mCloseCallback = std::move(close);
  mCloseAnimeTarget = closeTarget;
  // The default for a close that does not come through `Answer`: it counts as a refusal, not as
  // OK.
  mCloseKind = CLOSEKIND::CLOSE;
  // Each showing starts from a fresh instance. The answer comes once the popup has spun away.
  OnClose.Add(this, [this] {
    // The answer is taken into a local first, as the popup's members must not be read once it has
    // been deleted. It is called last, so whatever it opens finds this popup already gone.
    const Callback<> answer = mCloseKind == CLOSEKIND::OK ? mOkCallback : mCloseCallback;
    PopupManager::Instance().DeletePopup(*this);
    if (answer) answer();
  });
}

void JRStartPopup::Answer(CLOSEKIND kind, AddressableKeyEnum sound) {
  // Taps during the entrance or the exit are ignored, so the first answer stands and its callback
  // comes once.
  if (IsTweenig()) return;
  PlayPopupSound(sound);
  // Set before `Close`, because the `OnClose` listener picks the callback by it.
  mCloseKind = kind;
  Close();
}

// 720 degrees are two whole turns, so the popup ends upright.
Tween JRStartPopup::Spin() { return transform().TweenLocalRotate({0, 0, -720}, kSpinSeconds, RotateMode::Full); }

// Grows from almost nothing to `tgScale` while it turns; `Join` runs the two side by side, so the
// entrance takes one second, not two.
Tween JRStartPopup::PlayEntrance() {
  transform().SetLocalScale({0.001f, 0.001f, 1});
  return Sequence(this).Append(transform().TweenScale(tgScale, kSpinSeconds).Ease(Ease::OutBack)).Join(Spin());
}

Tween JRStartPopup::PlayExit() {
  transform().SetLocalScale({1, 1, 1});
  Sequence exit = Sequence(this).Append(transform().TweenScale(0, kSpinSeconds).Ease(Ease::Linear)).Join(Spin());
  // Without a target, or with one that has since been destroyed, the popup shrinks where it
  // stands.
  if (!mCloseAnimeTarget) return exit;
  // Read once as the exit starts, so a target that moves is not followed. The popup keeps its own
  // z and flies in its own plane.
  const Vector3 target = mCloseAnimeTarget->transform().position();
  return exit.Join(transform().TweenMove({target.x, target.y, transform().position().z}, kSpinSeconds));
}

// ---- The result

void JRRewardPopup::Describe(ComponentFields<JRRewardPopup>& f) {
  f.Base<PopupBase>();
  f("mContent", &JRRewardPopup::mContent);
  f("mScrollRect", &JRRewardPopup::mScrollRect);
  f("mCloseButtuon", &JRRewardPopup::mCloseButtuon);
  f("mResultRankText", &JRRewardPopup::mResultRankText);
  f("mTopIconBases", &JRRewardPopup::mTopIconBases);
  f("mTopIcons", &JRRewardPopup::mTopIcons);
  f("mTopNames", &JRRewardPopup::mTopNames);
  f("mTopStarNums", &JRRewardPopup::mTopStarNums);
  f("mPartnerScreen", &JRRewardPopup::mPartnerScreen);
  f("mPartnerViewer", &JRRewardPopup::mPartnerViewer);
  f("mBackEffect", &JRRewardPopup::mBackEffect);
  f("mItemParent", &JRRewardPopup::mItemParent);
  f.Handler("OnClick_Close", &JRRewardPopup::OnClick_Close);
}

void JRRewardPopup::InitPopup(Callback<> closecb) {
  mCloseCallBack = std::move(closecb);
  SoundManager& sound = SoundManager::Instance();
  // Remembered so that `StagedEffect` can start it again; empty means that nothing was playing,
  // and nothing is then resumed.
  mBeforeBgm = sound.GetPlayBGM();
  if (!mBeforeBgm.empty()) sound.StopBGM(kMusicFadeSeconds);

  // Kept for the whole showing, so that the podium, the player's rank and the list built later
  // come from the same standings.
  mRankingList = Special().CalRanking();
  // The position counts from 0, hence the 1: the player's row at index 4 is rank 5. With no row of
  // the player's, the rank is one past the end, 11 for ten rows.
  mRank = 1 + static_cast<int>(std::ranges::find_if(mRankingList, &Row::me) - mRankingList.begin());
  ClearEffects(*mEffects);
  for (int k = 0; k < kHeaderSlots && k < std::ssize(mRankingList); ++k) {
    FillTopSlot(*this, mRankingList[k], mTopIcons.at(k), mTopNames.at(k), mTopStarNums.at(k), mEffects);
  }
  // What the staged effect reveals step by step is hidden or emptied here first, since the popup
  // may have been shown before.
  for (const Ref<Transform>& base : mTopIconBases) SafeSetActive(base, false);
  SafeSetActive(mResultRankText, false);
  SafeSetActive(mBackEffect, false);
  Util::DestroyAllChildren(mItemParent);
  Util::DestroyAllChildren(mContent);

  const Vector2 screen = mPartnerScreen->transform().rect().size();
  // The viewer is given its size before its texture is asked for, and that size is the screen
  // element's own, so the picture is not stretched.
  mPartnerViewer->Init(static_cast<int>(screen.x), static_cast<int>(screen.y));
  mPartnerScreen->SetTexture(mPartnerViewer->GetRenderTexture());
  mPartnerScreen->sceneObject().SetActive(true);
  mPartnerViewer->SetPartner(Define::City::PARTNER_ID_JORVEL, kPartnerPosition, kPartnerScale,
                             PartnerViewer::Anime::WIN, [] {});
  OnClose.Add(this, [] {
    PopupManager& popups = PopupManager::Instance();
    popups.SetBlackFilterColorDefault();
    popups.DeletePopups(Key::JRRewardPopup);
  });

  SafeSetActive(mCloseButtuon, false);
  mEffect.Stop();
  mEffect = StartRoutine(StagedEffect());
}

// Runs for a little over 6.25 seconds: 0.5, three places at 0.75, 1.5 and 2. `effecting` is set
// throughout and makes `OnClick_Close` ignore taps, besides the button being hidden.
Task<> JRRewardPopup::StagedEffect() {
  effecting = true;
  SafeSetActive(mCloseButtuon, false);
  co_await WaitSeconds(kEffectFirstPause);
  // Third, second and first place, the first from further off.
  constexpr std::array<std::pair<int, float>, kHeaderSlots> podium{{{2, 1.5f}, {1, 1.5f}, {0, 2.0f}}};
  // In the order of the steps, not of the slots: the first sound belongs to third place.
  constexpr std::array sounds{Key::JV_SE_074, Key::JV_SE_075, Key::JV_SE_076};
  for (int step = 0; step < kHeaderSlots; ++step) {
    const auto [slot, from] = podium[step];
    SoundManager::Instance().Play(sounds[step], {.priority = 127});
    const Ref<Transform> base = mTopIconBases.at(slot);
    base->sceneObject().SetActive(true);
    // Each place appears enlarged and shrinks to its normal size. The wait below lets it land
    // before the next one starts.
    base->SetLocalScale({from, from, 1});
    const Tween grow = base->TweenScale(1, kPodiumSeconds);
    co_await WaitUntil([grow] { return !grow.isActive(); });
  }
  SoundManager::Instance().Play(Key::JV_SE_034, {.port = Port::SE4, .priority = 200});
  SafeSetActive(mBackEffect, true);
  co_await WaitSeconds(kBurstPause);
  DisplayRewards();
  // The list is built in a routine of its own and not awaited, so slow loading does not hold back
  // the close button.
  CreateList();
  co_await WaitSeconds(kRewardsPause);
  if (!mBeforeBgm.empty()) SoundManager::Instance().PlayBGM(mBeforeBgm, 100, 0);
  SafeSetActive(mCloseButtuon, true);
  effecting = false;
}

void JRRewardPopup::DisplayRewards() {
  mResultRankText->sceneObject().SetActive(true);
  mResultRankText->SetText(StringUtils::GetRankText(mRank));
  mResultRankText->transform().SetLocalScale({2, 2, 1});
  mResultRankText->transform().TweenScale(1, kPodiumSeconds);
  // The host may still be loading; then it stays out of view.
  if (const Ref<Partner> partner = mPartnerViewer->GetPartner()) {
    // Only the height changes; x and z stay as `SetPartner` placed them.
    const Vector3 at = partner->transform().localPosition();
    partner->transform().TweenLocalMove({at.x, partner_y, at.z}, kPartnerRiseSeconds);
  }
  // A rank beyond the table earned nothing, and shows nothing.
  if (const auto* row = SpecialRanking::RewardRowOf(mRank)) StartRoutine(AddRewardIcons(row->rewarddatas, mItemParent));
}

void JRRewardPopup::CreateList() {
  mBuild.Stop();
  mBuild = StartRoutine(BuildList());
}

Task<> JRRewardPopup::BuildList() {
  Util::DestroyAllChildren(mContent);
  co_await NextFrame();
  // Uses the list kept by `InitPopup`. A fresh `CalRanking` could disagree with the podium and the
  // rank already on the screen.
  co_await FillRankRows(mRankingList, mContent, mScrollRect);
}

void JRRewardPopup::SetCenterItem(int index) { CenterRow(*mScrollRect, *mContent, index); }

void JRRewardPopup::OnClick_Close() {
  // Without this, closing in the middle of the effect would skip the rewards and leave the music
  // stopped.
  if (effecting) return;
  if (mCloseCallBack) mCloseCallBack();
  PlayPopupSound(Key::JV_SE_001, 127);
  Close();
}

// ---- A result that was missed

void JRRewardLostPopup::Describe(ComponentFields<JRRewardLostPopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Close", &JRRewardLostPopup::OnClick_Close);
}

void JRRewardLostPopup::OnClick_Close() {
  // The callback runs before `Close`, as in the other popups with this button, so it still finds
  // the popup open.
  if (mCloseCallBack) mCloseCallBack();
  Close();
}

}  // namespace jorvel

/*
 * Runs the two popups shown around a lost or abandoned stage. InitPopup stores the caller's
 * callbacks and sets up the buttons, and the button handlers later run those callbacks. The
 * confirm popup then fills its list of what would be lost in a coroutine, since the rows come from
 * prefabs that have to load. The lose popup keeps its buttons hidden until its animation reports
 * its end.
 */
#include "game/puzzle/screen/results/lose_popups.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/util/util.h"
#include "game/events/present_carnival_data.h"
#include "game/flow/game_main.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/screen/popups/continue_popup.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// Ordered by streak length: one win takes the first row, five or more the last.
constexpr std::array kStreakRows{Key::BoostRushLostItem01, Key::BoostRushLostItem02, Key::BoostRushLostItem03,
                                 Key::BoostRushLostItem04, Key::BoostRushLostItem05};
constexpr int kDiscountPercent = 50;

void PlayButtonSound(Key key) {
  SoundManager::Instance().Play(key, {.port = Define::Jorvel::Port::SE3, .priority = 10});
}

}  // namespace

REGISTER_COMPONENT(PuzzleLostConfirmPopup);
REGISTER_COMPONENT(PuzzleLosePopup);

void PuzzleLostConfirmPopup::Describe(ComponentFields<PuzzleLostConfirmPopup>& f) {
  using Self = PuzzleLostConfirmPopup;
  f.Base<PopupBase>();
  f("mContinueButtonParent", &Self::mContinueButtonParent);
  f("mOkButtonParent", &Self::mOkButtonParent);
  f("mMapButtonParent", &Self::mMapButtonParent);
  f("mCloseButton", &Self::mCloseButton);
  f("mPriceNum", &Self::mPriceNum);
  f("mInnerParent", &Self::mInnerParent);
  f("mCenterLine", &Self::mCenterLine);
  f("mFirstBonusMessage", &Self::mFirstBonusMessage);
  f("mCharaNormal", &Self::mCharaNormal);
  f("mCharaDiscount", &Self::mCharaDiscount);
  f("mPopupHeader", &Self::mPopupHeader);
  f.Handler("OnClick_OK", &Self::OnClick_OK);
  f.Handler("OnClick_Close", &Self::OnClick_Close);
}

// The mode decides which single group of buttons shows: map, retry or continue. The close button,
// the header and the price belong to CONTINUE alone.
void PuzzleLostConfirmPopup::InitPopup(MODE mode, Ref<PuzzleGame> game, Callback<> ok, Callback<> close,
                                       int continuePrice, bool discount) {
  mPG = game;
  mOKCallBack = std::move(ok);
  mCloseCallBack = std::move(close);
  const bool continues = mode == MODE::CONTINUE;
  mMapButtonParent->SetActive(mode == MODE::PAUSE_MAP);
  mOkButtonParent->SetActive(mode == MODE::PAUSE_RETRY);
  for (const auto& object : {mContinueButtonParent, mCloseButton, mPopupHeader}) object->SetActive(continues);
  mCharaDiscount->SetActive(continues && discount);
  // Reads back the state set on the line above, so the order matters. One of the two characters is
  // always active, and the discount one needs both CONTINUE and a discount.
  mCharaNormal->SetActive(!mCharaDiscount->activeSelf());
  if (continues) mPriceNum->SetText(ToDigitSeparator(continuePrice));
  // The rows are added as they load, so InitPopup may return before the list is complete.
  StartRoutine(UpdateInner());
}

void PuzzleLostConfirmPopup::OnClick_Close() {
  // The close button runs its callback and then closes the popup here, whereas OK leaves the
  // closing to its callback.
  mCloseCallBack();
  Close();
}

void PuzzleLostConfirmPopup::SetDiscountRate(Text& text, const std::string& format) {
  text.SetText(Format(format, kDiscountPercent));
}

Task<> PuzzleLostConfirmPopup::UpdateInner() {
  const GameMain& main = GameMain::Instance();
  // Rows from an earlier InitPopup are removed first, so that they do not pile up.
  Util::DestroyAllChildren(mInnerParent);
  mCenterLine->SetActive(false);
  mFirstBonusMessage->SetActive(main.mPuzzlePresentCarnivalValidStage && main.mPuzzlePresentCarnivalFirstBonus);

  int rows = 0;
  if (main.mPuzzleBoostRushValidStage && main.mPuzzleBoostRushWinCount > 0) {
    // Eight wins are capped at 5 and use index 4. The check for more than zero above keeps streak
    // - 1 from wrapping round, as it is unsigned.
    const size_t streak = std::min(static_cast<size_t>(main.mPuzzleBoostRushWinCount), kStreakRows.size());
    // Counts only a row that was really made, so a prefab that fails to load does not bring up the
    // centre line.
    if (co_await AddRow(kStreakRows[streak - 1])) ++rows;
  }
  if (main.mPuzzlePresentCarnivalValidStage && mPG && mPG->mEventPoint > 0) {
    if (co_await AddCarnivalRow(mPG->mEventPoint)) ++rows;
  }
  // The line separates the two rows, so it needs both the streak and the carnival.
  mCenterLine->SetActive(rows > 1);
}

Task<Ref<SceneObject>> PuzzleLostConfirmPopup::AddRow(Key key) {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(key, CachePriority::None);
  co_return prefab ? ResManager::InstantiateGameObject(prefab, mInnerParent) : nullptr;
}

Task<bool> PuzzleLostConfirmPopup::AddCarnivalRow(int points) {
  // This copy of the pointer keeps the carnival data alive across the two loads below.
  const auto carnival = GameMain::Statics().mPresentCarnivalData;
  if (!carnival) co_return false;
  const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(carnival->AtlasAdress);
  // The atlas is checked before the row is made, so that a failed load leaves no row without
  // pictures in the list.
  if (!atlas) co_return false;
  const Ref<SceneObject> row = co_await AddRow(Key::LostConfirmEventItem);
  if (!row) co_return false;
  row->GetComponent<LostConfirmEventItem>()->SetData(atlas->GetSprite(carnival->MapBannerSpriteName),
                                                     atlas->GetSprite(carnival->PointSpriteName), points);
  co_return true;
}

void PuzzleLosePopup::Describe(ComponentFields<PuzzleLosePopup>& f) {
  f.Base<PopupBase>();
  f("mButtunParent", &PuzzleLosePopup::mButtunParent);
  f("mAnimationEvents", &PuzzleLosePopup::mAnimationEvents);
  f.Handler("OnClick_Retry", &PuzzleLosePopup::OnClick_Retry);
  f.Handler("OnClick_Close", &PuzzleLosePopup::OnClick_Close);
}

void PuzzleLosePopup::Initialize(const std::string& id) {
  PopupBase::Initialize(id);
  // Hidden from the start; the callback set in InitPopup shows the buttons again, so InitPopup
  // must run before the animation finishes.
  mButtunParent->SetActive(false);
}

void PuzzleLosePopup::InitPopup(Callback<> retry, Callback<> close) {
  mRetryCallBack = std::move(retry);
  mCloseCallBack = std::move(close);
  mAnimationEvents->mOnAnimationFinish = Bind(this, [this](SceneObject&) { mButtunParent->SetActive(true); });
}

void PuzzleLosePopup::OnClick_Retry() {
  PlayButtonSound(Key::JV_SE_001);
  // The popup stays open here, since closing it is left to the retry callback.
  mRetryCallBack();
}

void PuzzleLosePopup::OnClick_Close() {
  mCloseCallBack();
  PlayButtonSound(Key::JV_SE_004);
  Close();
}

}  // namespace jorvel

/*
 * Loads the backdrop and the partner behind the board and keeps the partner moving. LoadFirst
 * waits for the stage and the save data, starts the backdrop's load and awaits the partner's, with
 * a loading flag for each. Backdrop loads may overlap, so mNowBgid holds the latest request and
 * decides which result is used. Idle, hit and item clips end in BackToIdle, which asks
 * PartnerWaitAnime for the next clip and so forms a loop.
 */
#include "game/puzzle/screen/puzzle_game_screen.h"

#include <fmt/format.h>

#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/random.h"
#include "game/assets/res_manager.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/story/partner/partner.h"
#include "game/ui/effects/render_util.h"

namespace jorvel {
namespace {

constexpr int kSpecialModeBgId = 999;
constexpr int kSpecialModePartnerId = 29000;
// Lower than PARTNER_MIN_ORDER, 70, so the partner's lowest layer lies above the backdrop's
// lowest.
constexpr int kBackdropMinOrder = 65;
constexpr float kLayoutHeight = 1383;
// A partner is drawn in the city's units.
constexpr Vector3 kPartnerScale{100, 100, 1};

}  // namespace

REGISTER_COMPONENT(PuzzleGameScreen);

void PuzzleGameScreen::Describe(ComponentFields<PuzzleGameScreen>& f) {
  f("mPG", &PuzzleGameScreen::mPG);
  f("mPartnerBgParent", &PuzzleGameScreen::mPartnerBgParent);
  f("mPartnerParent", &PuzzleGameScreen::mPartnerParent);
}

int PuzzleGameScreen::StageBgId() {
  // Outside the special mode the stage is dereferenced unchecked, so it must be set before this is
  // called. LoadFirst waits for it.
  return GameMain::Instance().PuzzleJorvelMode() ? kSpecialModeBgId : GameMain::Statics().mPuzzleStage->bgid;
}

void PuzzleGameScreen::Awake() {
  // The original positions are kept so that each safe area shift starts from them instead of
  // adding to the last one.
  mSafeAreaAfterPartnerBgPos = mFirstPartnerBgParentPos = mPartnerBgParent->transform().localPosition();
  mFirstPartnerParentPos = mPartnerParent->transform().localPosition();
}

Task<> PuzzleGameScreen::LoadFirst() {
  // When the stage cannot be loaded, there is none to wait for.
  const auto hasFailed = [this] { return mPG->State() == PuzzleGame::STATE::WAIT; };
  co_await WaitUntil(
      [&] { return hasFailed() || (GameMain::Statics().mPuzzleStage && UserDataManager::Instance().IsInitilized); });
  if (hasFailed()) {
    // Both flags start as true and nothing will be loaded, so without this IsLoading would stay
    // true.
    mLoading = mLoadingBg = false;
    co_return;
  }
  const bool special = GameMain::Instance().PuzzleJorvelMode();
  // This only starts the backdrop's load, which runs alongside the partner's and clears mLoadingBg
  // itself.
  ChangeBg(StageBgId());
  co_await LoadPartner(special ? kSpecialModePartnerId : Data::UserData::Instance().mPlayer->mUsePartnerID, {});
  mLoading = false;
}

void PuzzleGameScreen::ChangeBg(int bgId, Callback<> finished) {
  // A repeated id calls back at once, even if its load is still under way.
  if (bgId == mNowBgid) return finished();
  mNowBgid = bgId;
  mLoadingBg = true;
  // The id is padded to three digits: 7 gives "PuzzleBg007Atlas". The address is kept for Unload.
  mBgAtlasAddress = fmt::format("PuzzleBg{:03}Atlas", bgId);
  StartRoutine(LoadBg(bgId, std::move(finished)));
}

Task<> PuzzleGameScreen::LoadBg(int bgId, Callback<> finished) {
  ResManager& assets = ResManager::Instance();
  co_await assets.Load<SpriteAtlas>(mBgAtlasAddress);
  const auto prefab = co_await assets.Load<Prefab>(fmt::format("PartnerBg{:03}", bgId), CachePriority::None);
  // Another backdrop may have been asked for during the loads. If 12 was requested while 7 was
  // loading, the result for 7 is dropped and mLoadingBg is left to 12, but the callback for 7
  // still runs.
  if (bgId == mNowBgid) {
    if (prefab) {
      if (mPartnerBg) mPartnerBg->Destroy();
      mPartnerBg = ResManager::InstantiateGameObject(prefab, mPartnerBgParent->transform());
      mPartnerBgParent->transform().SetLocalPosition(mSafeAreaAfterPartnerBgPos);
      RenderUtil::SetMinOrderInLayer(mPartnerBg, kBackdropMinOrder);
    }
    // Cleared even when the prefab is missing, so that a failed load does not hold up the screen.
    mLoadingBg = false;
  }
  finished();
}

void PuzzleGameScreen::ChangePartner(int partnerId, Callback<> finished) {
  StartRoutine(LoadPartner(partnerId, std::move(finished)));
}

Task<> PuzzleGameScreen::LoadPartner(int partnerId, Callback<> finished) {
  if (const auto prefab = co_await ResManager::Instance().Load<Prefab>(fmt::format("Cha_{}", partnerId))) {
    if (mPartner) mPartner->sceneObject().Destroy();
    const Ref<SceneObject> figure = ResManager::InstantiateGameObject(prefab, mPartnerParent->transform());
    mPartner = figure->GetComponent<Partner>();
    // Multiplies the prefab's own scale instead of replacing it: 0.5 across becomes 50.
    figure->transform().SetLocalScale(figure->transform().localScale() * kPartnerScale);
    RenderUtil::SetMinOrderInLayer(figure, PARTNER_MIN_ORDER);
  }
  finished();
}

void PuzzleGameScreen::OnSafeAreaChange(Rect safeArea) {
  // The rectangle's y is its offset from the middle of the screen.
  const Vector3 shift(0, safeArea.y + (safeArea.height - kLayoutHeight) / 2, 0);
  // The shift centres the layout in the safe area. With y at -20 and a height of 1483 it is -20 +
  // (1483 - 1383) / 2 = 30. LoadBg applies the stored position again when a new backdrop arrives.
  mSafeAreaAfterPartnerBgPos = mFirstPartnerBgParentPos + shift;
  mPartnerBgParent->transform().SetLocalPosition(mSafeAreaAfterPartnerBgPos);
  mPartnerParent->transform().SetLocalPosition(mFirstPartnerParentPos + shift);
}

void PuzzleGameScreen::Unload() {
  // The exchange empties the address, so a second call has nothing to remove.
  if (!mBgAtlasAddress.empty()) ResManager::Instance().RemoveAddressableCache(std::exchange(mBgAtlasAddress, {}));
}

void PuzzleGameScreen::Init() {
  PartnerWaitAnime(true, true);
  // Set after the first idle, which has already advanced the counter, so that the idle to follow
  // is drawn at random.
  mIdleAnimeCounter = EngineRandom::Range(0, 2);
}

void PuzzleGameScreen::PartnerWaitAnime(bool force, bool forceNormal) {
  // The fretting clip leaves the idle counter alone and passes no end callback, so it does not
  // lead back to idle by itself. A forced normal idle skips it.
  if (mPG->CheckPinch() && !forceNormal) return ChangePartnerAnime(Anime::PINCH);
  Anime idle = mIdleAnimeCounter++ % 2 == 0 ? Anime::IDLE1 : Anime::IDLE2;
  ChangePartnerAnime(idle, BackToIdle(), force);
}

void PuzzleGameScreen::ChangePartnerAnime(Anime anime, Callback<const std::string&> onClipEnd, bool force) {
  // Requests made before a partner has loaded are dropped, and their end callbacks with them.
  if (mPartner) mPartner->ChangeAnime(anime, std::move(onClipEnd), force);
}

void PuzzleGameScreen::PartnerCrushAnime() {
  ChangePartnerAnime(EngineRandom::Range(0, 2) == 1 ? Anime::HIT2 : Anime::HIT1, BackToIdle(), true);
}

void PuzzleGameScreen::PausePartnerAnime(bool pause) {
  if (mPartner) pause ? mPartner->PauseAnime() : mPartner->ResumeAnime();
}

// Made once: the partner goes back to idle after every clip, on a resting board too.
const Callback<const std::string&>& PuzzleGameScreen::BackToIdle() {
  // Passing false for forceNormal lets the pinch be checked after each clip, so fretting can begin
  // there.
  if (!mBackToIdle) mBackToIdle = Bind(this, [this](const std::string&) { PartnerWaitAnime(false, false); });
  return mBackToIdle;
}

}  // namespace jorvel

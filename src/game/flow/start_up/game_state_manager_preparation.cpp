// The first half of start-up, which needs no server: the splash, the upkeep of the downloads, and the assets that stay
// loaded for the whole run.
#include "engine/prefab/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/holders/custom_curves.h"
#include "game/core/scene/scene_extensions.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/start_up/load_table.h"
#include "game/master/collection/country_datas.h"
#include "game/master/network_error_datas.h"
#include "game/master/stages/puzzle_object_datas.h"
#include "game/native/qtx_native.h"
#include "game/net/api_request.h"
#include "game/net/connecting_panel.h"
#include "game/save/user_data_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// Width over height, as `ShowSplash` computes it for the screen.
constexpr float kSplashAspect = 9.0f / 16;
// The two upkeep steps and seven of the loads make nine; the keys that `GetSameGroup` returns add
// the rest. The total need not be exactly 45, since the gauge is clamped and filled at the end.
constexpr int kGaugeSteps = 45;
constexpr Vector2 kEmptyGauge{33, 55};
constexpr Vector2 kFullGauge{500, 55};

// After a developer's start in a state's scene, a manager may have been made there, and would go with it.
void AdoptIfStray(SceneObject& manager) {
  const Scene& scene = manager.scene();
  // A manager in the main or the persistent scene stays where it is; one from any other scene
  // moves under `GameMain`.
  if (scene.name() == kMainScene || &scene == &Scene::Persistent()) return;
  manager.transform().SetParent(GameMain::Instance().transform(), false);
}

// A disk that refuses must not keep the game from starting.
template <class T>
Task<> Upkeep(Task<T> job) {
  try {
    co_await job;
  } catch (const Cancelled&) {
    // Cancellation is caught first and passed on, so that a stopped start-up ends here and does
    // not carry on as it does after a failed upkeep job.
    throw;
  } catch (const std::exception& error) {
    Log::Warning("The downloads could not be tidied: {}", error.what());
  }
}

// The loaded asset is not returned; the load is made for its permanent place in the cache.
Task<> KeepLoaded(Key key) { co_await ResManager::Instance().Load<Asset>(key, CachePriority::Permanent); }

Task<> LoadCurves() {
  const auto curves =
      co_await ResManager::Instance().Load<CustomCurves>(Key::CustomCurveData, CachePriority::Permanent);
  GameMain::Statics().mCustomCurves = curves;
}

Task<> LoadPieces() {
  const auto pieces =
      co_await ResManager::Instance().Load<PuzzleObjectDatas>(Key::PuzzleObjectData, CachePriority::Permanent);
  GameMain::SetPuzzleObjectDatas(pieces);
}

// Each entry is worth one step of the gauge in `Prepare`, so a load added here moves the gauge
// without further change.
std::vector<Task<>> BeginPermanentLoads() {
  std::vector<Task<>> loads;
  for (const Key key : {Key::HudAtlas, Key::HudCharacterAtlas, Key::PuzzleBoardAtlas}) loads.push_back(KeepLoaded(key));
  for (const Key key : AddressableKeyHelper::GetSameGroup(Key::FOT_SeuratPro_B)) loads.push_back(KeepLoaded(key));
  loads.push_back(LoadCurves());
  loads.push_back(LoadPieces());
  loads.push_back(LoadTable(Key::NetworkErrorData, &MasterTables::mNetworkErrorDatas));
  loads.push_back(LoadTable(Key::PlayerCountryData, &MasterTables::mPlayerCountryDatas));
  return loads;
}

}  // namespace

Task<> GameStateManager::Prepare() {
  ApiRequest::SetRebooting(false);
  ShowOverlay(*mLoadingText, true);
  co_await WaitUntil([] { return GameMain::Statics().IsLoaded; });
  GameMain::Instance().InitGame();
  // The splash goes up before the wait for the assets, so the player has something to look at
  // meanwhile.
  ShowSplash();
  AddressablePseudo& assets = AddressablePseudo::Instance();
  co_await WaitUntil([&] { return assets.IsInitialised(); });

  // `HandOver` fades this group to 0, so a gauge that is used again would stay invisible without
  // the reset.
  mFirstLoadingGaugeGO->GetComponent<CanvasGroup>()->SetAlpha(1);
  mFirstLoadingGaugeGO->SetActive(true);
  int steps = 0;
  ShowGauge(steps);
  AdoptIfStray(ResManager::Instance().sceneObject());
  AdoptIfStray(SoundManager::Instance().sceneObject());
  AdoptIfStray(UserDataManager::Instance().sceneObject());
  if (assets.HasCleanUpResource()) co_await Upkeep(assets.CleanUpResources());
  // The step counts whether or not there was anything to clean up, so the gauge moves alike on
  // every start.
  ShowGauge(++steps);
  if (assets.HasVerifyDamagedResource()) co_await Upkeep(assets.VerifyDamagedResources());
  ShowGauge(++steps);
  // The loads are awaited in list order, so a later one that finishes early moves the gauge only
  // when its turn comes.
  for (Task<>& load : BeginPermanentLoads()) {
    co_await load;
    ShowGauge(++steps);
  }
  // Fills the gauge whatever number of steps was reached.
  ShowGauge(kGaugeSteps);
  ApiRequest::ConnectingPanel()->ShowManual(false);
  ShowOverlay(*mLoadingText, false);
}

void GameStateManager::ShowSplash() {
  // Without the casts a portrait screen such as 1080 by 1920 would give the integer quotient 0.
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  // Shrinks the splash on screens narrower than 9:16 and never enlarges it. At 1080 by 2400 the
  // aspect is 0.45, and 0.45 / 0.5625 gives a scale of 0.8; at 1536 by 2048 the quotient is 1.33
  // and is cut to 1.
  m_SplashArea->transform().SetLocalScale(Vector3(std::min(aspect / kSplashAspect, 1.0f)));
  m_SplashArea->sceneObject().SetActive(true);
  // The language is asked of the device, because `SettleCountryAndLanguage` runs only after
  // `Prepare`. Any language but Japanese gets the English texts.
  const bool japanese = QTXNative::getLanguageCode() == "ja";
  m_SplashDataJP.SetActive(japanese);
  m_SplashDataEN.SetActive(!japanese);
}

void GameStateManager::SplashInfo::SetActive(bool value) const {
  for (const Ref<SceneObject>& text : {m_Title, m_SubTitle, m_Description}) SafeSetActive(text, value);
}

void GameStateManager::ShowGauge(int steps) {
  // Nine steps give 9 / 45 = 0.2 and a width of 33 + 0.2 * 467 = 126.4. More than 45 steps stay at
  // the full width of 500.
  const float share = Clamp01(static_cast<float>(steps) / kGaugeSteps);
  mFirstLoadingGauge->transform().SetSizeDelta(glm::mix(kEmptyGauge, kFullGauge, share));
}

}  // namespace jorvel

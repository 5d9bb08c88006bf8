/*
 * Fills and steers the ring of stage points and the two near-city signs at its ends. After Awake,
 * InitRoutine waits for save data, keys and settings, fills each point with sprites and state,
 * readies the come-here marker and then enters city mode. FillStagePoint passes sprites, effect
 * kind and progress to one point, and UpdateContentsAsync swaps the held sprite names once the
 * fills are done. In the special city UpdateContentsItem reuses the same points for ever higher
 * stage numbers. Tap positions from the points are merged into one stream, and the mode handlers
 * switch the tap colliders on for photo mode and off for city mode.
 */
#include "game/city/map/points/city_stage_point_controller.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/time.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/city/city_constants.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/text/string_utils.h"
#include "game/core/values/ease_util.h"
#include "game/core/variables/variables.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel {

REGISTER_COMPONENT(CityStagePointController);

namespace {

using Define::City::TimeZone;

// The near-city signs' press: from larger back to rest.
constexpr float kNearCityPressScale = 1.4f;
constexpr float kNearCityPressDuration = 0.4f;
// The previous-city sign fades in over half a second.
constexpr float kPrevCityFadeSpeed = 2;

// Enables the animator and restores its speed as well as playing from the start. The come-here
// marker is parked disabled with speed 0, so Play alone would leave it standing still.
void PlayState(const Ref<Animator>& animator, AnimatorStateNameEnum state) {
  if (!animator) return;
  animator->SetEnabled(true);
  animator->Play(AnimatorStateNameHelper::GetStateHash(state), AnimatorStateNameHelper::GetStateLayer(state), 0);
  animator->SetSpeed(1);
}

}  // namespace

void CityStagePointController::Describe(ComponentFields<CityStagePointController>& f) {
  f("m_Stages", &CityStagePointController::m_Stages);
  f("m_OtherSprite", &CityStagePointController::m_OtherSprite);
  f("m_CreateStageCount", &CityStagePointController::m_CreateStageCount);
  f("m_Setting", &CityStagePointController::m_Setting);
}

// Creation.

void CityStagePointController::Awake() {
  CityObject::Awake();
  m_AnimParamIsFinish = AnimatorHash("IsFinish");
  m_NearCitySpriteLoaded[Direction2::Prev] = false;
  m_NearCitySpriteLoaded[Direction2::Next] = false;
  SetLayerRecursively(this, LayerNameHelper::GetLayer(LayerNameEnum::WithOutStoryDemo));
  // Merges the taps of the points into one stream, so listeners need not know which point was hit;
  // the ring position tells them.
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) point->OnHitRaycastIndex().Subscribe(this, [this](float index) { m_OnHitStageCollider.OnNext(index); });
  }
  // The previous-city sign fades by multiplying these resting alphas, so they are taken before any
  // fade touches them. A renderer already in the list keeps its first value. The sign then stays
  // inactive until ShowPrevCitySpriteAsync.
  if (!m_OtherSprite.empty() && m_OtherSprite[0]) {
    for (const Ref<SpriteRenderer>& renderer : m_OtherSprite[0]->GetComponentsInChildren<SpriteRenderer>(true)) {
      const bool seen =
          std::ranges::any_of(m_PrevDefaultAlphaDict, [&](const auto& entry) { return entry.first == renderer; });
      if (!seen) m_PrevDefaultAlphaDict.emplace_back(renderer, renderer->alpha());
    }
    m_OtherSprite[0]->sceneObject().SetActive(false);
  }
  StartTask(destroyToken(), [this] { return InitRoutine(destroyToken()); });
}

// The waits let the owner set keys and city id in any order after creation. The steps after them
// depend on one another: settings before contents, contents and marker before the first mode.
Task<> CityStagePointController::InitRoutine(CancellationToken token) {
  co_await WaitUntil([] { return UserDataManager::Instance().IsInitilized; });
  co_await WaitUntil([] { return TheSave().mStages != nullptr; });
  // Decides where sprites come from: with scene variables through the sprite container and an
  // atlas key, without them from an atlas handed to Initialize.
  const bool hasScene = SceneVariables::Instance() != nullptr;
  if (hasScene) co_await WaitUntil([this] { return m_StageAtlasKey != AddressableKeyEnum{}; });
  co_await WaitUntil([this] { return StageSettingKey != AddressableKeyEnum{}; });
  // A city id of -1 means that none has been set yet.
  co_await WaitUntil([this] { return CityID != -1; });

  // The answer can arrive after the controller is gone, so the callback tests a reference to it
  // before writing. A failed load gives a default setting, since the wait further down would
  // otherwise not end.
  ResManager::Instance().AddressableLoadAsset<CityStagePointSetting>(
      StageSettingKey,
      [this, alive = Ref<CityStagePointController>(this)](std::shared_ptr<CityStagePointSetting> setting) {
        if (!alive) return;
        m_UniqueSetting = setting ? setting : std::make_shared<CityStagePointSetting>();
      });
  ResManager::Instance().AddressableLoadAsset<CityCommonSetting>(
      AddressableKeyEnum::City_CommonSetting,
      [this, alive = Ref<CityStagePointController>(this)](std::shared_ptr<CityCommonSetting> common) {
        if (!alive) return;
        m_CommonAsset = common ? common : std::make_shared<CityCommonSetting>();
        // Points into the asset held by m_CommonAsset, so that asset must stay held as long as
        // this pointer is in use.
        m_CommonSetting = &m_CommonAsset->StagePoint();
      });
  if (hasScene) {
    m_SpriteContainer = SceneVariables::Instance()->Get<SpriteContainer>(Define::City::SPRITE_CONTAINER_NAME);
    // A scene without a container would leave every point blank: the points then take the atlas themselves.
    if (!m_SpriteContainer && !m_StageAtlas) {
      Log::Warning("The city scene has no sprite container; the stage points load their atlas themselves");
      const std::shared_ptr<SpriteAtlas> atlas =
          co_await WithCancellation(token, ResManager::Instance().Load<SpriteAtlas>(m_StageAtlasKey));
      m_StageAtlas = atlas;
    }
  } else {
    // Without a scene the atlas comes from outside, so the routine waits until Initialize has
    // supplied it.
    co_await WaitUntil([this] { return m_StageAtlas != nullptr; });
  }
  co_await WaitUntil([this] { return m_UniqueSetting && m_CommonSetting; });
  co_await UpdateContentsAsync(token);

  ResManager::Instance().AddressableLoadAsset<Prefab>(
      AddressableKeyEnum::ComeHereEffect,
      [this, alive = Ref<CityStagePointController>(this)](std::shared_ptr<Prefab> templ) {
        if (!alive) return;
        // A missing prefab gives a bare object, and a missing animator is added, so that the wait
        // for m_ComeHereAnim below still ends.
        const Ref<SceneObject> marker = templ ? ResManager::InstantiateGameObject(templ, &transform())
                                              : SceneObject::Create("ComeHereEffect", &transform());
        m_ComeHereAnim = marker->GetComponent<Animator>();
        if (!m_ComeHereAnim) m_ComeHereAnim = marker->AddComponent<Animator>();
        // The marker starts parked, with its animator stopped and off, until SetComeHereEffect
        // plays it.
        KickOutComeHereEffect();
        m_ComeHereAnim->SetSpeed(0);
        m_ComeHereAnim->SetEnabled(false);
      });
  co_await WaitUntil([this] { return m_ComeHereAnim != nullptr; });
  // Mode changes are allowed from here on, when points and marker are ready. City is the first
  // mode, and its enter step turns the tap colliders off.
  SetCanChangeMode(true);
  ChangeMode(StateMode::City, false);
}

// Hands the sprite names back under the key they were taken with. An empty key means that nothing
// was taken from the container.
void CityStagePointController::OnDestroy() {
  m_StageAtlas.reset();
  if (m_SpriteContainer && m_CacheLoadedSpriteName.first != AddressableKeyEnum{}) {
    for (const std::string& name : m_CacheLoadedSpriteName.second) {
      m_SpriteContainer->ReleaseIfNeed(m_CacheLoadedSpriteName.first, name);
    }
  }
  m_OnHitStageCollider.OnCompleted();
  CityObject::OnDestroy();
}

// The first call of either overload wins and later ones are ignored. This form supplies the atlas
// itself, the other a key to load it by. UpdateContentsAsync waits for the flag set at the end.
void CityStagePointController::Initialize(std::shared_ptr<SpriteAtlas> atlas, float stageIndex) {
  if (m_IsInit) return;
  m_StageAtlas = std::move(atlas);
  m_InitStageIndex = stageIndex;
  m_IsInit = true;
}

void CityStagePointController::Initialize(AddressableKeyEnum stageAtlasKey, float stageIndex) {
  if (m_IsInit) return;
  m_StageAtlasKey = stageAtlasKey;
  m_InitStageIndex = stageIndex;
  m_IsInit = true;
}

// The contents.

Data::User::CitySave& CityStagePointController::CacheSaveData() {
  if (!m_CacheSaveData) m_CacheSaveData = TheSave().mCitys->GetCitySaveData(CityID);
  return *m_CacheSaveData;
}

// Visibility is tested before unlocking, so a button that may not show is Hide even if its stage
// is unlocked. Being const, it uses the cached save if there is one and looks it up otherwise,
// without filling the cache.
CityStagePointController::EffectFrom CityStagePointController::EffectKindOf(int stageOrderId) const {
  const auto save = m_CacheSaveData ? m_CacheSaveData : TheSave().mCitys->GetCitySaveData(CityID);
  if (!save->CanShowStageButton(stageOrderId, TimeZone)) return EffectFrom::Hide;
  return save->IsUnlockStage(stageOrderId, TimeZone) ? EffectFrom::Unlocked : EffectFrom::Locked;
}

// The name is taken by value so that it outlives any suspension. Without a container, results are
// kept by name, a null included, so a name the atlas lacks is not looked up again.
Task<std::shared_ptr<Sprite>> CityStagePointController::TakeSprite(std::string name) {
  if (m_SpriteContainer) co_return co_await m_SpriteContainer->Get(m_StageAtlasKey, name);
  const auto cached = m_CachedSprite.find(name);
  if (cached != m_CachedSprite.end()) co_return cached->second;
  std::shared_ptr<Sprite> sprite = m_StageAtlas ? m_StageAtlas->GetSprite(name) : nullptr;
  m_CachedSprite[name] = sprite;
  co_return sprite;
}

// Loads what one point needs and applies it, then returns the names taken from the container so
// that the caller can release them later. The index is zero-based and the stage order is one more,
// so index 4 is stage 5.
Task<std::vector<std::string>> CityStagePointController::FillStagePoint(int index, CancellationToken token) {
  std::vector<std::string> usedNames;
  // Names are noted one per request, and only when the container serves them; sprites from the
  // local atlas need no release.
  const auto take = [&](std::string name) {
    if (m_SpriteContainer) usedNames.push_back(name);
    return TakeSprite(std::move(name));
  };
  const Ref<CityStagePoint> point = m_Stages[static_cast<size_t>(index)];
  if (!point) co_return usedNames;
  const int order = index + 1;
  // The last stage open in this zone. Stages up to it count as effective, and it alone gets the
  // terminate flag.
  const int possible = CacheSaveData().GetLastUnlockStageOrderId(TimeZone);
  // The ring's own city and zone, which need not be the player's: a photograph is drawn again on a map of its own.
  const bool special = CityID == Define::City::CITY_ID_JORVEL;
  const int stageId = special ? 0 : StageIDHelper::OrderIDToStageID(CityID, order);

  // The requests are made before the first one is awaited, and their order is that of the button
  // slots, which SetSprite relies on.
  std::vector<Task<std::shared_ptr<Sprite>>> buttonRequests;
  for (const std::string& name : point->GetButtonSpriteName()) buttonRequests.push_back(take(name));
  std::vector<std::shared_ptr<Sprite>> buttons;
  for (auto& request : buttonRequests) buttons.push_back(co_await WithCancellation(token, std::move(request)));
  const std::shared_ptr<Sprite> dot = co_await WithCancellation(token, take(point->DotSpriteName()));

  std::vector<std::shared_ptr<Sprite>> stars;
  // The special city has no puzzle save per stage, so its star list stays empty and the slots keep
  // their sprites.
  if (!special) {
    const auto stageSave = TheSave().mStages->GetPuzzleStageSave(stageId, TimeZone);
    // A stage without a save has 0 stars. With 2 stars on a point of three slots, slots 0 and 1
    // take the achieved sprite and slot 2 the other one.
    const int achieved = stageSave ? stageSave->Star() : 0;
    for (int j = 0; j < point->StarCount(); ++j) {
      stars.push_back(co_await WithCancellation(token, take(point->GetStarSpriteName(j, achieved >= j + 1))));
    }
  }
  // The point may have been destroyed during the awaits. The names are still returned, so that the
  // sprites already taken can be released.
  if (!point) co_return usedNames;
  // The kind is worked out after the loads, so it follows the save as it stands when the point is
  // filled.
  const EffectFrom kind = EffectKindOf(order);
  // SetAnimator comes first because OnUpdate reads the effect kind and the change flag that it
  // sets.
  point->SetAnimator(m_UniqueSetting ? m_UniqueSetting->CloneClearEffectController(kind) : nullptr, kind);
  point->SetSprite(buttons, dot, stars);
  point->OnUpdate(CityID, order, order <= possible, order == possible);
  co_return usedNames;
}

// Refills the whole ring and can be run again to refresh it. It waits for Initialize, because the
// sprite source is unknown before that.
Task<> CityStagePointController::UpdateContentsAsync(CancellationToken token) {
  CacheSaveData();
  co_await WithCancellation(token, [this]() -> Task<> { co_await WaitUntil([this] { return m_IsInit; }); });
  std::vector<Task<std::vector<std::string>>> fills;
  fills.reserve(m_Stages.size());
  for (size_t i = 0; i < m_Stages.size(); ++i) fills.push_back(FillStagePoint(static_cast<int>(i), token));
  // Duplicates are kept on purpose of counting: one entry stands for one request to the container,
  // and the release loop goes through them one by one.
  std::vector<std::string> all;
  for (Task<std::vector<std::string>>& fill : fills) {
    const std::vector<std::string> used = co_await std::move(fill);
    all.insert(all.end(), used.begin(), used.end());
  }

  // The old names go only after the new ones are held, so that no atlas is dropped and loaded again.
  if (m_SpriteContainer && m_CacheLoadedSpriteName.first != AddressableKeyEnum{}) {
    for (const std::string& name : m_CacheLoadedSpriteName.second) {
      m_SpriteContainer->ReleaseIfNeed(m_CacheLoadedSpriteName.first, name);
    }
  }
  // Without a container the key is left empty, which tells the next refresh and OnDestroy that
  // there is nothing to release.
  m_CacheLoadedSpriteName = {m_SpriteContainer ? m_StageAtlasKey : AddressableKeyEnum{}, std::move(all)};
  m_CanUpdateContents = true;
}

// Makes the fixed ring serve an open-ended run of stages in the special city by renumbering the
// points around the viewer. Other cities return at once.
void CityStagePointController::UpdateContentsItem(int viewerStayStage) {
  if (!m_IsInit || CityID != Define::City::CITY_ID_JORVEL) return;
  // Nothing moves while the viewer stays on the same stage, so repeated calls cost little. The
  // value -1 means that no pass has been made yet.
  if (m_ItemIconUpdateStayStage != -1 && m_ItemIconUpdateStayStage == viewerStayStage) return;
  m_ItemIconUpdateStayStage = viewerStayStage;
  CacheSaveData();
  const int ring = m_CreateStageCount;
  const int viewer = viewerStayStage;
  const int clearCount = TheSave().mJorvelModeSaves->mClearCount;
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (!point) continue;
    // The number is moved by whole rings until the point lies near the viewer, less than one ring
    // away by the margin. Taking a ring of 10 and a margin of 4 with the viewer on 20, a point
    // numbered 8 is 12 behind and becomes 18. Whole-ring steps keep the point at the same place on
    // the circle.
    int label = point->DisplayStageId;
    while (static_cast<float>(label - viewer) + kRelabelMargin > static_cast<float>(ring)) label -= ring;
    while (static_cast<float>(label - viewer) - kRelabelMargin < static_cast<float>(-ring)) label += ring;
    const EffectFrom kind = EffectKindOf(label);
    // Numbers below 1 have no stage, and points too far round the circle are out of sight; both
    // are hidden. The distance is the number of steps times the angle between points, so 3 steps
    // at 4 degrees make 12.
    if (label >= 1 && point->IntervalAngle() * static_cast<float>(std::abs(label - viewer)) <= kVisibleArc) {
      // While an effect plays, a point that keeps its stage keeps its animator, as a swap would
      // cut the effect off. A point that takes a new number is swapped even then.
      if (point->EffectType != kind && (!m_IsPlayingEffect || point->StageOrderId != label)) {
        point->SetAnimator(m_UniqueSetting ? m_UniqueSetting->CloneClearEffectController(kind) : nullptr, kind);
      }
      // Show switches renderers on wholesale, so OnUpdate has to come after it to hide stars and
      // mark where needed.
      point->Show();
      // A stage counts as effective once it is cleared. The terminate flag is false, so no
      // progress mark shows in this mode.
      point->OnUpdate(Define::City::CITY_ID_JORVEL, label, label <= clearCount, false);
    } else {
      point->Hide();
    }
  }
}

// The first point's angle stands for the whole ring; 0 when there are no points.
float CityStagePointController::StageIntervalDot() const {
  return !m_Stages.empty() && m_Stages.front() ? m_Stages.front()->IntervalAngle() : 0;
}

float CityStagePointController::ClearEffectPartnerDelayTime() const {
  return m_UniqueSetting ? m_UniqueSetting->EffectDelayTime() : 0;
}

// Takes a zero-based index and gives null outside the ring. Callers with a stage order pass order
// minus one, so an order of 0 yields null as well.
Ref<CityStagePoint> CityStagePointController::StagePoint(int index) const {
  return index >= 0 && index < StageCount() ? m_Stages[static_cast<size_t>(index)] : nullptr;
}

// Stars.

void CityStagePointController::ShowStar() {
  if (m_ShowingStar) return;
  m_ShowingStar = true;
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) point->StartTask(point->ShowStar());
  }
}

// Only the point of the stage to play next fades its stars out, though the flag is cleared for the
// whole ring and the next ShowStar visits all points again.
void CityStagePointController::HideStar() {
  if (!m_ShowingStar) return;
  m_ShowingStar = false;
  // In the special city the next stage is one past the clear count, so 12 clears give 13. The
  // match is on the displayed number, which can differ from the order id in other cities.
  const int target = CityID == Define::City::CITY_ID_JORVEL ? TheSave().mJorvelModeSaves->mClearCount + 1
                                                            : TheSave().mPlayer->CurrentStageDisplayID();
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point && point->DisplayStageId == target) point->StartTask(point->HideStar(false));
  }
}

// Presses.

void CityStagePointController::AnimationPressButton(int stageOrderId) {
  if (stageOrderId >= 1 && stageOrderId <= StageCount()) {
    if (const Ref<CityStagePoint> point = m_Stages[static_cast<size_t>(stageOrderId - 1)])
      point->AnimationPressButton();
  } else if (stageOrderId == 0) {
    PlayNearCityPress(Direction2::Prev);
  } else if (stageOrderId == StageCount() + 1) {
    PlayNearCityPress(Direction2::Next);
  }
}

// Works from the resting scale noted when the sign was shown, so a sign that has not been shown
// yet does not react, and quick presses do not make it grow further.
void CityStagePointController::PlayNearCityPress(Direction2 side) {
  const size_t index = side == Direction2::Prev ? 0 : 1;
  if (index >= m_OtherSprite.size() || !m_OtherSprite[index]) return;
  const Ref<Transform> root = m_OtherSprite[index]->Get<Transform>("Root");
  const auto scale = m_NearCitySpriteDefaultScale.find(side);
  if (!root || scale == m_NearCitySpriteDefaultScale.end()) return;
  root->SetLocalScale(scale->second * kNearCityPressScale);
  root->TweenScale(scale->second, kNearCityPressDuration).Ease(Ease::OutBounce).Unscaled();
}

// Event balloons.

void CityStagePointController::SetEventIcon(const OrderedMap<int, EventIcon>* icons) {
  for (size_t i = 0; i < m_Stages.size(); ++i) {
    const Ref<CityStagePoint>& point = m_Stages[i];
    if (!point) continue;
    const int order = static_cast<int>(i) + 1;
    const EventIcon* icon = nullptr;
    if (icons && CityID != Define::City::CITY_ID_JORVEL) {
      const auto found = icons->find(order);
      if (found != icons->end()) icon = &found->second;
    }
    // An icon with either picture missing is treated as no icon.
    if (!icon || !icon->balloon || !icon->decoration) {
      point->RemoveEventIcon();
    } else {
      point->SetEventIcon(icon->balloon, icon->decoration, icon->ratio);
    }
  }
}

// Matches the point's own order id rather than its place in the list, as the two part ways once
// points are renumbered.
void CityStagePointController::RemoveEventIcon(int stageOrderId) {
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point && point->StageOrderId == stageOrderId) point->RemoveEventIcon();
  }
}

void CityStagePointController::ClearEventIcon() {
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) point->RemoveEventIcon();
  }
}

// Icons over the points.

Task<> CityStagePointController::SetStageItemIconAsync(OrderedMap<int, std::vector<int32_t>> items,
                                                       CancellationToken token) {
  if (items.empty() || m_Stages.empty()) co_return;
  const std::shared_ptr<Prefab> templ = co_await WithCancellation(
      token, ResManager::Instance().Load<Prefab>(AddressableKeyEnum::InitialClearRewardEffect));
  if (!templ) co_return;
  // One copy of the template stands by, inactive, to be copied under each point.
  const Ref<SceneObject> model = ResManager::InstantiateGameObject(templ, &transform());
  model->SetActive(false);
  const Ref<Variables> variables = model->GetComponent<Variables>();
  for (const auto& [order, ids] : items) {
    const Ref<CityStagePoint> point = StagePoint(order - 1);
    // Orders outside the ring are skipped. So are all points if the template has no Variables, yet
    // the model is still destroyed at the end.
    if (!point || !variables) continue;
    point->SetItemIcon(variables, ids, kIconOffset);
    // Set after the icons are placed, so the new ones take on the ring's current sorting order
    // too.
    point->SetItemIconOrderInLayerOffset(m_BaseOrderInLayer);
  }
  model->Destroy();
}

// Same steps as for the rewards, with one player for a stage instead of a list of items.
Task<> CityStagePointController::SetStageItemIconAsync(OrderedMap<int, Data::User::UserInfoOther> users,
                                                       CancellationToken token) {
  if (users.empty() || m_Stages.empty()) co_return;
  const std::shared_ptr<Prefab> templ =
      co_await WithCancellation(token, ResManager::Instance().Load<Prefab>(AddressableKeyEnum::StageUserBalloon));
  if (!templ) co_return;
  const Ref<SceneObject> model = ResManager::InstantiateGameObject(templ, &transform());
  // Kept inactive so that the model itself does not appear on the map while it is being copied.
  model->SetActive(false);
  const Ref<Variables> variables = model->GetComponent<Variables>();
  for (const auto& [order, user] : users) {
    const Ref<CityStagePoint> point = StagePoint(order - 1);
    if (!point || !variables) continue;
    point->SetItemIcon(variables, user, kIconOffset);
    point->SetItemIconOrderInLayerOffset(m_BaseOrderInLayer);
  }
  model->Destroy();
}

// An order outside the ring finishes at once, so a caller that awaits it is not held up.
Task<> CityStagePointController::PlayStageItemIconCompleteAnimationAsync(int stageOrderId, int32_t itemId,
                                                                         CancellationToken token) {
  if (const Ref<CityStagePoint> point = StagePoint(stageOrderId - 1)) {
    co_await point->PlayCompleteItemIconAnimeAsync(itemId, token);
  }
}

void CityStagePointController::HideStageItemIcon(int stageOrderId, int32_t itemId) {
  if (const Ref<CityStagePoint> point = StagePoint(stageOrderId - 1)) point->HideItemIcon(itemId);
}

// Shifts the icons by how near the partner stands, so it is meant to be called as the partner
// moves. Nothing happens until the common setting has loaded.
void CityStagePointController::UpdateItemIcon(float partnerStayStageIndex, float partnerHeight) {
  if (!m_CommonSetting) return;
  for (size_t i = 0; i < m_Stages.size(); ++i) {
    const Ref<CityStagePoint>& point = m_Stages[i];
    if (!point) continue;
    // Distance in stage steps, counted from index 0: a partner at 3.5 is 1.5 away from the point
    // at index 2.
    const float distance = std::abs(partnerStayStageIndex - static_cast<float>(i));
    const bool hasUser = point->HasUserIcon();
    // The reward's offset takes into account whether a player's icon shares the point, while the
    // player's own offset is asked for as if it stood alone. An icon that is absent gets 0.
    const float reward = point->HasItemIcon() ? m_CommonSetting->GetOffsetY(hasUser, distance, partnerHeight) : 0;
    const float user = hasUser ? m_CommonSetting->GetOffsetY(false, distance, partnerHeight) : 0;
    point->OnUpdateItemIcon({0, reward, 0}, {0, user, 0});
  }
}

// Remembers the last flag and returns when it has not changed, so calling it often costs little.
void CityStagePointController::SetItemIconRaycastTarget(bool flag) {
  if (flag == m_CacheRaycastTargetFlag) return;
  m_CacheRaycastTargetFlag = flag;
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) point->CanOpenDialog = flag;
  }
}

// Kept in a field as well as passed on, because icons placed later read it when they are added.
void CityStagePointController::SetBaseOrderInLayer(int orderInLayer) {
  m_BaseOrderInLayer = orderInLayer;
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) point->SetItemIconOrderInLayerOffset(orderInLayer);
  }
}

// The near-city signs at the two ends of the ring.

Task<> CityStagePointController::ShowPrevCitySpriteAsync(CancellationToken token) {
  if (m_OtherSprite.empty() || !m_OtherSprite[0]) co_return;
  if (m_NearCitySpriteLoaded[Direction2::Prev]) co_return;
  const Ref<Variables> sprite = m_OtherSprite[0];
  const Ref<Animator> animator = sprite->Get<Animator>("Animator");
  const Ref<Transform> root = sprite->Get<Transform>("Root");
  if (animator && root) {
    sprite->sceneObject().SetActive(true);
    // Read before the animation starts, as this is the scale that a press returns to.
    m_NearCitySpriteDefaultScale[Direction2::Prev] = root->localScale();
    PlayState(animator, AnimatorStateNameEnum::OtherStageSprite_BaseLayer_OtherStageSpriteGoToBack);
    m_NearCitySpriteLoaded[Direction2::Prev] = true;
  }
  // A copy, so the fade works on its own list and does not reach into the controller.
  const auto alphas = m_PrevDefaultAlphaDict;
  co_await WithCancellation(token, [alphas]() -> Task<> {
    float elapsed = 0;
    while (true) {
      // The share scales each renderer's resting alpha, so parts that were half transparent end
      // that way. After 0.25 seconds the input is 0.5 and the share about 0.97, as this easing
      // does most of its work early.
      const float share = EaseUtil::OutQuint(0, 1, kPrevCityFadeSpeed * elapsed);
      for (const auto& [renderer, alpha] : alphas) {
        if (renderer) renderer->SetAlpha(alpha * share);
      }
      if (kPrevCityFadeSpeed * elapsed >= 1) co_return;
      co_await NextFrame();
      elapsed += Time::deltaTime();
    }
  });
}

// Has no loaded check, so it can be called again to choose the state anew after progress. Nothing
// is marked as loaded when the animator or the root is missing.
void CityStagePointController::ShowNextCitySprite() {
  if (m_OtherSprite.size() < 2 || !m_OtherSprite[1]) return;
  const Ref<Variables> sprite = m_OtherSprite[1];
  const Ref<Animator> animator = sprite->Get<Animator>("Animator");
  const Ref<Transform> root = sprite->Get<Transform>("Root");
  if (!animator || !root) return;
  m_NearCitySpriteDefaultScale[Direction2::Next] = root->localScale();

  // It beckons exactly when a tap on it leads on to the next city; with no city beyond and the special mode open, its
  // light says that more is to come.
  Data::User::CitySaves& cities = *TheSave().mCitys;
  AnimatorStateNameEnum state = AnimatorStateNameEnum::OtherStageSprite_BaseLayer_OtherStageSpriteStop;
  // Uses the player's present time zone, not the ring's own, since a tap acts on where the player
  // is now.
  if (cities.LeadsOn(CityID, TheSave().mPlayer->mCurrentTimeZone)) {
    state = AnimatorStateNameEnum::OtherStageSprite_BaseLayer_OtherStageSpriteGoToNext;
  } else if (cities.CanGotoJorvelMode()) {
    state = AnimatorStateNameEnum::OtherStageSprite_BaseLayer_OtherStageSpriteStopUntilUpdate;
  }
  PlayState(animator, state);
  m_NearCitySpriteLoaded[Direction2::Next] = true;
}

// Uses find because the method is const; a side with no entry counts as not loaded.
bool CityStagePointController::IsLoadedNearCitySprite(Direction2 direction) const {
  const auto found = m_NearCitySpriteLoaded.find(direction);
  return found != m_NearCitySpriteLoaded.end() && found->second;
}

// Photo mode: the points as walk targets.

void CityStagePointController::SetComeHereEffect(float index) {
  if (!m_ComeHereAnim) return;
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (!point || !point->ContainsIndex(index)) continue;
    point->AttachComeHereEffect(index, &m_ComeHereAnim->transform(),
                                m_CommonSetting ? m_CommonSetting->ComeHerePositionY() : -1);
    // Clears the finish parameter that HideComeHereEffect raises; left set, it could end the new
    // run early.
    m_ComeHereAnim->SetBool(m_AnimParamIsFinish, false);
    PlayState(m_ComeHereAnim, AnimatorStateNameEnum::ComeHereEffect_BaseLayer_ComeHereEffect);
    return;
  }
}

void CityStagePointController::HideComeHereEffect() {
  if (m_ComeHereAnim) m_ComeHereAnim->SetTrigger(m_AnimParamIsFinish);
}

// Moves the marker to its parking height and leaves x and z alone. The object stays active.
void CityStagePointController::KickOutComeHereEffect() {
  if (!m_ComeHereAnim) return;
  Transform& marker = m_ComeHereAnim->transform();
  marker.SetLocalPosition({marker.localPosition().x, kMarkerParkY, marker.localPosition().z});
}

float CityStagePointController::GetNearPhotographPoint(float point) const {
  return m_Setting.GetNearPhotographPoint(point);
}

namespace {

// Whether the camera shows any enabled renderer of the object or below it.
bool AnyPartInView(const Transform& object, const Camera& view) {
  for (const Ref<Renderer>& renderer : object.sceneObject().GetComponentsInChildren<Renderer>()) {
    if (!renderer->enabled() || !LayerMask{view.cullingMask()}.Has(renderer->sceneObject().layer())) continue;
    if (view.CanSee(renderer->bounds())) return true;
  }
  return false;
}

}  // namespace

CityStagePointController::Snapshot CityStagePointController::GetTransformData(std::string_view root,
                                                                              const Camera* view) const {
  // Every part that shows, so that a map rebuilt from the snapshot shows the points as they were: which face, which
  // stars, and whether a story balloon was lit. What was switched off has no entry, and stays off. So do the event
  // balloons: a rebuilt map has no event to take their pictures from, and would show them blank.
  std::vector<Ref<SpriteRenderer>> laidOn;
  // Gathers the event parts of the points once, before the walk compares renderers with them.
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) std::ranges::copy(point->EventIconParts(), std::back_inserter(laidOn));
  }
  Snapshot result;
  // Walks the tree depth first; the lambda receives itself as an argument so that it can recurse.
  const auto add = [&](const auto& self, const Transform& object) -> void {
    // An inactive object ends the walk there, so its children have no entry either.
    if (!object.sceneObject().activeInHierarchy()) return;
    // The view is tested on direct children of the controller, so a point is kept or dropped whole
    // and not cut up part by part. A null view keeps everything that is active.
    if (view && object.parent() == &transform() && !AnyPartInView(object, *view)) return;
    const std::string key = GetRelativeHierarchyName(&object, root);
    if (StringUtils::CheckBlankString(key)) return;
    const Ref<Renderer> renderer = object.sceneObject().GetComponent<Renderer>();
    const bool fromEvent =
        std::ranges::any_of(laidOn, [&](const Ref<SpriteRenderer>& part) { return renderer == Ref<Renderer>(part); });
    // Stays null for an object that draws nothing itself or belongs to the event balloon. Its
    // entry then holds the pose alone, which the children below it still need.
    std::shared_ptr<CityTransformData::DataBase> shown;
    if (renderer && renderer->enabled() && !fromEvent) {
      auto drawn = std::make_shared<CityTransformData::RendererTransformData>();
      // Sprites record their colour with its alpha, so greyed buttons and faded stars are kept.
      // Other renderers leave the field at its default.
      if (const Ref<SpriteRenderer> sprite = renderer.As<SpriteRenderer>()) drawn->VertexColor = sprite->color();
      shown = drawn;
    }
    result[key] = CityTransformData::PoseOf(object, std::move(shown));
    for (const Transform* child : object.children()) self(self, *child);
  };
  add(add, transform());
  return result;
}

// Modes.

Task<> CityStagePointController::OnCity_Enter() {
  // The position is written when it differs or when the mode has not settled yet.
  if (transform().localPosition() != m_Setting.CityPosition() || !IsStability()) {
    transform().SetLocalPosition(m_Setting.CityPosition());
  }
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) point->DisableCollider();
  }
  SetCanChangeMode(true);
  // The mode counts as settled before the closing one-frame wait, not after it.
  SetStability();
  co_await NextFrame();
}

// Counterpart of OnCity_Enter: the ring moves to its photo position and the colliders go on, so
// that taps reach OnHitRaycastIndex.
Task<> CityStagePointController::OnPhotogram_Enter() {
  if (transform().localPosition() != m_Setting.PhotogramPosition() || !IsStability()) {
    transform().SetLocalPosition(m_Setting.PhotogramPosition());
  }
  for (const Ref<CityStagePoint>& point : m_Stages) {
    if (point) point->EnableCollider();
  }
  SetCanChangeMode(true);
  SetStability();
  co_await NextFrame();
}

}  // namespace jorvel

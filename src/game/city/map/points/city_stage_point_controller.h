// The stage points of one city map, on the ring that the map controller turns as the player scrolls. It fills every
// point from the save (button, number, stars; locked, unlocked or not yet revealed), plays the unlock run after a win
// and the reveal of a new group of day stages, places reward and player icons and event balloons, shows and hides the
// stars, plays the press of a tapped point and of the two near-city signs at the ends of the ring, and in photo mode
// turns the points into walk targets. In the special mode, whose stages never end, it relabels a fixed ring of
// points as the player scrolls.
//
// Point i stands for stage order id i + 1; the map controller and the avatar count stage indexes from 0.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "game/city/city_event_icon.h"
#include "game/city/map/city_object.h"
#include "game/city/map/city_transform_data.h"
#include "game/city/map/points/city_stage_point.h"
#include "game/city/map/points/city_stage_point_setting.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/city/map/settings/city_setting.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

class Camera;

class Animator;
class SpriteAtlas;
class SpriteContainer;
class SpriteRenderer;

namespace Data::User {
class CitySave;
}

class CityStagePointController : public CityObject {
 public:
  using EffectFrom = CityStagePointSetting::EffectFrom;
  using Direction2 = Define::Jorvel::Direction2;
  // A balloon, its icon, and the ratio shown as "x1.5".
  using EventIcon = CityEventIcon;
  using Snapshot = OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>>;

  // The ring of the special mode.
  static constexpr int kDefaultCreateStageCount = 60;
  // How far along the ring a label stays before it jumps by a whole ring, in stages.
  static constexpr float kRelabelMargin = 22.5f;
  // A point further round than this from the viewer is hidden, in degrees.
  static constexpr float kVisibleArc = 90;
  // Where icons are placed above a point's button.
  static constexpr Vector3 kIconOffset{0, 3, 0};
  // Where the come-here marker waits while unused.
  static constexpr float kMarkerParkY = -1000;

  void Initialize(std::shared_ptr<SpriteAtlas> atlas, float stageIndex);
  void Initialize(AddressableKeyEnum stageAtlasKey, float stageIndex);
  Task<> UpdateContentsAsync(CancellationToken token);
  void UpdateContentsItem(int viewerStayStage);

  // The unlock run: unlocks the Locked points of stage indexes start to end in turn, spread over `duration`, then
  // advances and writes the city save.
  Task<> PlayStageClearAnimationAsyncIfNeed(int startStageNo, int endStageNo, float duration, bool overflowClear,
                                            CancellationToken token);
  // The reveal: opens the hidden points of start to end in time with a camera sweep from `startScrollNo`. It runs
  // by itself.
  void PlayStageShowAnimationAsyncIfNeed(int startScrollNo, int startStageNo, int endStageNo, float duration, Ease ease,
                                         CancellationToken token);

  Task<> SetStageItemIconAsync(OrderedMap<int, std::vector<int32_t>> items, CancellationToken token);
  Task<> SetStageItemIconAsync(OrderedMap<int, Data::User::UserInfoOther> users, CancellationToken token);
  Task<> PlayStageItemIconCompleteAnimationAsync(int stageOrderId, int32_t itemId, CancellationToken token);
  void HideStageItemIcon(int stageOrderId, int32_t itemId);
  void UpdateItemIcon(float partnerStayStageIndex, float partnerHeight);
  void SetItemIconRaycastTarget(bool flag);
  void SetBaseOrderInLayer(int orderInLayer);
  void SetEventIcon(const OrderedMap<int, EventIcon>* icons);
  void RemoveEventIcon(int stageOrderId);
  void ClearEventIcon();
  void ShowStar();
  void HideStar();
  void AnimationPressButton(int stageOrderId);
  Task<> ShowPrevCitySpriteAsync(CancellationToken token);
  void ShowNextCitySprite();
  bool IsLoadedNearCitySprite(Direction2 direction) const;
  void SetComeHereEffect(float index);
  void HideComeHereEffect();
  void KickOutComeHereEffect();
  float GetNearPhotographPoint(float point) const;
  // The parts that show. With a camera, a stage (or sign) of the ring that lies wholly outside its view is left out:
  // the photograph cannot show it, and a ring keeps some twenty entries a stage.
  Snapshot GetTransformData(std::string_view root, const Camera* view = nullptr) const;

  // The ring's angle per stage; the map controller turns the ring by this times the scroll position.
  float StageIntervalDot() const;
  float ClearEffectPartnerDelayTime() const;
  Observable<float> OnHitStageCollider() const { return m_OnHitStageCollider; }
  // The effect kind of a stage order id, from the city save in the ring's own zone.
  EffectFrom EffectKindOf(int stageOrderId) const;
  int StageCount() const { return static_cast<int>(m_Stages.size()); }
  Ref<CityStagePoint> StagePoint(int index) const;
  bool IsPlayingEffect() const { return m_IsPlayingEffect; }

  void SetSetting(CitySetting::StagePointSetting setting) { m_Setting = std::move(setting); }
  const CitySetting::StagePointSetting& Setting() const { return m_Setting; }

  AddressableKeyEnum StageSettingKey{};
  int CityID = -1;
  Define::City::TimeZone TimeZone = Define::City::TimeZone::Day;
  bool IsInit() const { return m_IsInit; }
  bool CanUpdateContents() const { return m_CanUpdateContents; }

  static void Describe(ComponentFields<CityStagePointController>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

  Task<> OnCity_Enter() override;
  Task<> OnPhotogram_Enter() override;

 private:
  Task<> InitRoutine(CancellationToken token);
  // Gives the names of the sprites that it took from the container, to be let go at the next update.
  Task<std::vector<std::string>> FillStagePoint(int index, CancellationToken token);
  Task<std::shared_ptr<Sprite>> TakeSprite(std::string name);
  Data::User::CitySave& CacheSaveData();
  Task<> UnlockStep(int k, int start, int end, float interval, std::shared_ptr<int> unlocked, CancellationToken token);
  Task<> RevealStep(int k, int startScroll, int start, int end, float interval, float duration, Ease ease,
                    CancellationToken token);
  Task<> RevealRun(int startScrollNo, int startStageNo, int endStageNo, float duration, Ease ease,
                   CancellationToken token);
  Ref<CityStagePoint> PointAtStage(int stageIndex) const;
  Task<> WaitMilliseconds(float seconds, CancellationToken token);
  void PlayNearCityPress(Direction2 side);

  std::vector<Ref<CityStagePoint>> m_Stages;
  std::vector<Ref<Variables>> m_OtherSprite;
  int m_CreateStageCount = kDefaultCreateStageCount;
  CitySetting::StagePointSetting m_Setting;
  std::shared_ptr<CityStagePointSetting> m_UniqueSetting;
  std::shared_ptr<CityCommonSetting> m_CommonAsset;
  const CityCommonSetting::StagePointSetting* m_CommonSetting = nullptr;
  std::shared_ptr<SpriteAtlas> m_StageAtlas;
  AddressableKeyEnum m_StageAtlasKey{};
  std::map<std::string, std::shared_ptr<Sprite>> m_CachedSprite;
  Ref<SpriteContainer> m_SpriteContainer;
  std::pair<AddressableKeyEnum, std::vector<std::string>> m_CacheLoadedSpriteName;
  int m_BaseOrderInLayer = 0;
  float m_InitStageIndex = 0;
  int m_ItemIconUpdateStayStage = -1;
  Subject<float> m_OnHitStageCollider;
  Ref<Animator> m_ComeHereAnim;
  int m_AnimParamIsFinish = 0;
  bool m_CacheRaycastTargetFlag = false;
  std::shared_ptr<Data::User::CitySave> m_CacheSaveData;
  bool m_IsPlayingEffect = false;
  bool m_ShowingStar = true;
  std::map<Direction2, Vector3> m_NearCitySpriteDefaultScale;
  std::map<Direction2, bool> m_NearCitySpriteLoaded;
  std::vector<std::pair<Ref<SpriteRenderer>, float>> m_PrevDefaultAlphaDict;
  bool m_IsInit = false;
  bool m_CanUpdateContents = false;
};

}  // namespace jorvel

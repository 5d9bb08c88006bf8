// One stage point on the map's ring: the button with its number, the stars earned on it, the dotted line on to the
// next stage, the event balloon, the colliders that photo mode taps, and the icons that float over it. The stage point
// controller fills it from the save and tells it its effect kind; the point only shows what it is given and animates
// between its looks.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/async/observable.h"
#include "game/city/map/points/city_stage_point_setting.h"
#include "game/core/define/anime.h"
#include "game/core/lifetime/disposable.h"
#include "game/core/scene/component_ex.h"
#include "game/save/player/user_info.h"

namespace jorvel {

class Animator;
class AnimatorController;
class Sprite;
class SpriteRenderer;
class Text;
class Variables;

class CityStagePoint : public Types::ComponentEx {
 public:
  using EffectFrom = CityStagePointSetting::EffectFrom;
  using MAPBTN_ANIMIDX = Define::Anime::MAPBTN_ANIMIDX;

  static constexpr std::string_view VISIBLE_ANIM_STAR_CTKEY = "VisibleAnimationStarCancellationTokenKey";
  // The open step's star and balloon fade.
  static constexpr float kOpenFadeDuration = 0.55f;
  static constexpr float kOpenFadeDelay = 0.1f;

  // A sprite renderer of the button.
  struct SpriteInfo {
    const std::string& SpriteName() const { return m_SpriteName; }
    bool IsEffective() const { return m_IsEffective; }
    void SetSprite(std::shared_ptr<Sprite> sprite) const;
    void Show() const;
    void Hide() const;
    void SetColor(bool effective) const;
    bool Equals(Ref<SpriteRenderer> renderer) const { return m_Data == renderer; }

    static void Describe(ComponentFields<SpriteInfo>& f);

    Ref<SpriteRenderer> m_Data;
    std::string m_SpriteName;
    bool m_IsEffective = true;
  };

  // One star slot.
  struct StarInfo {
    const std::string& GetSpriteName(bool achieved) const {
      return achieved ? m_AchievedSpriteName : m_NotAchievedSpriteName;
    }
    void SetSprite(std::shared_ptr<Sprite> sprite) const;
    void Show() const;
    void Hide() const;
    void SetColor(bool effective) const;
    // Eases the star's alpha frame by frame; ends at once when it is there already.
    Task<> DOFadeAsync(float alpha, float duration, float delay, Ease ease, CancellationToken token = {}) const;

    static void Describe(ComponentFields<StarInfo>& f);

    Ref<SpriteRenderer> m_Image;
    std::string m_AchievedSpriteName;
    std::string m_NotAchievedSpriteName;
  };

  // An icon over the point: a copy of a template placed under it.
  class IconInfoBase : public Types::Disposable {
   public:
    IconInfoBase(Ref<Variables> copy, int32_t iconId, Vector3 baseLocalPosition, int orderOffset);

    // Starts the show animation once; false when it was started before.
    virtual bool ShowAnime();
    void SetOffsetPosition(Vector3 offset) const;
    // Adds to the sorting order of every renderer below the icon, inactive ones included.
    void SetOrderInLayerOffset(int offset) const;
    Ref<Transform> CacheTransform() const { return m_CacheTransform; }
    bool IsShow() const { return m_IsShow; }
    // Destroys the copy.
    void Dispose() override;

   protected:
    // Answers that arrive after the icon is gone find this expired.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);

    Ref<Variables> m_Copy;
    Ref<Animator> m_Animator;
    std::shared_ptr<Sprite> m_Sprite;
    int m_AnimatorIsShow = 0;
    int m_AnimatorIsComplete = 0;
    Vector3 m_BaseLocalPosition{0};
    Ref<Transform> m_CacheTransform;
    bool m_IsShow = false;
  };

  // The reward that the stage's first clear gives.
  class ItemIconInfo final : public IconInfoBase {
   public:
    ItemIconInfo(Ref<Variables> copy, int32_t itemId, Vector3 baseLocalPosition, int orderOffset);

    int32_t ItemID() const { return m_ItemID; }
    // The completion animation: the icon sinks while the completion state plays.
    Task<> CompleteAnime(CancellationToken token);

   private:
    int32_t m_ItemID = 0;
  };

  // Another player who has reached the stage.
  class UserIconInfo final : public IconInfoBase {
   public:
    UserIconInfo(Ref<Variables> copy, const Data::User::UserInfoOther& other, Vector3 baseLocalPosition,
                 int orderOffset);

    bool ShowAnime() override;
    const Data::User::UserInfoOther& UserInfo() const { return m_UserInfo; }

    static constexpr float kFadeInTime = 1.5f;

   private:
    Data::User::UserInfoOther m_UserInfo;
    std::vector<Ref<SpriteRenderer>> m_Sprites;
  };

  float IntervalAngle() const { return m_IntervalAngle; }
  const std::string& DotSpriteName() const { return m_DotSpriteName; }
  int StarCount() const { return static_cast<int>(m_StarInfo.size()); }
  int ColliderCount() const { return static_cast<int>(m_ColliderClones.size()) + 1; }
  // Ring positions tapped on this point's colliders: the collider's offset plus the point's stage order id.
  Observable<float> OnHitRaycastIndex() const { return m_OnHitRaycastIndex; }
  Ref<Transform> DataTarget() const { return m_DataTarget; }

  void SetSprite(const std::vector<std::shared_ptr<Sprite>>& stage, std::shared_ptr<Sprite> dot,
                 const std::vector<std::shared_ptr<Sprite>>& star);
  void SetAnimator(std::shared_ptr<AnimatorController> controller, EffectFrom effectType);
  void OnUpdate(int cityId, int stageOrderId, bool effective, bool terminateEffect);
  // One step forward: Hide to Locked (the open animation) or Locked to Unlocked (the clear animation).
  void PlayAnimeIfNeed();
  virtual void ChangeAnime(MAPBTN_ANIMIDX animIdx, bool force);
  Task<> ShowStar();
  Task<> ShowStar(float duration, float delay, Ease ease);
  Task<> HideStar(bool immediate);
  void SetEventIcon(std::shared_ptr<Sprite> balloonImage, std::shared_ptr<Sprite> decoImage,
                    std::optional<float> newRatio);
  void RemoveEventIcon();
  Task<> FadeEventIcon(float alpha, float duration, float delay, Ease ease, CancellationToken token = {});
  void UpdateDotColor(bool isTerminate);
  // The stage to play next wears a look of its own.
  void SetProgressMark(bool isProgress);
  void Show();
  void Hide();
  void EnableCollider();
  void DisableCollider();
  bool ContainsIndex(float index) const;
  void AttachComeHereEffect(float index, Ref<Transform> marker, float y);
  void AnimationPressButton();
  void HideDot();
  void ShowDow();
  std::vector<std::string> GetButtonSpriteName() const;
  // Empty for an index outside the slots.
  std::string GetStarSpriteName(int index, bool achieved) const;

  // The icons.
  void SetItemIcon(Ref<Variables> templ, const std::vector<int32_t>& itemIds, Vector3 settingPositionOffset);
  void SetItemIcon(Ref<Variables> templ, const Data::User::UserInfoOther& other, Vector3 settingPositionOffset);
  void SetItemIconOrderInLayerOffset(int orderInLayer);
  void OnUpdateItemIcon(Vector3 rewardPositionOffset, Vector3 userinfoPositionOffset);
  void HideItemIcon(int32_t itemId);
  Task<> PlayCompleteItemIconAnimeAsync(int32_t itemId, CancellationToken token);
  bool HasItemIcon() const;
  bool HasUserIcon() const;
  // The event balloon and its icon, whose pictures the city scene lays on from the event that runs.
  std::vector<Ref<SpriteRenderer>> EventIconParts() const;

  int DisplayStageId = 0;
  int StageOrderId = 0;
  bool IsHide = false;
  // A player's icon may open that player's info.
  bool CanOpenDialog = false;
  EffectFrom EffectType{};
  bool IsEasingStar = false;
  int EasingStarTarget = -1;

  static void Describe(ComponentFields<CityStagePoint>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<Transform> IconAnchor() const;
  // Places a copy of the template above the point and gives its billboard the point as its centre.
  Ref<Variables> PlaceIconCopy(Ref<Variables> templ, Vector3 settingPositionOffset, Vector3& baseLocalPosition);
  void OpenUserInfo(const Data::User::UserInfoOther& other);

  float m_IntervalAngle = 4;
  Ref<Transform> m_DataTarget;
  Ref<Animator> m_ButtonMecanim;
  std::vector<SpriteInfo> m_ButtonInfo;
  Ref<Text> m_StageNumberText;
  Ref<SceneObject> m_StarRoot;
  float m_StarVisibleDuration = 0.5f;
  Ease m_StarVisibleEase = Ease::OutExpo;
  std::vector<StarInfo> m_StarInfo;
  Ref<Transform> m_DotRoot;
  std::vector<Ref<SpriteRenderer>> m_DotSpriteList;
  std::string m_DotSpriteName = "StageLine";
  Ref<Transform> m_ColliderRoot;
  Ref<Variables> m_Collider;
  std::vector<Ref<Variables>> m_ColliderClones;
  float m_PressAnimDuration = 0.4f;
  Ease m_PressAnimEase = Ease::OutBounce;
  Vector3 m_PressAnimScaleRate{1.4f, 1.4f, 1.4f};
  Ref<SpriteRenderer> m_EventBalloon;
  Ref<SpriteRenderer> m_EventIcon;
  Ref<Text> m_EventNew;
  Ref<SpriteRenderer> m_ProgressMark;

  std::shared_ptr<AnimatorController> m_AnimController;
  std::vector<std::unique_ptr<IconInfoBase>> m_StageIcon;
  int m_BaseOrderInLayerOffset = 0;
  Subject<float> m_OnHitRaycastIndex;
  bool m_IsChangeAnimator = false;
  std::vector<Ref<Variables>> m_RuntiumeColliders;
  bool m_DefaultShowStar = true;
  Vector3 m_DefaultDataTargetScale{1};
};

}  // namespace jorvel

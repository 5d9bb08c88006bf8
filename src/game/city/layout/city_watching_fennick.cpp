/*
 * Runs the tappable bird through its animator, with the animation and not the tap deciding when
 * listeners are told. `Play` loads the button's sprite and then sets the running trigger; a tap
 * sets the touch trigger, and the state-enter callback plays the sound and emits the event. Two
 * flags gate this: `IsPlaying` holds from `Play` to `Stop`, while `IsBusy` blocks further taps
 * until it is reset from outside, which `Stop` does not do.
 */
#include "game/city/layout/city_watching_fennick.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/res_manager.h"
#include "game/core/scene/view_extensions.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

constexpr int kTouchSoundPriority = 50;

}  // namespace

REGISTER_COMPONENT(CityWatchingFennick);

void CityWatchingFennick::Describe(ComponentFields<CityWatchingFennick>& f) {
  f("m_Button", &CityWatchingFennick::m_Button).Optional();
  f("m_ButtonImage", &CityWatchingFennick::m_ButtonImage).Optional();
  f("m_CanvasGroup", &CityWatchingFennick::m_CanvasGroup).Optional();
}

void CityWatchingFennick::Awake() {
  m_Animator = GetComponent<Animator>();
  m_AnimParamCanRunning = AnimatorHash("CanRunning");
  m_AnimParamPlayTouch = AnimatorHash("PlayTouch");
  Resume(m_Animator);
  // Completing the subject tells subscribers that no more taps will come.
  destroyed().Add([this] {
    m_PostClickEffect.OnCompleted();
    m_Animator = nullptr;
    m_Sprite = nullptr;
  });
  if (m_Animator) {
    m_Animator->onStateEnter.Add(this, [this](const AnimatorStateInfo& info) { OnAnimatorStateEnter(info); });
  }
  if (m_Button) m_Button->onClick.Add(this, [this] { OnClick(); });
}

void CityWatchingFennick::OnClick() {
  // A tap that comes while the bird is busy or may not be pressed is dropped, not kept for later.
  if (IsBusy || !IsCanPress) return;
  IsBusy = true;
  if (m_Animator) m_Animator->SetTrigger(m_AnimParamPlayTouch);
}

void CityWatchingFennick::OnAnimatorStateEnter(const AnimatorStateInfo& info) {
  // The callback reports other states too; without this test entering Wait would also chirp and
  // count as a tap.
  if (info.shortNameHash !=
      AnimatorStateNameHelper::GetStateHash(AnimatorStateNameEnum::WatchingFennick_BaseLayer_Touch))
    return;
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001,
                                {.port = Define::Jorvel::Port::SE3, .priority = kTouchSoundPriority});
  m_PostClickEffect.OnNext();
}

Task<> CityWatchingFennick::Play(AddressableKeyEnum atlasKey, std::string spriteName, CancellationToken ct) {
  // The flag is set before the load begins, so a second call cannot start another load beside the
  // first. `Stop` has to come before the next `Play`.
  if (IsPlaying) co_return;
  IsPlaying = true;
  if (m_Button) m_Button->SetEnabled(true);
  m_Sprite = nullptr;

  // Shared: the load may arrive after a cancelled wait has ended.
  const auto loaded = std::make_shared<bool>(false);
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
      atlasKey,
      Bind(this,
           [this, spriteName, loaded](std::shared_ptr<SpriteAtlas> atlas) {
             // A missing atlas gives an empty sprite, and the flag is still set below, so the wait
             // ends and the bird runs without its picture.
             m_Sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
             if (m_ButtonImage) m_ButtonImage->SetSprite(m_Sprite);
             *loaded = true;
           }),
      CachePriority::Scene);
  co_await WithCancellation(ct, WaitUntil([loaded] { return *loaded; }));
  if (m_Animator) m_Animator->SetTrigger(m_AnimParamCanRunning);
}

void CityWatchingFennick::Stop() {
  if (m_Button) m_Button->SetEnabled(false);
  IsPlaying = false;
  // Enters the Wait state directly rather than by a trigger, so the bird stops from whatever state
  // it is in.
  if (m_Animator)
    m_Animator->Play(AnimatorStateNameHelper::GetStateHash(AnimatorStateNameEnum::WatchingFennick_BaseLayer_Wait), 0,
                     0);
}

// The prefab may leave the group out, so it is looked up or added on first use and then kept.
Ref<CanvasGroup> CityWatchingFennick::Group() {
  if (m_CanvasGroup) return m_CanvasGroup;
  m_CanvasGroup = GetComponent<CanvasGroup>();
  if (!m_CanvasGroup) m_CanvasGroup = sceneObject().AddComponent<CanvasGroup>();
  return m_CanvasGroup;
}

void CityWatchingFennick::Show() { jorvel::Show(Group()); }

void CityWatchingFennick::Hide() { jorvel::Hide(Group()); }

void CityWatchingFennick::ResetButtonSize() {
  if (m_Button) m_Button->transform().SetLocalScale(Vector3(1));
}

}  // namespace jorvel

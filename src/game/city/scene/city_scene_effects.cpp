// The two effects that the other states share: a clip played between two of its frames, and the camera's shutter.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/res_manager.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/scene/view_extensions.h"
#include "game/core/util/util.h"
#include "game/core/variables/variables.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr auto kShutterState = AnimatorStateNameEnum::ShutterCtl_BaseLayer_Shutter;

// The layer that a state names, where the animator's own numbering wants it.
int LayerIndex(int layer) { return std::max(layer, 0); }

void PauseIfAlive(const Ref<Animator>& animator) {
  if (animator) Extensions::Pause(animator);
}

}  // namespace

Task<> CitySceneController::EffectAsync(Ref<Animator> anim, int hash, int layer, int start_frame, int end_frame,
                                        float speed, Callback<float> on_update, CancellationToken ct) {
  if (!anim) co_return;
  // The clip's frames decide everything else; an animator without one for the state has nothing to play.
  anim->Play(hash, layer, 0);
  const std::shared_ptr<AnimationClip> clip = anim->GetCurrentClip(LayerIndex(layer));
  if (!clip) co_return;
  const float lastFrame = Util::GetAnimationClipMaxFrame(*clip);
  const auto report = [&on_update](float frame) {
    if (on_update) on_update(frame);
  };
  // Whatever stops it leaves the clip paused where it was. A failure is no reason to stop what the clip shows, so its
  // caller goes on; a cancellation, which a close makes too, reaches the caller, for whom the clip has not played.
  try {
    anim->Play(hash, layer, Util::GetAnimationClipTime(*clip, static_cast<float>(start_frame)));
    Extensions::Resume(anim, speed);
    if (!IsInit()) {
      // Early in start-up the scene is still covered: hold the first frame until it shows.
      co_await NextFrame(Phase::PreUpdate);
      Extensions::Pause(anim);
      co_await WaitInitAsync(ct);
      ct.ThrowIfCancelled();
      co_await WithCancellation(ct, NextFrame());
      Extensions::Resume(anim, speed);
    }
    report(EFFECT_ANIM_FRAME_PRE_UPDATE);
    co_await WithCancellation(ct, NextFrame());
    const float last = end_frame == -1 ? std::trunc(lastFrame) : static_cast<float>(end_frame);
    while (anim) {
      const float frame = lastFrame * anim->GetCurrentStateInfo(LayerIndex(layer)).normalizedTime;
      report(frame);
      if (frame < last) {
        co_await WithCancellation(ct, NextFrame());
        continue;
      }
      anim->Play(hash, layer, lastFrame > 0 ? last / lastFrame : 1);
      co_await NextFrame(Phase::PostLateUpdate);
      break;
    }
  } catch (const Cancelled&) {
    PauseIfAlive(anim);
    throw;
  } catch (const std::exception& error) {
    Log::Warning("An effect's clip stopped half-way: {}", error.what());
  }
  PauseIfAlive(anim);
}

void CitySceneController::StartShutterSequence(Vector3 screen_pos) {
  if (!m_CityCtrl) return;
  m_CityCtrl->WaitPhotographEffect = true;
  const auto [key, token] = GetCancellationToken();
  StartTask(token, [this, screen_pos, key, token]() -> Task<> {
    const Ref<SceneObject> effect =
        co_await PlayShutterEffect(nullptr, screen_pos, false, m_ShutterEffectStartFrame.x, m_ShutterEffectStartFrame.y,
                                   m_PhotographingEffectSpeed, token);
    // The map holds the shot's work until the shutter has closed.
    if (m_CityCtrl) m_CityCtrl->WaitPhotographEffect = false;
    co_await WithCancellation(token, WaitWhile([this] { return m_CityCtrl && m_CityCtrl->HasExecutingPhotograph; }));
    co_await PlayShutterEffect(effect, std::nullopt, true, m_ShutterEffectFinishFrame.x, m_ShutterEffectFinishFrame.y,
                               m_PhotographingEffectSpeed, token);
    if (effect) DettachMaterialInChildren(effect, true);
    CancelAsync(key);
  });
}

Task<> CitySceneController::FinishLeftShutter(CancellationToken ct) {
  const Ref<SceneObject> effect = std::exchange(m_FadingEffect, nullptr);
  if (!effect) co_return;
  co_await PlayShutterEffect(effect, std::nullopt, true, m_ShutterEffectFinishFrame.x, m_ShutterEffectFinishFrame.y,
                             m_ChangePhotographModeEffectSpeed, ct);
}

Task<Ref<SceneObject>> CitySceneController::PlayShutterEffect(Ref<SceneObject> effect,
                                                              std::optional<Vector3> screen_pos, bool auto_kill,
                                                              int start_frame, int end_frame, float speed,
                                                              CancellationToken ct) {
  const int layer = AnimatorStateNameHelper::GetStateLayer(kShutterState);
  const int hash = AnimatorStateNameHelper::GetStateHash(kShutterState);
  const Ref<Transform> parent = m_Middle ? m_Middle->Get<Transform>("ShutterArea") : nullptr;
  if (!parent) co_return effect;

  if (!effect) {
    const auto prefab =
        co_await WithCancellation(ct, ResManager::Instance().Load<Prefab>(AddressableKeyEnum::City_ShutterEffect));
    if (prefab) {
      effect = ResManager::InstantiateGameObject(prefab, parent);
      // Every blade waits, still, on the first frame of its part.
      for (const Ref<Animator>& animator : effect->GetComponentsInChildren<Animator>(true)) {
        animator->Play(hash, layer, 0);
        if (const auto clip = animator->GetCurrentClip(LayerIndex(layer))) {
          animator->Play(hash, layer, Util::GetAnimationClipTime(*clip, static_cast<float>(start_frame)));
          animator->Advance(0);
        }
        animator->SetEnabled(false);
      }
    }
  }
  if (!effect) co_return nullptr;
  const std::vector<Ref<Animator>> animators = effect->GetComponentsInChildren<Animator>();

  co_await WithCancellation(ct, NextFrame(Phase::PreUpdate));
  if (screen_pos) {
    Vector3 local = effect->transform().localPosition();
    local.z = 0;
    effect->transform().SetLocalPosition(local);
  }
  if (start_frame == m_ShutterEffectStartFrame.x) {
    SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_037, {.port = Define::Jorvel::Port::AUTO_SE1});
  }
  std::vector<Task<>> parts;
  for (const Ref<Animator>& animator : animators) {
    parts.push_back(EffectAsync(animator, hash, layer, start_frame, end_frame, speed, nullptr, ct));
  }
  try {
    co_await WhenAll(std::move(parts));
  } catch (const Cancelled&) {
    // One that was to go at its end goes with its caller.
    if (auto_kill && effect) effect->Destroy();
    throw;
  }

  if (auto_kill) {
    if (effect) effect->Destroy();
    co_return nullptr;
  }
  co_return effect;
}

}  // namespace jorvel

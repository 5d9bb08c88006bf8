/*
 * Runs the animators: `AnimationSystem` lists those that are running, advances them in the
 * animation phase and has them show their poses again late in the frame. An `Animator` enters that
 * list when it is enabled or released from its last hold, and leaves it at the first animation
 * phase that finds it not running. The animator itself does little more than own one `LayerPlayer`
 * per layer of its controller and pass plays, parameters and time on to them.
 */
#include "engine/animation/animator.h"

#include "engine/animation/layer_player.h"
#include "engine/animation/starting_animators.h"
#include "engine/base/log.h"
#include "engine/prefab/fields.h"
#include "engine/scene/agenda.h"

namespace jorvel {
namespace {

// An id may carry only its hash, which is then printed as a number.
std::string NameOf(AnimatorId id) { return id.name.empty() ? std::to_string(id.hash) : std::string(id.name); }

}  // namespace

class AnimationSystem : public System {
 public:
  // Tells the agenda how soon a frame is needed, which decides how long the main loop may sleep.
  // With players due in 0.4 s and 2 s the answer is 0.4; at 0 the search stops, as nothing can be
  // sooner.
  AnimationSystem() {
    Agenda::Get().Add(
        "animators",
        [this] {
          double soonest = Agenda::kNothing;
          for (const Ref<Animator>& animator : mAnimators) {
            if (animator && animator->isRunning()) soonest = std::min(soonest, SecondsToWork(*animator));
            if (soonest == 0) break;
          }
          return soonest;
        },
        [this](std::vector<std::string>& work) {
          for (const Ref<Animator>& animator : mAnimators) {
            if (animator && animator->isRunning() && SecondsToWork(*animator) == 0) {
              work.push_back(animator->Path());
            }
          }
        });
  }

  // On each enabling or activation.
  void Add(Animator& animator) {
    // `mListed` keeps an animator that is switched off and on again between two phases from being
    // listed, and so advanced, twice.
    if (!std::exchange(animator.mListed, true)) mAnimators.emplace_back(animator);
    if (starting.HasHandlers()) mBegun.emplace_back(animator);
  }

  Event<Animator&> starting;

  void Run(Phase phase) override {
    if (phase == Phase::Animation) {
      // Listeners hear of an animator before its first advance, so what they set on it counts from
      // the first frame.
      TellStarting();
      std::erase_if(mAnimators, [](const Ref<Animator>& animator) {
        if (animator) animator->mListed = animator->isRunning();
        return !animator || !animator->mListed;
      });
      ForEachRunning([](Animator& animator) {
        animator.Advance(animator.speed() * (animator.unscaledTime() ? Time::unscaledDeltaTime() : Time::deltaTime()));
      });
    } else if (phase == Phase::PostLateUpdate) {
      // What was activated or played since must not be drawn in its old pose.
      ForEachRunning([](Animator& animator) { animator.ShowPose(); });
    }
  }

 private:
  static double SecondsToWork(const Animator& animator) {
    double soonest = Agenda::kNothing;
    if (const Animator::Players players = animator.mPlayers) {
      for (const auto& player : *players) soonest = std::min(soonest, player->SecondsToWork());
    }
    return soonest;
  }

  // By index, since a clip or a handler may activate further animators.
  void ForEachRunning(void (*visit)(Animator&)) {
    // The size is read anew on each round, so an animator added by a visit gets its own visit in
    // the same pass.
    for (size_t i = 0; i < mAnimators.size(); ++i) {
      Animator* animator = mAnimators[i].get();
      if (animator && animator->isRunning()) Guarded(animator, [&] { visit(*animator); });
    }
  }

  void TellStarting() {
    // The list is taken out first: a handler that activates another animator adds to the fresh
    // `mBegun`, not to the one being walked, and that animator is told of in the next animation
    // phase.
    for (const Ref<Animator>& animator : std::exchange(mBegun, {})) {
      if (animator && animator->isRunning()) starting.Emit(*animator);
    }
  }

  std::vector<Ref<Animator>> mAnimators;
  // Those enabled or activated since the last animation phase, while anybody listens.
  std::vector<Ref<Animator>> mBegun;
};

Event<Animator&>& AnimatorsStarting() { return Engine::Get<AnimationSystem>().starting; }

REGISTER_COMPONENT(Animator);

void Animator::Describe(ComponentFields<Animator>& f) {
  f("controller", &Animator::controller, &Animator::SetController);
  f.Shorthand("clip", [](Animator& animator, const Value& clip, FieldContext& context) {
    if (!clip.IsNull())
      animator.SetController(AnimatorController::ForClip(context.assets.Require<AnimationClip>(clip)));
  });
  f("speed", &Animator::mSpeed);
  f("unscaledTime", &Animator::mUnscaledTime);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  mController = std::move(controller);
  Rebind();
}

// Builds a new list of players instead of refilling the old one, since `Advance`, `ShowPose` and
// `PlayUntilFinished` hold on to the list that they began with. The old players are retired while
// `mPlayers` still leads to them. Without a controller there are no layers, and the lookups by
// layer or state find nothing.
void Animator::Rebind() {
  for (int layer = 0; layer < layerCount(); ++layer) PlayerAt(layer)->Retire();
  mPlayers = nullptr;
  mParameters.Reset({});
  if (!mController) return;

  mParameters.Reset(mController->parameters());
  auto players = std::make_shared<std::vector<std::unique_ptr<LayerPlayer>>>();
  for (int layer = 0; layer < std::ssize(mController->layers()); ++layer) {
    players->push_back(std::make_unique<LayerPlayer>(*this, mController, layer));
  }
  mPlayers = std::move(players);
}

void Animator::OnEnable() { BeginRunning(); }

// Only the release of the last hold starts the animator again: after two holds, the first release
// just counts down. A release without a hold does nothing.
void Animator::Release() {
  if (mHolds > 0 && --mHolds == 0 && isActiveAndEnabled()) BeginRunning();
}

void Animator::BeginRunning() {
  Engine::Get<AnimationSystem>().Add(*this);
  for (int layer = 0; layer < layerCount(); ++layer) PlayerAt(layer)->ForgetShownPose();
}

// Resetting here and not on activation keeps what is asked of the animator while it is inactive.
void Animator::OnDisable() {
  // Disabling only the component keeps the state and parameters; they are reset when the object
  // itself has become inactive. Past this line `mPlayers` is set, because `Rebind` creates it
  // along with any controller.
  if (!mController || sceneObject().activeInHierarchy()) return;
  mParameters.Reset(mController->parameters());
  for (const auto& player : *mPlayers) player->Reset();
}

void Animator::Play(AnimatorId state, int layer, float normalizedTime) { CrossFade(state, 0, layer, normalizedTime); }

void Animator::CrossFade(AnimatorId state, float seconds, int layer, float normalizedTime) {
  if (LayerPlayer* player = PlayerOf(state, layer)) {
    // The lookup cannot come back empty here, as `PlayerOf` returns only a player whose layer has
    // the state.
    player->Play(*player->layer().FindState(state.hash), normalizedTime, seconds);
  } else {
    Log::Error("{}: the animator has no state '{}'", Path(), NameOf(state));
  }
}

// The wait ends when the state has played through once, but also when another play replaces this
// run, the object becomes inactive or the animator is gone, so the caller cannot take its end as
// proof that the clip was seen whole. `run` is read after `Play`, which makes it this play's own
// number. An unknown state is logged and finishes at once.
Task<> Animator::PlayUntilFinished(AnimatorId state, int layer) {
  Play(state, layer);
  const LayerPlayer* player = PlayerOf(state, layer);
  if (!player) co_return;
  // `players` keeps the player alive.
  co_await WaitUntil(
      [self = Ref(*this), players = mPlayers, player, run = player->run()] {
        return !self || !self->sceneObject().activeInHierarchy() || player->run() != run ||
               player->info().normalizedTime >= 1;
      },
      Phase::Animation);
}

// The local copy keeps the players alive if something called on the way rebinds the animator. All
// layers follow their transitions before the parameter changes are forgotten; forgetting inside
// the loop would hide a change from every layer after the first.
void Animator::Advance(float seconds) {
  const Players players = mPlayers;
  if (!players) return;
  for (const auto& player : *players) player->FollowTransitions();
  mParameters.ForgetChanges();
  for (const auto& player : *players) {
    player->Advance(seconds);
    // A later layer draws over whatever this one has just written.
    if (player != players->back()) players->at(static_cast<size_t>(player->info().layer) + 1)->ForgetShownPose();
  }
}

void Animator::ShowPose() {
  if (const Players players = mPlayers) {
    for (const auto& player : *players) player->ShowPose();
  }
}

void Animator::Send(const AnimationEvent& event) { SendMessage(sceneObject(), event.handler, event.argument); }

int Animator::layerCount() const { return mPlayers ? static_cast<int>(mPlayers->size()) : 0; }

LayerPlayer* Animator::PlayerAt(int layer) const {
  return layer >= 0 && layer < layerCount() ? (*mPlayers)[static_cast<size_t>(layer)].get() : nullptr;
}

// With `kAnyLayer`, the lowest layer that has the state is taken.
LayerPlayer* Animator::PlayerOf(AnimatorId state, int layer) const {
  for (int index = 0; index < layerCount(); ++index) {
    LayerPlayer* player = PlayerAt(index);
    if ((layer == kAnyLayer || layer == index) && player->layer().FindState(state.hash)) return player;
  }
  return nullptr;
}

// A layer out of range gives a default info, just as the two queries below answer null and false,
// so callers need not check for a controller first.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  const LayerPlayer* player = PlayerAt(layer);
  return player ? player->info() : AnimatorStateInfo();
}

std::shared_ptr<AnimationClip> Animator::GetCurrentClip(int layer) const {
  const LayerPlayer* player = PlayerAt(layer);
  return player ? player->state().clip : nullptr;
}

bool Animator::IsInTransition(int layer) const {
  const LayerPlayer* player = PlayerAt(layer);
  return player && player->isFading();
}

void Animator::SetParameter(AnimatorId parameter, double value) {
  if (!mParameters.Set(parameter.hash, value)) {
    Log::Warning("{}: the animator has no parameter '{}'", Path(), NameOf(parameter));
  }
}

}  // namespace jorvel

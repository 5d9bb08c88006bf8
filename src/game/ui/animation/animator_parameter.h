// The parameters and states of the animators that code drives by number: it writes "AnimRequest", and the state that
// answers moves the number into "AnimIdx".
#pragma once

#include "engine/animation/animator.h"
#include "game/core/define/anime.h"
#include "game/ui/animation/animation_events.h"

namespace jorvel {

// The handshake, on the states of a stage's mark and of a piece.
class Ef_ClearGOSMB : public CommonAnimeSMB {};
class PuzzleObjectGOSMB : public CommonAnimeSMB {};

namespace AnimatorParameter {

class Base {
 public:
  // From the hash of a state's full path to that path.
  using StateNames = std::map<int32_t, std::string>;

  static constexpr int32_t AnimIdxHash = AnimatorHash(Define::Anime::VARNAME_ANIMIDX);
  static constexpr int32_t AnimRequestHash = AnimatorHash(Define::Anime::VARNAME_ANIMREQUEST);

  template <std::derived_from<Base> T>
  static T Create(Ref<Animator> animator) {
    T table;
    table.SetAnimator(animator);
    return table;
  }
  // Empty for an unknown hash.
  static std::string getName(const StateNames& names, int32_t hash);

  void SetAnimator(Ref<Animator> target) { animator = target; }
  bool IsPlayFinish(int layer) const { return animator->GetCurrentStateInfo(layer).normalizedTime >= 1; }
  int AnimIdx() const { return animator->GetInteger(AnimIdxHash); }
  void SetAnimIdx(int index) const { animator->SetInteger(AnimIdxHash, index); }
  int AnimRequest() const { return animator->GetInteger(AnimRequestHash); }
  void SetAnimRequest(int index) const { animator->SetInteger(AnimRequestHash, index); }

  Ref<Animator> animator;

 protected:
  static StateNames InBaseLayer(std::initializer_list<std::string_view> states);
};

// Each member of `States` is the hash of a state's full path.
template <class States>
class Table : public Base {
 public:
  using State = States;

  // Nothing for a state that the table does not have.
  std::optional<State> getCurrentState(int layer) const {
    const int32_t hash = animator->GetCurrentStateInfo(layer).fullPathHash;
    return stateNameList.contains(hash) ? std::optional(static_cast<State>(hash)) : std::nullopt;
  }
  std::optional<State> operator[](int layer) const { return getCurrentState(layer); }
  void Play(State state, int layer = Animator::kAnyLayer, float normalizedTime = 0) const {
    animator->Play(static_cast<int32_t>(state), layer, normalizedTime);
  }
  std::string GetFullStateName(State state) const { return getName(stateNameList, static_cast<int32_t>(state)); }

 protected:
  StateNames stateNameList;
};

enum class ClearState : int32_t {
  EF_Clear = AnimatorHash("Base Layer.EF_Clear"),
  EF_Clear2 = AnimatorHash("Base Layer.EF_Clear2"),
  EF_ClearWait_Clear = AnimatorHash("Base Layer.EF_ClearWait_Clear"),
  EF_ClearWait_NotClear = AnimatorHash("Base Layer.EF_ClearWait_NotClear"),
  EF_Open = AnimatorHash("Base Layer.EF_Open"),
  EF_Hide = AnimatorHash("Base Layer.EF_Hide"),
};

enum class PieceState : int32_t {
  PuzzleObjectWait = AnimatorHash("Base Layer.PuzzleObjectWait"),
  PuzzleObjectTap = AnimatorHash("Base Layer.PuzzleObjectTap"),
  PuzzleObjectCrush = AnimatorHash("Base Layer.PuzzleObjectCrush"),
  PuzzleObjectFloatAC = AnimatorHash("Base Layer.PuzzleObjectFloatAC"),
  PuzzleObjectFloatEndAC = AnimatorHash("Base Layer.PuzzleObjectFloatEndAC"),
  PuzzleObjectOffAC = AnimatorHash("Base Layer.PuzzleObjectOffAC"),
  PuzzleObjectShake = AnimatorHash("Base Layer.PuzzleObjectShake"),
  PuzzleObjectAppealAC = AnimatorHash("Base Layer.PuzzleObjectAppealAC"),
};

struct EF_Clear : Table<ClearState> {
  EF_Clear();
};

struct PuzzleObjectGOAnimator : Table<PieceState> {
  PuzzleObjectGOAnimator();
};

}  // namespace AnimatorParameter
}  // namespace jorvel

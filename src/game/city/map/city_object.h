// The base of every part of the city map: the controller and its five children (camera, stage points, avatar, scroll
// strip, background). Each part runs a small machine over `StateMode`. The city scene changes the controller's mode,
// and the controller hands the same mode to its children.
//
// A change makes the part busy until its enter routine marks it ready again; an unforced change to a busy part is
// dropped without a word. A part that does not override a mode is ready again in the frame in which it entered it.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/tween/tween.h"
#include "game/core/scene/mode_object.h"

namespace jorvel {

class Camera;

// 0 stands for no mode yet.
enum class CityStateMode : int32_t {
  City = 1,
  Photogram = 2,
  AutoStalkMoveStage = 3,
  LandingIn = 4,
  LandingMiddle = 5,
  LandingOut = 6,
  TakeOff = 7,
  StoryDemo = 8,
  InspectionReward = 9,
  InspectionShowStageButtonStep = 10,
  OpenPhotoMode = 11,
};

class CityObject : public ModeObject<CityStateMode, std::pair<CityStateMode, CityStateMode>> {
 public:
  using StateChange = ExitEvent;

  static constexpr std::string_view SUSPEND_CT_KEY = "SuspendCancellationTokenKey";

  // Refused, silently, while the part is busy unless forced.
  void ChangeMode(StateMode mode, bool is_force);
  void RestoredSetting() { IsRestoredSetting = true; }

  virtual bool IsBusy() const { return !CanChangeMode() || IsDestroyDebugContents; }
  // A landing or take-off cut short: stops the registered tweens and the suspendable routines, and makes the part
  // ready at once.
  virtual void SuspendLandingMode();
  virtual void SuspendTakeOffMode() { CityObject::SuspendLandingMode(); }
  virtual void DestroyDebugContentsIfNeed() {}
  // The cameras that the controller's common camera set-up must leave alone.
  virtual std::vector<Ref<Camera>> IgnoreCommonSettingCamera() { return {}; }
  // Puts the part at once into the fixed look of City or Photogram, without a change of mode.
  virtual void TransformMode(StateMode /*mode*/) {}

  bool IsDestroyDebugContents = false;

 protected:
  void SetupSuspendMode();
  void AddTweenForSuspend(Tween tween) { m_SuspendTween.push_back(std::move(tween)); }

  // What every enter routine does unless overridden: ready at once, and ends at the next frame.
  virtual Task<> OnCity_Enter() { return DefaultEnter(); }
  virtual Task<> OnPhotogram_Enter() { return DefaultEnter(); }
  virtual Task<> OnAutoStalkMoveStage_Enter() { return DefaultEnter(); }
  virtual Task<> OnLandingIn_Enter() { return DefaultEnter(); }
  virtual Task<> OnLandingMiddle_Enter() { return DefaultEnter(); }
  virtual Task<> OnLandingOut_Enter() { return DefaultEnter(); }
  virtual Task<> OnTakeOff_Enter() { return DefaultEnter(); }
  virtual Task<> OnStoryDemo_Enter() { return DefaultEnter(); }
  virtual Task<> OnInspectionReward_Enter() { return DefaultEnter(); }
  virtual Task<> OnInspectionShowStageButtonStep_Enter() { return DefaultEnter(); }
  virtual Task<> OnOpenPhotoMode_Enter() { return DefaultEnter(); }

  bool IsRestoredSetting = false;
  CancellationToken SuspendCancelToken;

 private:
  void DispatchEnter(StateMode mode) final;

  std::vector<Tween> m_SuspendTween;
};

// Marks the road pieces of a city map. It holds nothing and does nothing.
class CityRoadItem : public Types::ComponentEx {};

}  // namespace jorvel

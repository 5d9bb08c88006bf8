// The AR menu, the screen of the ARMenu game state: the snapshot, which leads to the AR camera once the camera and
// storage may be used, and two functions still to come, shown greyed with a label that says so. The back button
// leads to the state that opened the menu.
#pragma once

#include <array>

#include "engine/scene/scene_object.h"
#include "game/flow/game_state_manager.h"

namespace jorvel {

class Image;
class Text;

namespace JORVEL {
class Button;
}

class ARMenuScreen : public Component {
 public:
  enum class State { IDLE, BACK, WAIT };
  enum class Function { SNAPSHOT, FUNC2, FUNC3, FUNC_NUM };
  enum class Mode { NONE = -1 };
  using GameStateType = GameStateManager::GameStateType;

  static constexpr size_t kFunctions = static_cast<size_t>(Function::FUNC_NUM);
  // How a function that is still to come is tinted.
  static constexpr Color kComingColor{125 / 255.0f, 113 / 255.0f, 100 / 255.0f, 1};

  // Where back leads: the title, unless the city set itself before it opened the menu. Each back sets it to the title
  // again.
  static GameStateType& mReturnState();

  void SetState(State state) { mState = state; }
  State CurrentState() const { return mState; }
  bool IsBusy() const { return mState != State::IDLE; }
  Mode CurrentMode() const { return mMode; }
  static bool IsEnableFunction(int func) { return func == static_cast<int>(Function::SNAPSHOT); }

  void OnClick_Back();
  void OnClick_SanpShot();
  void OnClick_Func2() {}
  void OnClick_Func3() {}
  void OnClick_HowTo() {}
  void OnApplyAspectChange() {}

  static void Describe(ComponentFields<ARMenuScreen>& f);

 private:
  void Start() override;

  void LoadDecorationTable();
  void ShowFunctions();
  void OnPermissions(GameStateManager::PERMISSION_RESULT result);
  static void LeaveFor(GameStateType state);

  std::vector<Ref<JORVEL::Button>> mFunctBtnList;
  std::vector<Ref<Image>> mFunctBtnImageList;
  std::vector<Ref<Text>> mFunctComingList;
  Ref<Image> mBanner;
  Mode mMode = Mode::NONE;
  State mState = State::IDLE;
  bool mTableLoading = false;
};

}  // namespace jorvel

// The guide's speech balloon. It takes no taps itself, moves in real time, and destroys itself when it has closed.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Text;

// Where a tutorial's overlay goes.
struct TutorialPlace {
  Ref<Transform> parent;
  Vector3 position{};
  // Then `offset` is added, in the parent's units.
  bool isWorld = false;
  Vector3 offset{};

  void ApplyTo(Transform& overlay) const;
};

class TutorialWindow : public Component {
 public:
  enum class FaceType { TW_NORMAL, TW_SIDE, Length };
  enum class OpenType { None, Scale, FromRight };
  enum class CloseType { None, Scale, ToLeft };

  struct Speech {
    std::string text;
    OpenType open = OpenType::Scale;
    FaceType face = FaceType::TW_NORMAL;
    // The marker that invites a tap.
    bool arrow = false;
    // Darkens the screen behind.
    bool filter = false;
  };

  // `opened` runs once the text shows.
  void SetWindow(const TutorialPlace& place, const Speech& speech, Callback<> opened = {});
  void CloseWindow(CloseType type, Callback<> closed = {});
  void SetFilter(bool on) { mFilter->SetActive(on); }
  void SetFace(FaceType face);
  void SetText(const std::string& text);
  void TextArrowStart();
  void TextArrowFinish();

  static void Describe(ComponentFields<TutorialWindow>& f);

 private:
  Task<> SpinMarker();

  Ref<Transform> mWindow;
  std::array<Ref<SceneObject>, 2> mCharacters;
  Ref<Text> mText;
  Ref<SceneObject> mFilter;
  Ref<SceneObject> mWaitingMarker;
  Routine mTextArrowCoroutine;
};

}  // namespace jorvel

// Small displays that the objects of a story carry.
#pragma once

#include <optional>

#include "engine/scene/scene_object.h"

namespace jorvel {

class Text;

class TalkNameLabel : public Component {
 public:
  std::string Text() const;
  // Without a text the label hides itself.
  void SetText(const std::optional<std::string>& text);

  static void Describe(ComponentFields<TalkNameLabel>& f);

 private:
  Ref<jorvel::Text> NameLabel;
};

// A small balloon with one mark in it.
class EmotionBalloon : public Component {
 public:
  // ONPU is a musical note.
  enum class KIND { ONPU, HEART, SWEAT };

  void SetLeft() { mWindow->SetLocalScale({-1, 1, 1}); }
  void SetInner(KIND kind);

  static void Describe(ComponentFields<EmotionBalloon>& f);

 private:
  Ref<Transform> mWindow;
  // By kind.
  std::vector<Ref<SceneObject>> Innners;
};

// The number and title of an episode.
class EpisodePanel : public Component {
 public:
  // Episode 0 shows no number.
  void Set(int number, const std::string& title);

  static void Describe(ComponentFields<EpisodePanel>& f);

  bool IsFinish = false;

 private:
  Ref<SceneObject> episodeNumBase;
  Ref<Text> episodeNumText;
  Ref<Text> titleText;
};

}  // namespace jorvel

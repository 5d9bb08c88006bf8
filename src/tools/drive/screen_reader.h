// What a player would see and could tap on the screen as it is now. Points are the engine's, from the lower left.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace jorvel::ScreenReader {

struct TapTarget {
  Ref<SceneObject> object;
  Vector2 point;
};

// The active objects whose path ends in `ending`, which starts at a name.
std::vector<Ref<SceneObject>> FindByEnding(std::string_view ending);
// A point where a tap reaches the object, or something in it; none when it is covered or off the screen.
std::optional<Vector2> FindTapPoint(SceneObject& object);
// Everything that takes a click and that a tap would reach; only those named `names`, when it is not empty.
std::vector<TapTarget> Buttons(std::span<const std::string_view> names = {});
// Without their tags.
std::vector<std::string> Texts();

// The least that a player is given to read: the size of a text's letters, in units of its canvas, after best fit and
// after every scale above it.
constexpr float kLeastReadableSize = 22;
// How far best fit may take a button's label below the size that it was made at before the button is too small for
// its words: about a letter's width in a long Japanese label.
constexpr float kLabelShrinkSlack = 2;

struct SmallText {
  Ref<Text> text;
  float size;  // Of its smallest visible letter.
};
// The visible texts whose smallest letter is drawn smaller than `leastSize`.
std::vector<SmallText> SmallTexts(float leastSize = kLeastReadableSize);
// The visible labels that are meant to be as wide as their words, and that best fit has drawn smaller than they were
// made, by more than `slack` units or down to their least size (a caption beneath or beside its button, by any
// amount): a button's label, each one a button too small for its words; a title, each one wider than its ribbon may
// grow, or on a ribbon that does not grow; and a text whose parent grows with it, each one past the most that the
// parent may grow.
std::vector<SmallText> ShrunkLabels(float slack = kLabelShrinkSlack);
// The visible texts broken over lines of which one holds a single letter or figure, besides punctuation: a particle
// such as で left alone by the word before it, or the last letter of a word that did not fit.
std::vector<Ref<Text>> LoneLetters();

}  // namespace jorvel::ScreenReader

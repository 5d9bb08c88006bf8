/*
 * Fills in the small displays of a story from values that its callers pass. Each component gets
 * its parts from the prefab through `Describe`, and they must be bound before a setter runs.
 */
#include "game/story/demo/story_labels.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"

namespace jorvel {

REGISTER_COMPONENT(TalkNameLabel);
REGISTER_COMPONENT(EmotionBalloon);
REGISTER_COMPONENT(EpisodePanel);

void TalkNameLabel::Describe(ComponentFields<TalkNameLabel>& f) { f("NameLabel", &TalkNameLabel::NameLabel); }

std::string TalkNameLabel::Text() const { return NameLabel->text(); }

// Only an absent text hides the label; an empty one leaves it showing with nothing written.
void TalkNameLabel::SetText(const std::optional<std::string>& text) {
  sceneObject().SetActive(text.has_value());
  NameLabel->SetText(text.value_or(""));
}

void EmotionBalloon::Describe(ComponentFields<EmotionBalloon>& f) {
  f("mWindow", &EmotionBalloon::mWindow);
  f("Innners", &EmotionBalloon::Innners);
}

void EmotionBalloon::SetInner(KIND kind) {
  // The kind is the index, so the prefab must list the marks in the enum's order: SWEAT, which is
  // 2, shows the third alone.
  for (size_t i = 0; i < Innners.size(); ++i) Innners[i]->SetActive(i == static_cast<size_t>(kind));
}

void EpisodePanel::Describe(ComponentFields<EpisodePanel>& f) {
  f("episodeNumBase", &EpisodePanel::episodeNumBase);
  f("episodeNumText", &EpisodePanel::episodeNumText);
  f("titleText", &EpisodePanel::titleText);
}

void EpisodePanel::Set(int number, const std::string& title) {
  IsFinish = false;
  if (number == 0) episodeNumBase->SetActive(false);
  episodeNumText->SetText(number == 0 ? "" : Format("第{0}話", number));
  titleText->SetText(title);
}

}  // namespace jorvel

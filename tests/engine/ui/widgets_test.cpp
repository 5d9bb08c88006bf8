/*
 * Works toggles, sliders, scroll views and their scrollbars by touch, wheel and code, and checks
 * their values, what they report and how they come to rest. ScrollTest adds a list whose content
 * is five times as high as its view, so it scrolls from 0 at the top to 800 at the bottom. The
 * last tests ask the agenda whether anything still needs frames: a widget has to list work while
 * it moves or is in use, and none once it is idle.
 */
#include "engine/render/particles/particle_system.h"
#include "engine/scene/agenda.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

using WidgetsTest = UiTest;

TEST_F(WidgetsTest, ExactlyOneToggleOfAGroupIsOn) {
  Show(R"(Tabs: {ToggleGroup: {}, children: {
    A: {size: 50, Image: {}, Toggle: {group: .., isOn: true, whenOn: Lit}, children: {Lit: {}}},
    B: {size: 50, at: [100, 0], Image: {}, Toggle: {group: .., graphic: Tick}, children: {Tick: {Image: {}}}}}})");
  std::string heard;
  At<Toggle>("A")->onValueChanged.Add([&](bool on) { heard += on ? "A" : "a"; });
  At<Toggle>("B")->onValueChanged.Add([&](bool on) { heard += on ? "B" : "b"; });
  EXPECT_EQ(At<Graphic>("Tick")->tint().a, 0);
  // A goes off before B comes on. The second tap can't switch B off, as the group needs one toggle
  // on, but it is still reported as on.
  Tap("B");
  Tap("B");
  StepFrames(10);
  EXPECT_EQ(heard, "aBB");
  EXPECT_EQ(At<ToggleGroup>("Tabs")->activeToggle(), At<Toggle>("B"));
  EXPECT_EQ(At<Graphic>("Tick")->tint().a, 1);
  EXPECT_FALSE(SceneObject::Find("Lit"));

  // The silent call keeps the group's rule and turns B off, but adds nothing to what was heard.
  At<Toggle>("A")->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(At<Toggle>("B")->isOn());
  At<ToggleGroup>("Tabs")->SetAllowSwitchOff(true);
  Tap("A");
  EXPECT_EQ(heard, "aBBa");
}

TEST_F(WidgetsTest, SliderJumpsToATapAndIsDraggedFromWhereItsHandleWasTaken) {
  Show(R"(Volume: {size: [200, 20], Image: {}, Slider: {fill: Fill, handle: Knob, min: 10, max: 110},
                   children: {Fill: {}, Knob: {size: [40, 0], Image: {}}}})");
  const Ref<Slider> slider = At<Slider>("Volume");
  // The tap lies 150 along a track of 200, which is 0.75 of the range from 10 to 110, so 85.
  Tap(CenterOf("Volume") + Vector2(50, 0));
  EXPECT_FLOAT_EQ(slider->value(), 85);
  EXPECT_FLOAT_EQ(ScreenRectOf("Fill").width, 150);
  // Taken 15 off its centre, the knob keeps that distance: moving by -4 of 200 changes the value
  // by 2, with no jump to the finger. Even so short a move counts.
  Drag(CenterOf("Knob") + Vector2(15, 0), {-4, 0});
  EXPECT_NEAR(slider->value(), 83, 0.01);
  // Far past the left end, the value stops at its least, and the upward part of the drag is
  // ignored.
  Drag(CenterOf("Knob"), {-300, 90});
  EXPECT_EQ(slider->value(), 10);
  slider->SetInteractable(false);
  Tap("Volume");
  EXPECT_EQ(slider->value(), 10);
}

// A view 200 high on content 1000 high.
class ScrollTest : public UiTest {
 protected:
  void ShowList(const std::string& settings = "") {
    // The extra settings are spliced into the ScrollRect's map, as "key: value" pairs. Rows is a
    // button as well, so a scroll can be told from a click.
    Show("List: {size: 200, Image: {}, RectMask: {}, ScrollRect: {content: Rows, verticalScrollbar: ../Bar, " +
         settings + R"(},
           children: {Rows: {size: [200, 1000], anchor: top, pivot: top, Image: {}, Button: {}}}},
         Bar: {size: [20, 200], at: [150, 0], Image: {}, Scrollbar: {handle: Thumb}, children: {Thumb: {}}})");
    mList = At<ScrollRect>("List");
  }

  // Grows as the content moves up; below 0 the content is pulled past its top.
  float Scrolled() const { return mList->content()->anchoredPosition().y; }
  // Lets go while the finger is still moving, so the list coasts on, or springs back if it was
  // pulled past an end.
  void Flick(float by) {
    Input::Get().QueueDrag(CenterOf("List"), CenterOf("List") + Vector2(0, by), 6);
    PlayInput();
  }

  Ref<ScrollRect> mList;
};

TEST_F(ScrollTest, DragScrollsWithoutClickingAndAFlickCoastsToRest) {
  ShowList();
  At<Button>("Rows")->onClick.Add([] { FAIL() << "clicked"; });
  Drag(CenterOf("List"), {40, 100});
  // About 10 of the 100 pass before the list takes up the drag.
  EXPECT_NEAR(Scrolled(), 90, 1);
  EXPECT_EQ(mList->content()->anchoredPosition().x, 0);

  Flick(90);
  const float released = Scrolled();
  StepSeconds(5);
  EXPECT_GT(Scrolled(), released + 100);
  // Exactly zero rather than merely slow, so the listener added next must hear nothing more.
  EXPECT_EQ(mList->velocity(), Vector2(0));
  mList->onValueChanged.Add([](Vector2) { FAIL() << "still moving"; });
  StepFrames(5);
}

TEST_F(ScrollTest, ElasticEndStretchesAndSpringsBackEvenWhilePaused) {
  ShowList();
  Time::SetTimeScale(0);
  Flick(-300);
  // Past the end the content gives way less than the finger moves: it is stretched, but by well
  // under 300.
  EXPECT_THAT(Scrolled(), testing::AllOf(testing::Lt(-20), testing::Gt(-200)));
  // The game's time stands still, so the spring has to run on real frame time.
  StepSeconds(2);
  EXPECT_NEAR(Scrolled(), 0, 0.02);
}

TEST_F(ScrollTest, ClampedEndIsNeverPassed) {
  ShowList("movement: Clamped");
  // Checks every step of the way, not just the place where the list ends up.
  mList->onValueChanged.Add([this](Vector2) { EXPECT_LE(Scrolled(), 800.02); });
  Flick(600);
  StepSeconds(2);
  // The normalized position is 1 at the top and 0 at the bottom.
  EXPECT_NEAR(mList->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollTest, WheelStopsAtTheEnds) {
  ShowList();
  // The steps add up: up from the top does nothing, two notches down make 180, and 50 more would
  // go far beyond 800, where the list stops at once without stretching.
  for (const auto [notches, expected] : {std::pair{1.f, 0.f}, {-2, 180}, {-50, 800}}) {
    Input::Get().QueueWheel(CenterOf("List"), {0, notches});
    StepFrames();
    EXPECT_NEAR(Scrolled(), expected, 0.02);
  }
}

TEST_F(ScrollTest, ScrollbarShowsMovesAndHidesWithTheContent) {
  ShowList();
  const Ref<Scrollbar> bar = mList->verticalScrollbar();
  // The view shows a fifth of the content, so the thumb is 40 of the bar's 200 and has 160 to
  // travel. Dragging it down by 80 is half of that, or 400 of 800.
  EXPECT_NEAR(ScreenRectOf("Thumb").height, 40, 0.01);
  Drag(CenterOf("Thumb"), {0, -80});
  EXPECT_NEAR(Scrolled(), 400, 0.1);
  bar->SetValue(1);
  EXPECT_NEAR(Scrolled(), 0, 0.1);

  mList->SetVerticalNormalizedPosition(0);
  // Content of 50 fits into the view, so the bar goes away and the list, left at its bottom,
  // returns to the top.
  mList->content()->SetSizeDelta({200, 50});
  StepSeconds(2);
  EXPECT_FALSE(bar->isActiveAndEnabled());
  EXPECT_NEAR(Scrolled(), 0, 0.02);
}

TEST_F(ScrollTest, AtRestItKeepsNoFrameBusyYetFollowsWhatHappensToItsContent) {
  ShowList();
  StepFrames(2);
  EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);

  Flick(90);
  // Zero means that work is due now, as the list still coasts.
  EXPECT_EQ(Agenda::Get().SecondsToWork(), 0);
  StepSeconds(5);
  EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);

  // A frame that runs for something else shows it the content's new size, and the pull back to the top is work again.
  mList->content()->SetSizeDelta({200, 50});
  StepFrames();
  EXPECT_FALSE(mList->verticalScrollbar()->isActiveAndEnabled());
  EXPECT_EQ(Agenda::Get().SecondsToWork(), 0);
  StepSeconds(2);
  EXPECT_NEAR(Scrolled(), 0, 0.02);
  EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);
}

// Each widget that keeps frames busy only while it has something to do.
TEST_F(WidgetsTest, AFieldAHeldPressAndParticlesHaveWorkOnlyWhileTheyAreInUse) {
  Show(R"(Field: {size: [200, 60], at: [0, 200], Image: {}, InputField: {textComponent: Typed},
              children: {Typed: {stretch: both, Text: {fontSize: 20}}}},
          Held: {size: 100, at: [0, -200], Image: {}, EventTrigger: {}},
          Sparks: {ParticleSystem: {burst: 5, duration: 0.1, lifetime: 0.5, playOnAwake: false}})");
  // The cases share one scene, so each end must bring the agenda back to empty before the next one
  // starts.
  const struct {
    const char* what;
    std::function<void()> start;
    std::function<void()> end;
  } cases[] = {
      {"a focused field", [this] { Tap("Field"); }, [] { At<InputField>("Field")->EndEdit(); }},
      {"a held press",
       [] {
         At<EventTrigger>("Held")->OnHold().Subscribe([] {});
         Input::Get().QueueTouchDown(1, CenterOf("Held"));
       },
       [] { Input::Get().QueueTouchUp(1, CenterOf("Held")); }},
      {"particles alive", [] { At<ParticleSystem>("Sparks")->Play(); }, [this] { StepSeconds(1); }},
  };
  StepFrames(2);
  EXPECT_EQ(Agenda::Get().SecondsToWork(), Agenda::kNothing);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    test.start();
    // A start may only queue input, which takes frames to be handled.
    StepFrames(3);
    EXPECT_THAT(Agenda::Get().ListWork(), testing::Not(testing::IsEmpty()));
    test.end();
    StepFrames(3);
    EXPECT_THAT(Agenda::Get().ListWork(), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace jorvel

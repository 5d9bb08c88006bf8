#include "tools/drive/driver.h"

#include <sstream>

#include "app/main_loop.h"
#include "engine/base/log.h"
#include "engine/codec/json.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/widgets/button.h"
#include "support/ui_test.h"

namespace jorvel {
namespace {

using testing::HasSubstr;

class DriverTest : public UiTest {
 protected:
  DriverTest() {
    Show(R"(
      Covered: {size: [100, 100], Image: {}, Button: {}, children: {OK: {size: [9, 9], Image: {}}}},
      Dialog: {size: [300, 300], Image: {}, children: {
        OK: {size: [100, 100], Image: {}, Button: {}, children: {Label: {stretch: both, Text: {text: "<b>Fine</b>"}}}},
        Hidden: {size: [99, 99], CanvasGroup: {alpha: 0, blocksRaycasts: false}, Text: {text: Secret}}}},
      Shutter: {at: [0, 400], size: [80, 80], Image: {}},
      Blocker: {active: false, stretch: both, Image: {}})");
  }

  // The last answer.
  Value Run(const std::string& commands) {
    std::istringstream script(commands);
    std::stringstream answers;
    Driver(answers).RunScript(script);
    std::string last;
    for (std::string line; std::getline(answers, line);) last = line;
    return ParseJson(last);
  }
};

TEST_F(DriverTest, SeesAndTapsOnlyWhatAPlayerCould) {
  int clicks = 0;
  At<Button>("Dialog/OK")->onClick.Add([&] { ++clicks; });
  const Value answer =
      Run("# a comment\ntap OK\ntap Label  # of the button\ntap 345 691\ntap 5 5\nuntil text Fin\nlook");
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(answer["texts"], Value(Value::Array{"Fine"}));
  EXPECT_EQ(answer["buttons"], Value(Value::Array{"Root/Dialog/OK"}));
  EXPECT_TRUE(Run("monkey 20")["ok"].AsBool());
  EXPECT_GT(clicks, 10);
}

// A blocker comes up as the finger goes down, as the connecting panel does when a request begins, and takes the press:
// the driver taps again once it is gone. A shutter that acts on its press and hides at once is tapped only once,
// though no click comes of it.
TEST_F(DriverTest, TapsAgainOnlyWhenSomethingElseTookThePress) {
  int clicks = 0;
  At<Button>("Dialog/OK")->onClick.Add([&] { ++clicks; });
  int presses = 0;
  const Ref<SceneObject> shutter = &At("Shutter")->sceneObject();
  EventTrigger::Of(*shutter).On(PointerEventType::Down).Subscribe([&] {
    ++presses;
    shutter->SetActive(false);
  });
  const Ref<SceneObject> blocker = &shutter->transform().Find("../Blocker")->sceneObject();
  std::stringstream answers;
  Driver driver(answers);
  bool blocked = false;
  driver.SetFrameWatch([&](const std::function<void()>& frame) {
    if (!Input::Get().isIdle() && !std::exchange(blocked, true)) blocker->SetActive(true);
    if (Input::Get().isIdle()) blocker->SetActive(false);
    frame();
  });
  std::istringstream script("tap OK\ntap Shutter");
  ASSERT_TRUE(driver.RunScript(script)) << answers.str();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 1);
  std::string tapOk;
  std::string tapShutter;
  std::getline(answers, tapOk);
  std::getline(answers, tapShutter);
  EXPECT_EQ(ParseJson(tapOk)["taps"], Value(2));
  EXPECT_EQ(ParseJson(tapShutter).Find("taps"), nullptr);
}

// A dialog comes up over the button between the press and the lift, which then clicks nothing: the driver taps again
// once it is gone.
TEST_F(DriverTest, TapsAgainWhenSomethingElseTookTheLift) {
  int clicks = 0;
  At<Button>("Dialog/OK")->onClick.Add([&] { ++clicks; });
  const Ref<SceneObject> blocker = &At("Shutter")->transform().Find("../Blocker")->sceneObject();
  std::stringstream answers;
  Driver driver(answers);
  bool blocked = false;
  driver.SetFrameWatch([&](const std::function<void()>& frame) {
    frame();
    if (EventSystem::Get().FindPointer(Input::kMouseFinger) && !std::exchange(blocked, true)) blocker->SetActive(true);
    if (Input::Get().isIdle()) blocker->SetActive(false);
  });
  std::istringstream script("tap OK");
  ASSERT_TRUE(driver.RunScript(script)) << answers.str();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ParseJson(answers.str())["taps"], Value(2));
}

// Besides letters too small, `small texts` names the labels meant to be as wide as their words that best fit shrank: a
// button's, and a title that its ribbon could grow no further for. A line that is let shrink is no such label.
TEST_F(DriverTest, SmallTextsNameTheLabelsShrunkThatShouldHaveHadRoomForTheirWords) {
  Show(R"(
    Button: {at: [0, -200], size: [60, 40], Image: {}, Button: {}, children: {
      Label: {stretch: both, Text: {text: "Far too long", fontSize: 30, bestFit: true, minFontSize: 10, wrap: false}}}},
    Ribbon: {at: [0, -300], size: [100, 40], HorizontalLayoutGroup: {controlWidth: true},
             ContentSizeFitter: {width: Preferred}, LayoutElement: {maxWidth: 120}, children: {
      Title: {size: [100, 40], Text: {text: "Far too long for any ribbon", fontSize: 30, bestFit: true, minFontSize: 10,
                                      wrap: false}}}},
    Line: {at: [0, -400], size: [60, 40], Text: {text: "Let it shrink", fontSize: 30, bestFit: true, minFontSize: 10,
                                                 wrap: false}})");
  std::vector<std::string> shrunk;
  const Value answer = Run("small texts 0");
  for (const Value& label : answer["shrunk_labels"].AsArray()) shrunk.push_back(label["path"].AsString());
  EXPECT_THAT(shrunk, testing::UnorderedElementsAre("Root/Button/Label", "Root/Ribbon/Title"));
}

TEST_F(DriverTest, StopsAtTheFirstFailureAndSaysWhy) {
  Detach([]() -> Task<> { co_await WaitSeconds(9999); });
  const std::pair<std::string, std::string> cases[] = {
      {"tap Covered", "waited 120 s"}, {"wait soon", "expected 1 number"}, {"dance", "unknown command"},
      {"type abc", "no input field"},  {"include nowhere", "cannot read"},
  };
  for (const auto& [command, error] : cases) {
    const Value answer = Run(command + "\nlook");
    EXPECT_FALSE(answer["ok"].AsBool());
    EXPECT_THAT(answer["error"].AsString(), HasSubstr(error));
    EXPECT_THAT(WriteJson(answer["waiting"]), HasSubstr("driver_test.cpp:"));
  }
}

TEST_F(DriverTest, ALoggedErrorFailsTheRunUnlessExpected) {
  ExpectLoggedError("broken");
  At<Button>("Dialog/OK")->onClick.Add([] { Log::Error("broken"); });
  EXPECT_THAT(Run("tap OK")["error"].AsString(), HasSubstr("broken"));
  EXPECT_TRUE(Run("expect-error broken\ntap OK")["ok"].AsBool());
}

TEST(StepPacer, GivesSixtyStepsASecondOnAnyDisplayAndBoundsCatchingUp) {
  for (const int displayRate : {30, 60, 144}) {
    StepPacer pacer;
    int steps = 0;
    for (int frame = 0; frame < displayRate * 10; ++frame) steps += pacer.StepsDue(1.0 * frame / displayRate);
    EXPECT_NEAR(steps, 600, 1);
    EXPECT_EQ(pacer.StepsDue(100), StepPacer::kMaxStepsAtOnce);
    EXPECT_EQ(pacer.StepsDue(100), 0);
  }
}

}  // namespace
}  // namespace jorvel

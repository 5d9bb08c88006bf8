#include "tools/drive/driver.h"

#include <sstream>

#include "app/main_loop.h"
#include "engine/base/log.h"
#include "engine/codec/json.h"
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
        Hidden: {size: [99, 99], CanvasGroup: {alpha: 0, blocksRaycasts: false}, Text: {text: Secret}}}})");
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

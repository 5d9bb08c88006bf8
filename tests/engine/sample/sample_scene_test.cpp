// The whole engine at once. To see it, run this test with JORVEL_SHOTS=folder for a picture, or with JORVEL_WINDOW=1
// and SDL_VIDEODRIVER=x11 to play with it in a window.

#include <sstream>

#include "app/main_loop.h"
#include "engine/prefab/scene_file.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/ui/widgets/dropdown.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"
#include "game/assets/catalog/baked_content.h"
#include "support/prefab_test.h"
#include "support/test_files.h"
#include "tools/drive/driver.h"

namespace jorvel {
namespace {

using SampleScene = PrefabTest;

TEST_F(SampleScene, IsDrawnInAFewBatchesAndEveryControlAnswers) {
  BakedContent content;
  SceneFile::Load(ReadYamlFile(SourceDir() / "tests/engine/sample/sample_scene.yaml"), content)->Open();
  At<Dropdown>("Dropdown")->AddOptions({"San Francisco", "ロンドン"});
  // With the variable set, the loop takes over here and the test returns without running the
  // script or any of the checks below.
  if (std::getenv("JORVEL_WINDOW")) {
    Window window("Sample scene");
    return RunMainLoop(*mEngine, window);
  }

  std::stringstream script;
  // One command per line, run in order. The name is typed right after its field is tapped, so the
  // text has a focused field to go to. The waits stand on either side of the tap on the dropdown's
  // item.
  script << "wait 1\ntap Switch\ntap Slider\ntap Name\ntype トルビー\ntap Dropdown\nwait 0.5\ntap Item 1\nwait 0.5\n";
  if (const char* folder = std::getenv("JORVEL_SHOTS")) script << "shot " << folder << "/sample_scene.png\n";
  std::ostringstream answers;
  ASSERT_TRUE(Driver(answers).RunScript(script)) << answers.str();

  EXPECT_TRUE(At<Toggle>("Switch")->isOn());
  EXPECT_NEAR(At<Slider>("Slider")->value(), 0.5f, 0.05f);
  EXPECT_EQ(At<InputField>("Name")->text(), "トルビー");
  EXPECT_EQ(At<Dropdown>("Dropdown")->value(), 1);
  // Draws the screen before the statistics are read on the next line.
  RenderSystem::Get().CaptureScreen();
  // Passes for 4 to 24 draw calls. The lower bound catches a screen that drew next to nothing,
  // which an upper bound alone would accept.
  EXPECT_THAT(RenderSystem::Get().stats().drawCalls, testing::AllOf(testing::Gt(3), testing::Lt(25)));
}

}  // namespace
}  // namespace jorvel

// What a frame of the city map costs while the player drags it to and fro: the real map of the first city by day,
// its update and its draw lists before any pixel is painted, and the same frames painted.

#include <ctime>
#include <sstream>

#include "app/application.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "game/assets/res_manager.h"
#include "game/city/map/city_controller.h"
#include "game/master/stages/stage_datas.h"
#include "platform/settings.h"
#include "tools/bench/benchmark.h"
#include "tools/bench/frame_costs.h"
#include "tools/drive/driver.h"
#include "tools/drive/show.h"

namespace jorvel {
namespace {

constexpr int kFrames = 1800;
constexpr int kFirstCity = 1;
constexpr int kStages = 60;
// A drag across most of the strip, at the height of the stage points, one way and then back.
constexpr Vector2 kLeft{120, 480};
constexpr Vector2 kRight{570, 480};
constexpr int kDragFrames = 20;

// The map stands alone, once the game has loaded the save and the tables and stood aside.
Ref<CityController> OpenMap(Driver& driver) {
  TakeOverFromGame(driver);
  bool tableLoaded = false;
  StageDatas::Load(kFirstCity, [&](auto) { tableLoaded = true; }, [&] { tableLoaded = true; });
  driver.Until([&] { return tableLoaded; }, "the city's stages");

  const auto template_ = ResManager::Instance().Load<Prefab>("CityController_001_01");
  driver.Until([&] { return template_.Ready(); }, "the map");
  if (!template_.Result()) throw std::runtime_error("The content has no map of the first city");
  const Ref<CityController> map = template_.Result()->Instantiate<CityController>();
  map->EffectiveStageCount = kStages;
  map->BootSelectStage = 0;
  // Before start-up this only names the partner, whom start-up then puts on the map.
  map->StartTask(map->SetPartnerAsync(AddressableKeyEnum::Cha_20001, true, false));
  driver.Until([&] { return map->IsInit() && map->Mode() == CityObject::StateMode::City && !map->IsBusy(); },
               "the map to settle");
  return map;
}

void DragTheMap(BenchReport& report) {
  Application application({.seed = 1, .deterministic = true, .wallClock = 1.8e9});
  std::ostringstream answers;
  Driver driver(answers);
  application.StartGame();
  const Ref<CityController> map = OpenMap(driver);
  map->SetControl(true, true, true, true);

  FrameCosts costs;
  bool rightwards = true;
  const auto dragFrame = [&] {
    if (Input::Get().isIdle()) {
      const Vector2 from = rightwards ? kRight : kLeft;
      const Vector2 to = rightwards ? kLeft : kRight;
      Input::Get().QueueDrag({from.x, Screen::height() - from.y}, {to.x, Screen::height() - to.y}, kDragFrames);
      rightwards = !rightwards;
    }
    costs.Step(driver);
  };
  for (int frame = 0; frame < kFrames; ++frame) dragFrame();
  costs.Report(report, "city");
  FrameCosts::ReportPainted(report, "city", dragFrame);
}

void MeasureCity(BenchReport& report) {
  const ScopedSettings settings;
  settings->dataDir = FreshBenchFolder("city");
  settings->mute = true;
  DragTheMap(report);
  std::filesystem::remove_all(settings->dataDir);
}

const Benchmark kCity("city", "half a minute of dragging the city map, without painting", MeasureCity);

}  // namespace
}  // namespace jorvel

// Whole plays by the bot on the rules alone, as the playtest runs them, on one core.

#include "tools/bench/benchmark.h"
#include "tools/playtest/playtest.h"

namespace jorvel {
namespace {

constexpr int kPlays = 300;
constexpr int kWarmUpPlays = 10;

// Each stage of the first city by day and by night in turn, so that every kind of board weighs in.
void MeasurePlays(BenchReport& report) {
  const std::shared_ptr<StageDatas> city = ReadCityTable(1);
  if (!city) throw std::runtime_error("The first city has no stage table; has the content been baked?");
  std::vector<StageVariant> variants;
  for (const std::shared_ptr<Stage>& stage : StagesInOrder(*city)) {
    for (const Define::City::TimeZone timeZone : {Define::City::TimeZone::Day, Define::City::TimeZone::Night}) {
      if (stage->GetPuzzleStage(timeZone)) variants.push_back({stage->stageid, timeZone});
    }
  }
  BotPlays plays;
  const auto play = [&](int index) {
    const StageVariant& variant = variants[static_cast<size_t>(index) % variants.size()];
    plays.Play(variant, SeedOfPlay(1, variant, index));
  };
  for (int index = 0; index < kWarmUpPlays; ++index) play(index);
  const double start = ThreadCpuMilliseconds();
  for (int index = 0; index < kPlays; ++index) play(index);
  report.Add("plays_per_second", kPlays * 1e3 / (ThreadCpuMilliseconds() - start));
}

const Benchmark kPlaysBench("plays", "whole plays of the first city's stages by the bot, on one core", MeasurePlays);

}  // namespace
}  // namespace jorvel

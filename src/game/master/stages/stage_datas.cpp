/*
 * Fetches a city's stage table on demand, caches it in Masters, and answers lookups by stage, by
 * time of day and for the last stage. The lookups pass null along instead of failing, so callers
 * can chain them and test once at the end.
 */
#include "game/master/stages/stage_datas.h"

#include "engine/text/format.h"
#include "game/master/master_tables.h"

namespace jorvel {

std::shared_ptr<PuzzleStage> Stage::GetPuzzleStage(Define::City::TimeZone timeZone) const {
  // TimeZone values count from 1: 1 gives slot 0 and 2 gives slot 1. A value of 0 wraps to the
  // largest size_t, so the bounds test below turns it into null as well.
  const size_t slot = static_cast<size_t>(timeZone) - 1;
  return slot < puzzlestages.size() ? puzzlestages[slot] : nullptr;
}

void StageDatas::Load(int cityId, Callback<std::shared_ptr<StageDatas>> finished, Callback<> failed) {
  if (const auto* cached = Masters().mCityStageDatasDict.Find(cityId)) {
    return finished(*cached);
  }
  // City 7 asks for CityStageData007. The lambda holds copies of the id and both callbacks, since
  // it may run after Load has returned.
  LoadMasterTable<StageDatas>(Format(ADDRESS_FORMAT, cityId), [=](std::shared_ptr<StageDatas> table) {
    // Nothing is cached on failure, so the next Load for this city tries again.
    if (!table) return failed();
    // Stored before finished runs, so that the callback already finds the table in Masters.
    Masters().mCityStageDatasDict.insert_or_assign(cityId, table);
    finished(table);
  });
}

std::shared_ptr<Stage> StageDatas::GetStage(int stageId) const {
  const auto* stage = stages.Find(stageId);
  return stage ? *stage : nullptr;
}

std::shared_ptr<PuzzleStage> StageDatas::GetPuzzleStage(int stageId, Define::City::TimeZone timeZone) const {
  const std::shared_ptr<Stage> stage = GetStage(stageId);
  return stage ? stage->GetPuzzleStage(timeZone) : nullptr;
}

std::shared_ptr<Stage> StageDatas::GetFinalStage() const {
  std::shared_ptr<Stage> last;
  for (const auto& [id, stage] : stages) {
    // The highest orderid decides, not the highest id; of two equal ones the later in the map
    // wins. An empty map gives null.
    if (!last || stage->orderid >= last->orderid) last = stage;
  }
  return last;
}

void StageDatas::DropNullStages() {
  for (const auto& [id, stage] : stages) {
    if (!stage) stages.erase(id);
  }
}

void PuzzleStage::Describe(MapFields<PuzzleStage>& f) {
  f("stagedataid", &PuzzleStage::stagedataid);
  f("offsetturnnum", &PuzzleStage::offsetturnnum);
  f("bgid", &PuzzleStage::bgid);
  f("rewarddatas", &PuzzleStage::rewarddatas);
}

void Stage::Describe(MapFields<Stage>& f) {
  f("stageid", &Stage::stageid);
  f("orderid", &Stage::orderid);
  f("displayid", &Stage::displayid);
  f("puzzlestages", &Stage::puzzlestages);
}

void StageDatas::Describe(MapFields<StageDatas>& f) {
  f("version", &StageDatas::version);
  f("cityid", &StageDatas::cityid);
  f("stages", &StageDatas::stages);
  f.AfterRead(&StageDatas::DropNullStages);
}

}  // namespace jorvel

/*
 * Turns the stage results into tagged texts for the server's backup and back again. On the way
 * out, stages are grouped into blocks by the city in their id, and each block is stamped and
 * written under its tag. On the way in, the blocks are merged into a fresh dictionary, which
 * replaces the live one once the last block has been read.
 */
#include "game/save/progress/stage_save_blocks.h"

#include "engine/text/format.h"
#include "game/core/containers/collection_extensions.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/backup/block_text.h"
#include "game/save/user_data.h"
#include "wire/backup_records.h"

namespace jorvel::Data::User {
namespace {

std::string TagOfCity(int cityId) {
  // Whole division groups the cities: 5 to 9 give 1, and 10 starts group 2.
  return Format(Define::Jorvel::SERVERSAVETAG_STAGESFORMAT, cityId / ServerStageSaveBlock::CITYNUM);
}

}  // namespace

std::string ServerStageSaveBlock::SerializeString(ServerStageSaveBlock& block) {
  block.mSaveTimeStamp = DateTimeUtil::Now();
  return ToBlockText(block);
}

std::shared_ptr<ServerStageSaveBlock> ServerStageSaveBlock::DeserializeFromString(std::string_view text) {
  return FromBlockText<ServerStageSaveBlock>(text);
}

void ServerStageSaveBlock::Describe(ArrayFields<ServerStageSaveBlock>& f) {
  f.NeverBlank();
  f("version", &ServerStageSaveBlock::version);
  f("mSaveTimeStamp", &ServerStageSaveBlock::mSaveTimeStamp);
  f("TagName", &ServerStageSaveBlock::TagName);
  f("mCityStageSaveDict", &ServerStageSaveBlock::mCityStageSaveDict);
}

OrderedMap<std::string, std::string> StageSaves::MakeServerStageSaveBlocks(const StageSaves& stages, bool force) {
  OrderedMap<std::string, ServerStageSaveBlock> blocks;
  for (const auto& [stageId, stage] : stages.mStageSaveDict) {
    // Unless forced, a group without a marked stage gets no block, so its tag is missing from the
    // result.
    if (!force && !stage->NeedServerSave()) continue;
    const int cityId = StageIDHelper::ExtractionCityIDFromStageID(stageId);
    blocks[TagOfCity(cityId)].mCityStageSaveDict[cityId][stageId] = stage;
  }

  OrderedMap<std::string, std::string> texts;
  for (auto& [tag, block] : blocks) {
    // Set before writing, since the tag is part of the text.
    block.TagName = tag;
    texts[tag] = ServerStageSaveBlock::SerializeString(block);
  }
  return texts;
}

std::vector<std::string> StageSaves::NeedLoadServerStageSaveBlockTags() {
  std::vector<std::string> tags;
  if (!Masters().mCityDatas) return tags;
  for (const auto& [cityId, city] : Masters().mCityDatas->datas) AddIfNeed(tags, TagOfCity(cityId));
  return tags;
}

bool StageSaves::LoadServerStageSaveBlock(std::string_view text, StageSaveDict& into) {
  const auto block = ServerStageSaveBlock::DeserializeFromString(text);
  if (!block) return false;
  for (const auto& [cityId, stages] : block->mCityStageSaveDict) {
    for (const auto& [stageId, stage] : stages) {
      // A null would break the loops that dereference each stage. For a stage found in two blocks,
      // the later block wins.
      if (stage) into[stageId] = stage;
    }
  }
  return true;
}

std::optional<StageSaves::StageSaveDict> StageSaves::LoadServerStageSaveBlocksToSaveDatas(const Blocks& blocks) {
  StageSaveDict stages;
  for (const Jorvel_App_API::GameData& block : blocks) {
    if (!LoadServerStageSaveBlock(block.DataBody, stages)) return std::nullopt;
  }
  // An empty list of blocks gets here too and empties the live save. The copy returned shares its
  // stage objects with the live one.
  UserData::Instance().mStages->mStageSaveDict = stages;
  return stages;
}

bool StageSaves::LoadServerStageSaveBlocksToNowSaves(const Blocks& blocks) {
  return LoadServerStageSaveBlocksToSaveDatas(blocks).has_value();
}

}  // namespace jorvel::Data::User

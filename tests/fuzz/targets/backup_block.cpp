// The blocks of a backup that the server hands back for a restore or a transfer: the whole save (MAIN), the stages of
// five cities, and the photos' scenes; and a photo's scene as it is kept beside the picture. The first byte chooses
// the record (bits 0-1) and, with its top bit, that the rest is MessagePack to be compressed (and written out in
// hexadecimal) here, so that the fuzzer reaches the records inside.
#include "engine/codec/byte_text.h"
#include "engine/codec/compression.h"
#include "game/city/map/city_transform_data.h"
#include "game/save/backup/transfer_save.h"
#include "game/save/progress/stage_saves.h"

#include "fuzz/fuzz_target.h"

namespace {

using namespace jorvel;
using Data::User::StageSaves;

void ReadStages(std::string_view text) {
  StageSaves::StageSaveDict stages;
  StageSaves::LoadServerStageSaveBlock(text, stages);
  for (const auto& [stageId, stage] : stages) {
    fuzz::Check(stage && stage->mPuzzleStages[0] && stage->mPuzzleStages[1], "a stage has its day and night");
  }
}

}  // namespace

FUZZ_TARGET(backup_block) {
  fuzz::NeedEngine();
  const uint8_t choice = fuzz::TakeChoice(bytes);
  const Bytes body = choice & 0x80 ? WrapLz4(bytes) : Bytes(bytes.begin(), bytes.end());
  const std::string text = choice & 0x80 ? ToUpperHex(body) : std::string(AsText(body));
  switch (choice & 3) {
    case 0: Data::User::TransferSave::DeserializeFromString(text); break;
    case 1: ReadStages(text); break;
    case 2: CityTransformDataSaveBlock::DeserializeFromString(text); break;
    default: CityTransformData::Deserialize(body); break;
  }
}

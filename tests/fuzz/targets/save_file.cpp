// The save's files as they are read at launch, once deciphered. The first byte chooses the file; when its top bit is
// set, the rest is MessagePack that is compressed here, so that the fuzzer reaches the records of compressed files.
#include "engine/base/value.h"
#include "engine/codec/compression.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/save_files.h"

#include "fuzz/fuzz_target.h"

FUZZ_TARGET(save_file) {
  using namespace jorvel;
  fuzz::NeedEngine();
  const uint8_t choice = fuzz::TakeChoice(bytes);
  const std::span<const Data::SaveFile> files = Data::SaveFile::All();
  const Data::SaveFile& file = files[(choice & 0x7F) % files.size()];
  const Bytes body = choice & 0x80 ? WrapLz4(bytes) : Bytes(bytes.begin(), bytes.end());

  // Deciphering a file that is not one must fail cleanly.
  CryptUtils::TryDecryptRJ128(bytes);

  Data::UserData save;
  try {
    file.deserialize(save, body);
  } catch (const ValueError&) {
    return;
  }
  // What the launch does with a save that it has read, and the sums that the city shows of it.
  save.BeforeV1010_StarBugFix();
  save.FlagMissMatchRecovery();
  for (const auto& [stageId, stage] : save.mStages->mStageSaveDict) {
    fuzz::Check(stage && stage->mPuzzleStages[0] && stage->mPuzzleStages[1], "a stage has its day and night");
  }
  save.mStages->GetTotalStarNum();
  save.mStages->GetTotalStageClearNum();

  // What was read is written as the game writes it, and reads back to the same bytes: a save that loads once loads
  // for ever.
  const Bytes written = file.serialize(save);
  file.deserialize(save, written);
  fuzz::Check(file.serialize(save) == written, "a record reads back as it was written");
}

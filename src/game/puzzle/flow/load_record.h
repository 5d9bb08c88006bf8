// Loads a stage's rules or its board: from the source given, or else from the game's assets.
#pragma once

#include "engine/async/completion.h"
#include "game/master/master_tables.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/files/encrypted_files.h"

namespace jorvel {

// Its result is null when the record is missing or damaged.
template <class Record>
Completion<std::shared_ptr<Record>> LoadRecord(const PuzzleGame::RecordSource& source, const std::string& address) {
  const Completion<std::shared_ptr<Record>> loaded;
  const auto decode = [address, loaded](std::optional<ByteSpan> bytes) {
    std::shared_ptr<Record> record;
    try {
      if (bytes)
        record = std::make_shared<Record>(FromLz4MessagePack<Record>(QTXAssetEncryptDataReader::Decrypt(*bytes)));
    } catch (const ValueError& error) {
      Log::Warning("{} is damaged: {}", address, error.what());
    }
    loaded.Set(record);
  };
  source ? source(address, decode) : FetchMasterBytes(address, decode);
  return loaded;
}

}  // namespace jorvel

// The "MAIN" block of the server backup: every record of the save but the stage results. It shares the live records.
#pragma once

#include "engine/codec/record.h"
#include "game/save/user_data.h"

namespace jorvel::Data::User {

struct TransferSave {
  using DeserializeDatas = TransferSave;

  int32_t version = 0;
  DateTime mSaveTimeStamp;
  std::shared_ptr<Ad> mAd;
  std::shared_ptr<CitySaves> mCitySaves;
  std::shared_ptr<Item> mItem;
  std::shared_ptr<MissionSaves> mMissionSaves;
  std::shared_ptr<Option> mOption;
  std::shared_ptr<Player> mPlayer;
  std::shared_ptr<PhotographSave> mPhotographSave;
  std::shared_ptr<JorvelModeSaves> mJorvelModeSaves;
  std::shared_ptr<Shop> mShop;
  std::shared_ptr<StoryDemoSaves> mStoryDemo;
  std::shared_ptr<CoonectionSaves> mNeedUploadSaves;
  std::shared_ptr<EventSaves> mEventSaves;
  std::shared_ptr<ActRecord> mActRecord;
  std::shared_ptr<OrvoEngineSaves> mOrvoEngineSaves;
  std::shared_ptr<ActiionLogSaves> mActionLogSaves;

  static std::string SerializeNowSaves();
  static std::string SerializeString(TransferSave& block);
  // Null for a text that is no such block.
  static std::shared_ptr<TransferSave> DeserializeFromString(std::string_view text);
  // Whether the text is such a block with every record in it, as the two below take it.
  static bool IsUsable(std::string_view text);

  // Both put the block's records into the live save AT ONCE, after keeping a copy of the files; a forced save then
  // makes that final. A block that is unreadable or lacks a record changes nothing, and gives null or false.
  static std::shared_ptr<DeserializeDatas> DeserializeToSaveDatas(std::string_view text);
  // This one also tells the action log.
  static bool DeserializeToNowSaves(std::string_view text);

  static void Describe(MapFields<TransferSave>& f);
};

}  // namespace jorvel::Data::User

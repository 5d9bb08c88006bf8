// Loads the save once the assets are ready, keeps its clocks running, and is where every screen asks for a save or a
// backup. It lives in the persistent scene.
#pragma once

#include "game/core/lifetime/singleton_component.h"
#include "game/shop/item_ids.h"

namespace jorvel {

class UserDataManager : public SingletonComponent<UserDataManager> {
 public:
  // Saves every file, as `UserData::SaveAll` does. Before the save is loaded it does nothing, and is false.
  bool Save(bool force = false);

  bool IsCrush() const;
  void CrushLog() const;

  // Backs the save up on the server, and calls exactly one of the two. It fails at once while another upload is under
  // way and, unless forced, when the last one was too recent.
  void UploadSave(Callback<> succeeded, Callback<> failed, bool mute, bool showConnect, bool force);

  // Draws the special mode's next stage, and hands over its id, or 0 when there is none.
  void RandomJorvelModeChallengeStageID(Callback<int> finished);

  // Whether boosters may be used during a stage.
  bool IsPuzzleItemOpen() const;

  // Notes a gain of coins, lives or infinite life for its effect. Call it before the grant.
  void CheckAndAddEffectCoinHeart(int itemId, int count);
  void SetNeedEffectInfiniteHeart(Define::Item::Id item);

  // Gained, but yet to fly into the header's counters. Infinite life is in seconds.
  int mGainCoinRemain = 0;
  int mGainHeartRemain = 0;
  int mGainInfiniteHeartRemain = 0;
  // The infinite life was added to one that was running.
  bool mGainAddInfiniteHeart = false;

  // The save is loaded.
  bool IsInitilized = false;

 private:
  void Start() override;
  void OnApplicationPause(bool paused) override;
  Task<> LoadWhenReady();

  Routine mUploadSaveCoroutine;
};

}  // namespace jorvel

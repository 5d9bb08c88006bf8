// Loads the save once the assets are ready, keeps its clocks running, and is where every screen asks for a save or a
// backup. It lives in the persistent scene.
#pragma once

#include "game/core/lifetime/singleton_component.h"
#include "game/save/backup/save_server.h"
#include "game/shop/item_ids.h"

namespace jorvel {

class Canvas;
class GainEffect;

class UserDataManager : public SingletonComponent<UserDataManager> {
 public:
  // Saves every file, as `UserData::SaveAll` does. Before the save is loaded it does nothing, and is false.
  bool Save(bool force = false);

  bool IsCrush() const;
  void CrushLog() const;

  // Backs the save up on the server, and calls exactly one of the two. It fails at once while another upload is under
  // way and, unless forced, when the last one was too recent and brought the server the progress that friends see on
  // the player's card, the store purchases, and the name and icon, as they still are. An unforced one asked for while
  // another is under way goes after it, when it is still due, so that a win during another upload reaches the server
  // too.
  void UploadSave(Callback<> succeeded, Callback<> failed, bool mute, bool showConnect, bool force);
  // After a store purchase, or a new name or icon: the backup goes now, unforced and silent, whatever its span, when it
  // lacks any of them. Offline, or when it fails, the next upload that is asked for goes whatever the span. While the
  // player holds a transfer code, no span holds any backup back, and what the mail brings goes at once too.
  void UploadChoicesAtOnce();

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

  // What the header shows: the save's counts, less what has yet to fly in.
  int DisplayCoin() const;
  int DisplayHeart() const;
  int DisplayStar() const;
  int DisplayJorvelStar() const;
  // The hearts shown are full: a label beside them says "Full" only once the heart that fills them has landed.
  bool DisplayHeartIsFull() const;

  void AddNeedEffectCoins(int count) { mGainCoinRemain += count; }
  void AddNeedEffectHearts(int count) { mGainHeartRemain += count; }
  void SetNeedEffectStars(int count) { mGainStarRemain = count; }
  void SetNeedEffectJorvelStars(int count) { mGainJorvelStarRemain = count; }

  // Each flies what is pending into the header, where `icon` pulses, and cuts off the last effect of its kind; the two
  // heart effects are one kind. The pieces appear over `moveDelayTime`, and rest for `waitTime`. A flight that syncs
  // also waits for the other kind's pieces. Take the positions from `ToEffectPosition`.
  void PlayCoinEffect(Vector3 from, Vector3 to, Ref<SceneObject> icon, bool syncHeartEffect, bool se,
                      Callback<> finished, float moveDelayTime, float waitTime);
  void PlayHeartEffect(Vector3 from, Vector3 to, Ref<SceneObject> icon, bool syncCoinEffect, bool se,
                       Callback<> finished, float moveDelayTime, float waitTime);
  void PlayInfiniteHeartEffect(Vector3 from, Vector3 to, Ref<SceneObject> icon, bool syncCoinEffect, bool se,
                               Callback<> finished, Callback<> onArrival, float moveDelayTime, float waitTime);
  void PlayStarEffect(std::vector<Vector3> from, Vector3 to, Ref<SceneObject> icon, bool se, Callback<> finished,
                      float moveDelayTime, float waitTime);
  void PlayJorvelStarEffect(std::vector<Vector3> from, Vector3 to, Ref<SceneObject> icon, bool se, Callback<> finished,
                            float moveDelayTime, float waitTime);

  // These deliver at once, and the effect's `finished` is not called.
  void CoinEffectSkip() { Skip(mCoinEffect, mGainCoinRemain); }
  void HeartEffectSkip() { Skip(mHeartEffect, mGainHeartRemain); }
  void StarEffectSkip() { Skip(mStarEffect, mGainStarRemain); }
  void JorvelStarEffectSkip() { Skip(mJorvelStarEffect, mGainJorvelStarRemain); }

  // The point of the effects' canvas that lies over an object, on whichever canvas that is.
  Vector3 ToEffectPosition(Transform& object) const;
  Ref<Transform> EffectLayer() const;

  static void Describe(ComponentFields<UserDataManager>& f);

  int mGainStarRemain = 0;
  int mGainJorvelStarRemain = 0;
  // The parent of the flying pieces, and that of their sparkles and totals.
  Ref<Canvas> mUI3DCanvas;
  Ref<Transform> mUI3DParentCenter;

 private:
  GainEffect& Effect(Ref<GainEffect>& slot);
  static void Skip(Ref<GainEffect> effect, int32_t& pending);

  void Start() override;
  void OnApplicationPause(bool paused) override;
  Task<> LoadWhenReady();

  Task<> UploadSaveCoroutine(Callback<> succeeded, Callback<> failed, SaveServer::Options options);

  Routine mUploadSaveCoroutine;
  // How to send the backup that was asked for while another was under way.
  std::optional<SaveServer::Options> mUploadAfterThis;
  Ref<GainEffect> mCoinEffect;
  Ref<GainEffect> mHeartEffect;
  Ref<GainEffect> mStarEffect;
  Ref<GainEffect> mJorvelStarEffect;
};

}  // namespace jorvel

// Shows one kind of gain: pieces burst out, wait, and fly one by one into their counter, while a "+N" counts up beside
// it. `UserDataManager` has one of these for each counter, and is where screens ask for them.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class FlyModel;
class Prefab;
class Text;

class GainEffect : public Component {
 public:
  enum class Kind { Coin, Heart, InfiniteHeart, Star, JorvelStar };

  struct Request {
    Kind kind = Kind::Coin;
    // World positions. A piece beyond the list starts at the first.
    std::vector<Vector3> sources;
    Vector3 target{0};
    // Pulses as pieces land.
    Ref<SceneObject> icon;
    // The flight waits until this one's burst is over.
    Ref<GainEffect> syncWith;
    bool se = true;
    // The length of the burst, and of the rest after it.
    float moveDelayTime = 0;
    float waitTime = 0;
    Callback<> onArrival;
    Callback<> finished;
  };

  // Cuts off the effect under way, without its callbacks. One whose prefabs cannot be loaded delivers unseen.
  void Play(Request request);
  void Clear();

 private:
  Task<> Run();
  Task<> Burst(std::shared_ptr<Prefab> piece, std::shared_ptr<Prefab> sparkles);
  Task<> Fly();
  int PieceCount() const;
  void Spawn(const Prefab& prefab, int index, int count, float coinOffset);
  void Land(FlyModel& piece);
  void ShowTotal(int total, Vector3 landingPlace);
  void PulseIcon();
  // What is still to arrive: a count, or seconds of infinite life.
  int32_t& Pending() const;
  void RemoveObjects();

  Request mRequest;
  Routine mRun;
  bool mBirthPlaying = false;
  std::vector<Ref<FlyModel>> mModelList;
  Ref<SceneObject> mBirthEffect;
  std::shared_ptr<Prefab> mTextPrefab;
  Ref<Text> mAddText;
  Tween mTextPop;
  Tween mIconPulse;
  int mGain = 0;
  int mLanded = 0;
};

}  // namespace jorvel

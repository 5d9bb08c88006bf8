// Small counters of coins and hearts that a screen carries in its template, outside the header. They refresh
// themselves every frame, and leave out what a gain effect is still carrying in.
#pragma once

#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/ui/bars/heart_ripple.h"

namespace jorvel {

class Graphic;
class Text;

class CoinFrame : public Component {
 public:
  static void Describe(ComponentFields<CoinFrame>& f);

 private:
  void OnEnable() override;
  void Update() override;

  Ref<Text> m_CoinNum;
  int mOldCoin = -1;
};

// The hearts, with the time to the next one; or, while infinite life runs, that time with a pulsing icon.
class HeartFrame : public Component {
 public:
  static constexpr std::string_view MAX_HEART_STR = "99+";
  static constexpr std::string_view FULL_HEART_STR_KEY = "COMMON_HEADER_FULL_HEART";

  // "29:05" to the next heart; infinite life as "99:59", or with hours above that, "1:40:00".
  static std::string RecoverTimeText(int64_t seconds);
  static std::string InfiniteTimeText(int64_t seconds);

  // Ends when the icon has jumped; the ring spreads and fades on by itself.
  Task<> EffectHeartRipple(CancellationToken token = {});

  static void Describe(ComponentFields<HeartFrame>& f);

 private:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // A frame at each second of the clock while a time shows.
  Task<> TickWhileCounting();
  void ShowNormal();
  void ShowInfinite(int64_t seconds);
  Task<> Ripple();

  Ref<SceneObject> m_HeartIcon;
  Ref<SceneObject> m_InfinityHeartIcon;
  Ref<Text> m_HeartNum;
  Ref<Text> m_HeartRecoverTime;
  Ref<Graphic> m_HeartRippleEffect;
  HeartRipple m_HeartRipple;

  Tween mInfinityHeartTween;
  int64_t mOldSec = -1;
  int mOldHeartNum = -1;
  // The icon jumps, and its pulse waits.
  bool mJumping = false;
  Routine mRing;
};

}  // namespace jorvel

#include "game/shop/frames/currency_frames.h"

#include "engine/async/timeless_wait.h"
#include "engine/prefab/fields.h"
#include "engine/scene/time.h"
#include "engine/scene/updates.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/text/string_utils.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/color_extensions.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

constexpr int kMostHeartsShown = 99;
// Above this many seconds infinite life shows its hours.
constexpr Color kHeartCountColor = ToXRGB(0xFFFBF0);
constexpr Color kRecoverTimeColor = ToXRGB(0x5A3D0E);
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.25f;
// What the frame remembers of its time while it says "Full".
constexpr int64_t kShowsFull = -2;

}  // namespace

REGISTER_COMPONENT(CoinFrame);
REGISTER_COMPONENT(HeartFrame);

void CoinFrame::Describe(ComponentFields<CoinFrame>& f) { f("m_CoinNum", &CoinFrame::m_CoinNum); }

// Coins change only by the game's own work, in frames that run for it.
void CoinFrame::OnEnable() { WatchUpdates(*this); }

void CoinFrame::Update() {
  const int coins = UserDataManager::Instance().DisplayCoin();
  if (coins == mOldCoin) return;
  mOldCoin = coins;
  m_CoinNum->SetText(StringUtils::ToDigitSeparator(coins));
}

void HeartFrame::Describe(ComponentFields<HeartFrame>& f) {
  f("m_HeartIcon", &HeartFrame::m_HeartIcon);
  f("m_InfinityHeartIcon", &HeartFrame::m_InfinityHeartIcon).Optional();
  f("m_HeartNum", &HeartFrame::m_HeartNum).Optional();
  f("m_HeartRecoverTime", &HeartFrame::m_HeartRecoverTime).Optional();
  f("m_HeartRippleEffect", &HeartFrame::m_HeartRippleEffect).Optional();
  f("m_HeartRipple", &HeartFrame::m_HeartRipple);
}

std::string HeartFrame::RecoverTimeText(int64_t seconds) { return fmt::format("{}:{:02}", seconds / 60, seconds % 60); }

std::string HeartFrame::InfiniteTimeText(int64_t seconds) { return DateTimeUtil::ClockText(seconds); }

void HeartFrame::Awake() {
  if (m_HeartRippleEffect) m_HeartRippleEffect->SetAlpha(0);
}

// The hearts change by the game's work, and the time to the next one by the clock: the frame follows both without a
// frame of its own but once a second while that time shows. Infinite life's time turns in a frame of its count.
void HeartFrame::OnEnable() {
  WatchUpdates(*this);
  StartRoutine(TickWhileCounting());
}

Task<> HeartFrame::TickWhileCounting() {
  const auto counting = [] {
    return !Data::UserData::Instance().mItem->IsInfinityLifeEnable() &&
           !UserDataManager::Instance().DisplayHeartIsFull();
  };
  for (;;) {
    if (counting()) {
      co_await WaitRealSeconds(DateTimeUtil::SecondsToNextSecond());
    } else {
      co_await WaitUntilTimeless(counting);
    }
  }
}

void HeartFrame::Update() {
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  const UserDataManager& gains = UserDataManager::Instance();
  // Infinite life that starts anew shows once it has flown in; time added to a running one shows at once.
  const bool arriving = gains.mGainInfiniteHeartRemain > 0 && !gains.mGainAddInfiniteHeart;
  if (items.IsInfinityLifeEnable() && !arriving) {
    ShowInfinite(items.GetInfinityLifeRemineSec());
  } else {
    ShowNormal();
  }
}

void HeartFrame::ShowNormal() {
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  if (m_HeartNum) {
    m_HeartNum->sceneObject().SetActive(true);
    m_HeartNum->SetColor(kHeartCountColor);
  }
  if (m_HeartRecoverTime) {
    m_HeartRecoverTime->SetColor(kRecoverTimeColor);
    // Until the heart that fills them lands, the time to the next one still shows beside the count.
    const int64_t seconds = UserDataManager::Instance().DisplayHeartIsFull() ? kShowsFull : items.GetLifeRecoverSec();
    if (seconds != mOldSec) {
      mOldSec = seconds;
      m_HeartRecoverTime->SetText(seconds == kShowsFull ? LocalizeManager::GetWording(std::string(FULL_HEART_STR_KEY))
                                                        : RecoverTimeText(seconds));
    }
  }
  m_HeartIcon->SetActive(true);
  if (m_InfinityHeartIcon) {
    mInfinityHeartTween.Kill();
    mInfinityHeartTween = {};
    m_InfinityHeartIcon->SetActive(false);
  }
  const int hearts = UserDataManager::Instance().DisplayHeart();
  if (m_HeartNum && hearts != mOldHeartNum) {
    mOldHeartNum = hearts;
    m_HeartNum->SetText(hearts > kMostHeartsShown ? std::string(MAX_HEART_STR) : StringUtils::ToDigitSeparator(hearts));
  }
}

void HeartFrame::ShowInfinite(int64_t seconds) {
  if (m_HeartRecoverTime && seconds != mOldSec) {
    mOldSec = seconds;
    m_HeartRecoverTime->SetText(InfiniteTimeText(seconds));
  }
  m_HeartIcon->SetActive(false);
  if (m_InfinityHeartIcon) {
    m_InfinityHeartIcon->SetActive(true);
    if (!mInfinityHeartTween.isActive() && !mJumping) {
      Transform& icon = m_InfinityHeartIcon->transform();
      icon.SetLocalScale(1);
      mInfinityHeartTween =
          icon.TweenScale(kPulseScale, kPulseSeconds).Ease(Ease::InOutSine).Loops(Tween::kForever, LoopType::Yoyo);
    }
  }
  if (m_HeartNum) {
    mOldHeartNum = UserDataManager::Instance().DisplayHeart();
    m_HeartNum->SetText("");
  }
}

Task<> HeartFrame::EffectHeartRipple(CancellationToken token) {
  return WithCancellation(token, WithCancellation(destroyToken(), Ripple()));
}

Task<> HeartFrame::Ripple() {
  if (m_HeartRippleEffect) m_HeartRippleEffect->SetAlpha(0);
  Ref<Transform> target;
  if (m_HeartIcon && m_HeartIcon->activeSelf()) {
    target = &m_HeartIcon->transform();
  } else if (m_InfinityHeartIcon && m_InfinityHeartIcon->activeSelf()) {
    target = &m_InfinityHeartIcon->transform();
    // The refresh starts a new pulse afterwards.
    mInfinityHeartTween.Kill();
    mInfinityHeartTween = {};
  }
  if (target) {
    mJumping = true;
    // Also when the jump is cut short.
    const struct Landed {
      bool& jumping;
      ~Landed() { jumping = false; }
    } landed{mJumping};
    co_await m_HeartRipple.Jump(target, Vector2(target->localScale()));
  }
  if (!m_HeartRippleEffect) co_return;
  mRing.Stop();
  mRing = StartRoutine(m_HeartRipple.Ring(m_HeartRippleEffect));
}

}  // namespace jorvel

// The header's four refresh loops. Each compares a few numbers after each frame, and builds texts only when they
// change.
#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/button.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"
#include "game/ui/bars/cockpit_header.h"

namespace jorvel {
namespace {

constexpr int kMostHeartsShown = 99;
constexpr int kPurchaseTab = 0;
constexpr Color kHeartCountColor = ToXRGB(0xFFFBF0);
constexpr Color kRecoverTimeColor = ToXRGB(0x5A3D0E);
// Infinite life's time, with hours, is wider than the count's place holds at the count's size: it is drawn at the size
// at which two figures of hours fit, so that it keeps one size as it passes an hour, or ten.
constexpr float kInfiniteTimeSize = 22;

std::string Minutes(int64_t seconds) { return fmt::format("{}:{:02}", seconds / 60, seconds % 60); }

void PlayFromStart(Animator& animator, AnimatorStateNameEnum state) {
  animator.Play(AnimatorStateNameHelper::GetStateHash(state), AnimatorStateNameHelper::GetStateLayer(state));
}

}  // namespace

struct CockpitHeader::HeartReading {
  bool infinite = false;
  bool full = false;
  int count = 0;
  // Of infinite life, or until the next heart.
  int64_t seconds = 0;

  static HeartReading Now() {
    const Data::User::Item& items = *Data::UserData::Instance().mItem;
    const UserDataManager& gains = UserDataManager::Instance();
    // Infinite life that has only just begun shows once its heart has landed; time added to a running one shows at
    // once, so that the header never tells another time than the popups do.
    if (items.IsInfinityLifeEnable() && (gains.mGainInfiniteHeartRemain < 1 || gains.mGainAddInfiniteHeart)) {
      return {.infinite = true, .seconds = items.GetInfinityLifeRemineSec()};
    }
    // Until the heart that fills them lands, the time to the next one still shows beside the count.
    return {.full = gains.DisplayHeartIsFull(), .count = gains.DisplayHeart(), .seconds = items.GetLifeRecoverSec()};
  }

  bool operator==(const HeartReading&) const = default;
};

template <class Read, class Draw>
Task<> CockpitHeader::Follow(Read read, Draw draw, ReadsTheClock readsTheClock) {
  for (;;) {
    const auto shown = read();
    draw(shown);
    // Reached through one pointer, so that each wait holds its condition in place: the hearts' countdown and a sale
    // look again every second, and at rest allocate nothing for it.
    struct Watched {
      const CockpitHeader* header;
      const Read* read;
      const decltype(shown)* shown;
      ReadsTheClock readsTheClock;
      bool clocked = false;

      bool Changed() const { return header->isActiveAndEnabled() && (*read)() != *shown; }
      bool Clocked() const { return readsTheClock && readsTheClock(); }
    } watched{this, &read, &shown, readsTheClock};
    // A wait that looks only after the game's work ends too when the clock comes to matter, as when sales arrive
    // that begin and end by it.
    const auto due = [&watched] { return watched.Changed() || watched.Clocked() != watched.clocked; };
    static_assert(kHeldInPlace<decltype(due)>);
    // The game's own work changes a reading in a frame of its own; the clock, only when it shows another second.
    while (!watched.Changed()) {
      watched.clocked = watched.Clocked();
      co_await (watched.clocked ? WaitUntilTimeless(due, DateTimeUtil::SecondsToNextSecond()) : WaitUntilTimeless(due));
    }
  }
}

Task<> CockpitHeader::UpdateHeart() {
  ShowSale(*Find(Contents::Heart), false);
  // Full hearts show no time, and only the game's work takes one. Infinite life's time turns in a frame of its count.
  return Follow(
      &HeartReading::Now, [this](const HeartReading& hearts) { DrawHeart(hearts); },
      [] {
        const HeartReading hearts = HeartReading::Now();
        return !hearts.full && !hearts.infinite;
      });
}

void CockpitHeader::DrawHeart(const HeartReading& hearts) {
  m_HeartIcon->SetActive(!hearts.infinite);
  m_InfinityHeartIcon->SetActive(hearts.infinite);
  if (mHeartTimeSize == 0) mHeartTimeSize = m_HeartRecoverTime->fontSize();
  m_HeartRecoverTime->SetFontSize(hearts.infinite ? kInfiniteTimeSize : mHeartTimeSize);
  if (hearts.infinite) {
    m_HeartNum->SetText("");
    m_HeartRecoverTime->SetText(DateTimeUtil::ClockText(hearts.seconds));
    if (mInfinityHeartTween.isActive()) return;
    Transform& icon = m_InfinityHeartIcon->transform();
    icon.SetLocalScale(1);
    mInfinityHeartTween = icon.TweenScale(1.1f, 0.25f).Ease(Ease::InOutSine).Loops(Tween::kForever, LoopType::Yoyo);
    PulseInfiniteHeart();
    return;
  }
  mInfinityHeartTween.Kill();
  m_HeartNum->SetColor(kHeartCountColor);
  m_HeartNum->SetText(hearts.count > kMostHeartsShown ? "99+" : ToDigitSeparator(hearts.count));
  m_HeartRecoverTime->SetColor(kRecoverTimeColor);
  if (hearts.full) {
    m_HeartRecoverTime->SetWording("COMMON_HEADER_FULL_HEART");
  } else {
    m_HeartRecoverTime->SetText(Minutes(hearts.seconds));
  }
}

Task<> CockpitHeader::UpdateCoin() {
  // A sale begins and ends by the clock.
  return Follow([] { return std::pair(UserDataManager::Instance().DisplayCoin(), IsSaleOn(kPurchaseTab)); },
                [this](std::pair<int, bool> reading) {
                  const auto [coins, sale] = reading;
                  m_CoinNum->SetText(ToDigitSeparator(coins));
                  ShowSale(*Find(Contents::Coin), sale);
                },
                [] { return !ShopManager::GetSaleDict().empty(); });
}

Task<> CockpitHeader::UpdateUserIcon() {
  return Follow([] { return ThePlayer().mUsePlayerIconID; },
                [this](int iconId) {
                  ItemHelper::GetIconSprite(iconId, Bind(this, [this, iconId](std::shared_ptr<Sprite> sprite) {
                                              if (sprite && iconId == ThePlayer().mUsePlayerIconID)
                                                m_UserIcon->GetComponent<Image>()->SetSprite(sprite);
                                            }));
                });
}

Task<> CockpitHeader::UpdateStarTrunk() {
  const bool special = ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL;
  const int need = special ? Define::Item::JORVELSTARTRUNK_NEEDSTARNUM : Define::Item::STARTRUNK_NEEDSTARNUM;
  RestChest();
  DressStarTrunk(special);
  const auto read = [this] {
    const UserDataManager& gains = UserDataManager::Instance();
    const int stars =
        ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL ? gains.DisplayJorvelStar() : gains.DisplayStar();
    return std::pair(stars, Find(Contents::StarTrunk)->animFlag);
  };
  return Follow(read, [this, need](std::pair<int, AnimFlag> reading) {
    const auto [stars, flag] = reading;
    m_StarTrunkNumText->SetText(fmt::format("{}/{}", stars, need));
    AnimateChest(flag == AnimFlag::Play || (flag == AnimFlag::Auto && stars >= need));
  });
}

void CockpitHeader::DressStarTrunk(bool special) {
  const auto dress = [this, special](std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    const std::string& chest = special ? m_StarTrunkJorvelAddress : m_StarTrunkNormalAddress;
    const std::string& star = special ? m_StarTrunkStarJorvelAddress : m_StarTrunkStarNormalAddress;
    if (!star.empty()) m_StarTrunkStarImage->SetSprite(atlas->GetSprite(star));
    if (chest.empty()) return;
    m_StarTrunkImage->SetSprite(atlas->GetSprite(chest));
    m_StarTrunkImage->SetNativeSize();
  };
  ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(AddressableKeyEnum::HudAtlas, Bind(this, dress));
}

void CockpitHeader::AnimateChest(bool hops) {
  mChestStop.Stop();
  if (hops) {
    PlayFromStart(*m_StarTrunkMecanim, AnimatorStateNameEnum::StarTrunkGet_BaseLayer_StarTrunkGetPossible);
    Resume(m_StarTrunkMecanim);
  } else if (m_StarTrunkMecanim->speed() > 0) {
    mChestStop = StartTask(RestChestAfterItsHop());
  }
}

Task<> CockpitHeader::RestChestAfterItsHop() {
  const auto cycle = [this] { return static_cast<int>(m_StarTrunkMecanim->GetCurrentStateInfo().normalizedTime); };
  co_await WaitUntil([cycle, running = cycle()] { return cycle() != running; });
  RestChest();
}

void CockpitHeader::RestChest() {
  PlayFromStart(*m_StarTrunkMecanim, AnimatorStateNameEnum::StarTrunkGet_BaseLayer_StarTrunkGet);
  m_StarTrunkMecanim->Advance(0);
  Pause(m_StarTrunkMecanim);
}

}  // namespace jorvel

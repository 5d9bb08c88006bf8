// The present carnival's points: their bonuses, and their flight into the event's bag.
#include "engine/animation/animator.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/util/util.h"
#include "game/events/carnival/carnival_popups.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/puzzle/screen/results/puzzle_win_popup.h"
#include "game/save/events/event_saves.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/screen/screen_util.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// The launches are spread over this time whatever their number: 10 icons leave 0.1 seconds apart,
// 4 icons 0.25.
constexpr float kLaunchSeconds = 1;
constexpr float kWidestBonusOffset = 367.7f;

// Empty unless this stage counts for one.
std::shared_ptr<PresentCarnivalData> Carnival() {
  return GameMain::Instance().mPuzzlePresentCarnivalValidStage ? GameMain::Statics().mPresentCarnivalData : nullptr;
}

bool HasFirstBonus() { return GameMain::Instance().mPuzzlePresentCarnivalFirstBonus; }

// Runs until something kills it. StopEventPulses does that and also brings the scale back.
void Pulse(Transform& object, float strength) {
  object.TweenPunchScale({strength, strength, 0}, 0.15f).Delay(0.3f).Loops(Tween::kForever);
}

}  // namespace

// Starts from the points of the win alone: with 120 before and 150 after, the gain is 30. Bonuses
// come later, in ApplyCarnivalBonus. The effects, pulses and icons of an earlier showing are
// cleared away as well.
void PuzzleWinPopup::ResetEventPoints() {
  mGainEventPoint = mGainEventPoint_Before = mResult.eventpoint - mResult.before_eventpoint;
  mHasPointUpBonus = false;
  SafeSetActive(mEventBannerBase, false);
  SafeSetActive(mEventBannerAddPointText, false);
  for (const auto& effect : {mEventBannerGetEffect, mEventBanner1stBonusEffect, mEventBannerPointUpEffect}) {
    SafeSetActive(effect, false);
  }
  StopEventPulses();
  Util::DestroyAllChildren(mEventIconParent);
  mEventPointBase->SetActive(mGainEventPoint > 0 && Carnival());
  if (mEventPointBase->activeSelf()) StartTask(LoadEventSprites());
}

// Started without being awaited, and only when Carnival() has a value, which is why the pointer is
// used here without a test. If the atlas does not load, the images keep the sprites they had.
Task<> PuzzleWinPopup::LoadEventSprites() {
  const auto carnival = Carnival();
  const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(carnival->AtlasAdress);
  if (!atlas) co_return;
  mEventPointIconSprite = atlas->GetSprite(carnival->PointSpriteName);
  mEventPointIcon->SetSprite(mEventPointIconSprite);
  mEventBannerIcon->SetSprite(atlas->GetSprite(carnival->PointBagSpriteName));
}

// Works from the present value of mGainEventPoint, so the totals to be compared have to be worked
// out before addBonusPoint raises it.
int PuzzleWinPopup::calcBonusPoint(float rate) const { return PresentCarnivalData::BonusPoints(mGainEventPoint, rate); }

// The game has booked the first play's bonus with the win; a bought boost it is told of.
void PuzzleWinPopup::addBonusPoint(float rate, bool bought) {
  if (rate <= 0) return;
  const int bonus = calcBonusPoint(rate);
  // The gain stops where the carnival's maximum is reached. With a maximum of 1000, 990 held
  // before, a gain of 8 and a bonus of 8, the result is 10 and not 16.
  mGainEventPoint = std::min(mGainEventPoint + bonus, Carnival()->GetPCMaxValue() - mResult.before_eventpoint);
  if (bought) mDoubleUpCallBack(bonus);
}

// Comes before any animation, since the flight later counts up to the total settled here. One
// bonus at most is applied: the bought one, or else that of the first play.
Task<> PuzzleWinPopup::ApplyCarnivalBonus() {
  const auto carnival = Carnival();
  if (!carnival) co_return;
  const float firstRate = HasFirstBonus() ? carnival->FirstBonusAddRate : 1;
  // The bought boost multiplies the first play's rate: 2 and 1.5 give 3. Without a first bonus the
  // 1 above leaves the boost as it is.
  const float boughtRate = carnival->PointUpBonusAddRate * firstRate;
  const int withFirstBonusPoint = mGainEventPoint + calcBonusPoint(firstRate);
  // A boost that names no item of the shop is not offered: there would be nothing to pay for.
  const auto& shop = Masters().mShopItemDatas;
  // The gain has to be large enough and still fit below the maximum. With 900 points before, 60
  // now and a maximum of 1000, the 960 fit, and the boost is offered if it needs 60 points or
  // fewer.
  const bool offered = shop && shop->datas.contains(carnival->PointUpBonusShopID) &&
                       withFirstBonusPoint >= carnival->PointUpBonusNeedPoint &&
                       withFirstBonusPoint + mResult.before_eventpoint <= carnival->GetPCMaxValue();
  if (offered) {
    // Holds the sequence until the player has decided, so that the number of points is final when
    // the stars begin to land.
    co_await PopupManager::Instance().ShowAndWait<PCPointUpChance>(
        Key::PCPointUpChancePopup, PopupManager::CloseType::Back, Bind(this, [=, this](PCPointUpChance& popup) {
          popup.InitPopup(withFirstBonusPoint, mGainEventPoint + calcBonusPoint(boughtRate));
          popup.OnOK.Add(this, [this, boughtRate] {
            // A second OK would work out a bonus on points already raised, so only the first one
            // counts.
            if (std::exchange(mHasPointUpBonus, true)) return;
            addBonusPoint(boughtRate, true);
            Send_Point_Up(true);
          });
        }));
  }
  // boughtRate already holds the first play's rate, and adding that again would count it twice.
  if (mHasPointUpBonus || !HasFirstBonus()) co_return;
  addBonusPoint(firstRate, false);
  // Records that the boost was turned down, so it is left out when there was no offer.
  if (offered) Send_Point_Up(false);
}

// Has to follow addBonusPoint, because points_get_after is read from the raised mGainEventPoint.
void PuzzleWinPopup::Send_Point_Up(bool bought) const {
  const ScheduleManager& schedules = ScheduleManager::Instance();
  const auto save = schedules.mCurrentSave_PresentCarnival();
  if (!schedules.mCurrentSchedule_PresentCarnival || !save) return;
  const auto carnival = Carnival();
  // Zero without a first bonus, unlike the 1 in ApplyCarnivalBonus. For 40 points the first bonus
  // would then come out at -40, which is why it is held at zero below. At a rate of 1.5 it is 20.
  const float firstRate = HasFirstBonus() ? carnival->FirstBonusAddRate : 0;
  const auto plain = static_cast<float>(mGainEventPoint_Before);
  ActionLogManager::Send_point_up({.result = bought,
                                   .points_get_before = static_cast<int>(plain * firstRate),
                                   .points_get_after = mGainEventPoint,
                                   .points_get_box = mGainEventPoint_Before,
                                   .points_get_1st = static_cast<int>(std::max(plain * firstRate - plain, 0.0f)),
                                   .bonus_chance = mIsChanceStage ? carnival->BonusAddRate : 0,
                                   .bonus_1st = firstRate,
                                   .point_up = bought ? carnival->PointUpBonusAddRate : 0,
                                   .pc_ev_id = save->mID},
                                  false);
}

// Opens the banner, launches the icons one by one and counts the number up as they arrive.
// RewardAnimation starts it only with points to show, so icons, the divisor below, does not start
// from an empty gain.
Task<> PuzzleWinPopup::EventPointGainAnimation(float delay) {
  co_await WaitSeconds(delay);
  mEventBannerGroup->SetLocalScale(0);
  SafeSetActive(mEventBannerBase, true);
  co_await mEventBannerGroup->TweenScale(1, 0.3f).Ease(Ease::OutBack);
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(Key::EventPointEffect_SUI);
  // Ends here with the banner open and before the pulses begin, so there is nothing to stop.
  if (!prefab) co_return;

  Pulse(*mEventPointPortal, 0.4f);
  Pulse(mEventBannerAddPointText->transform(), 0.8f);
  const int icons = std::min(mGainEventPoint, mIconSpawnMax);
  Tween lastFlight;
  for (int icon = 1; icon <= icons; ++icon) {
    lastFlight =
        LaunchEventIcon(prefab, Bind(this, [this, icon, icons] {
                          // The bonus notices begin with the first arrival and run beside the
                          // remaining flights.
                          if (icon == 1) StartTask(playEventBonusEffect());
                          SoundManager::Instance().Play(Key::JV_SE_024);
                          SafeSetActive(mEventBannerAddPointText, true);
                          // Multiplied before it is divided, so the last icon shows the exact
                          // total. For 47 points and 15 icons the first shows 3, the seventh 21
                          // and the last 47.
                          mEventBannerAddPointText->SetText("+" + ToDigitSeparator(mGainEventPoint * icon / icons));
                        }));
    co_await WaitSeconds(icon < icons ? kLaunchSeconds / static_cast<float>(icons) : 0.3f);
  }
  // Comes 0.3 seconds after the last launch. A flight takes 0.5, so the burst is already playing
  // when the last icon arrives, and the pulses stop after that.
  PlayEventPointGetEffect();
  co_await lastFlight;
  StopEventPulses();
}

Tween PuzzleWinPopup::LaunchEventIcon(const std::shared_ptr<Prefab>& prefab, Callback<> arrived) {
  const Ref<SceneObject> object = ResManager::InstantiateGameObject(prefab, mEventIconParent);
  object->GetComponent<Image>()->SetSprite(mEventPointIconSprite);
  const float lean = EngineRandom::Range(-0.25f, 0.25f);
  const float distance = 75 * EngineRandom::Range(1.0f, 1.75f);
  const float size = EngineRandom::Range(0.3f, 0.6f);
  Transform& icon = object->transform();
  // Starts 75 to 131.25 units above the parent and at most a quarter of that height to either
  // side.
  icon.SetLocalPosition(Vector3(lean, 1, 0) * distance);
  icon.SetLocalScale(size);
  icon.TweenScale(size / 3, 0.35f).Ease(Ease::InQuint);
  // The target is read once at launch, so the banner has to be in place by then. The arrival is
  // reported before the icon is destroyed.
  return icon.TweenMove(mEventBannerBase->position(), 0.5f).Ease(Ease::InOutSine).OnComplete([object, arrived] {
    arrived();
    object->Destroy();
  });
}

void PuzzleWinPopup::StopEventPulses() {
  for (Transform* pulsing : {&*mEventPointPortal, &mEventBannerAddPointText->transform()}) {
    // Killing a pulse can leave the object at any size between, so it is eased back to 1. The kill
    // has to come first, or it would take this tween as well.
    Tweens::Of(pulsing).Kill();
    pulsing->TweenScale(1, 0.1f).Ease(Ease::OutSine);
  }
}

void PuzzleWinPopup::PlayEventPointGetEffect() {
  SafeSetActive(mEventBannerGetEffect, true);
  mEventBannerGetEffect->Play(EventPointGetAnimatorStateName, 0);
  // The effect puts itself away when its clip ends. The handler captures nothing, so it does not
  // rely on the popup.
  mEventBannerGetEffect->GetComponent<AnimationEvents>()->mOnAnimationFinish = [](SceneObject& effect) {
    effect.SetActive(false);
  };
}

Task<> PuzzleWinPopup::playEventBonusEffect() {
  // Half the screen's width to the left, up to the limit: a width of 640 gives -320, and 800 gives
  // -367.7.
  mEventBannerBonusEffectRoot->SetAnchoredPosition(
      {-std::min(ScreenUtil::GetLogicScreenSize().x / 2, kWidestBonusOffset),
       mEventBannerBonusEffectRoot->anchoredPosition().y});
  std::vector<Ref<Animator>> notices;
  if (HasFirstBonus()) notices.push_back(mEventBanner1stBonusEffect);
  if (mHasPointUpBonus) notices.push_back(mEventBannerPointUpEffect);
  // One after the other, the first play's bonus before the bought one, so that the two do not
  // cover each other.
  for (const Ref<Animator>& notice : notices) {
    SafeSetActive(notice, true);
    // A notice is over after one full run. Being hidden counts too, or the wait would not end if
    // the popup closed in the middle of it.
    co_await WaitUntil([notice] {
      return !notice->sceneObject().activeInHierarchy() || notice->GetCurrentStateInfo().normalizedTime >= 1;
    });
    SafeSetActive(notice, false);
  }
}

}  // namespace jorvel

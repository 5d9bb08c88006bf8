/*
 * Plays the HUD's presentations: effects made from prefabs on the first effect layer, flights into
 * the counters, and short notices that already belong to the HUD. Most are described by an Effect
 * and run by one coroutine, which loads the prefab, sets it up, listens to its animation events,
 * destroys it and reports the end. Flights have routines of their own, as they wait for things to
 * arrive and not for a clip to finish. Where a prefab cannot be loaded, the picture is left out
 * and the game still goes on.
 */
#include "engine/animation/animator.h"
#include "engine/scene/time.h"
#include "game/flow/game_main.h"
#include "game/puzzle/screen/hud/hud_presenter.h"
#include "game/puzzle/screen/hud/hud_widgets.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/item_cells.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Define::Jorvel::Port;

constexpr float kWinShownAtLeast = 1.5f;
constexpr int kLongestRush = 5;
// Of moves and boosters that fly into the HUD.
constexpr float kHoverSeconds = 0.5f;
constexpr float kRestAfterFlight = 1;
constexpr float kBoosterSpacing = 150;
constexpr float kBoosterStagger = 0.1f;

void Sound(Key sound, std::optional<Port> port = {}) { SoundManager::Instance().Play(sound, {.port = port}); }

}  // namespace

// Gives null when the load fails, so callers test the result. The position is local to the layer.
Task<Ref<SceneObject>> HudPresenter::MakeOnEffectLayer(Key key, Vector3 position) {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(key);
  if (!prefab) co_return nullptr;
  const Ref<SceneObject> made = ResManager::InstantiateGameObject(prefab, mHud->mEffectParent1);
  made->transform().SetLocalPosition(position);
  co_return made;
}

Task<> HudPresenter::PlayEffectCoroutine(Effect effect) {
  const Ref<SceneObject> shown = co_await MakeOnEffectLayer(effect.key);
  // Without a picture both callbacks still come, in their usual order, as the game may be waiting
  // for either. setUp is left out, having nothing to work on.
  if (!shown) {
    effect.firstEvent();
    effect.finished();
    co_return;
  }
  effect.setUp(*shown);
  // Starts as false. It is shared with the handler, so it stays valid even if the finish event
  // comes after a tap has ended this loop.
  const auto ended = std::make_shared<bool>();
  const auto events = shown->GetComponentInChildren<AnimationEvents>(true);
  events->mOnAnimationEvent1 = [first = effect.firstEvent](SceneObject&) { first(); };
  events->mOnAnimationFinish = [ended](SceneObject&) { *ended = true; };
  for (float age = 0; !*ended; age += Time::deltaTime()) {
    // With skippableAfter at 1.5, a tap at 1.2 seconds is ignored and has to be made again. A skip
    // does not call firstEvent, so effects whose first event changes the game, such as
    // PlayContinueEffect, leave skippableAfter unset.
    if (effect.skippableAfter && age >= *effect.skippableAfter && GameMain::Instance().mTouchDownTrg) break;
    co_await NextFrame();
  }
  // Gone before the callback, which may start the next effect on the same layer.
  shown->Destroy();
  effect.finished();
}

void HudPresenter::PlayStartEffect(Done done) {
  Sound(Key::JV_SE_022, Port::SE4);
  Play({.key = Key::Ef_PuzzleStart, .finished = done});
}

void HudPresenter::PlayWinEffect(Done done) {
  Sound(Key::JV_SE_071, Port::SE4);
  // The result's popup follows the effect, and is readied while it plays, in frames after the effect's own build.
  const auto readyResult = [](SceneObject&) { PopupManager::Instance().Ready(Key::PuzzleWinPopup); };
  Play({.key = Key::Ef_PuzzleWin, .skippableAfter = kWinShownAtLeast, .setUp = readyResult, .finished = done});
}

void HudPresenter::PlayContinueEffect(Done gain, Done done) {
  PopupManager::Instance().EnableBlackFilter(false);
  Sound(Key::JV_SE_017, Port::SE4);
  Play({.key = Key::PuzzleContinueEffect, .firstEvent = gain, .finished = done});
}

void HudPresenter::PlayBoosterAllCrushEffect(Done blast) {
  Sound(Key::JV_SE_119);
  Play({.key = Key::Ef_AllCrash, .firstEvent = blast});
}

void HudPresenter::PlayComplimentEffect(Compliment praise, Done done) {
  if (praise == Compliment::NONE) return;
  const bool awesome = praise == Compliment::AWESOME;
  Sound(awesome ? Key::JV_SE_127 : Key::JV_SE_128, Port::SE3);
  Play({.key = awesome ? Key::Ef_PuzzleAwesome : Key::Ef_PuzzleFantastic, .finished = done});
}

void HudPresenter::PlayPreBoosterAnimeEffect(bool doubleUp, std::vector<Define::Item::Id> items, Done done) {
  const auto setUp = [doubleUp, items](SceneObject& notice) {
    notice.GetComponent<NoticeUseBooster>()->Play(doubleUp, items);
    Sound(Key::JV_SE_033);
  };
  // Zero is not the same as leaving it out: a tap ends the effect from its first frame on, while
  // an unset value makes it play to its end.
  Play({.key = Key::NoticeUseBooster, .skippableAfter = 0, .setUp = setUp, .finished = done});
}

void HudPresenter::PlayMoviewBonusAnimeEffect(Define::Ad::PUZZLE_PRE_MOVIE_BONUSKIND kind, Done done) {
  const auto setUp = [kind](SceneObject& notice) {
    notice.GetComponent<MovieBonusEffect>()->SetData(kind);
    Sound(Key::JV_SE_033);
  };
  Play({.key = Key::Ef_MovieBonus, .skippableAfter = 0, .setUp = setUp, .finished = done});
}

void HudPresenter::PlayBoostRushAnimeEffect(Done done) {
  const auto showStreak = [](SceneObject& notice) {
    // The triggers run from trg1 to trg5: a count of 0 gives trg1, and 7 gives trg5.
    const int wins = std::clamp(GameMain::Instance().mPuzzleBoostRushWinCount, 1, kLongestRush);
    notice.transform().Find("Band/Streak")->GetComponent<Animator>()->SetTrigger(fmt::format("trg{}", wins));
  };
  Sound(Key::JV_SE_017);
  Play({.key = Key::Ef_BoostRushBonus,
        .skippableAfter = 0,
        .setUp = showStreak,
        .firstEvent = [] { Sound(Key::JV_SE_111); },
        .finished = done});
}

void HudPresenter::MakeEfCount() {
  // The effect layer places the flash at its own origin. setUp then moves it in world space onto
  // the move counter.
  Play({.key = Key::Ef_Count,
        .setUp = [this](SceneObject& flash) { flash.transform().SetPosition(GetMoveNum()->position()); }});
}

void HudPresenter::GetMoveNumEffect(int moves, Done gain, Done done) {
  mHud->StartRoutine([=, this]() -> Task<> {
    // If the number cannot be loaded, the flight is skipped, and gain and done still come.
    if (const auto number = co_await MakeOnEffectLayer(Key::MovesGetEffect, {0, -100, 0})) {
      Sound(Key::JV_SE_112, Port::SE2);
      const Completion<> arrived;
      number->GetComponent<MovesGetEffect>()->SetData(moves, GetMoveNum()->position(), kHoverSeconds, arrived);
      co_await arrived;
    }
    Sound(Key::JV_SE_005);
    PlayMovePlusAnimeEffect(gain);
    co_await WaitSeconds(kRestAfterFlight);
    done();
  });
}

void HudPresenter::GetBoostersEffect(std::vector<Define::Item::Id> items, std::vector<int> counts, Done done) {
  mHud->StartRoutine([=, this]() -> Task<> {
    Sound(Key::JV_SE_007, Port::SE2);
    // Counts the icons in the air, starting from 0. The landing callbacks share it with this
    // routine.
    const auto flying = std::make_shared<int>();
    for (size_t i = 0; i < items.size(); ++i) {
      const auto button = mHud->GetBoosterIcon(ItemHelper::ItemIdToBoosterId(items[i]));
      if (!button) continue;
      const auto place = static_cast<float>(i);
      // Centres the row on the layer: three items stand at -150, 0 and 150, two at -75 and 75. The
      // subtraction is not reached with an empty list, where it would wrap around.
      const float x = kBoosterSpacing * (place - static_cast<float>(items.size() - 1) / 2);
      const auto icon = co_await MakeOnEffectLayer(Key::ItemIconGetEffect, {x, 0, 0});
      if (!icon) continue;
      // Raised after the load has succeeded, as an icon that was never made would not land and the
      // wait below would not end.
      ++*flying;
      const auto land = [flying, button] {
        --*flying;
        Sound(Key::JV_SE_009);
        if (button) button->UpdateDisplay(true, true);
      };
      // counts needs an entry for each item, as at() throws beyond its end. The third icon flies
      // for 0.7 seconds against 0.5 for the first, so they land one after another.
      icon->GetComponent<ItemIconGetEffect>()->SetData(items[i], counts.at(i), button->transform().position(),
                                                       kHoverSeconds + kBoosterStagger * place, land);
    }
    // Waits after the loop, since an early icon may land while a later one is still loading and
    // bring the count to 0 too soon. With no icons at all this passes at once, and done follows
    // after the rest.
    co_await WaitUntil([flying] { return *flying == 0; });
    co_await WaitSeconds(kRestAfterFlight);
    done();
  });
}

void HudPresenter::PlayMovePlusAnimeEffect(Done gain) { ShowOnce(*mHud->mMovePlusEffect, {}, gain); }
void HudPresenter::NoticeShuffle() { ShowOnce(*mHud->mNoticeShuffle); }
void HudPresenter::NoticeRemainMove() { ShowOnce(*mHud->mNoticeRemainMove); }

void HudPresenter::NoticeScoreShort() {
  ShowOnce(*mHud->mNoticeScoreShort);
  mHud->PointAtFirstStar();
}

}  // namespace jorvel

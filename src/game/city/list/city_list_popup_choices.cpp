// What the player can do in the city list: close it, travel by day or by night, open the special mode, step with the
// arrows, and see a read story scene again. Taps count only while the popup is idle.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/engine.h"
#include "engine/text/format.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/image.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/list/city_list_popup.h"
#include "game/core/util/util.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/player.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using Clip = AnimatorStateNameEnum;
using Port = Define::Jorvel::Port;
using Direction2 = Define::Jorvel::Direction2;

constexpr float kWideAspect = 0.5625f;
constexpr float kNarrowAspect = 0.46182266f;
constexpr std::string_view kBackdropSprite = "walking_on_the_map_1";

// Each call builds a stream of its own, and the click handler is added only at subscription and
// lives as long as that subscription. So `m_JorvelButton` can feed two streams in
// `SubscribeChoices` without either knowing of the other.
Observable<> ClicksOf(const Ref<JORVEL::Button>& button) {
  if (!button) return {};
  return Observable<>([button](Observer<Unit> out) {
    if (button) button->onClick.Add([out] { out.Next({}); }, out.subscription);
  });
}

void PlayTapSound(Port port) { SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = port}); }

// Plays the sound at that address, when it names one.
void PlayAddress(const std::string& address, std::optional<Port> port) {
  const AddressableKeyEnum key = AddressableKeyHelper::ConvertFromAddress(address);
  if (key != kNoKey) SoundManager::Instance().Play(key, {.port = port});
}

// Puts the awaitable of one frame into a Task, the form that `PlayAnimToFinishAsync` hands to
// `WithCancellation`.
Task<> Frame() { co_await NextFrame(); }

}  // namespace

void CityListPopup::SubscribeChoices() {
  Subscriptions& bag = m_ChoiceDisp;
  // Stricter than `AcceptsTaps`: a story replay leaves `m_CurrentState` alone, so without
  // `m_IsPlayDemo` the back key would close the list under a running scene.
  const auto mayClose = [this] { return AcceptsTaps() && !m_IsPlayDemo; };
  const Observable<> backKey = EveryFrameOfWhere(this, [] { return GameMain::Instance().BackKeyTrg(); });
  const Observable<> jorvelHere =
      ClicksOf(m_JorvelButton).Where([] { return ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL; });
  // A tap on the place where the player already is has no journey to make, so it closes the list.
  // With the player in city 7 by day and row 7 selected, the Day button of row 7 ends here;
  // `OnZoneTap` gets the same tap but finds `travels` false.
  const Observable<> staysHere =
      m_OnClickTransition
          .Where([this](const std::tuple<int, Zone, bool>& tap) {
            const auto& [city, zone, canTransition] = tap;
            return city == ThePlayer().mCurrentCityID && zone == ThePlayer().mCurrentTimeZone && city == m_SelectCityId;
          })
          .Select([] { return Unit{}; });
  bag +=
      ClicksOf(m_ButtonClose).Merge(backKey).Merge(jorvelHere).Merge(staysHere).Where(mayClose).Subscribe(this, [this] {
        ExecClosing(true);
      });

  bag += m_OnClickTransition.Subscribe(this, [this](const std::tuple<int, Zone, bool>& tap) {
    const auto& [city, zone, canTransition] = tap;
    OnZoneTap(city, zone, canTransition);
  });
  bag += ClicksOf(m_JorvelButton).Subscribe(this, [this] { OnJorvelTap(); });
  // The list reports row indices, and `m_CityListIndices` turns them into city ids; an index that
  // is not in the map leaves the selection as it was. The story backdrop is hidden as well, since
  // its picture belongs to the city chosen before.
  bag += m_ScrollCtrl->OnSelect().Subscribe(this, [this](int index) {
    if (const auto city = m_CityListIndices.find(index); city != m_CityListIndices.end()) m_SelectCityId = city->second;
    if (m_DemoCanvasGroup) {
      m_DemoCanvasGroup->SetAlpha(0);
      m_DemoCanvasGroup->SetBlocksRaycasts(false);
    }
  });

  SetArrowHolderWidth();
  for (const auto& [direction, image] : m_ListArrow) {
    if (!image) continue;
    // The arrows start transparent and centred. `execArrowAnim` alone decides afterwards which of
    // them shows, once it knows the rows and the selected city.
    image->SetColor(Color::White().WithAlpha(0));
    image->transform().SetAnchoredPosition({0, image->transform().anchoredPosition().y});
    bag += EventTrigger::Of(image->sceneObject()).On(PointerEventType::Click).Subscribe(this, [this, direction] {
      OnArrowTap(direction);
    });
  }
  StartTask(execArrowAnim());
}

void CityListPopup::OnZoneTap(int city, Zone zone, bool canTransition) {
  if (!AcceptsTaps()) return;
  const Data::User::Player& player = ThePlayer();
  const bool here = city == player.mCurrentCityID;
  const bool nightReached = player.mMaxCityIDNight >= city;
  // Both zones need the tapped row to be the selected one, and a place other than where the player
  // stands. Night also needs `canTransition` and `mMaxCityIDNight` at or above the city: with a
  // night maximum of 4, city 5 can be entered by day but not by night.
  const bool travels =
      city == m_SelectCityId &&
      ((zone == Zone::Day && !(here && player.mCurrentTimeZone == Zone::Day)) ||
       (zone == Zone::Night && canTransition && nightReached && !(here && player.mCurrentTimeZone == Zone::Night)));
  if (travels) {
    StartTask(destroyToken(),
              FlyTo(city, zone, Clip::CityListPopupTolby_BaseLayer_CityListPopupTolby_Zephlin2_GoToNextCity,
                    m_GotoCityAnimPlaySoundFrame, m_GotoCityAnimPlaySoundName, false));
    return;
  }
  // A Day tap that does not travel ends in silence; only a refused night is explained. Not having
  // reached the city by night is tested first, so its text wins when `canTransition` is false too.
  if (zone != Zone::Night) return;
  if (!nightReached) {
    StartTask(destroyToken(), ShowDialog(LocalizeManager::GetWording("CITY_ENTER_NIGHTMODE3")));
  } else if (!canTransition) {
    // The flag chooses between the general text and one that names the selected city. If the table
    // has no row for that city, the name in the text is left empty.
    const bool nightOpen = player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode);
    std::string body = LocalizeManager::GetWording("CITY_ENTER_NIGHTMODE1");
    if (nightOpen) {
      const CityData* selected = Masters().mCityDatas->datas.Find(m_SelectCityId);
      body = Format(LocalizeManager::GetWording("CITY_ENTER_NIGHTMODE2"), selected ? selected->LocalizedName() : "");
    }
    StartTask(destroyToken(), ShowDialog(std::move(body)));
  }
}

void CityListPopup::OnJorvelTap() {
  // In the special city itself the click belongs to `jorvelHere` in `SubscribeChoices`, which
  // closes the list; going on here would answer one click twice.
  if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL || !AcceptsTaps()) return;
  // Offline play is looked at only once the mode is open to the player. While it is not, the
  // explaining dialog appears whether or not the game is offline.
  if (m_CanTransitionJorvelMode && !GameMain::Instance().OfflineMode) {
    StartTask(destroyToken(), FlyTo(Define::City::CITY_ID_JORVEL, Zone::Night,
                                    Clip::CityListPopupTolby_BaseLayer_CityListPopupTolby_Zephlin3_GoToSpace,
                                    m_GotoJorvelAnimPlaySoundFrame, m_GotoJorvelAnimPlaySoundName, true));
  } else if (m_CanTransitionJorvelMode) {
    PopupManager::Instance().Show<OfflineWarningPopup>(
        AddressableKeyEnum::OfflineWarningJorvelPopup, PopupManager::CloseType::Back,
        [](OfflineWarningPopup& popup) { popup.InitPopup({}, OfflineWarningPopup::MODE::NORMAL); });
  } else {
    StartTask(destroyToken(), ShowDialog(LocalizeManager::GetWording("CITY_JORVEL_BODY")));
  }
}

Task<> CityListPopup::FlyTo(int city, Zone zone, AnimatorStateNameEnum flight, int frame, std::string sound,
                            bool secondPort) {
  // The order matters: tap sound, flight with its own sound at `frame`, destination, closing. The
  // flight is played without restoring the state, so the popup stays in Animation and refuses
  // further taps until `ExecClosing`. Without an animator the flight and its sound are skipped,
  // but the destination is still sent.
  PlayTapSound(Port::SE1);
  const std::optional<Port> port = secondPort ? std::optional(Port::SE2) : std::nullopt;
  co_await PlayAnimToFinishAsync(
      m_AnimTolby, flight, false, frame, [sound, port] { PlayAddress(sound, port); }, destroyToken());
  // No selection, which is 0, sends no destination, but the popup closes all the same. The closing
  // is silent because the tap has already been heard.
  if (m_SelectCityId > 0) m_OnSelectCity.OnNext({city, zone});
  ExecClosing(false);
}

Task<> CityListPopup::ShowDialog(std::string body) {
  // `body` is taken by value because this coroutine outlives the call that starts it; a reference
  // to the caller's string could dangle by the time the dialog is built.
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back,
      [body](CommonPopup& popup) { popup.InitPopup(CommonPopup::ButtonType::Ok, "", body); });
}

Task<> CityListPopup::PlayAnimToFinishAsync(Ref<Animator> anim, AnimatorStateNameEnum state,
                                            bool revert_state_on_finish, int call_frame, std::function<void()> call,
                                            CancellationToken ct) {
  if (!anim || state == AnimatorStateNameEnum{}) co_return;
  // Animation turns off `AcceptsTaps` for the whole run. The former state comes back only on
  // request, so a caller that passes false must move the popup on by itself.
  const State remembered = std::exchange(m_CurrentState, State::Animation);
  const int layer = AnimatorStateNameHelper::GetStateLayer(state);
  anim->Play(AnimatorStateNameHelper::GetStateHash(state), layer, 0);
  anim->SetSpeed(1);
  // The clip and the time are read a frame after `Play`, when the animator has had an update in
  // which to enter the new state. A time of 1 left by the state before would end the loop below at
  // once.
  co_await WithCancellation(ct, Frame());

  const std::shared_ptr<AnimationClip> clip = anim ? anim->GetCurrentClip(layer) : nullptr;
  bool called = false;
  if (call_frame == 0) {
    call();
    called = true;
  }
  // With no clip, frames cannot be worked out from the normalized time, and -1 puts the call off
  // to the end. With a last frame of 60 and a `call_frame` of 34, the call comes at the first
  // update whose time is 34/60, about 0.57, or later.
  const float lastFrame = clip ? Util::GetAnimationClipMaxFrame(*clip) : -1;
  while (anim) {
    const float time = anim->GetCurrentStateInfo(layer).normalizedTime;
    if (lastFrame >= 0 && !called && lastFrame * time >= static_cast<float>(call_frame)) {
      call();
      called = true;
    }
    if (time >= 1) break;
    co_await WithCancellation(ct, Frame());
  }
  // Catches a frame that the loop never reached: a clip shorter than `call_frame`, no clip, or an
  // animator that went away while playing.
  if (!called && call_frame >= 0) call();
  if (revert_state_on_finish) m_CurrentState = remembered;
}

void CityListPopup::OnArrowTap(Direction2 direction) {
  if (!AcceptsTaps()) return;
  const int row = RowOf(m_SelectCityId);
  if (row < 0 || (direction == Direction2::Prev && row == 0)) return;
  // Only the scroll is asked for here; `m_SelectCityId` changes when the list reports the new row
  // through `OnSelect`. The sound needs a different city in the target row.
  const int target = direction == Direction2::Prev ? row - 1 : row + 1;
  const auto city = m_CityListIndices.find(target);
  if (city != m_CityListIndices.end() && city->second != m_SelectCityId) PlayTapSound(Port::AUTO_SE1);
  m_ScrollCtrl->ScrollTo(static_cast<float>(target));
}

void CityListPopup::SetArrowHolderWidth() {
  if (!m_ListArrowRoot) return;
  const Vector2Int screen = Screen::size();
  const float ratio = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : kWideAspect;
  // `m_ListArrowAspWidth` is not a size: x is the width for wide screens and y the one for narrow
  // screens, and ratios in between are blended linearly. With 740 and 600, a ratio of 0.5 lies
  // 0.62 of the way to narrow and gives about 653. A screen of height 0 counts as wide.
  float width = m_ListArrowAspWidth.x;
  if (ratio <= kNarrowAspect) {
    width = m_ListArrowAspWidth.y;
  } else if (ratio < kWideAspect) {
    width = m_ListArrowAspWidth.x +
            (m_ListArrowAspWidth.y - m_ListArrowAspWidth.x) * (kWideAspect - ratio) / (kWideAspect - kNarrowAspect);
  }
  m_ListArrowRoot->SetSizeDelta({width, m_ListArrowRoot->sizeDelta().y});
}

// The arrows swing while either shows; while neither does, nothing moves until the list or the chosen city changes.
Task<> CityListPopup::execArrowAnim() {
  for (const double start = Time::time();;) {
    const int rows = static_cast<int>(m_CityListIndices.size());
    const int row = RowOf(m_SelectCityId);
    // Time wraps at `m_ListArrowDuration`: after 7 seconds with a duration of 3, the curve is read
    // at 1/3. The sign mirrors the swing, so the two arrows move apart and together.
    const auto elapsed = static_cast<float>(std::fmod(Time::time() - start, m_ListArrowDuration));
    bool anyShown = false;
    for (const auto& [direction, image] : m_ListArrow) {
      if (!image) continue;
      const float sign = direction == Direction2::Next ? 1.0f : -1.0f;
      const float swing = m_ListArrowEase.empty() ? 0 : m_ListArrowEase.Evaluate(elapsed / m_ListArrowDuration);
      image->transform().SetAnchoredPosition(
          {sign * swing * m_ListArrowMoveX, image->transform().anchoredPosition().y});
      // An arrow is hidden at its own end of the list. Of 5 rows, row 0 shows only Next and row 4
      // only Prev; a single row, or a selected city without a row, shows neither.
      const bool atEnd = direction == Direction2::Prev ? row == 0 : row == rows - 1;
      const bool shown = rows >= 2 && m_SelectCityId >= 1 && row >= 0 && !atEnd;
      image->SetAlpha(shown ? 1 : 0);
      anyShown |= shown;
    }
    if (anyShown) {
      co_await NextFrame();
    } else {
      // The values of this pass are captured by copy and compared with the live ones, so the loop
      // sleeps until a redraw could differ.
      co_await WaitUntilTimeless([this, rows, row, city = m_SelectCityId] {
        return static_cast<int>(m_CityListIndices.size()) != rows || m_SelectCityId != city || RowOf(city) != row;
      });
    }
  }
}

void CityListPopup::OnStoryTap(int storyId) {
  if (!AcceptsTaps()) return;
  Data::User::StoryDemoSaves& stories = *Data::UserData::Instance().mStoryDemos;
  const int id = Data::User::StoryDemoSaves::ConvertIdFromStoryID(storyId);
  // The saves are asked with the converted id, while `ReplayStory` gets the story id itself. A
  // scene replays only if it was read and belongs to the selected city.
  if (!stories.IsAlreadyRead(id) || stories.GetCityID(id) != m_SelectCityId) return;
  StartTask(destroyToken(), ReplayStory(storyId, m_SelectCityId));
}

Task<> CityListPopup::ReplayStory(int storyId, int cityId) {
  if (m_LoadedDemoImageCityId != cityId && m_DemoCityImage) {
    // Raycasts are blocked before the load, so that taps during the wait do not reach the list.
    // The city id is also stored before the wait, which keeps a second replay from loading the
    // same picture again.
    if (m_DemoCanvasGroup) m_DemoCanvasGroup->SetBlocksRaycasts(true);
    m_LoadedDemoImageCityId = cityId;
    // Gives odd numbers padded to three digits: city 1 loads `PuzzleBg001Atlas`, city 12 loads
    // `PuzzleBg023Atlas`.
    const std::string address = fmt::format("PuzzleBg{:03}Atlas", 2 * cityId - 1);
    const std::shared_ptr<SpriteAtlas> atlas = co_await ResManager::Instance().Load<SpriteAtlas>(address);
    // Without the picture the scene plays over a plain backdrop.
    if (m_DemoCityImage) m_DemoCityImage->SetSprite(atlas ? atlas->GetSprite(kBackdropSprite) : nullptr);
  }
  Data::User::StoryDemoSaves& stories = *Data::UserData::Instance().mStoryDemos;
  // The scene is reserved with its callbacks first and played afterwards. `onStart` shows the
  // backdrop and sets `m_IsPlayDemo`, which bars closing; `onFinish` must undo both, or the list
  // could no longer be closed.
  stories.ReserveStory(storyId, {.canStep = false,
                                 .canBeforeMove = false,
                                 .interrupt = true,
                                 .canResumeRetry = false,
                                 .onStart = Bind(this,
                                                 [this] {
                                                   if (m_DemoCanvasGroup) {
                                                     m_DemoCanvasGroup->SetAlpha(1);
                                                     m_DemoCanvasGroup->SetBlocksRaycasts(true);
                                                   }
                                                   if (m_DemoCityImage) m_DemoCityImage->SetAlpha(1);
                                                   m_IsPlayDemo = true;
                                                 }),
                                 .onFinish = Bind(this, [this] {
                                   if (m_DemoCanvasGroup) {
                                     m_DemoCanvasGroup->SetAlpha(0);
                                     m_DemoCanvasGroup->SetBlocksRaycasts(false);
                                   }
                                   m_IsPlayDemo = false;
                                 })});
  co_await stories.Play();
}

}  // namespace jorvel

// The notice board's state, which follows the link that the player tapped on it, and the highlights that the header
// and the footer play once after each map load.
#include "game/actionlog/action_log_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/city/city_constants.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/collection/collection_screen.h"
#include "game/core/text/string_utils.h"
#include "game/events/login_bonus.h"
#include "game/events/notices/notice_popup.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"
#include "game/social/friends/scene/friend_scene_controller.h"
#include "game/story/demo/story_demo_manager.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/popup_manager.h"
#include "wire/schedule_records.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using DeepLink = DeepLinks::DeepLink;
using Zone = Define::City::TimeZone;
using NoticeEffect = Data::User::CitySaves::NoticeEffect;

// Pages of the mail box, the missions and the shop, as those screens number them.
constexpr int kMailReceive = 0;
constexpr int kMailSend = 1;
constexpr int kMailAccept = 2;
constexpr int kTodoDaily = 0;
constexpr int kTodoCity = 1;
constexpr int kTodoEvent = 2;
constexpr int kShopPurchase = 0;
constexpr int kShopCoin = 4;
constexpr int kTimeZoneCount = 2;
// A link whose id is -1 is treated in FollowNoticeLink like one with no id at all.
constexpr int kNoStory = -1;

// An argument that is absent gives nullopt rather than a default, so each caller picks its own
// fallback: a city jump without its city leads back, while a login bonus without its group goes on
// with 0.
std::optional<int> IntegerArgument(const DeepLinks::DeepLinkTarget& link, const std::string& name) {
  const auto found = link.arguments.find(name);
  if (found == link.arguments.end()) return std::nullopt;
  return TryParse<int>(found->second);
}

// The match is exact: "true" and "True" count, while "TRUE", "1" and an absent argument all give
// false.
bool BooleanArgument(const DeepLinks::DeepLinkTarget& link, const std::string& name) {
  const auto found = link.arguments.find(name);
  return found != link.arguments.end() && (found->second == "true" || found->second == "True");
}

}  // namespace

// A board opened from the menu goes back to the menu.
StateMode CitySceneController::MenuReturnState() const {
  // The menu is chosen only if its number is neither negative nor as high as the city's. Menu 1
  // and city 2 give Menu; menu -1, or two equal numbers, give City.
  const int menu = GetLastTransitionNum(StateMode::Menu, true);
  const int city = GetLastTransitionNum(StateMode::City, true);
  return menu >= 0 && menu < city ? StateMode::Menu : StateMode::City;
}

// The board's link is followed as it closes; a board that goes without closing, or never opens, leads back. Offline the
// warning leads back too, unless it took the player to the title.
void CitySceneController::OnNotice_Enter() {
  // Cleared before the offline branch, so that both ways through this state clear it.
  ThePlayer().HasShowNoticePopup = false;
  const StateMode back = MenuReturnState();
  PopupManager& popups = PopupManager::Instance();
  if (GameMain::Instance().OfflineMode) {
    // Stays true until the callback given to InitPopup runs. The result handler calls EndState
    // only while it is true, or when the popup failed to show. It is shared because both callbacks
    // run after this method has returned.
    const auto toTitle = std::make_shared<bool>(true);
    popups.ShowThen<OfflineWarningPopup>(
        AddressableKeyEnum::OfflineWarningPopup, PopupManager::CloseType::Back,
        [toTitle](OfflineWarningPopup& popup) { popup.InitPopup([toTitle] { *toTitle = false; }); },
        Bind(this, [this, back, toTitle](PopupResult shown) {
          if (shown == PopupResult::Failed || !*toTitle) EndState("", back);
        }));
    return;
  }
  // Shared by the closing handler and the result handler, so that only one of them moves the scene
  // on. The closing handler sets it before it follows the link; a result that arrives with it
  // still false means no link was followed, and the state ends towards the return state.
  const auto followed = std::make_shared<bool>(false);
  popups.ShowThen<NoticePopup>(AddressableKeyEnum::MenuNoticePopup, PopupManager::CloseType::Back,
                               Bind(this,
                                    [this, followed](NoticePopup& board) {
                                      board.InitPopup();
                                      m_StateDisp += board.OnOpend.Add(this, [this] {
                                        m_CanChangeMode = true;
                                        if (m_CityCtrl) m_CityCtrl->HideStageRoot();
                                      });
                                      // First() limits this to one closing notification, so a link
                                      // cannot be followed twice for the same board.
                                      m_StateDisp += board.OnClosing().First().Subscribe(
                                          this, [this, followed](NoticePopup* closed) {
                                            *followed = true;
                                            // Undoes the HideStageRoot made when the board opened,
                                            // before the link takes the scene elsewhere.
                                            if (m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
                                            ClearMapAutoMoves();
                                            // Set before the link is followed, because most routes
                                            // below end in ChangeMode.
                                            m_CanChangeMode = true;
                                            // The return state is worked out again at this moment;
                                            // the value taken on entry serves only the result
                                            // handler.
                                            FollowNoticeLink(closed->DeepLinkArgs(), MenuReturnState());
                                          });
                                    }),
                               Bind(this, [this, followed, back](PopupResult) {
                                 if (!*followed) EndState("", back);
                               }));
}

// Turns a link into one move of the scene. Mail, missions, shop and events become a state of this
// scene, the collection and friends routes leave for another game state, and a story or a city
// jump goes on asynchronously. A route that is unknown, or whose condition is not met, ends in
// ChangeMode(back), so that the scene does not stay in the notice state with no board on it.
void CitySceneController::FollowNoticeLink(const DeepLinks::DeepLinkTarget& link, StateMode back) {
  using Start = CollectionScreen::StartMode;
  const auto openCollection = [this](Start start) {
    // The transition carries no argument for the collection, so the start page is left in static
    // state and has to be set before the transition begins.
    CollectionScreen::SetStartMode(start, false);
    TransitionOtherGameState(GameStateManager::GameStateType::Collection, GameStateManager::FadeType::TIPS,
                             GameStateManager::TipsDisplay::PuzzleOther);
  };
  const auto openFriends = [this](FriendSceneController::Mode mode) {
    // As with the collection, the mode is handed over through a static call and must come before
    // the transition.
    FriendSceneController::SetAwakeMode(mode, GameStateManager::GameStateType::City);
    TransitionOtherGameState(GameStateManager::GameStateType::Friend, GameStateManager::FadeType::TIPS,
                             GameStateManager::TipsDisplay::PuzzleOther);
  };
  switch (link.route) {
    // The page is stored before the change of state, since ChangeMode is told only which state to
    // enter. The mission and shop routes keep the same order.
    case DeepLink::Mail_Receive: m_OpenMailMode = kMailReceive; return ChangeMode(StateMode::Mail);
    case DeepLink::Mail_Send: m_OpenMailMode = kMailSend; return ChangeMode(StateMode::Mail);
    case DeepLink::Mail_Accept: m_OpenMailMode = kMailAccept; return ChangeMode(StateMode::Mail);
    case DeepLink::Todo_City: m_OpenTodoMode = kTodoCity; return ChangeMode(StateMode::ToDo);
    case DeepLink::Todo_Daily: m_OpenTodoMode = kTodoDaily; return ChangeMode(StateMode::ToDo);
    case DeepLink::Todo_Event: m_OpenTodoMode = kTodoEvent; return ChangeMode(StateMode::ToDo);
    case DeepLink::MyRoom_MyData: return openCollection(Start::MYDATA);
    case DeepLink::MyRoom_Partner: return openCollection(Start::PARTNER);
    case DeepLink::MyRoom_Album_Story: return openCollection(Start::ALBUM_STORY);
    case DeepLink::MyRoom_Album_Manual: return openCollection(Start::ALBUM_MANUAL);
    case DeepLink::MyRoom_Icon: return openCollection(Start::ICON);
    case DeepLink::Friend_MyFriend: return openFriends(FriendSceneController::Mode::FriendList);
    case DeepLink::Friend_Search: return openFriends(FriendSceneController::Mode::SearchList);
    case DeepLink::Friend_Requesting: return openFriends(FriendSceneController::Mode::RequestingList);
    case DeepLink::Shop_Purchase:
    case DeepLink::Shop_Coin: {
      // Both shop routes share the entry log below and differ only in the page: 4 for Shop_Coin, 0
      // for Shop_Purchase.
      m_OpenShopMode = link.route == DeepLink::Shop_Coin ? kShopCoin : kShopPurchase;
      // Raised first and then logged, so the record counts this visit: a stored 4 becomes 5 and 5
      // is sent. The daily sale's banner raises the same counter, so the total covers both
      // entrances.
      const int entries = ++TheSave().mActionLogSaves->mShopEntryNum;
      ActionLogManager::Send_enter({.type = ActionLog::ShopEntrance::Notice,
                                    .place = 1,
                                    .schedule_id = NoticeBoard::SelectScheduleID(),
                                    .total_count = entries},
                                   true);
      return ChangeMode(StateMode::Shop);
    }
    case DeepLink::AR:
      // The same way as from the menu.
      return OpenArMenu();
    case DeepLink::Event_BoostRush:
      // A notice can still link to an event that has no current save; opening its state then would
      // have nothing to work on, so the link leads back. The present carnival is checked in the
      // same way.
      if (!ScheduleManager::Instance().mCurrentSave_BoostRush()) return ChangeMode(back);
      return ChangeMode(StateMode::BoostRush);
    case DeepLink::Event_PresentCarnival:
      if (!ScheduleManager::Instance().mCurrentSave_PresentCarnival()) return ChangeMode(back);
      return ChangeMode(StateMode::PresentCarnival);
    case DeepLink::City_Jump: return FollowCityJump(link, back);
    case DeepLink::StoryDemo: {
      // The scene waits in this state, with changes let through, until the story has ended either way.
      const std::optional<int> story = IntegerArgument(link, "id");
      if (!story || *story == kNoStory) return ChangeMode(back);
      // One continuation serves both callbacks of Play, and the bool that the first receives is
      // ignored.
      const auto after = Bind(this, [this, back] { ChangeMode(back); });
      StoryDemoManager::Instance().Play(*story, [after](bool) { after(); }, after);
      return;
    }
    case DeepLink::LoginBonus: {
      const auto& bonus = GameMain::Statics().mGetLoginBonusResponse;
      // The dialog needs a response that holds at least one bonus. Both a null response and an
      // empty list lead back.
      if (!bonus || bonus->LoginBonus.empty()) return ChangeMode(back);
      // Passed through a static field, so it has to be set before the state changes. It is written
      // on each such link, with 0 for a missing GroupID, so a group from an earlier link does not
      // linger.
      LoginBonuses::Statics().mLoginBonusDisplayDirectTargetID = IntegerArgument(link, "GroupID").value_or(0);
      return ChangeMode(StateMode::ShowDialogLoginBonusDirect);
    }
    default: return ChangeMode(back);
  }
}

// Handles two kinds of target: the city with CITY_ID_JORVEL, which has its own condition and jump,
// and the numbered cities below it, which need a save with the wanted time zone open. A jump that
// succeeds ends in the City state, even if the board came from the menu; back is used only for
// refusals.
void CitySceneController::FollowCityJump(const DeepLinks::DeepLinkTarget& link, StateMode back) {
  const std::optional<int> city = IntegerArgument(link, "city");
  // CITY_ID_JORVEL is the highest id accepted, so the branch below takes the top of the range and
  // the rest of the method sees only lower ids.
  if (!city || *city < 1 || *city > Define::City::CITY_ID_JORVEL) return ChangeMode(back);
  const bool force = BooleanArgument(link, "force");
  if (*city == Define::City::CITY_ID_JORVEL) {
    if (!force && !TheSave().mCitys->CanGotoJorvelMode()) return ChangeMode(back);
    StartTask([this]() -> Task<> {
      co_await JumpToJorvelStageAsync({});
      ChangeMode(StateMode::City);
    });
    return;
  }
  Zone zone = Zone::Day;
  // Anything outside 1 to kTimeZoneCount falls back to Day instead of refusing the jump: 2 is cast
  // to its zone, while 0, 3 or no argument give Day.
  if (const std::optional<int> given = IntegerArgument(link, "timezone"); given && *given > 0) {
    zone = *given <= kTimeZoneCount ? static_cast<Zone>(*given) : Zone::Day;
  }
  const std::shared_ptr<Data::User::CitySave> save = TheSave().mCitys->GetCitySaveDataIfExists(*city);
  // Force opens the zone in the player's save itself, not just for this jump. It cannot make up
  // for a missing save: a city without one is refused on the next line, forced or not.
  if (force && save && !save->IsOpened(zone)) save->SetOpen(zone);
  if (!save || !save->IsOpened(zone)) return ChangeMode(back);
  const Data::User::Player& player = ThePlayer();
  // The player is already in that city and zone, so nothing is loaded. Both must match; the same
  // city in its other zone is still a jump.
  if (*city == player.mCurrentCityID && zone == player.mCurrentTimeZone) return ChangeMode(back);
  // City and zone are copied because the task can outlive this call, and link is only a reference.
  StartTask([this, city = *city, zone]() -> Task<> {
    co_await JumpToCityStageAsync(city, 0, zone, {});
    if (m_CityCtrl) m_CityCtrl->ChangeMode(CityObject::StateMode::City, true);
    ChangeMode(StateMode::City);
  });
}

Task<> CitySceneController::OnNoticeSomethingPossibleEffect_Enter() {
  const auto [key, token] = GetCancellationToken();
  auto& shown = TheSave().mCitys->NoticeEffectState;
  // An effect with no entry counts as pending, like one stored as false. The lookup uses contains
  // and at, so that asking does not add an entry.
  const auto pending = [&shown](NoticeEffect effect) { return !shown.contains(effect) || !shown.at(effect); };
  // Each highlight is done once its button has begun to play it.
  const auto starTrunkDone = std::make_shared<bool>(true);
  // Both flags start as done and are cleared only when a highlight is really started. With nothing
  // pending, or with the bar missing, the wait below passes at its first check.
  const auto todoDone = std::make_shared<bool>(true);
  if (pending(NoticeEffect::Header_StarTrunk)) {
    if (m_Header) {
      m_Header->SetContentsAnim(CockpitHeader::Contents::StarTrunk, CockpitHeader::AnimFlag::Auto);
      m_Header->RestartUpdateContents(CockpitHeader::Contents::StarTrunk);
      *starTrunkDone = false;
    }
    shown[NoticeEffect::Header_StarTrunk] = true;
  }
  if (pending(NoticeEffect::Footer_ToDo)) {
    if (m_Footer) {
      m_Footer->RestartUpdateContents({CockpitFooter::Contents::ToDo});
      *todoDone = false;
    }
    shown[NoticeEffect::Footer_ToDo] = true;
  }
  co_await WithCancellation(
      token, WaitUntil([this, starTrunkDone, todoDone] {
        // A header that has gone counts as done, or the wait would never end. The flag latches: if
        // the trunk's update is over before the footer's begins, the trunk still counts as done.
        if (!*starTrunkDone && (!m_Header || m_Header->IsContentsUpdating(CockpitHeader::Contents::StarTrunk))) {
          *starTrunkDone = true;
        }
        if (!*todoDone && (!m_Footer || m_Footer->IsContentsUpdating(CockpitFooter::Contents::ToDo))) {
          *todoDone = true;
        }
        return *starTrunkDone && *todoDone;
      }));
  // The token is released here, once the wait has ended and before the scene moves on.
  CancelAsync(key);
  PassTo(StateMode::City);
}

}  // namespace jorvel

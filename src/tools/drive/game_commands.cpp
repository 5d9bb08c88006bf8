// The commands that know the game.

#include <fmt/format.h>
#include <sqlite3.h>

#include <sstream>

#include "app/local_server.h"
#include "engine/base/enum_names.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/flow/game_state.h"
#include "game/flow/game_state_manager.h"
#include "game/net/login_steps.h"
#include "game/photo/photograph_manager.h"
#include "game/save/commerce/act_record.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/save_writer.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/widgets/button.h"
#include "platform/services/house_ads.h"
#include "platform/services/test_store.h"
#include "platform/settings.h"
#include "server/schema.h"
#include "tools/drive/city_commands.h"
#include "tools/drive/driver.h"
#include "tools/drive/event_commands.h"
#include "tools/drive/pair_commands.h"
#include "tools/drive/photo_commands.h"
#include "tools/drive/screen_reader.h"
#include "tools/drive/server_commands.h"
#include "tools/drive/settle_commands.h"
#include "tools/drive/show.h"
#include "tools/drive/stage_commands.h"

namespace jorvel {
namespace {

// No cipher text has this length.
constexpr std::string_view kUnreadable = "cut short";
// An empty map, compressed: the LZ4 extension of one byte unpacked, a block of one literal.
constexpr uint8_t kBlankRecord[] = {0xc9, 0, 0, 0, 7, 0x63, 0xd2, 0, 0, 0, 1, 0x10, 0x80};
// An array that holds a version alone, as a record's first member: `[1]`.
constexpr uint8_t kVersionAlone[] = {0x91, 0x01};
// The failures of requests and downloads that a player can try again.
constexpr std::string_view kRetriedPopups[] = {"NetworkErrorPopup", "NetworkErrorFirstPopup", "NetworkResErrorPopup"};

void UntilPopup(Driver& driver, const std::string& id, Value&) {
  const auto takesInput = [&] {
    const Ref<PopupBase> current = PopupManager::HasInstance() ? PopupManager::Instance().CurrentPopup() : nullptr;
    return current && current->Id() == id && current->IsPlayable();
  };
  driver.Until(takesInput, fmt::format("the popup '{}'", id));
}

// Empty until start-up has chosen the first.
std::string StateName() {
  const Ref<GameState> state = GameStateManager::HasInstance() ? GameStateManager::Instance().GameState : nullptr;
  return state ? state->GameStateKey : "";
}

GameStateManager::GameStateType StateNamed(const std::string& name) {
  const auto state = EnumFromName<GameStateManager::GameStateType>(name);
  if (!state) throw DriveError(fmt::format("there is no state '{}'", name));
  return *state;
}

// `until state City|Title` waits for either.
void UntilState(Driver& driver, const std::string& names, Value& answer) {
  std::vector<std::string> wanted;
  std::istringstream words(names);
  for (std::string name; std::getline(words, name, '|');) wanted.push_back((StateNamed(name), name));
  const auto reached = [&] {
    return std::ranges::find(wanted, StateName()) != wanted.end() && !GameStateManager::Instance().IsBusy();
  };
  driver.Until(reached, fmt::format("the state '{}'", names));
  if (wanted.size() > 1) answer.Set("state", StateName());
}

// Ends when the old state has gone.
void GoToState(Driver& driver, const std::string& name, Value&) {
  const GameStateManager::GameStateType next = StateNamed(name);
  driver.Until([] { return !StateName().empty() && !GameStateManager::Instance().IsBusy(); }, "any state");
  const Ref<GameState> old = GameStateManager::Instance().GameState;
  GameStateManager::Instance().SetNextGameState(next);
  driver.Until([&] { return !old; }, "the state to be left");
}

// A well-formed device id that no installation of these runs makes.
constexpr std::string_view kForeignId = "0b5c4f4e-2d0a-4c56-9a53-5f3c2e1d7a90";

// Marks the SQLite file as written by a newer version of the server, whose tables this one does not know.
void MakeNewer(const std::filesystem::path& file) {
  sqlite3* connection = nullptr;
  const std::string script = fmt::format("PRAGMA user_version = {}", server::kSchemaVersion + 1);
  const bool done = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(connection, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  const std::string error = sqlite3_errmsg(connection);
  sqlite3_close(connection);
  if (!done) throw DriveError(fmt::format("{} cannot be made newer: {}", file.string(), error));
}

// Drops one of the database's tables, as a file of this version's number whose tables are not the server's has them.
void DropTable(const std::filesystem::path& file) {
  sqlite3* connection = nullptr;
  const bool done = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(connection, "DROP TABLE mails", nullptr, nullptr, nullptr) == SQLITE_OK;
  const std::string error = sqlite3_errmsg(connection);
  sqlite3_close(connection);
  if (!done) throw DriveError(fmt::format("{} cannot lose a table: {}", file.string(), error));
}

// The connection of another program that holds a database, and keeps every other connection out until it closes.
using Holder = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Holder& HeldDatabase() {
  static Holder holder(nullptr, sqlite3_close);
  return holder;
}

void HoldWith(const std::filesystem::path& file, const char* script) {
  sqlite3* connection = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
  Holder holder(connection, sqlite3_close);
  if (opened != SQLITE_OK || sqlite3_exec(connection, script, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw DriveError(fmt::format("{} cannot be held: {}", file.string(), sqlite3_errmsg(connection)));
  }
  HeldDatabase() = std::move(holder);
}

void Hold(const std::filesystem::path& file) { HoldWith(file, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"); }

// As a program that only reads the file, with the rollback journal that SQLite's own tools use: it keeps nobody from
// reading it, but every other connection from writing it.
void HoldForReading(const std::filesystem::path& file) {
  HoldWith(file, "PRAGMA journal_mode = DELETE; BEGIN; SELECT count(*) FROM sqlite_schema");
}

// Each file named, within the data folder, is left unreadable while the game is closed, as a cut write or a failing
// disk would leave it. A file named after `blank` is left holding an empty map instead, in the save's cipher and
// compression, as a value that decodes but is no record of the game's; one named after `version` holds `[1]`, an
// array of a version alone; one named after `foreign` holds a well-formed device id of another installation's; a
// database named after `newer` is marked as a newer version's, one named after `tables` loses its mails table, one
// named after `held` is held by another program until the next relaunch, and one named after `reading` is read by
// another program, which holds it for reading as long. Each folder named after `lose` loses the
// files directly in it, as a player who cleans up by hand would leave it.
void Relaunch(Driver& driver, const std::string& names, Value& answer) {
  static constexpr std::string_view kForms[] = {"lose",  "blank",  "version", "foreign",
                                                "newer", "tables", "held",    "reading"};
  std::vector<std::pair<std::filesystem::path, Bytes>> damaged;
  std::vector<std::filesystem::path> emptied;
  std::vector<std::filesystem::path> newer;
  std::vector<std::filesystem::path> lessTables;
  std::vector<std::filesystem::path> held;
  std::vector<std::filesystem::path> read;
  std::istringstream words(names);
  for (std::string name; words >> name;) {
    const std::string form = std::ranges::count(kForms, name) ? name : "";
    if (!form.empty() && !(words >> name)) {
      throw DriveError(form == "lose" ? "say which folder of the data folder loses its files"
                                      : fmt::format("say which file is to be made {}", form));
    }
    const bool lose = form == "lose";
    const std::filesystem::path path = Settings::Current().DataFolder() / name;
    if (!IsSafeRelativePath(name) ||
        !(lose ? std::filesystem::is_directory(path) : std::filesystem::is_regular_file(path))) {
      throw DriveError(fmt::format("the data folder has no {} '{}'", lose ? "folder" : "file", name));
    }
    if (lose) {
      emptied.push_back(path);
    } else if (form == "newer") {
      newer.push_back(path);
    } else if (form == "tables") {
      lessTables.push_back(path);
    } else if (form == "held") {
      held.push_back(path);
    } else if (form == "reading") {
      read.push_back(path);
    } else if (form == "foreign") {
      damaged.emplace_back(path, ToBytes(kForeignId));
    } else if (form == "blank" || form == "version") {
      damaged.emplace_back(
          path, CryptUtils::EncryptRJ128(form == "blank" ? ByteSpan(kBlankRecord) : ByteSpan(kVersionAlone)));
    } else {
      damaged.emplace_back(path, ToBytes(kUnreadable));
    }
  }
  int deleted = 0;
  driver.Relaunch([&] {
    HeldDatabase().reset();
    for (const auto& [file, bytes] : damaged) {
      if (const std::error_code error = ReplaceFile(file, bytes)) {
        throw DriveError(fmt::format("{} cannot be damaged: {}", file.string(), error.message()));
      }
    }
    std::ranges::for_each(newer, MakeNewer);
    std::ranges::for_each(lessTables, DropTable);
    std::ranges::for_each(held, Hold);
    std::ranges::for_each(read, HoldForReading);
    for (const std::filesystem::path& folder : emptied) {
      for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && std::filesystem::remove(entry.path())) ++deleted;
      }
    }
  });
  if (!emptied.empty()) answer.Set("deleted", deleted);
}

// The stand-in store's payments fail, or go through again.
void SwitchStore(Driver&, const std::string& argument, Value&) {
  auto* store = Store::CurrentAs<TestStore>();
  if (!store) throw DriveError("the game does not sell through the test store");
  if (argument != "fail" && argument != "pay") throw DriveError("say fail or pay");
  store->failPayments = argument == "fail";
}

// The stand-in ad network finds no more films to load, or finds them again.
void SwitchAds(Driver&, const std::string& argument, Value&) {
  auto* network = AdNetwork::CurrentAs<HouseAds>();
  if (!network) throw DriveError("the game does not show the stand-in's films");
  if (argument != "nofill" && argument != "fill") throw DriveError("say nofill or fill");
  network->fault = argument == "nofill" ? HouseAds::Fault::NoFill : HouseAds::Fault::None;
}

// `fail popup ID`: from now on that popup fails to load, as one whose prefab is missing does; `all` makes every popup
// fail, and `off` ends every failure.
void FailPopups(Driver&, const std::string& argument, Value&) {
  const bool known = argument == "off" || argument == PopupManager::kEveryPopup ||
                     AddressableKeyHelper::ConvertFromAddress(argument) != kNoKey ||
                     AddressablePseudo::Instance().GetCatalogByAddress(argument) != nullptr;
  if (!known) throw DriveError(fmt::format("no popup '{}'; say an id, all or off", argument));
  PopupManager::FailLoads(argument == "off" ? "" : argument);
}

// Taps the first of these buttons that a tap reaches inside one of these popups. False when there is none.
bool TapInPopup(Driver& driver, std::span<const std::string_view> buttons, std::span<const std::string_view> popups) {
  for (const ScreenReader::TapTarget& button : ScreenReader::Buttons(buttons)) {
    const Ref<PopupBase> popup = button.object->GetComponentInParent<PopupBase>();
    if (popup && std::ranges::find(popups, popup->Id()) != popups.end() && GameTakesTap(*button.object)) {
      driver.Tap(button.point);
      return true;
    }
  }
  return false;
}

// `retry on`: from now on, whenever a command waits, a patient player meets each failed request: Retry on a network
// error and OK on a failed download; on an answer of maintenance, back to the title and, a known player, in again; and
// the same on the warning that the game is offline, whose way to the title logs in again. So scripts go on through
// requests that fail at random.
void SwitchRetry(Driver& driver, const std::string& argument, Value&) {
  if (argument != "on" && argument != "off") throw DriveError("say on or off");
  if (argument == "off") return driver.SetHabit({});
  driver.SetHabit([&driver] {
    static constexpr std::string_view kRetries[] = {"BtnRetry", "BtnOK"};
    static constexpr std::string_view kToTitle[] = {"BtnReboot"};
    static constexpr std::string_view kMaintenance[] = {"GotoTitleMaintenancePopup"};
    static constexpr std::string_view kOffline[] = {"OfflineWarningPopup", "OfflineWarningJorvelPopup"};
    static constexpr std::string_view kPlay[] = {"BtnPlay"};
    if (TapInPopup(driver, kRetries, kRetriedPopups)) return;
    if (TapInPopup(driver, kToTitle, kMaintenance)) {
      return Log::Warning("The driver takes the way to the title that an answer of maintenance offers");
    }
    if (TapInPopup(driver, kToTitle, kOffline)) {
      return Log::Warning("The driver goes to the title from the offline warning, to log in again");
    }
    const bool known = !Data::UserData::IsDisposed() && Data::UserData::Instance().mPlayer &&
                       Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::FirstLogined);
    if (!known || StateName() != "Title" || GameStateManager::Instance().IsBusy() ||
        PopupManager::Instance().GetActivePopupCount() > 0) {
      return;
    }
    for (const ScreenReader::TapTarget& button : ScreenReader::Buttons(kPlay)) {
      if (GameTakesTap(*button.object)) return driver.Tap(button.point);
    }
  });
}

// What the built-in server holds of the player: friends, requests either way, and the mails that the game holds
// together with those that it has not yet taken away, each counted once. Nothing on another server.
void TallyCircle(const Data::User::Player& player, Value& answer) {
  LocalServer* local = Engine::Find<LocalServer>();
  const auto circle = local && local->serves() && !player.FriendCode.empty()
                          ? local->server().CircleOf(player.FriendCode)
                          : std::nullopt;
  std::set<std::string> mails;
  for (const auto& mail : player.MailReceiveHideData) mails.insert(mail->MailID);
  for (const auto& mail : player.MailReceiveShowData) mails.insert(mail->MailID);
  if (circle) {
    answer.Set("friends", circle->friends);
    answer.Set("requests", circle->requests);
    mails.insert(circle->mailIds.begin(), circle->mailIds.end());
  }
  answer.Set("mail", std::ssize(mails));
}

// The points of the events under way: the carnival's own and its friends', and a boost rush's streak.
void TallyEvents(const Data::User::EventSaves& events, Value& answer) {
  int carnival = 0;
  int friendPoints = 0;
  int streak = 0;
  for (const auto& [id, save] : events.mSaves) {
    if (const auto* gifts = dynamic_cast<const Data::User::PresentCarnivalSave*>(save.get())) {
      carnival += gifts->mPoint;
      friendPoints += gifts->mFriendPoint;
    } else if (const auto* rush = dynamic_cast<const Data::User::BoostRushSave*>(save.get())) {
      streak += rush->mWinCount;
    }
  }
  answer.Set("carnival", carnival);
  answer.Set("friend_points", friendPoints);
  answer.Set("boost_rush", streak);
}

// Whose account the last login of the run gave, beside the save's player.
std::string_view AccountName(Jorvel_App_API::AccountStanding standing) {
  using enum Jorvel_App_API::AccountStanding;
  switch (standing) {
    case Own: return "own";
    case AnotherPlayers: return "another player's";
    case ServerAhead: return "further on the server";
  }
  return "";
}

// `tally [NAME=N...]`: once all that waits to be saved has been written, answers what the save holds that a player
// would miss: stages cleared, stars, coins, photographs once the album is loaded, hearts and the minutes of unlimited
// hearts, every other item held as `item.ID` (boosters, films, partners, icons and frames owned), the souvenir boxes,
// the purchases paid for, the points of the events under way, the mails held, friends and requests, the name, icon
// and partner chosen, and whose the account of the run's last login is (`own` before any). Fails when the disk refuses
// the save, or when a value named differs.
void Tally(Driver&, const std::string& expected, Value& answer) {
  if (Data::UserData::IsDisposed() || !Data::UserData::Instance().mStages) throw DriveError("no save is loaded");
  if (!SaveWriter::Get().Flush()) throw DriveError("the save cannot be written");
  const Data::UserData& save = Data::UserData::Instance();
  const Data::User::Item& items = *save.mItem;
  const Data::User::Player& player = *save.mPlayer;
  answer.Set("cleared", save.mStages->GetTotalStageClearNum());
  answer.Set("stars", save.mStages->GetTotalStarNum());
  answer.Set("coins", items.Coin());
  if (PhotographManager::HasInstance()) {
    const PhotographManager& album = PhotographManager::Instance();
    answer.Set("photos", album.Count(PhotographManager::PhotographType::Story) +
                             album.Count(PhotographManager::PhotographType::Manual));
  }
  answer.Set("hearts", items.LifeCount());
  constexpr int64_t kMinute = 60;
  answer.Set("unlimited_hearts", (items.GetInfinityLifeRemineSec() + kMinute - 1) / kMinute);
  using Define::Item::Id;
  for (int id = 1; id <= static_cast<int>(Id::Grant_Max); ++id) {
    if (id == static_cast<int>(Id::PaidCoin) || id == static_cast<int>(Id::FreeCoin)) continue;
    if (const int held = items.GetItemNum(id)) answer.Set(fmt::format("item.{}", id), held);
  }
  answer.Set("boxes", items.GetSouvenirBoxCount());
  answer.Set("paid", std::ssize(save.mActRecord->mPurchaseLog));
  TallyEvents(*save.mEventSaves, answer);
  TallyCircle(player, answer);
  answer.Set("name", player.UserName);
  answer.Set("icon", player.mUsePlayerIconID);
  answer.Set("partner", player.mUsePartnerID);
  answer.Set("account", std::string(AccountName(Jorvel_App_API::StandingOfTheSave())));
  std::istringstream words(expected);
  for (std::string word; words >> word;) {
    const size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const Value* held = equals == std::string::npos ? nullptr : answer.Find(name);
    if (!held || name == "ok" || name == "command") throw DriveError(fmt::format("no count '{}'", word));
    const std::string wanted = word.substr(equals + 1);
    if (held->IsString() ? held->AsString() != wanted : held->AsInt() != Driver::Numbers(wanted, 1)[0]) {
      throw DriveError(fmt::format("{} is {}, not {}", name,
                                   held->IsString() ? held->AsString() : std::to_string(held->AsInt()), wanted));
    }
  }
}

constexpr DriveCommand kCommands[] = {
    {"until state", "NAME[|NAME...]", UntilState},
    {"goto", "STATE", GoToState},
    {"relaunch", "[DAMAGED_FILE...] [blank|version|foreign|newer|tables|held|reading FILE...] [lose FOLDER...]",
     Relaunch},
    {"store", "fail|pay", SwitchStore},
    {"ads", "nofill|fill", SwitchAds},
    {"retry", "on|off", SwitchRetry},
    {"fail popup", "ID|all|off", FailPopups},
    {"tally", "[NAME=N...]", Tally},
    {"until popup", "ID", UntilPopup},
    {"event", "carnival|missions|boostrush [over [SECONDS]]", ReadEvent},
    {"until event", "carnival|missions|boostrush [partner]", UntilEvent},
    {"until city", "STATE", UntilCityState},
    {"city", "STATE", EnterCityState},
    {"show", "KEY [HALF_HEIGHT]", Show},
    {"server", kServerCommandUsage, SwitchServer},
    {"stage", "ID [night]", OpenStage},
    {"progress", "ID [night]", MarkProgress},
    {"sketch", "MOVES [GOAL:COUNT...]; ROW; ROW...", OpenSketch},
    {"cell", "X Y", TapCell},
    {"moves", "N", SetMoves},
    {"lives", "N", SetLives},
    {"coins", "N", SetCoins},
    {"give", "ITEM_ID N", GiveItem},
    {"souvenir", "BOX_ID", GiveSouvenirBox},
    {"photos", "N", AddPhotographs},
    {"until shared", "N", UntilShared},
    {"until coins", "N", UntilCoins},
    {"until item", "ITEM_ID[+ITEM_ID...] N", UntilItem},
    {"until lives", "N", UntilLives},
    {"until stock", "BOOSTER N", UntilStock},
    {"until pieces", "KIND N", UntilPieces},
    {"solve", "", Solve},
    {"settle", "", Settle},
    {"until story", "", UntilStory},
    {"clear", "N", ClearStages},
    {"code save", "FILE", SaveFriendCode},
    {"code type", "FILE", TypeFriendCode},
    {"transfer save", "ID_FILE CODE_FILE", SaveTransferCode},
    {"signal", "FILE", Signal},
    {"until file", "FILE", UntilFile},
};

}  // namespace

std::span<const DriveCommand> GameCommands() { return kCommands; }

void DescribeGame(Value& answer) {
  answer.Set("state", StateName());
  Value::Array popups;
  if (PopupManager::HasInstance()) {
    for (const Ref<PopupBase>& popup : PopupManager::Instance().ActivePopup()) {
      if (popup) popups.emplace_back(popup->Id());
    }
  }
  answer.Set("popups", std::move(popups));
}

std::optional<Vector2> GameTapAnywherePoint() { return LessonTapPoint(); }

bool GameTakesTap(const SceneObject& object) {
  const Ref<PopupBase> popup = object.GetComponentInParent<PopupBase>();
  const Ref<JORVEL::Button> button = object.GetComponentInParent<JORVEL::Button>();
  return !(popup && popup->IsTweenig()) && (!button || button->IsReadyForPress());
}

}  // namespace jorvel

// The commands that know the game.

#include <fmt/format.h>

#include <sstream>

#include "engine/base/enum_names.h"
#include "engine/base/files.h"
#include "game/flow/game_state.h"
#include "game/flow/game_state_manager.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/widgets/button.h"
#include "platform/services/house_ads.h"
#include "platform/services/test_store.h"
#include "platform/settings.h"
#include "tools/drive/city_commands.h"
#include "tools/drive/driver.h"
#include "tools/drive/pair_commands.h"
#include "tools/drive/photo_commands.h"
#include "tools/drive/server_commands.h"
#include "tools/drive/settle_commands.h"
#include "tools/drive/show.h"
#include "tools/drive/stage_commands.h"

namespace jorvel {
namespace {

// No cipher text has this length.
constexpr std::string_view kUnreadable = "cut short";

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

void UntilState(Driver& driver, const std::string& name, Value&) {
  StateNamed(name);
  driver.Until([&] { return StateName() == name && !GameStateManager::Instance().IsBusy(); },
               fmt::format("the state '{}'", name));
}

// Ends when the old state has gone.
void GoToState(Driver& driver, const std::string& name, Value&) {
  const GameStateManager::GameStateType next = StateNamed(name);
  driver.Until([] { return !StateName().empty() && !GameStateManager::Instance().IsBusy(); }, "any state");
  const Ref<GameState> old = GameStateManager::Instance().GameState;
  GameStateManager::Instance().SetNextGameState(next);
  driver.Until([&] { return !old; }, "the state to be left");
}

// Each file named, within the data folder, is left unreadable while the game is closed, as a cut write or a failing
// disk would leave it. Each folder named after `lose` loses the files directly in it, as a player who cleans up by
// hand would leave it.
void Relaunch(Driver& driver, const std::string& names, Value& answer) {
  std::vector<std::filesystem::path> damaged;
  std::vector<std::filesystem::path> emptied;
  std::istringstream words(names);
  for (std::string name; words >> name;) {
    const bool lose = name == "lose";
    if (lose && !(words >> name)) throw DriveError("say which folder of the data folder loses its files");
    const std::filesystem::path path = Settings::Current().DataFolder() / name;
    if (!IsSafeRelativePath(name) ||
        !(lose ? std::filesystem::is_directory(path) : std::filesystem::is_regular_file(path))) {
      throw DriveError(fmt::format("the data folder has no {} '{}'", lose ? "folder" : "file", name));
    }
    (lose ? emptied : damaged).push_back(path);
  }
  int deleted = 0;
  driver.Relaunch([&] {
    for (const std::filesystem::path& file : damaged) {
      if (const std::error_code error = ReplaceFile(file, AsBytes(kUnreadable))) {
        throw DriveError(fmt::format("{} cannot be damaged: {}", file.string(), error.message()));
      }
    }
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

constexpr DriveCommand kCommands[] = {
    {"until state", "NAME", UntilState},
    {"goto", "STATE", GoToState},
    {"relaunch", "[DAMAGED_FILE...] [lose FOLDER...]", Relaunch},
    {"store", "fail|pay", SwitchStore},
    {"ads", "nofill|fill", SwitchAds},
    {"until popup", "ID", UntilPopup},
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

bool GameTakesTap(const SceneObject& object) {
  const Ref<PopupBase> popup = object.GetComponentInParent<PopupBase>();
  const Ref<JORVEL::Button> button = object.GetComponentInParent<JORVEL::Button>();
  return !(popup && popup->IsTweenig()) && (!button || button->IsReadyForPress());
}

}  // namespace jorvel

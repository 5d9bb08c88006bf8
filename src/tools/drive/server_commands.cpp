#include "tools/drive/server_commands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <sstream>

#include "app/local_server.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "server/content.h"

namespace jorvel {
namespace {

using Update = server::Switches::Update;

[[noreturn]] void FailUsage() { throw DriveError(fmt::format("server takes {}", kServerCommandUsage)); }

bool OnOrOff(const std::string& word) {
  if (word != "on" && word != "off") FailUsage();
  return word == "on";
}

Update UpdateNamed(const std::string& word) {
  if (word == "none") return Update::None;
  if (word == "offered") return Update::Offered;
  if (word == "required") return Update::Required;
  FailUsage();
}

void BanPlayer(server::Server& server, bool banned) {
  if (!server.SetBanned(Data::UserData::Instance().mPlayer->FriendCode, banned)) {
    throw DriveError("the player has not logged in yet");
  }
}

// `server profile [ICON PARTNER]`: answers what the server holds of the player, and fails when the icon and the partner
// are not the ones given.
void CheckProfile(server::Server& server, const std::string& argument, Value& answer) {
  const auto profile = server.ProfileOf(Data::UserData::Instance().mPlayer->FriendCode);
  if (!profile) throw DriveError("the player has not logged in yet");
  answer.Set("name", profile->name);
  answer.Set("icon", profile->iconId);
  answer.Set("partner", profile->partnerId);
  const size_t space = argument.find(' ');
  if (space == std::string::npos) return;
  const std::vector<double> wanted = Driver::Numbers(argument.substr(space + 1), 2);
  if (profile->iconId != static_cast<int>(wanted[0]) || profile->partnerId != static_cast<int>(wanted[1])) {
    throw DriveError(fmt::format("the server has icon {} and partner {}", profile->iconId, profile->partnerId));
  }
}

// `server mail TYPE ITEM COUNT`: a mail of that server type (1 support, 5 login bonus, ...) holding one item.
void SendMail(server::Server& server, const std::string& argument) {
  const std::vector<double> numbers = Driver::Numbers(argument.substr(argument.find(' ') + 1), 3);
  const auto& friendCode = Data::UserData::Instance().mPlayer->FriendCode;
  if (!server.SendItemMail(friendCode, static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                           static_cast<int>(numbers[2]))) {
    throw DriveError("the player has not logged in yet");
  }
}

// `server befriend N`, `server asks N`: the content's computer player N becomes the player's friend, or asks to be one.
void BefriendComputer(server::Server& server, const std::string& name, const std::string& value) {
  const auto& friendCode = Data::UserData::Instance().mPlayer->FriendCode;
  const int number = static_cast<int>(Driver::Numbers(value, 1).front());
  const bool done = name == "befriend" ? server.BefriendComputerPlayer(friendCode, number)
                                       : server.AskFriendshipOfComputerPlayer(friendCode, number);
  if (!done) throw DriveError(fmt::format("no computer player {}, or no room for a friend", number));
}

// `server notice ID URL`: a notice in words from now on, which leads to URL when tapped. The game sees it when it next
// fetches the schedules, every five minutes in the idle city.
void PublishNotice(server::Server& server, const std::string& argument) {
  std::istringstream words(argument);
  std::string name, number, url, rest;
  if (!(words >> name >> number >> url) || words >> rest) FailUsage();
  const int id = static_cast<int>(Driver::Numbers(number, 1).front());
  if (!server.PublishNotice(id, url)) {
    throw DriveError(fmt::format("notice {} is taken, or outside 1 to {}", id, server::kMaxScheduleId));
  }
}

// `server logs NAME N`: answers how many action-log records of that kind the server keeps, and fails unless N.
void CountLogs(const server::Server& server, const std::string& argument, Value& answer) {
  std::istringstream words(argument);
  std::string command, name, rest;
  double wanted = 0;
  if (!(words >> command >> name >> wanted) || words >> rest) FailUsage();
  const int64_t held = std::ranges::count(server.LoggedActions(), name, &server::LoggedAction::name);
  answer.Set("logs", held);
  if (held != static_cast<int64_t>(wanted)) throw DriveError(fmt::format("the server keeps {} {}", held, name));
}

// What `except` names, in the order of `server::Failure`.
constexpr std::string_view kFailureNames[server::kFailureKinds] = {"timeout", "reset",   "500", "503",
                                                                   "401",     "garbled", "cut"};

// `server failures PERCENT SEED [except KIND...]`: that share of requests fails, in ways and at moments that the seed
// gives; not in the ways named.
void SetRandomFailures(const std::string& argument, server::Switches& switches) {
  if (argument == " off") {
    switches.randomFailures = 0;
    return;
  }
  const size_t except = argument.find(" except ");
  const std::vector<double> numbers = Driver::Numbers(argument.substr(0, except), 2);
  if (numbers[0] > 100) throw DriveError("failures takes a percentage, from 0 to 100");
  server::Switches::Failures kinds = server::Switches::kEveryFailure;
  if (except != std::string::npos) {
    std::istringstream words(argument.substr(except + 8));
    for (std::string word; words >> word;) {
      const auto* named = std::ranges::find(kFailureNames, word);
      if (named == std::end(kFailureNames)) {
        throw DriveError(fmt::format("no failure '{}'; say {}", word, fmt::join(kFailureNames, ", ")));
      }
      kinds &= ~(1u << (named - std::begin(kFailureNames)));
    }
    if (kinds == 0) throw DriveError("leave at least one way to fail");
  }
  switches.randomFailures = numbers[0] / 100;
  switches.failureSeed = static_cast<uint32_t>(numbers[1]);
  switches.failureKinds = kinds;
}

// A served file, named as the last part of its path, comes garbled from now on, or whole again.
void SpoilFile(const std::string& argument, server::Switches& switches) {
  std::istringstream words(argument);
  std::string file;
  std::string onOrOff;
  if (!(words >> file >> onOrOff) || !(words >> std::ws).eof()) FailUsage();
  if (OnOrOff(onOrOff)) {
    switches.spoiledFiles.insert(file);
  } else {
    switches.spoiledFiles.erase(file);
  }
}

}  // namespace

void SwitchServer(Driver&, const std::string& argument, Value& answer) {
  LocalServer* local = Engine::Find<LocalServer>();
  if (!local) throw DriveError("only the built-in server has switches");
  if (!local->serves()) throw DriveError("the built-in server could not start");
  server::Server& server = local->server();
  const std::string name = argument.substr(0, argument.find(' '));
  const std::string value = argument.substr(argument.rfind(' ') + 1);
  if (argument == "expire") return server.ExpireSessions();
  if (name == "profile") return CheckProfile(server, argument, answer);
  if (name == "ban") return BanPlayer(server, OnOrOff(value));
  if (name == "mail") return SendMail(server, argument);
  if (name == "befriend" || name == "asks") return BefriendComputer(server, name, value);
  if (name == "notice") return PublishNotice(server, argument);
  if (name == "logs") return CountLogs(server, argument, answer);

  server::Switches switches = server.switches();
  if (name == "maintenance") {
    switches.maintenance = OnOrOff(value);
  } else if (name == "fail") {
    switches.failing = OnOrOff(value);
  } else if (name == "drop") {
    switches.dropConnections = OnOrOff(value);
  } else if (name == "update") {
    switches.update = UpdateNamed(value);
  } else if (name == "delay") {
    switches.delaySeconds = Driver::Numbers(value, 1).front();
  } else if (name == "failures") {
    SetRandomFailures(argument.substr(name.size()), switches);
  } else if (name == "spoil") {
    SpoilFile(argument.substr(name.size()), switches);
  } else {
    FailUsage();
  }
  server.SetSwitches(switches);
}

}  // namespace jorvel

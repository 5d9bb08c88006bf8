#include "tools/drive/pair_commands.h"

#include <fmt/format.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/base/files.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

// A friend code is short, and a signal empty.
constexpr size_t kMaxCodeBytes = 64;

// Only a plain name in the current folder, where the other game looks.
std::filesystem::path MeetingFile(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || !IsSafeRelativePath(name)) {
    throw DriveError(fmt::format("'{}' is no plain file name", name));
  }
  return name;
}

// Written whole, so that the other game never reads half of it.
void Write(const std::string& name, std::string_view contents) {
  if (const std::error_code error = ReplaceFile(MeetingFile(name), AsBytes(contents))) {
    throw DriveError(fmt::format("{} cannot be written: {}", name, error.message()));
  }
}

}  // namespace

void SaveFriendCode(Driver&, const std::string& name, Value& answer) {
  const std::string& code = Data::UserData::Instance().mPlayer->FriendCode;
  if (code.empty()) throw DriveError("the player has not logged in yet");
  Write(name, code);
  answer.Set("code", code);
}

void SaveTransferCode(Driver&, const std::string& names, Value& answer) {
  std::istringstream words(names);
  std::string idFile, codeFile, extra;
  if (!(words >> idFile >> codeFile) || words >> extra) throw DriveError("say the file of the id and that of the code");
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  if (player.SupportID.empty() || player.MigratePassCode.empty()) throw DriveError("no pass code has been issued");
  Write(idFile, player.SupportID);
  Write(codeFile, player.MigratePassCode);
  answer.Set("id", player.SupportID);
}

void TypeFriendCode(Driver& driver, const std::string& name, Value& answer) {
  const std::optional<Bytes> code = ReadFile(MeetingFile(name), kMaxCodeBytes);
  if (!code) throw DriveError(fmt::format("there is no friend code in {}", name));
  if (!Input::Get().textInputActive()) throw DriveError("no input field has the focus");
  answer.Set("code", std::string(AsText(*code)));
  Input::Get().QueueText(std::string(AsText(*code)));
  driver.PlayInput();
}

void Signal(Driver&, const std::string& name, Value&) { Write(name, ""); }

void UntilFile(Driver& driver, const std::string& name, Value&) {
  const std::filesystem::path file = MeetingFile(name);
  // The frames keep the virtual clock with the real one, which the server and the other game go by.
  const auto frame = std::chrono::duration<double>(Engine::kFixedStep);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Driver::kPatienceSeconds);
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() >= end) {
      throw DriveError(fmt::format("waited {} s for the file {}", Driver::kPatienceSeconds, name));
    }
    std::this_thread::sleep_for(frame);
    driver.Step();
  }
}

}  // namespace jorvel

// Texts made from the app's constants: the address of the help page, and remaining times.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace jorvel::Define::Jorvel {

// Who is asking for help.
struct HelpIdentity {
  std::string supportId;
  std::string countryCode;
  std::string userName;
};

// The help page of the current language, with the player's identity in its query.
std::string HelpURL();
std::string HelpURL(const HelpIdentity& player);

// Two pairs of value and unit, in Japanese: 3661 gives "1", "時間", "01", "分".
std::array<std::string, 4> GetLimitTimeText(int64_t seconds);
// The time until an end in Unix seconds, in Japanese and in its largest unit.
std::string GetEventTimeText(int64_t end);
// 65 gives "1:05".
std::string GetRecoveryTimeText(int seconds);

}  // namespace jorvel::Define::Jorvel

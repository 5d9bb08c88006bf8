// The driver's `server` command, which works the built-in server's switches.
#pragma once

#include "tools/drive/driver.h"

namespace jorvel {

inline constexpr std::string_view kServerCommandUsage =
    "maintenance|fail|drop|ban on|off, update none|offered|required, delay SECONDS, expire, profile [ICON PARTNER], "
    "mail TYPE ITEM COUNT, befriend|asks COMPUTER, notice ID URL, logs NAME N, failures PERCENT SEED [except "
    "timeout|reset|500|503|401|garbled|cut...]|off, spoil FILE on|off";

void SwitchServer(Driver& driver, const std::string& argument, Value& answer);

}  // namespace jorvel

// Moving an account to another device. The source asks for a code; the receiver starts a restore with it, reads the
// source's backup, and finishes, which spends the code and makes the receiver's device that account's only one.
#pragma once

#include "server/call.h"

namespace jorvel::server {

// Whose backup the caller reads: the source's between a restore's start and its finish, and otherwise their own.
// Refuses when the restore's code has been spent or replaced meanwhile.
AccountId AccountBeingRestored(Call& call);

}  // namespace jorvel::server

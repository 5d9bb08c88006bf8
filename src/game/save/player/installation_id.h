// The id that the game logs in with lives on the device (Device::Id::Installation) and, once a login has used it, in
// the player's record too. A device that has lost its file, or found it damaged, would make a new id, and one whose
// file holds another installation's id would send that: the server would take the player for a new one, or another,
// and put the save aside. The save's id is taken back instead.
#pragma once

namespace jorvel::Data::User {

class Player;

// Call before the first login of a run, once the player's record is read.
void RecallInstallationId(const Player& player);

}  // namespace jorvel::Data::User

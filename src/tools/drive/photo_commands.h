// The commands that prepare the album.
#pragma once

#include "tools/drive/driver.h"

namespace jorvel {

// `photos N`: adds N photographs of the player's to the album, stored a second apart, and saves. They are records
// alone, naming no partner: the album cannot draw them, and shows and shares them as photographs without a picture.
void AddPhotographs(Driver& driver, const std::string& argument, Value& answer);
// `until shared N`: runs until the device's share sheet has been handed N things, the last of them a picture, and
// answers with its size.
void UntilShared(Driver& driver, const std::string& argument, Value& answer);

}  // namespace jorvel

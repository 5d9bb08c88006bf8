// A save belongs to the server that it was made with. The first server that a data folder is used with keeps its
// player at the folder's top, as the default folder keeps the built-in server's; every other server gets
// `servers/HOST_PORT/` inside it, a data folder of its own. So a folder pointed at another server and back finds each
// server's player again, and a folder that has only known one server goes on as it was. `server.txt` names the top's.
#pragma once

#include <filesystem>
#include <string>

namespace jorvel {

// The name of a server under `servers/`: the host and port of its address, or "built-in" for no address.
std::string ServerFolderName(std::string_view serverUrl);

// The data folder for that server's player within `folder`. The top of a folder that names no server yet is given to
// `claimant`, unless it holds a save and the built-in server's database, which were the built-in server's. The
// choice is written down, so that it holds when the folder is used with another server.
std::filesystem::path FolderOfServer(const std::filesystem::path& folder, std::string_view serverUrl,
                                     std::string_view claimant);

}  // namespace jorvel

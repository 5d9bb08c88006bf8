// The game's state at this moment, in the form that log records carry. The records' members take their defaults from
// here, so a sender names only what is particular to its action.
#pragma once

#include <cstdint>
#include <string>

namespace jorvel::ActionLog::Current {

// 1 by day, 2 by night, 4 in the special mode.
int64_t StageType();
int64_t StageID();
std::string StageIDText();
int64_t CityID();

std::string PlayID();
std::string CampCategories();
int64_t BoostRushWinCount();

// The date of the first start less today's, in days: 0 or negative.
int64_t Started();
int64_t TotalStars();

// Over the last thirty days: the player's segment by total spent, that by amount per purchase, and the total.
int64_t ChargeRank();
int64_t ArppuRank();
double ChargeValue();

std::string DeviceModel();
std::string OSName();
int64_t Reachability();

int64_t DownloadID();
int64_t DownloadType();
int64_t DownloadSize();
int64_t DownloadErrorCount();

}  // namespace jorvel::ActionLog::Current

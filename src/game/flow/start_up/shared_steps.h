// The steps on the way into the game that start-up, the title and the consent wizard share.
#pragma once

#include "engine/async/completion.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

// How far a new player has come, for the action log.
enum class InstallStep {
  FirstLogin = 1000,
  CountryChosen = 1001,
  StorySkipped = 1010,
  StoryEnded = 1020,
  FirstTap = 1030,
  TermsAccepted = 1040,
  AdsAgreed = 1050,
  AdsDeclined = 1060,
  DownloadDecided = 1070,
};

// An install step, and the same step of the first-run funnel.
void LogInstallStep(InstallStep step, bool sendNow = true);
// The funnel's step alone, for a moment that can come again after the install's step was logged.
void LogFunnelStep(InstallStep step, bool sendNow = true);

// Only for a player who has cleared the first stage.
Task<> FetchLoginBonuses();

// Takes the content server's catalog when it has a newer one, or when the server has not yet confirmed the one at hand.
Task<> RefreshCatalog();
// What the player has chosen to keep downloaded.
std::vector<std::string> WantedLabels();
// The bytes that are still to be fetched.
Completion<int64_t> DownloadSizeOf(std::vector<std::string> labels);
std::string DownloadSizeText(int64_t bytes);
// Saves the choice, and tells the Download state what to fetch.
void ChooseDownloadMode(Define::Jorvel::DownloadResourceMode mode);

}  // namespace jorvel

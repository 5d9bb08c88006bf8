// What the popups around a stage share when they sell something: the way to more coins, and rewarded videos.
#pragma once

#include "engine/async/task.h"
#include "game/actionlog/records/offer_records.h"
#include "game/ads/ad_kinds.h"

namespace jorvel::StageOffers {

enum class Video { NoStock, BrokenOff, Watched };

// The `watch` of a video's log record.
inline constexpr int kWatchDeclined = 0;
inline constexpr int kWatchRewarded = 1;
inline constexpr int kWatchBrokenOff = 2;

// Ends when the shop has closed again. `opened` runs once it covers the screen. The shop opens on the page of coins
// for money, or with `itemsPage` on that of what coins buy.
Task<> VisitShop(ActionLog::ShopEntrance entrance, Callback<> opened = {}, bool itemsPage = false);
// Says that the coins are not enough. True, afterwards, when the player went on to the shop.
Task<bool> OfferMoreCoins(ActionLog::ShopEntrance entrance, Callback<> shopOpened = {});
void ShowLegalNotice(const std::string& title = {});

// Plays a video with the music muted and input blocked, and ends once it is closed. `earned` grants the reward as soon
// as the video has earned it, before that close, which the player may never make. When there is no video it tells the
// player, and asks for one.
Task<Video> WatchVideo(VideoAdUseType use, Callback<> earned = {});
Task<> TellVideoFailed();

// For log records: the ad network, and where the player is.
int VideoMedia();
int VideoPlace();
int ShopPlace();
// 1 before a play, 2 during it and 3 after it; 0 outside the puzzle.
int PuzzlePhase();

}  // namespace jorvel::StageOffers

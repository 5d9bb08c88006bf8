// The fixture of tests of the popups around a stage: the shop's tables and sales, the real pieces, and a stage with
// three goals. The player is offline, and has the boosters unlocked.
#pragma once

#include "../../../shop/shop_test.h"
#include "game/ads/video_ads_manager.h"
#include "game/master/manifests.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/all_records.h"
#include "support/queued_logs.h"

namespace jorvel {

class StagePopupsTest : public ShopTest {
 protected:
  using BoosterId = Define::Item::BoosterId;
  using Goal = Define::Puzzle::PO_CONDITION_KIND;
  using KIND = Define::ActionLog::KIND;
  using TimeZone = Define::City::TimeZone;

  StagePopupsTest() {
    Masters().mSaleSettingDatas = Read<SaleSettingDatas>("SaleSettingDataEN");
    GameMain::SetPuzzleObjectDatas(Load<PuzzleObjectDatas>(Key::PuzzleObjectData));
    game().OfflineMode = true;
    player().TutorialFlag.On(Define::TutorialFlag::Id::PUZZLE_BOOSTER);
    mRules->mClearConditions = {{Goal::COLOR_R, 20}, {Goal::COLOR_B, 15}, {static_cast<Goal>(7), 0}};
  }

  // Online as far as videos go. No server answers.
  void StockVideos() {
    game().OfflineMode = false;
    GameMain::Statics().mSettingManifest = std::make_shared<SettingManifest>();
    GameMain::Statics().mSettingManifest->advideo_watch_max = 5;
    VideoAdsManager::Instance().Initialize();
    VideoAdsManager::Instance().AdRequestAll();
    StepSeconds(1);
  }

  void WatchVideoFor(float seconds) {
    StepSeconds(seconds);
    Tap("HouseAd/BtnClose");
    StepSeconds(0.5f);
  }

  static void SetCoins(int coins) {
    items().SubCoin(items().Coin());
    items().AddFreeCoin(coins);
  }

  std::shared_ptr<PuzzleStageData> mRules = std::make_shared<PuzzleStageData>();
};

}  // namespace jorvel

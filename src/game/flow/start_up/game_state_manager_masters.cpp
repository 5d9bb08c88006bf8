// The master tables that come with the download.
#include "engine/render/sprite_atlas.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/download/download_failure.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/flow/start_up/load_table.h"
#include "game/master/collection/character_datas.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/collection/country_datas.h"
#include "game/master/shop/orvo_engine_datas.h"
#include "game/master/shop/reward_datas.h"
#include "game/master/shop/sale_setting_datas.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/master/stages/city_datas.h"
#include "game/master/story_datas.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// Calls `visit` with each table's key and its place in `Masters()`.
void ForEachRemoteTable(const auto& visit) {
  // The country only decides which sale-setting key is visited; either key fills the same
  // `mSaleSettingDatas` place, so the rest of the code need not know which was taken.
  const bool japanese = Data::UserData::Instance().mPlayer->CountryIsJapanese();
  visit(Key::StageOptionData, &MasterTables::mStageOptionDatas);
  visit(Key::CityData, &MasterTables::mCityDatas);
  visit(Key::CharacterData, &MasterTables::mHollinCharacterDatas);
  visit(Key::PartnerData, &MasterTables::mPartnerDatas);
  visit(Key::PlayerIconData, &MasterTables::mPlayerIconDatas);
  visit(Key::PhotoFrameData, &MasterTables::mPhotoFrameDatas);
  visit(Key::StoryDemoData, &MasterTables::mStoryDemoDatas);
  visit(Key::CountryData, &MasterTables::mCountryDatas);
  visit(Key::StarTrunkData001, &MasterTables::mStarTrunkDatas);
  visit(Key::JorvelStarTrunkData001, &MasterTables::mJorvelStarTrunkDatas);
  visit(Key::SPBonus, &MasterTables::mSPBonusDatas);
  visit(Key::RootBoxData, &MasterTables::mRootBoxDatas);
  visit(Key::ShopData, &MasterTables::mShopItemDatas);
  visit(japanese ? Key::SaleSettingDataJP : Key::SaleSettingDataEN, &MasterTables::mSaleSettingDatas);
  visit(Key::OrvoEngineData, &MasterTables::mOrvoEngineDatas);
}

// False when one could not be fetched.
Task<bool> LoadRemoteTables() {
  std::vector<Task<>> loads;
  ForEachRemoteTable([&](Key key, auto place) { loads.push_back(LoadTable(key, place)); });
  // `LoadTable` leaves a null place behind when its table fails, so after this wait the places
  // themselves tell which loads succeeded.
  co_await WhenAll(std::move(loads));

  MasterTables& masters = Masters();
  // The braces copy the shared pointers, not the tables, so each call works on the table that
  // `Masters()` holds. It has to follow the wait above, and a table that failed to load is
  // skipped.
  for (const auto& chests : {masters.mStarTrunkDatas, masters.mJorvelStarTrunkDatas, masters.mSPBonusDatas}) {
    if (chests) chests->Initilize();
  }
  if (masters.mOrvoEngineDatas) masters.mOrvoEngineDatas->Initialize();

  bool complete = true;
  // One null place turns `complete` false for the whole set, and no later table can turn it back.
  ForEachRemoteTable([&](Key, auto place) { complete &= masters.*place != nullptr; });
  co_return complete;
}

}  // namespace

void GameStateManager::StartLoadRemoteMasterDatas(Callback<> finished) {
  StartRoutine(LoadRemoteMasterDatas(std::move(finished)));
}

Task<> GameStateManager::LoadRemoteMasterDatas(Callback<> finished) {
  // This also sets the downloaded flag to false, so the flag can only be set to true after it.
  ClearRemoteMaster();
  LocalizeManager::SetDownlodedFlag(true);
  while (true) {
    ResManager& res = ResManager::Instance();
    res.RemoveAddressableCachesLessThan(CachePriority::Wording);
    LocalizeManager::ReloadWordingDict();
    for (const Key atlas : {Key::PlayerIconAtlas, Key::PuzzleUIAtlas}) {
      // Nothing here waits for the two atlases, and their outcome has no part in `complete`.
      res.AddressableLoadAsset<SpriteAtlas>(atlas, {}, CachePriority::Permanent);
    }
    const bool complete = co_await LoadRemoteTables();
    // The wording is awaited even when a table failed, so the failure popup comes up after the
    // wording is loaded.
    co_await WaitUntil(LocalizeManager::IsLoaded);
    if (complete) break;
    PopupManager::Instance().ChangeCanvas(kFrontCanvas);
    co_await ShowDownloadFailure();
    PopupManager::Instance().ChangeLastCanvas();
    // The next pass fetches every table again, also those that had arrived. Only a complete set
    // leaves the loop through the `break`.
    co_await AddressablePseudo::Instance().LoadRemoteCatalog();
  }
  // The flag is set before the callback, so that whoever is called finds the data marked as
  // loaded.
  IsRemoteDataLoaded = true;
  finished();
}

// Clearing a place gives up only this reference; a table still held elsewhere lives on. The
// network error and player country tables, loaded in `Prepare`, are not among those visited and
// stay.
void GameStateManager::ClearRemoteMaster() {
  LocalizeManager::SetDownlodedFlag(false);
  ForEachRemoteTable([](Key, auto place) { Masters().*place = nullptr; });
  GameMain::Statics().mPresentCarnivalData = nullptr;
  ScheduleManager::Instance().ClearResponce();
  IsRemoteDataLoaded = false;
}

}  // namespace jorvel

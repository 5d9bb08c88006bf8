// The master tables that the game has loaded, and how one is loaded. A table is read-only once it is here.
#pragma once

#include "engine/base/log.h"
#include "engine/codec/record.h"

namespace jorvel {

struct ARDecorationDatas;
struct CharacterDatas;
struct CityDatas;
struct CountryDatas;
struct JorvelRankingRewardDatas;
struct NetworkErrorDatas;
struct OrvoEngineDatas;
struct PartnerDatas;
struct PhotoFrameDatas;
struct PlayerCountryDatas;
struct PlayerIconDatas;
struct RootBoxDatas;
struct SaleSettingDatas;
struct ShopItemDatas;
struct StageDatas;
struct StageOptionDatas;
struct StarTrunkDatas;
struct StoryDemoDatas;

// Each is null until `GameMain` has loaded it.
struct MasterTables {
  std::shared_ptr<NetworkErrorDatas> mNetworkErrorDatas;
  std::shared_ptr<PlayerCountryDatas> mPlayerCountryDatas;
  std::shared_ptr<CountryDatas> mCountryDatas;
  std::shared_ptr<CityDatas> mCityDatas;
  std::shared_ptr<StageOptionDatas> mStageOptionDatas;
  std::shared_ptr<CharacterDatas> mHollinCharacterDatas;
  std::shared_ptr<PartnerDatas> mPartnerDatas;
  std::shared_ptr<PlayerIconDatas> mPlayerIconDatas;
  std::shared_ptr<PhotoFrameDatas> mPhotoFrameDatas;
  std::shared_ptr<StoryDemoDatas> mStoryDemoDatas;
  std::shared_ptr<StarTrunkDatas> mStarTrunkDatas;
  std::shared_ptr<StarTrunkDatas> mJorvelStarTrunkDatas;
  std::shared_ptr<StarTrunkDatas> mSPBonusDatas;
  std::shared_ptr<RootBoxDatas> mRootBoxDatas;
  std::shared_ptr<JorvelRankingRewardDatas> mJorvelRankingRewardDatas;
  std::shared_ptr<ShopItemDatas> mShopItemDatas;
  std::shared_ptr<SaleSettingDatas> mSaleSettingDatas;
  std::shared_ptr<OrvoEngineDatas> mOrvoEngineDatas;
  std::shared_ptr<ARDecorationDatas> mARDecorationDatas;
  // By city id; filled by StageDatas::Load.
  OrderedMap<int32_t, std::shared_ptr<StageDatas>> mCityStageDatasDict;
};

MasterTables& Masters();

// Hands over the bytes of a data asset, cached for the current scene, or nothing when there is no such asset.
void FetchMasterBytes(const std::string& address, const std::function<void(std::optional<ByteSpan>)>& done);

// Null, with a warning that names the table, when the bytes are not such a table.
template <class Table>
std::shared_ptr<Table> DecodeMasterTable(std::string_view name, ByteSpan bytes) {
  try {
    return std::make_shared<Table>(FromMessagePack<Table>(bytes));
  } catch (const ValueError& error) {
    Log::Warning("{} is damaged: {}", name, error.what());
    return nullptr;
  }
}

// Hands over null when the asset is missing or damaged.
template <class Table>
void LoadMasterTable(const std::string& address, std::function<void(std::shared_ptr<Table>)> done) {
  FetchMasterBytes(address, [address, done = std::move(done)](std::optional<ByteSpan> bytes) {
    done(bytes ? DecodeMasterTable<Table>(address, *bytes) : nullptr);
  });
}

}  // namespace jorvel

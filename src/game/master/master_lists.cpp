/*
 * Builds the lookups of the lists once their rows have been read, and names the fields of each row
 * type. Settings are indexed by position in `data`; the other lookups hold copies of the rows,
 * either grouped under a shared key or one to a key. Nothing here updates a lookup when `data` is
 * changed later, so the building step has to run again after such a change.
 */
#include "game/master/master_lists.h"

namespace jorvel::Data::Master {

void ClientSettingData::OnAfterDeserialize() {
  // Without this, building the index a second time would report every name as repeated.
  indexList.clear();
  for (const ClientSetting& setting : data) {
    // The size is taken before the insertion, so the first name gets 0 and the second 1. It equals
    // the row's position because each earlier row added exactly one entry; a repeated name would
    // break that, and throws.
    const bool isNew = indexList.try_emplace(setting.Name, static_cast<int>(indexList.size())).second;
    if (!isNew) throw ValueError(fmt::format("The setting {} is repeated", setting.Name));
  }
}

// A setting whose value is empty still gives a string, which sets it apart from an unknown name.
NullableString ClientSettingData::operator[](const std::string& name) const {
  const int* position = indexList.Find(name);
  return position ? NullableString(data.at(*position).Value) : std::nullopt;
}

// In the four grouped lists several rows may share an id; the three indexed ones throw when an id
// returns. Each assignment replaces the whole lookup, so a second read leaves no old rows behind.
void OtherFlagData::OnAfterDeserialize() { SelectId = GroupBy(&OtherFlag::Id); }
void OtherItemsData::OnAfterDeserialize() { SelectItemid = GroupBy(&OtherItems::ItemId); }
void PermissionTextData::OnAfterDeserialize() { SelectSectionid = GroupBy(&PermissionText::SectionId); }
void ResourceAssetBundleData::OnAfterDeserialize() { SelectId = GroupBy(&ResourceAssetBundle::Id); }
void StagesData::OnAfterDeserialize() { SelectStageid = IndexBy(&Stages::StageId); }
void VideoAdRewardsData::OnAfterDeserialize() { SelectRewardid = IndexBy(&VideoAdRewards::RewardId); }
void VideoAdsData::OnAfterDeserialize() { SelectVideoadid = IndexBy(&VideoAds::VideoAdId); }

void ClientSetting::Describe(MapFields<ClientSetting>& f) {
  f("Name", &ClientSetting::Name);
  f("Value", &ClientSetting::Value);
}

void OtherFlag::Describe(MapFields<OtherFlag>& f) {
  f("Id", &OtherFlag::Id);
  f("Type", &OtherFlag::Type);
  f("Param1", &OtherFlag::Param1);
}

void OtherItems::Describe(MapFields<OtherItems>& f) {
  f("ItemId", &OtherItems::ItemId);
  f("Name", &OtherItems::Name);
  f("Type", &OtherItems::Type);
}

void PermissionText::Describe(MapFields<PermissionText>& f) {
  f("SectionId", &PermissionText::SectionId);
  f("Message1", &PermissionText::Message1);
  f("Message2", &PermissionText::Message2);
}

void ResourceAssetBundle::Describe(MapFields<ResourceAssetBundle>& f) {
  f("Id", &ResourceAssetBundle::Id);
  f("AssetName", &ResourceAssetBundle::AssetName);
  f("BundleName", &ResourceAssetBundle::BundleName);
}

void Stages::Describe(MapFields<Stages>& f) {
  f("StageId", &Stages::StageId);
  f("Prefab", &Stages::Prefab);
  f("LimitSecond", &Stages::LimitSecond);
  f("GarbageNum", &Stages::GarbageNum);
  f("QuestionMetadata", &Stages::QuestionMetadata);
}

void VideoAdRewards::Describe(MapFields<VideoAdRewards>& f) {
  f("RewardId", &VideoAdRewards::RewardId);
  f("Type", &VideoAdRewards::Type);
  f("Value", &VideoAdRewards::Value);
}

void VideoAds::Describe(MapFields<VideoAds>& f) {
  f("VideoAdId", &VideoAds::VideoAdId);
  f("RewardCategory", &VideoAds::RewardCategory);
  f("RewardId", &VideoAds::RewardId);
}

void TutorialTrigger::Describe(MapFields<TutorialTrigger>& f) {
  f("Id", &TutorialTrigger::Id);
  f("Scene", &TutorialTrigger::Scene);
  f("UnlockType", &TutorialTrigger::UnlockType);
  f("UnlockValue", &TutorialTrigger::UnlockValue);
  f("Update", &TutorialTrigger::Update);
  f("Type", &TutorialTrigger::Type);
  f("CompleteType", &TutorialTrigger::CompleteType);
  f("Episode", &TutorialTrigger::Episode);
  f("Value", &TutorialTrigger::Value);
  f("EventId", &TutorialTrigger::EventId);
}

}  // namespace jorvel::Data::Master

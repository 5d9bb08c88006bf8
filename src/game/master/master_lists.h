// Small lists that are set in a prefab, not kept in a table file. Reading one builds its lookup; a repeated key in a
// lookup of single rows fails the read. A row is copied like any value.
#pragma once

#include "engine/codec/record.h"
#include "game/core/text/text_extensions.h"

namespace jorvel::Data::Master {

// The value is kept as text; ClientSettingData converts it at each request, to the type that the
// caller names.
struct ClientSetting {
  std::string Name;
  std::string Value;

  static void Describe(MapFields<ClientSetting>& f);
};

// Several rows may have the same Id, and SelectId keeps them together.
struct OtherFlag {
  int64_t Id = 0;
  int32_t Type = 0;
  int32_t Param1 = 0;

  static void Describe(MapFields<OtherFlag>& f);
};

struct OtherItems {
  int32_t ItemId = 0;
  std::string Name;
  std::string Type;

  static void Describe(MapFields<OtherItems>& f);
};

struct PermissionText {
  int32_t SectionId = 0;
  std::string Message1;
  std::string Message2;

  static void Describe(MapFields<PermissionText>& f);
};

using PurchaseText = PermissionText;

struct ResourceAssetBundle {
  int32_t Id = 0;
  std::string AssetName;
  std::string BundleName;

  static void Describe(MapFields<ResourceAssetBundle>& f);
};

// The id carries four numbers in its decimal digits. 12345678 splits into location 12, rank 3,
// main rule 45 and sub rule 6; the last two digits, 78, belong to none of them.
struct Stages {
  int32_t StageId = 0;
  std::string Prefab;
  int32_t LimitSecond = 0;
  int32_t GarbageNum = 0;
  std::vector<int32_t> QuestionMetadata;

  int LocationId() const { return StageId / 1000000; }
  int Rank() const { return StageId / 100000 % 10; }
  // Dividing by 1000 drops the last three digits, and the remainder keeps two: 12345678 gives
  // 12345, then 45.
  int MainRule() const { return StageId / 1000 % 100; }
  int SubRule() const { return StageId / 100 % 10; }

  static void Describe(MapFields<Stages>& f);
};

struct VideoAdRewards {
  int32_t RewardId = 0;
  std::string Type;
  int32_t Value = 0;

  static void Describe(MapFields<VideoAdRewards>& f);
};

struct VideoAds {
  int32_t VideoAdId = 0;
  std::string RewardCategory;
  int32_t RewardId = 0;

  static void Describe(MapFields<VideoAds>& f);
};

struct TutorialTrigger {
  std::string Id;
  int32_t Scene = 0;
  int32_t UnlockType = 0;
  std::string UnlockValue;
  int32_t Update = 0;
  int32_t Type = 0;
  int32_t CompleteType = 0;
  int32_t Episode = 0;
  int32_t Value = 0;
  int32_t EventId = 0;

  static void Describe(MapFields<TutorialTrigger>& f);
};

// `Self` is the list, with its lookup and an `OnAfterDeserialize` that builds it.
template <class Self, class Row>
struct List {
  std::vector<Row> data;

  static void Describe(MapFields<Self>& f) {
    f("data", &Self::data);
    // A list without this method is read with no further step. The test goes by the exact name, so
    // a misspelt method still compiles but its lookup stays empty. `Self` may be named here
    // because a template's member function is instantiated on use, when the list is complete.
    if constexpr (requires { &Self::OnAfterDeserialize; }) f.AfterRead(&Self::OnAfterDeserialize);
  }

 protected:
  // The key's type follows from the member pointer and must match the lookup's. Ids 7, 9, 7 give
  // two groups: 7 with the first and third rows, in that order, and 9 with the second.
  template <class Key>
  OrderedMap<Key, std::vector<Row>> GroupBy(Key Row::* key) const {
    OrderedMap<Key, std::vector<Row>> groups;
    // Indexing creates an empty group the first time that a key appears.
    for (const Row& row : data) groups[row.*key].push_back(row);
    return groups;
  }

  // Ids 7, 9, 7 throw at the third row. The map is returned only when complete, so after a throw
  // the caller's lookup is left as it was.
  template <class Key>
  OrderedMap<Key, Row> IndexBy(Key Row::* key) const {
    OrderedMap<Key, Row> rows;
    for (const Row& row : data) {
      if (!rows.try_emplace(row.*key, row).second) throw ValueError(fmt::format("The id {} is repeated", row.*key));
    }
    return rows;
  }
};

// Unlike the other lookups, the index holds positions, not copies, so moving or removing rows in
// `data` makes it point at the wrong ones until it is rebuilt.
struct ClientSettingData : List<ClientSettingData, ClientSetting> {
  // Gives a bare JSON value a named field, so that a number or an array can be read as a described
  // type.
  template <class T>
  struct Wrapper {
    T data{};

    static void Describe(MapFields<Wrapper>& f) { f("data", &Wrapper::data); }
  };

  OrderedMap<std::string, int> indexList;

  void OnAfterDeserialize();

  // Nothing for an unknown name.
  NullableString operator[](const std::string& name) const;

  // Both give T's zero for an unknown name or a value that is no T.
  template <class T>
  T Get(const std::string& name) const {
    // An unknown name and an empty value become the same text here; a caller that must tell them
    // apart uses operator[].
    const std::string text = (*this)[name].value_or("");
    if constexpr (std::is_same_v<T, std::string>) {
      return text;
    } else {
      return ParseOrDefault<T>(text);
    }
  }

  template <class T>
  T GetFromJson(const std::string& name) const {
    try {
      // The value is pasted in as JSON: [1,2] makes {"data":[1,2]}, and an unknown name makes
      // {"data":null}. A text value therefore needs its own quotes within the setting.
      return FromJson<Wrapper<T>>(R"({"data":)" + (*this)[name].value_or("null") + "}").data;
    } catch (const ValueError&) {
      return {};
    }
  }
};

struct OtherFlagData : List<OtherFlagData, OtherFlag> {
  OrderedMap<int64_t, std::vector<OtherFlag>> SelectId;

  void OnAfterDeserialize();
};

struct OtherItemsData : List<OtherItemsData, OtherItems> {
  OrderedMap<int32_t, std::vector<OtherItems>> SelectItemid;

  void OnAfterDeserialize();
};

struct PermissionTextData : List<PermissionTextData, PermissionText> {
  OrderedMap<int32_t, std::vector<PermissionText>> SelectSectionid;

  void OnAfterDeserialize();
};

using PurchaseTextData = PermissionTextData;

struct ResourceAssetBundleData : List<ResourceAssetBundleData, ResourceAssetBundle> {
  OrderedMap<int32_t, std::vector<ResourceAssetBundle>> SelectId;

  void OnAfterDeserialize();
};

// One row to an id: a repeated StageId fails the read instead of hiding a stage.
struct StagesData : List<StagesData, Stages> {
  OrderedMap<int32_t, Stages> SelectStageid;

  void OnAfterDeserialize();
};

struct VideoAdRewardsData : List<VideoAdRewardsData, VideoAdRewards> {
  OrderedMap<int32_t, VideoAdRewards> SelectRewardid;

  void OnAfterDeserialize();
};

struct VideoAdsData : List<VideoAdsData, VideoAds> {
  OrderedMap<int32_t, VideoAds> SelectVideoadid;

  void OnAfterDeserialize();
};

// Has no lookup, so its rows stay in the order read and a repeated Id is accepted.
struct TutorialTriggerData : List<TutorialTriggerData, TutorialTrigger> {};

}  // namespace jorvel::Data::Master

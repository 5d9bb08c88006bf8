// The pieces of the partner page: one view per area, a header and a grid, and one cell per partner.
#pragma once

#include "game/core/scene/component_ex.h"
#include "game/master/collection/collection_datas.h"

namespace jorvel {

class CollectionWindowPartner;
class Image;
class PartnerSelectCursor;
class Text;

class PartnerIconItem : public Component {
 public:
  using PartnerData = PartnerDatas::PartnerData;

  void SetData(Ref<CollectionWindowPartner> parent, PartnerData data, bool unlocked);
  // An owned partner shows its icon and flag, another a silhouette.
  void UpdateContent(bool unlocked);
  void OnClick_SelectBtn();

  const PartnerData& data() const { return mData; }
  bool unlocked() const { return mUnlocked; }

  static void Describe(ComponentFields<PartnerIconItem>& f);

 private:
  Ref<Image> mPartner;
  Ref<Image> mFlag;
  Ref<CollectionWindowPartner> mParent;
  PartnerData mData;
  bool mUnlocked = false;
};

class PartnerAreaView : public Component {
 public:
  // Fills the grid with the area's partners, owned or not (in the special area, only the owned), and puts the cursor
  // on the one in use.
  void CreateContent(Ref<CollectionWindowPartner> parent, int areaId, int selectedId,
                     const std::shared_ptr<const Prefab>& loadedItem, PartnerSelectCursor& cursor);
  int AreaId() const { return mAreaId; }

  // Lays the cursor over a cell, outside the grid's layout.
  static void PlaceCursor(PartnerSelectCursor& cursor, Component& cell);

  // The area's partners in the order of the grid: by country, then by their own order.
  static std::vector<PartnerIconItem::PartnerData> SortedPartners(int areaId, const std::function<bool(int)>& owned);

  static void Describe(ComponentFields<PartnerAreaView>& f);

 private:
  Ref<SceneObject> mPartnerList;
  std::vector<Ref<Image>> mAreas;
  std::vector<Ref<Text>> mAreaTexts;
  int mAreaId = 0;
};

}  // namespace jorvel

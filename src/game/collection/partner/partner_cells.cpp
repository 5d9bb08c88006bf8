/*
 * Builds the block of one area and handles its partner cells. CreateContent shows a header, takes
 * the partners from SortedPartners and makes a cell for each; the cell loads its pictures on its
 * own and passes taps to the window, as a choice when owned and as a locked partner otherwise. A
 * single cursor, handed in by the window, is moved from cell to cell by PlaceCursor.
 */
#include "game/collection/partner/partner_cells.h"

#include "engine/prefab/fields.h"
#include "engine/scene/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/collection/collection_screen.h"
#include "game/collection/partner/collection_window_partner.h"
#include "game/master/collection/country_datas.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/story/partner/partner_select_cursor.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

// Every locked cell uses this one sprite, whichever partner it stands for.
constexpr std::string_view kSilhouette = "IconPartner20000";

bool Owns(int id) { return Data::UserData::Instance().mItem->HasPartner(id); }

}  // namespace

REGISTER_COMPONENT(PartnerIconItem);
REGISTER_COMPONENT(PartnerAreaView);

void PartnerIconItem::Describe(ComponentFields<PartnerIconItem>& f) {
  f("mPartner", &PartnerIconItem::mPartner);
  f("mFlag", &PartnerIconItem::mFlag);
  f.Handler("OnClick_SelectBtn", &PartnerIconItem::OnClick_SelectBtn);
}

void PartnerIconItem::SetData(Ref<CollectionWindowPartner> parent, PartnerData data, bool unlocked) {
  mParent = std::move(parent);
  // The data is stored before UpdateContent, which reads the id and the country from it. The cell
  // keeps its own data because the list it came from is gone once CreateContent ends.
  mData = std::move(data);
  UpdateContent(unlocked);
}

void PartnerIconItem::UpdateContent(bool unlocked) {
  mUnlocked = unlocked;
  const int shown = mData.id;
  // An icon stays hidden until its sprite is there; an answer that a later call has overtaken is dropped.
  mPartner->SetAlpha(0);
  const auto show = [this, shown, unlocked](const Ref<Image>& image, Color color) {
    return Bind(this, [this, image, shown, unlocked, color](std::shared_ptr<Sprite> sprite) {
      // If a cell is unlocked while its silhouette is still loading, that answer carries unlocked
      // as false while mUnlocked is already true, so it cannot replace the real icon.
      if (!sprite || mData.id != shown || mUnlocked != unlocked) return;
      image->SetSprite(std::move(sprite));
      // Setting an opaque colour also ends the zero alpha that kept the image hidden.
      image->SetColor(color);
    });
  };
  if (!unlocked) {
    // A locked cell shows no flag, so the country stays as unknown as the partner.
    mFlag->SetAlpha(0);
    return CollectionScreen::GetSprite(AddressableKeyEnum::PartnerIconAtlas, std::string(kSilhouette),
                                       show(mPartner, Color::White()));
  }
  ItemHelper::GetIconSprite(shown, show(mPartner, Color::White()));
  // A country id of -1 means that the partner has no flag. Other ids are padded to three digits
  // below, so 7 asks for NationalFlag007.
  if (mData.countryid == -1) return mFlag->SetAlpha(0);
  CollectionScreen::GetSprite(AddressableKeyEnum::NationalFlagsAtlas, fmt::format("NationalFlag{:03}", mData.countryid),
                              show(mFlag, Color::White()));
}

void PartnerIconItem::OnClick_SelectBtn() {
  if (!mParent) return;
  if (mUnlocked) return mParent->SelectPartner(mData.id, *this);
  mParent->SelectLockedPartner(mData);
}

void PartnerAreaView::Describe(ComponentFields<PartnerAreaView>& f) {
  f("mPartnerList", &PartnerAreaView::mPartnerList);
  f("mAreas", &PartnerAreaView::mAreas);
  f("mAreaTexts", &PartnerAreaView::mAreaTexts);
}

std::vector<PartnerIconItem::PartnerData> PartnerAreaView::SortedPartners(int areaId,
                                                                          const std::function<bool(int)>& owned) {
  std::vector<PartnerIconItem::PartnerData> list;
  const auto& partners = Masters().mPartnerDatas;
  if (!partners) return list;
  for (const auto& [id, partner] : partners->datas) {
    if (partner.areaid != areaId) continue;
    // In the special area partners not yet owned are left out altogether, while other areas list
    // them as locked cells.
    if (areaId == CollectionWindowPartner::kSpecialArea && !owned(id)) continue;
    list.push_back(partner);
  }
  const auto& countries = Masters().mCountryDatas;
  // Countries in their own order, those missing from the table last; within a country, the partners' order.
  const auto key = [&countries](const PartnerIconItem::PartnerData& partner) {
    const auto* country = countries ? countries->GetCountryData(partner.countryid) : nullptr;
    // False sorts before true, so known countries come first. If country 5 has showid 2, country 8
    // has showid 1 and country 99 is not in the table, the order is 8, 5, 99. The country id in
    // third place keeps two countries with the same showid from mixing.
    return std::tuple(country == nullptr, country ? country->showid : 0, partner.countryid, partner.showid);
  };
  std::ranges::stable_sort(list, [&key](const auto& a, const auto& b) { return key(a) < key(b); });
  return list;
}

void PartnerAreaView::PlaceCursor(PartnerSelectCursor& cursor, Component& cell) {
  cursor.transform().SetParent(&cell.transform(), false);
  cursor.transform().SetLocalPosition({0, 0, 0});
  cursor.transform().SetAsLastSibling();
  cursor.sceneObject().SetActive(true);
}

void PartnerAreaView::CreateContent(Ref<CollectionWindowPartner> parent, int areaId, int selectedId,
                                    const std::shared_ptr<const Prefab>& loadedItem, PartnerSelectCursor& cursor) {
  mAreaId = areaId;
  // All headers are switched off before one is drawn at random, so a single variant is visible.
  for (const Ref<Image>& header : mAreas) header->sceneObject().SetActive(false);
  if (!mAreas.empty()) {
    const size_t variant = static_cast<size_t>(EngineRandom::Range(0, static_cast<int>(mAreas.size())));
    mAreas[variant]->sceneObject().SetActive(true);
    // There may be fewer texts than headers; a variant without a text is shown as it is. For area
    // 3 the wording key is AREA_3.
    if (variant < mAreaTexts.size())
      mAreaTexts[variant]->SetText(LocalizeManager::GetWording(fmt::format("AREA_{}", areaId)));
  }
  for (const PartnerIconItem::PartnerData& partner : SortedPartners(areaId, Owns)) {
    const Ref<SceneObject> object = ResManager::InstantiateGameObject(loadedItem, &mPartnerList->transform());
    // Named for its partner, so that each cell has a path of its own.
    object->SetName(fmt::format("Partner{}", partner.id));
    const auto cell = object->GetComponent<PartnerIconItem>();
    cell->SetData(parent, partner, Owns(partner.id));
    // Each area view receives the same cursor and selected id, and only the one that lists that
    // partner moves the cursor; the others leave it where it is.
    if (partner.id == selectedId) PlaceCursor(cursor, *cell);
  }
}

}  // namespace jorvel

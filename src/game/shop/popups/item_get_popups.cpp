/*
 * Fills two announcement popups, one for a unique item and one for unlimited hearts. The first is
 * set once and hands its callback over to the OK button. The second reads the remaining time from
 * the save in each Update and writes the text only when the second has changed.
 */
#include "game/shop/popups/item_get_popups.h"

#include "engine/prefab/fields.h"
#include "engine/scene/updates.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/item_cells.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using LocalizeManager::GetWording;

// Player icons and photo frames are announced by the name of their kind, and any other item by its
// own name.
std::string CategoryOf(int itemId) {
  if (ItemHelper::IsPlayerIcon(itemId)) return GetWording("COMMON_CATEGORY_PLAYERICON");
  if (ItemHelper::IsPhotoframe(itemId)) return GetWording("COMMON_CATEGORY_PHOTOFRAME");
  return ItemHelper::GetName(itemId);
}

}  // namespace

REGISTER_COMPONENT(UniqueItemGetPopup);
REGISTER_COMPONENT(BeginInfinityHeartPopup);

void UniqueItemGetPopup::Describe(ComponentFields<UniqueItemGetPopup>& f) {
  f.Base<PopupBase>();
  f("mIcon", &UniqueItemGetPopup::mIcon);
  f("mCategoryText", &UniqueItemGetPopup::mCategoryText);
  f.Handler("OnClick_OK", &UniqueItemGetPopup::OnClick_OK);
}

// `accepted` is kept for the OK button alone: closing the popup in another way does not run it.
void UniqueItemGetPopup::InitPopup(int itemId, Callback<> accepted) {
  mCategoryText->SetText(Format(GetWording("COMMON_GET_NEWUNIQUEITEM_UPPER"), CategoryOf(itemId)));
  ShowItemIcon(mIcon, itemId);
  mOkCallback = std::move(accepted);
}

void UniqueItemGetPopup::OnClick_OK() {
  // Runs while the popup is still open, so whatever the callback opens is requested before this
  // one closes.
  mOkCallback();
  Close();
}

void BeginInfinityHeartPopup::Describe(ComponentFields<BeginInfinityHeartPopup>& f) {
  f.Base<PopupBase>();
  f("m_RemainTimeText", &BeginInfinityHeartPopup::m_RemainTimeText);
  f("m_Title", &BeginInfinityHeartPopup::m_Title);
  f("m_Text", &BeginInfinityHeartPopup::m_Text);
}

void BeginInfinityHeartPopup::InitPopup(bool extended) {
  m_Title->SetWording(extended ? "ITEM_INFINITELIFE_EXETND_TITLE" : "ITEM_INFINITELIFE_START_TITLE");
  m_Text->SetWording(extended ? "ITEM_INFINITELIFE_EXETND_BODY1" : "ITEM_INFINITELIFE_START_BODY1");
  // Writes the time at once, so the popup does not show the prefab's text until its first frame.
  Update();
}

void BeginInfinityHeartPopup::OnEnable() { WatchUpdates(*this); }

void BeginInfinityHeartPopup::Update() {
  const int64_t left = Data::UserData::Instance().mItem->GetInfinityLifeRemineSec();
  // The exchange stores the new value and compares the old one. At first the old one is empty,
  // which equals no number, so even 0 is written. After that, 3600 read in many frames is written
  // once, and the next write comes at 3599.
  if (std::exchange(mShownSeconds, left) == left) return;
  m_RemainTimeText->SetText(DateTimeUtil::ClockText(left));
}

}  // namespace jorvel

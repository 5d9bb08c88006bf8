/*
 * Turns the delete and cancel buttons into one answer for the caller. Both handlers, and the back
 * key by way of cancel, set mItem and then go through OnClick_Close, which hands it over.
 */
#include "game/collection/album/photo_delete_popup.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(PhotoDeletePopup);

void PhotoDeletePopup::Describe(ComponentFields<PhotoDeletePopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Delete", &PhotoDeletePopup::OnClick_Delete);
  f.Handler("OnClick_Cancel", &PhotoDeletePopup::OnClick_Cancel);
  f.Handler("BackKey", &PhotoDeletePopup::BackKey);
}

void PhotoDeletePopup::Show(Callback<SelectedItem> callback) {
  PopupManager::Instance().Show<PhotoDeletePopup>(AddressableKeyEnum::PhotoDeletePopup, PopupManager::CloseType::Back,
                                                  [callback](PhotoDeletePopup& popup) { popup.InitPopup(callback); });
}

// Starts from CANCEL, so that DELETE can come from nowhere but its button.
void PhotoDeletePopup::InitPopup(Callback<SelectedItem> callback) {
  mItem = SelectedItem::CANCEL;
  mCloseCallBack = std::move(callback);
}

void PhotoDeletePopup::OnClick_Delete() {
  mItem = SelectedItem::DELETE;
  OnClick_Close();
}

void PhotoDeletePopup::OnClick_Cancel() {
  mItem = SelectedItem::CANCEL;
  OnClick_Close();
}

// The answer is given before Close, so the caller's deletion runs while this popup is still up.
void PhotoDeletePopup::OnClick_Close() {
  // Answers once, even when a second tap lands during the exit.
  if (Callback<SelectedItem> callback = std::exchange(mCloseCallBack, {})) callback(mItem);
  Close();
}

}  // namespace jorvel

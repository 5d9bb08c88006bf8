/*
 * Turns a byte count into a text in megabytes and carries one answer back: Show opens the popup,
 * InitPopup fills it and keeps the callback, and both buttons and the back key end in Choose.
 */
#include "game/flow/download/need_dl_popup.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

constexpr float kMegabyte = 1024 * 1024;
// Keeps a tiny download from looking like none: 2000 bytes are about 0.002 megabytes and are given
// as 0.01.
constexpr float kLeastMegabytes = 0.01f;

}  // namespace

REGISTER_COMPONENT(NeedDLPopup);

void NeedDLPopup::Describe(ComponentFields<NeedDLPopup>& f) {
  f.Base<PopupBase>();
  f("mSize", &NeedDLPopup::mSize);
  f.Handler("OnClick_OK", &NeedDLPopup::OnClick_OK);
  f.Handler("OnClick_Cancel", &NeedDLPopup::OnClick_Cancel);
  f.Handler("BackKey", &NeedDLPopup::BackKey);
}

void NeedDLPopup::Show(int64_t bytes, Callback<SelectedItem> chosen) {
  PopupManager::Instance().ShowForAnswer<NeedDLPopup>(
      AddressableKeyEnum::NeedDLPopup, PopupManager::CloseType::Back, SelectedItem::CANCEL,
      [bytes](NeedDLPopup& popup, Callback<SelectedItem> answer) { popup.InitPopup(bytes, std::move(answer)); },
      std::move(chosen));
}

void NeedDLPopup::InitPopup(int64_t bytes, Callback<SelectedItem> chosen) {
  mCloseCallBack = std::move(chosen);
  const float megabytes = std::max(static_cast<float>(bytes) / kMegabyte, kLeastMegabytes);
  mSize->SetText(Format(LocalizeManager::GetWording("RESOURCEDL_SIZE_FORMAT"), megabytes));
}

void NeedDLPopup::Choose(SelectedItem item) {
  // The member is emptied before the call, so whatever the answer sets off finds no callback left
  // here.
  std::exchange(mCloseCallBack, {})(item);
  Close();
}

}  // namespace jorvel

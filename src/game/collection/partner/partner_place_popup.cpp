/*
 * Names a partner's city, shows its country's flag and offers the trip when the city can be
 * reached. `Show` hands the partner to `InitPopup`, which stores it and hides the buttons. Opening
 * then starts `Prepare`, a routine that sets the texts, waits for the flag and only at its end
 * reveals the buttons. Both button handlers go through `CloseWith`, which passes on the choice and
 * closes.
 */
#include "game/collection/partner/partner_place_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/collection/collection_screen.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using TimeZone = Define::City::TimeZone;

constexpr int kNightDigit = 2;

}  // namespace

REGISTER_COMPONENT(PartnerPlacePopup);

void PartnerPlacePopup::Describe(ComponentFields<PartnerPlacePopup>& f) {
  f.Base<PopupBase>();
  f("mCity", &PartnerPlacePopup::mCity);
  f("mFlag", &PartnerPlacePopup::mFlag);
  f("mCityName", &PartnerPlacePopup::mCityName);
  f("mDesc", &PartnerPlacePopup::mDesc);
  f("mBtnGo", &PartnerPlacePopup::mBtnGo);
  f("mBtnCancel", &PartnerPlacePopup::mBtnCancel);
  f("mBtnClose", &PartnerPlacePopup::mBtnClose);
  f.Handler("OnClick_Go", &PartnerPlacePopup::OnClick_Go);
  f.Handler("OnClick_Cancel", &PartnerPlacePopup::OnClick_Cancel);
}

void PartnerPlacePopup::Show(PartnerData aData, Callback<SelectedItem> aCloseCB) {
  PopupManager::Instance().ShowForAnswer<PartnerPlacePopup>(
      AddressableKeyEnum::PartnerPlacePopup, PopupManager::CloseType::Back, SelectedItem::CANCEL,
      [aData](PartnerPlacePopup& popup, Callback<SelectedItem> answer) { popup.InitPopup(aData, std::move(answer)); },
      std::move(aCloseCB));
}

void PartnerPlacePopup::InitPopup(PartnerData aData, Callback<SelectedItem> aCloseCB) {
  mData = aData;
  mCloseCallBack = std::move(aCloseCB);
  mItem = SelectedItem::CANCEL;
  mClosing = false;
  // Nothing to press until the routine has said what the place is.
  mBtnGo->SetActive(false);
  mBtnCancel->SetActive(false);
  mBtnClose->SetActive(false);
  mFlag->SetAlpha(0);
  OnOpen.Add(this, [this] { StartRoutine(Prepare()); });
  OnClose.Add(this, [this] {
    mFlag->SetAlpha(0);
    mBtnGo->SetActive(false);
    mBtnCancel->SetActive(false);
    mBtnClose->SetActive(false);
  });
}

Task<> PartnerPlacePopup::Prepare() {
  // Id 20032 gives 20032 % 10000 / 10 = 3 for the city and 2 for the zone, so night. Any other
  // last digit counts as day.
  const int city = CityOf(mData.id);
  const bool night = ZoneDigitOf(mData.id) == kNightDigit;
  const auto& cities = Masters().mCityDatas;
  const CityData* cityData = cities ? cities->datas.Find(city) : nullptr;
  mCityName->SetText(cityData ? cityData->LocalizedFullName() : "");
  mDesc->SetText(LocalizeManager::GetWording(night ? "COMMON_PARTNERPLACE_DESC3" : "COMMON_PARTNERPLACE_DESC2"));
  mCityName->sceneObject().SetActive(false);
  // The outer optional tells whether the callback has run, the inner pointer whether it brought a
  // sprite, so a null result still ends the wait below. Shared ownership keeps the slot alive for
  // a callback that outlasts this routine.
  auto flag = std::make_shared<std::optional<std::shared_ptr<Sprite>>>();
  CollectionScreen::GetSprite(AddressableKeyEnum::NationalFlagsAtlas,
                              fmt::format("NationalFlagBig{:03}", mData.countryid),
                              [flag](std::shared_ptr<Sprite> sprite) { *flag = std::move(sprite); });
  mCityName->sceneObject().SetActive(true);
  co_await WaitUntil([flag] { return flag->has_value(); });
  // Without a sprite the flag keeps the zero alpha from `InitPopup` and stays invisible; white
  // makes it opaque again.
  if (const std::shared_ptr<Sprite> sprite = flag->value_or(nullptr)) {
    mFlag->SetSprite(sprite);
    mFlag->SetColor(Color::White());
  }
  // The group lays itself out afresh around the name and the flag.
  mCity->SetActive(false);
  co_await NextFrame();
  mCity->SetActive(true);

  const bool reachable = Data::UserData::Instance().mCitys->CanGoToCity(city, night ? TimeZone::Night : TimeZone::Day);
  // Go and Cancel appear together, or Close stands alone.
  mBtnGo->SetActive(reachable);
  mBtnCancel->SetActive(reachable);
  mBtnClose->SetActive(!reachable);
}

void PartnerPlacePopup::OnClick_Go() { CloseWith(SelectedItem::GO); }
void PartnerPlacePopup::OnClick_Cancel() { CloseWith(SelectedItem::CANCEL); }

void PartnerPlacePopup::CloseWith(SelectedItem item) {
  // The first press wins: a second one during closing neither changes the answer nor closes again.
  if (std::exchange(mClosing, true)) return;
  mItem = item;
  if (const auto closed = std::exchange(mCloseCallBack, {})) closed(mItem);
  Close();
}

}  // namespace jorvel

// The popups that set what other players see: the player's name and country.
#pragma once

#include "game/master/collection/country_datas.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Dropdown;
class InputField;

// Stores and saves a new name once the server has let it pass.
class NickNamePopup : public PopupBase {
 public:
  // `closed` hears once the popup has gone, however it went, whether the name has changed.
  static void Show(Callback<bool> closed);
  void InitPopup(Callback<bool> closed);

  static void Describe(ComponentFields<NickNamePopup>& f);

 private:
  void OnInputFieldValueChanged();
  void OnClick_OK();
  void OnClick_Close();
  Task<> Check(std::string name);
  void CloseWith(bool changed);

  Ref<InputField> mInputField;
  Callback<bool> mCloseCallBack;
  Routine mChecking;
};

// It is for the caller to store the choice.
class PlayerCountryPopup : public PopupBase {
 public:
  using Country = PlayerCountryDatas::PlayerCountryData;

  void InitPopup(Callback<const Country&> chosen);

  static void Describe(ComponentFields<PlayerCountryPopup>& f);

 private:
  void OnClick_OK();

  Ref<Dropdown> mDropDown;
  Callback<const Country&> mOkCallback;
  std::vector<Country> mCountryList;
};

}  // namespace jorvel

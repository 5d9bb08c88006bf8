/*
 * Runs two popups that each report through a callback just before closing. A name is cleaned as it
 * is typed, and OK starts a server check as a task; only a passed check writes to the player and
 * saves. The country popup hands back the chosen entry without storing it.
 */
#include "game/social/profile/profile_popups.h"

#include "engine/prefab/fields.h"
#include "engine/text/unicode.h"
#include "engine/ui/widgets/dropdown.h"
#include "engine/ui/widgets/input_field.h"
#include "game/core/text/string_utils.h"
#include "game/events/missions/mission_manager.h"
#include "game/master/master_tables.h"
#include "game/net/api_request.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"
#include "game/ui/wording/player_name.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// A full-width character counts as two.
constexpr int kMaxNameWidth = 24;

}  // namespace

REGISTER_COMPONENT(NickNamePopup);
REGISTER_COMPONENT(PlayerCountryPopup);

void NickNamePopup::Describe(ComponentFields<NickNamePopup>& f) {
  f.Base<PopupBase>();
  f("mInputField", &NickNamePopup::mInputField);
  f.Handler("OnInputFieldValueChanged", &NickNamePopup::OnInputFieldValueChanged);
  f.Handler("OnClick_OK", &NickNamePopup::OnClick_OK);
  f.Handler("OnClick_Close", &NickNamePopup::OnClick_Close);
}

void NickNamePopup::Show(Callback<bool> closed) {
  // Both callbacks share this flag, because the result is known before the popup has gone. It
  // starts false, so a popup that goes without CloseWith reports no change.
  const auto changed = std::make_shared<bool>(false);
  PopupManager::Instance().ShowThen<NickNamePopup>(
      Key::NickNamePopup, PopupManager::CloseType::Back,
      [changed](NickNamePopup& popup) { popup.InitPopup([changed](bool named) { *changed = named; }); },
      [changed, closed](PopupResult) { closed(*changed); });
}

void NickNamePopup::InitPopup(Callback<bool> closed) {
  mCloseCallBack = std::move(closed);
  mInputField->SetText(ShownPlayerName(ThePlayer().UserName));
}

void NickNamePopup::OnInputFieldValueChanged() {
  std::string name = StringUtils::RemoveTag(StringUtils::RemoveEmoji(mInputField->text()));
  // Cuts one UTF-16 unit at a time from the end: 13 full-width characters count 26, so one goes
  // and 24 is let through.
  while (StringUtils::GetStringLength(name) > kMaxNameWidth) {
    name = Unicode::Utf16Substring(name, 0, Unicode::Utf16Length(name) - 1);
  }
  // Written back only when cleaning changed something, so a run on a settled name writes nothing.
  if (name != mInputField->text()) mInputField->SetText(name);
}

void NickNamePopup::OnClick_OK() {
  const std::string name = mInputField->text();
  // Trim only tests for a blank name; the text that is sent keeps its outer spaces.
  if (mChecking.IsRunning() || Unicode::Trim(name).empty()) return;
  // Left as it opened, the name stays the one stored, which reads as the field did.
  if (name == ShownPlayerName(ThePlayer().UserName)) return CloseWith(false);
  mChecking = StartTask(Check(name));
}

void NickNamePopup::OnClick_Close() {
  if (!mChecking.IsRunning()) CloseWith(false);
}

// Takes the name by value, since the task outlives the click that started it.
Task<> NickNamePopup::Check(std::string name) {
  const auto verdict = co_await ApiRequest::GetWordsCheck(name);
  // A request that brings no verdict counts as a refusal. The task still runs while the message is
  // up, so OK and Close do nothing until the stored name is back in the field.
  if (!verdict || !verdict->IsOk) {
    co_await CommonPopup::Tell(Key::CommonPopupSS, "SYSTEM_ERROR_INPUTNAME_TITLE", "SYSTEM_ERROR_INPUTNAME_BODY");
    co_return mInputField->SetText(ShownPlayerName(ThePlayer().UserName));
  }
  ThePlayer().UserName = name;
  Data::UserData::Instance().SavePlayerData();
  // With the friend code 123, the name PL123 is saved but does not count for the mission.
  if (name != "PL" + ThePlayer().FriendCode) {
    MissionManager::Instance().MyPageNameChange();
    Data::UserData::Instance().SaveMissionData();
  }
  CloseWith(true);
}

void NickNamePopup::CloseWith(bool changed) {
  // The callback comes first, as Show reads its result when the popup closes.
  mCloseCallBack(changed);
  Close();
}

void PlayerCountryPopup::Describe(ComponentFields<PlayerCountryPopup>& f) {
  f.Base<PopupBase>();
  f("mDropDown", &PlayerCountryPopup::mDropDown);
  f.Handler("OnClick_OK", &PlayerCountryPopup::OnClick_OK);
}

void PlayerCountryPopup::InitPopup(Callback<const Country&> chosen) {
  mOkCallback = std::move(chosen);
  mCountryList.clear();
  for (const auto& [id, country] : Masters().mPlayerCountryDatas->datas) {
    if (country.display != 0 || id == PlayerCountryDatas::INDEX_OTHER) mCountryList.push_back(country);
  }
  // False sorts before true, so INDEX_OTHER comes last; the rest go by English name without regard
  // to case, in Japanese too.
  std::ranges::sort(mCountryList, {}, [](const Country& country) {
    return std::pair(country.id == PlayerCountryDatas::INDEX_OTHER, Unicode::ToLower(country.name_en));
  });

  const bool japanese = LocalizeManager::Language() == LANGUAGE::JAPANESE;
  std::vector<std::string> names;
  for (const Country& country : mCountryList) {
    names.push_back(japanese ? fmt::format("{}({})", country.name_ja, country.name_en) : country.name_en);
  }
  mDropDown->ClearOptions();
  mDropDown->AddOptions(names);
  const auto own = std::ranges::find(mCountryList, ThePlayer().Country, &Country::id);
  // A country that is not in the list selects the first entry.
  mDropDown->SetValue(own == mCountryList.end() ? 0 : static_cast<int>(own - mCountryList.begin()));
}

void PlayerCountryPopup::OnClick_OK() {
  SoundManager::Instance().Play(Key::JV_SE_001, {.port = SoundManager::Port::SE3});
  // The dropdown's options were added in list order, so its value indexes the list. The reference
  // points into this popup's own list.
  mOkCallback(mCountryList.at(mDropDown->value()));
  Close();
}

}  // namespace jorvel

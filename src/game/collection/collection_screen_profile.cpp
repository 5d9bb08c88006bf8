// The profile upload. A change that the server has not taken stays as bits of the player's other flags, saved, so that
// the next login sends it.
#include <cmath>

#include "engine/codec/byte_text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/collection/collection_screen.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/net/api_request.h"
#include "game/net/login_steps.h"
#include "game/photo/photograph_manager.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "wire/account_records.h"

namespace jorvel {
namespace {

using Jorvel_App_API::ErrorResponse;
using Jorvel_App_API::ResponseBase;
using Jorvel_App_API::UserInfoUpdateRequest;

// How many significant digits a single-precision number is written with.
constexpr int kFloatDigits = 7;

// The number of the newest change marked. Uploads go one after another, each with the profile as it stood when it was
// asked for, so only the success of the one that followed the newest mark has sent every change that is marked.
uint32_t gNewestMark = 0;

// Marks the change as pending and saves it. Gives the mark's number.
uint32_t KeepPending(int64_t changeKind) {
  ThePlayer().OtherFlag.On(changeKind);
  Data::UserData::Instance().SavePlayerData();
  return ++gNewestMark;
}

void FillBestShot(UserInfoUpdateRequest& request, int64_t changeKind) {
  const bool wanted =
      changeKind == CollectionScreen::kChangeBestShot || ThePlayer().OtherFlag.IsOn(CollectionScreen::kChangeBestShot);
  if (!wanted) return;
  const PhotographManager& photographs = PhotographManager::Instance();
  const auto& best = photographs.RecommendIndex();
  if (!best) return;
  // A best shot whose record cannot be read is left out; the rest of the profile still goes.
  const std::optional<Bytes> record = photographs.GetTransformBinary(best->type, best->index);
  if (!record) return;
  request.BestShot = ToUpperHex(*record);
  request.BestShotHash = CollectionScreen::BestShotHash(ThePlayer().FriendCode, DateTimeUtil::NowSeconds());
}

// A number as a single-precision float prints itself by default: seven significant digits at most, trailing zeros
// dropped, and in scientific form ("1.767226E+09") when the exponent reaches seven or lies below -5.
std::string GeneralFloatText(float value) {
  if (value == 0) return "0";
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const auto trim = [](std::string digits) {
    if (digits.find('.') == std::string::npos) return digits;
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
  };
  if (exponent >= kFloatDigits || exponent < -5) {
    const std::string text = fmt::format("{:.{}E}", value, kFloatDigits - 1);
    const size_t e = text.find('E');
    return trim(text.substr(0, e)) + text.substr(e);
  }
  return trim(fmt::format("{:.{}f}", value, std::max(0, kFloatDigits - 1 - exponent)));
}

}  // namespace

std::string CollectionScreen::BestShotHash(const std::string& friendCode, int64_t nowSeconds) {
  return friendCode + "_" + GeneralFloatText(static_cast<float>(nowSeconds));
}

void CollectionScreen::Network_PutMeProfile(int64_t _changeKind, bool _mute, Callback<bool> finishCallback) {
  const auto finish = [finishCallback](bool result) {
    if (finishCallback) finishCallback(result);
  };
  // Nor to an account that is not the save's as it last sent it, until the title has settled it.
  if (GameMain::Instance().OfflineMode || Jorvel_App_API::StandingOfTheSave() != Jorvel_App_API::AccountStanding::Own) {
    KeepPending(_changeKind);
    return finish(false);
  }
  const Data::User::Player& player = ThePlayer();
  const ActionLogManager::StaticData before = ActionLogManager::Statics();
  ActionLogManager::Send_change_profiles({.before_name = before.mBeforePlayerName,
                                          .after_name = player.UserName,
                                          .before_icon_id = before.mBeforePlayerIconId,
                                          .after_icon_id = player.mUsePlayerIconID,
                                          .before_partner_id = before.mBeforePlayerPartnerId,
                                          .after_partner_id = player.mUsePartnerID},
                                         true);
  ActionLogManager::SetPlayerInfo(player.UserName, player.mUsePlayerIconID, player.mUsePartnerID);

  UserInfoUpdateRequest request{
      .Name = player.UserName, .IconID = player.mUsePlayerIconID, .PartnerID = player.mUsePartnerID};
  FillBestShot(request, _changeKind);
  // Marked before it goes, so that a game that ends before the answer sends it again at the next login.
  const uint32_t mark = KeepPending(_changeKind);
  ApiRequest::PutMeProfile(
      request,
      [finish, mark](const ResponseBase&) {
        // A later change, still on its way, stays marked until its own answer.
        if (mark == gNewestMark) {
          ThePlayer().OtherFlag.Off(kChangeAll);
          Data::UserData::Instance().SavePlayerData();
        }
        finish(true);
      },
      [finish](const ErrorResponse&) { finish(false); }, _mute);
}

void CollectionScreen::KeepProfileChange(int64_t changeKind) { KeepPending(changeKind); }

void CollectionScreen::Network_PutMeProfile_OnLogIn(Callback<bool> finishCallback) {
  if (ThePlayer().OtherFlag.IsOn(kChangeAll)) return Network_PutMeProfile(kChangeAll, false, std::move(finishCallback));
  if (finishCallback) finishCallback(true);
}

}  // namespace jorvel

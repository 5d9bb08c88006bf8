/*
 * Turns what happens in the game into named events with text values and passes them to Attribution
 * through one helper, Send. Numbers become text through Number first. Start begins the service
 * with the key and package name from the settings, gives it the save's support id and then raises
 * IsInitilized, for which the device id and the uninstall token wait. The event senders do not
 * look at that flag. The support id is read from the save at each call, so the save and its player
 * must exist by then.
 */
#include "game/ads/apps_flyer_manager.h"

#include <fmt/format.h>

#include "engine/prefab/fields.h"
#include "game/actionlog/records/economy_records.h"
#include "game/flow/game_main.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "platform/services/reporting.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

void Send(std::string_view event, const Attribution::Values& values = {}) {
  Attribution::Current().Send(event, values);
}

std::string Number(std::integral auto value) { return std::to_string(value); }
// Seven significant digits are about what a float holds: 0.1f gives "0.1", where fifteen digits
// would give "0.100000001490116". From 10,000,000 up the text turns to exponents, so 12345678
// gives "1.234568E+07".
std::string Number(float value) { return fmt::format("{:.7G}", value); }
std::string Number(double value) { return fmt::format("{:.15G}", value); }

const std::string& SupportID() { return Data::UserData::Instance().mPlayer->SupportID; }

void SendLevel(const std::string& level, int score) {
  Send("af_level_achieved", {{"af_level", level}, {"af_score", Number(score)}});
}

}  // namespace

REGISTER_COMPONENT(AppsFlyerManager);

void AppsFlyerManager::Start() {
  const ServiceSettings& settings = Settings::Current().services;
  Attribution::Current().Start(settings.attributionKey, settings.packageName);
  SetCustomerUserID();
  // Raised last, since it lets a waiting TokenSendCoroutine go on and GetAppsFlyerID ask the
  // service.
  IsInitilized = true;
}

void AppsFlyerManager::SetCustomerUserID(std::string_view) { Attribution::Current().SetCustomerUserId(SupportID()); }

std::string AppsFlyerManager::GetAppsFlyerID() const { return IsInitilized ? Attribution::Current().DeviceId() : ""; }

void AppsFlyerManager::DeviceTokenReceived(const std::string& token) {
  // The flag is set on receipt and not on sending, so a second token that comes while the first
  // still waits for Start begins no second routine.
  if (!std::exchange(mTokenSent, true)) StartRoutine(TokenSendCoroutine(token));
}

// The token is taken by value because the routine may wait for frames, long after the caller's
// string is gone.
Task<> AppsFlyerManager::TokenSendCoroutine(std::string token) {
  co_await WaitUntil([this] { return IsInitilized; });
  Attribution::Current().RegisterUninstallToken(token);
}

void AppsFlyerManager::ReportRegistration() {
  // The id goes first, so that the login and registration events follow it and belong to the new
  // player.
  SetCustomerUserID();
  Analytics::Current().SetUserId(SupportID());
  SendEvent_LOGIN();
  SendEvent_COMPLETE_REGISTRATION();
}

void AppsFlyerManager::SendEvent_LOGIN() { Send("af_login"); }

void AppsFlyerManager::SendEvent_COMPLETE_REGISTRATION() {
  Send("af_complete_registration", {{"af_registration_method", "login"}});
}

void AppsFlyerManager::SendEvent_LEVEL_ACHIEVED(int stageType, int eventId, std::string_view stageId, int score) {
  // Stage type 1, event 0 and stage "25" give "1_0_25".
  SendLevel(fmt::format("{}_{}_{}", stageType, eventId, stageId), score);
}

void AppsFlyerManager::SendEvent_LEVEL_ACHIEVED_R(int stageNumber, int score) {
  // The prefix keeps these levels apart from the ones above, which begin with a number: stage 12
  // gives "r_12".
  SendLevel(fmt::format("r_{}", stageNumber), score);
}

void AppsFlyerManager::SendEvent_UPDATE() { Send("af_update", {{"af_content_id", "app_update"}}); }

void AppsFlyerManager::SendEvent_TUTORIAL_COMPLETION(int step) {
  Send("af_tutorial_completion", {{"af_success", "success"}, {"af_content_id", Number(step)}});
}

void AppsFlyerManager::SendEvent_PURCHASE(int productId, double dollars, double cost, const std::string& currencyCode,
                                          float chargeValue, const std::string& orderId) {
  // Without a currency code the revenue falls back to dollars. A cost of 120 with "JPY" is sent as
  // revenue 120 in JPY; with an empty code and 0.99 dollars it is 0.99 in USD. `af_price` is in
  // dollars either way.
  const bool inDollars = currencyCode.empty();
  Send("af_purchase", {{"af_revenue", Number(inDollars ? dollars : cost)},
                       {"af_content_type", "coin"},
                       {"af_content_id", Number(productId)},
                       {"af_price", Number(dollars)},
                       {"af_currency", inDollars ? "USD" : currencyCode},
                       {"af_quantity", Number(chargeValue)},
                       {"af_order_id", orderId}});
}

void AppsFlyerManager::SendEvent_AD_CLICK(VideoAdsManager::Type type) {
  Send("af_ad_click", {{"af_adrev_ad_type", type == VideoAdsManager::Type::AdMob ? "AdMob" : "AdColony"}});
}

void AppsFlyerManager::SendEvent_AD_VIEW(int type) { Send("af_ad_view", {{"af_adrev_ad_type", Number(type)}}); }

void AppsFlyerManager::SendEvent_device() { Send("device"); }

void AppsFlyerManager::SendEvent_currency_spends(const ActionLog::ActionLog_currency_spends& spend) {
  // Spending in a stage editor's test play is no real spending and is not reported.
  if (GameMain::Statics().StageEditorTestPlay) return;
  // The service's reports know a spending by this name.
  Send("currency_charges", {{"af_customer_user_id", SupportID()},
                            {"spend_type", Number(spend.spend_type)},
                            {"related_id", Number(spend.related_id)},
                            {"num", Number(spend.num)},
                            {"cost", Number(static_cast<float>(spend.cost))},
                            {"cost_detail", spend.cost_detail.value_or("")},
                            {"spend_free_ccy", Number(spend.spend_free_ccy)},
                            {"ev_id", Number(spend.ev_id)},
                            {"stage_id", Number(spend.stage_id)},
                            {"prev_paid_ccy", Number(spend.prev_paid_ccy)},
                            {"prev_free_ccy", Number(spend.prev_free_ccy)},
                            {"charge_rank", Number(spend.charge_rank)},
                            {"charge_value", Number(static_cast<float>(spend.charge_value))}});
}

}  // namespace jorvel

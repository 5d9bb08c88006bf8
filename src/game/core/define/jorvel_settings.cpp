/*
 * Answers each request for an address or key from the settings in force at that moment, and keeps
 * no copy between calls. Page paths and configured links pass through one resolving helper, while
 * the API base, the content base and the keys are returned as the settings give them.
 */
#include "game/core/define/jorvel_settings.h"

#include "engine/http/http.h"
#include "platform/settings.h"

namespace jorvel::Define::Jorvel {
namespace {

std::string Resolve(std::string_view address) { return Settings::Current().Resolve(address); }
const LinkSettings& Links() { return Settings::Current().links; }
const KeySettings& Keys() { return Settings::Current().keys; }

}  // namespace

std::string API_SERVER_HOST() { return Settings::Current().ApiBase(); }
std::string RESOURCE_DL_BASE_URL() { return Settings::Current().ContentBase(); }

std::string WebPage::operator()() const { return Resolve(path); }

// Any language other than Japanese gets the English page.
std::string TRANSFER_URL(LANGUAGE language) {
  return Resolve(language == LANGUAGE::JAPANESE ? "/Web/transfer/jp.html" : "/Web/transfer/en.html");
}

std::string SNS_SHARE_URL(LANGUAGE language) {
  std::string link = Resolve(language == LANGUAGE::JAPANESE ? Links().shareJp : Links().shareEn);
  // The test is on the resolved address, since the setting alone may not show the host. A link
  // that resolves to loopback comes back as an empty string, so a caller must be ready to share
  // text without a link.
  return Http::IsAllowedUrl(link) && !Http::IsLoopbackUrl(link) ? link : std::string();
}

std::string STORE_URL() { return Resolve(Links().store); }
std::string OFFICIALSITE_URL_JP() { return Resolve(Links().officialSiteJp); }
std::string OFFICIALSITE_URL_EN() { return Resolve(Links().officialSiteEn); }
std::string TWITTER_URL_JP() { return Resolve(Links().socialJp); }
std::string FACEBOOK_URL_EN() { return Resolve(Links().socialEn); }

int CRYPTO_KEY() { return Keys().photoNameKey; }
std::string GENERAL_HASH_KEY() { return Keys().hashKey; }
std::string ENCRYPT_SALT() { return Keys().bundlePassword; }
std::string RENAME_SALT() { return Keys().bannerSalt; }
std::string GENERAL_ENCRYPT_PASSWORD() { return Keys().generalPassword; }

}  // namespace jorvel::Define::Jorvel

// The addresses and keys that the game uses. They depend on the `Settings` in force, so each is called:
// `PRIVACYPOLICY_EN()` is a whole address.
#pragma once

#include <string>
#include <string_view>

#include "game/core/define/language.h"

namespace jorvel::Define::Jorvel {

// Scheme and host; the API client appends its paths.
std::string API_SERVER_HOST();
std::string RESOURCE_DL_BASE_URL();

// A page on the web host.
struct WebPage {
  std::string_view path;

  std::string operator()() const;
};

inline constexpr WebPage HELP_URL_JP{"/Web/help/jp.html"};
inline constexpr WebPage HELP_URL_EN{"/Web/help/en.html"};
// The commerce disclosure is a duty under Japanese law, and exists in Japanese only.
inline constexpr WebPage SCT_URL_JP{"/Web/SCTL/jp.html"};
inline constexpr WebPage SCT_URL_EN = SCT_URL_JP;
inline constexpr WebPage GDPR_INFO_JP{"/Web/GDPR/gdpr_summary_jp.html"};
inline constexpr WebPage GDPR_INFO_EN{"/Web/GDPR/gdpr_summary_en.html"};
inline constexpr WebPage GDPR_AD_JP{"/Web/GDPR/ad_jp.html"};
inline constexpr WebPage GDPR_AD_EN{"/Web/GDPR/ad_en.html"};
inline constexpr WebPage GDPR_INFO_2_JP{"/Web/GDPR/gdpr_ja.html"};
inline constexpr WebPage GDPR_INFO_2_EN{"/Web/GDPR/gdpr_en.html"};
inline constexpr WebPage TERM_OF_SERVICE_JP{"/Web/terms/jp.html"};
inline constexpr WebPage TERM_OF_SERVICE_EN{"/Web/terms/en.html"};
inline constexpr WebPage FIRST_TERM_OF_SERVICE_JP{"/Web/terms/first_ja.html"};
inline constexpr WebPage FIRST_TERM_OF_SERVICE_EN{"/Web/terms/first_en.html"};
inline constexpr WebPage PRIVACYPOLICY_JP{"/Web/policy/jp.html"};
inline constexpr WebPage PRIVACYPOLICY_EN{"/Web/policy/en.html"};
// The membership's pages, by `LANGUAGE`.
inline constexpr WebPage VIP_DETAIL_URL[] = {{"/Web/vip/jp.html"}, {"/Web/vip/en.html"}};
inline constexpr WebPage VIP_QA_URL[] = {{"/Web/vip/qa_jp.html"}, {"/Web/vip/qa_en.html"}};

// The help page on moving to another device.
std::string TRANSFER_URL(LANGUAGE language);
// The link placed in shared texts. Empty unless it is an address that others could open: the built-in server's pages
// are on loopback, which names each reader's own machine, and the game itself opens no plain http elsewhere.
std::string SNS_SHARE_URL(LANGUAGE language);

std::string STORE_URL();
std::string OFFICIALSITE_URL_JP();
std::string OFFICIALSITE_URL_EN();
std::string TWITTER_URL_JP();
std::string FACEBOOK_URL_EN();

// `KeySettings` says what each is for.
int CRYPTO_KEY();
std::string GENERAL_HASH_KEY();
std::string ENCRYPT_SALT();
std::string RENAME_SALT();
std::string GENERAL_ENCRYPT_PASSWORD();

}  // namespace jorvel::Define::Jorvel

// A one-time announcement from the server's schedules, read from their JSON by way of MessagePack.
#pragma once

#include "game/master/shop/sale_setting_datas.h"

namespace jorvel {

// What the main button does. `CampaignPopup` knows it as `ActionType`.
enum class CampaignActionType : int32_t { CLOSE, WEBVIEW };

struct CampaignManifest {
  int32_t mId = 0;
  // Its first and last second, in Unix time.
  int64_t mStartTime = 0;
  int64_t mEndTime = 0;
  CampaignActionType mActionType = CampaignActionType::CLOSE;
  std::string mBtnText;
  std::string mBtnTextEn;
  std::string mImageUrl;
  std::string mImageUrlEn;
  // Opened by a tap on the picture.
  std::string mDetailURL;
  std::string mDetailURLEn;
  // Opened by the main button.
  std::string mWebURL;
  std::string mWebURLEn;
  std::vector<SaleSettingDatas::Condition> mConditions;

  // In the current language, with no fallback to the other.
  const std::string& BtnText() const;
  const std::string& ImageUrl() const;
  const std::string& DetailURL() const;
  const std::string& WebURL() const;

  static void Describe(MapFields<CampaignManifest>& f);
};

}  // namespace jorvel

/*
 * Picks the texts and addresses of a campaign by the current language, and names the keys that its
 * fields are read from.
 */
#include "game/events/campaign/campaign_manifest.h"

#include "game/master/master_text.h"

namespace jorvel {

using MasterText::IsJapanese;

// Each getter returns a reference into the manifest, so the manifest has to outlive the use of it.
// An empty string comes back as it is, and `CampaignPopup` tests for that before it uses one.
const std::string& CampaignManifest::BtnText() const { return IsJapanese() ? mBtnText : mBtnTextEn; }
const std::string& CampaignManifest::ImageUrl() const { return IsJapanese() ? mImageUrl : mImageUrlEn; }
const std::string& CampaignManifest::DetailURL() const { return IsJapanese() ? mDetailURL : mDetailURLEn; }
const std::string& CampaignManifest::WebURL() const { return IsJapanese() ? mWebURL : mWebURLEn; }

// The keys ending in `En` fill the fields used for every language but Japanese.
void CampaignManifest::Describe(MapFields<CampaignManifest>& f) {
  f("id", &CampaignManifest::mId);
  f("start", &CampaignManifest::mStartTime);
  f("end", &CampaignManifest::mEndTime);
  f("action", &CampaignManifest::mActionType);
  f("btntext", &CampaignManifest::mBtnText);
  f("btntextEn", &CampaignManifest::mBtnTextEn);
  f("image", &CampaignManifest::mImageUrl);
  f("imageEn", &CampaignManifest::mImageUrlEn);
  f("detail", &CampaignManifest::mDetailURL);
  f("detailEn", &CampaignManifest::mDetailURLEn);
  f("web", &CampaignManifest::mWebURL);
  f("webEn", &CampaignManifest::mWebURLEn);
  f("conditions", &CampaignManifest::mConditions);
}

}  // namespace jorvel

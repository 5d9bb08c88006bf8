// Asks whether to send a failed request again or to return to the title. Its three prefabs differ in their texts and
// buttons: NetworkErrorFirstPopup, NetworkErrorPopup and NetworkErrorRebootPopup.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;

class NetworkErrorPopup : public PopupBase {
 public:
  void InitPopup(int retryCount, Callback<> retry, Callback<> reboot);
  // What is known of the cause. An empty text takes no room.
  void SetWarning(const std::string& warning);
  // In place of the prefab's own words.
  void SetWords(const std::string& title, const std::string& body);

  void OnClick_Retry();
  void OnClick_Reboot();

  static void Describe(ComponentFields<NetworkErrorPopup>& f);

 private:
  Ref<Button> mRetryBtn;
  Ref<Button> mRebootBtn;
  Ref<Text> mTitle;
  Ref<Text> mBody;
  Ref<Text> mWarning;
  Ref<Text> mRetryCount;

  Callback<> mRetryCb;
  Callback<> mRebootCb;
};

}  // namespace jorvel

// A campaign of the server's schedules on the screen: its picture, a main button that closes the popup or opens the
// campaign's page, and for a page campaign a close button. It is shown once per campaign, ever: the mark is saved as
// the popup is set up, before the player chooses.
#pragma once

#include "game/events/campaign/campaigns.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;

namespace JORVEL {
class Button;
}

class CampaignPopup : public PopupBase, public Campaigns {
 public:
  enum class SelectedItem : int32_t { OK, CANCEL, DETAIL };
  // WAIT once a button has been taken; the page's return makes it IDLE again.
  enum class State : int32_t { IDLE, WAIT };
  using CloseCallback = Callback<SelectedItem, ActionType>;

  // `aCloseCB` is called once the popup has gone, however it went; CANCEL when it never opened.
  static void Show(std::shared_ptr<CampaignManifest> aManifest, CloseCallback aCloseCB);
  void InitPopup(std::shared_ptr<CampaignManifest> aManifest, CloseCallback closecb);
  bool IsBusy() const { return mState != State::IDLE; }
  void SetState(State aState) { mState = aState; }

  void Close() override;

  static void Describe(ComponentFields<CampaignPopup>& f);

 protected:
  // Grows with two turns.
  Tween PlayEntrance() override;
  AddressableKeyEnum OpeningSound() const override;

 private:
  void OnClick_OK();
  void OnClick_Cancel();
  void OnClick_Image();
  void Choose(SelectedItem item);
  void OpenWebView(const std::string& address);
  void SendActLog();

  Ref<JORVEL::Button> mOkBtn;
  Ref<JORVEL::Button> mCloseBtn;
  Ref<Image> mImage;
  Ref<Text> mBtnText;
  SelectedItem mItem = SelectedItem::CANCEL;
  // Only passed on to the close callback.
  ActionType mActType = ActionType::CLOSE;
  State mState = State::IDLE;
  std::shared_ptr<CampaignManifest> mManifest;
  bool isSentActLog = false;
  CloseCallback mCloseCallBack;
  Subscription mPicture;
};

}  // namespace jorvel

// Two small popups beside the notice board: a single announcement with a downloaded banner, a title, a description
// and one button; and a list with a box to tick and a close button. Their callers fill them through the `Set_` calls.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class DLTextureLoader;
class Text;
class Toggle;

namespace JORVEL {
class Button;
}

class InfoBanner : public PopupBase {
 public:
  static constexpr int32_t TYPE_MASK = 100;

  enum class MODE : int32_t {
    DL_BANNER = 1,
    IMAGE_TEXT = 2,
    TEXT = 3,
    IMPOTANT = 4,
    SCREENSHOT_EVENT = 9,
    BROWSER_DL_BANNER = 11,
    BROWSER_IMAGE_TEXT = 12,
    BROWSER_TEXT = 13,
    BROWSER_IMPOTANT = 14,
    SCREENSHOT_EVENT_BROWSER = 19,
  };

  void Set_DLTexture(const std::string& _bannarURL, Callback<> _cb);
  void Set_Text(const std::string& _title, const std::string& _desc, Callback<> _cb, bool _detailbutton);
  // The description is left out where the banner has none.
  void Set_ImageText(const std::string& _bannarURL, const std::string& _title, const std::string& _desc,
                     Callback<> _cb);
  void Set_Important(const std::string& _title, const std::string& _desc, Callback<> _cb, bool _detailbutton);
  // Runs what the last `Set_` gave, if anything.
  void OnClick_OK();

  static void Describe(ComponentFields<InfoBanner>& f);

  MODE mode = MODE::DL_BANNER;
  std::string link_url;

 private:
  Ref<JORVEL::Button> mButton;
  Ref<DLTextureLoader> mDLTextureLoader;
  Ref<Text> Title;
  Ref<Text> Desc;
  Callback<> mBtnCallBack;
};

class InfoListPopup : public PopupBase {
 public:
  static void Describe(ComponentFields<InfoListPopup>& f);

 private:
  Ref<SceneObject> mVerticalList;
  Ref<SceneObject> mVerticalListContent;
  Ref<JORVEL::Button> mButton_Close;
  Ref<Toggle> mToggleCheckBox;
  Ref<Text> extraCurrencyText;
  Ref<SceneObject> extraLabel;
};

}  // namespace jorvel

// The popups that announce one thing gained: a unique item, or unlimited hearts.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;

// For a player icon, a photo frame or a partner.
class UniqueItemGetPopup : public PopupBase {
 public:
  void InitPopup(int itemId, Callback<> accepted = {});

  static void Describe(ComponentFields<UniqueItemGetPopup>& f);

 private:
  void OnClick_OK();

  Ref<Image> mIcon;
  Ref<Text> mCategoryText;
  Callback<> mOkCallback;
};

// Counts down the time that is left for as long as it is open. It turns in a frame of its count, so the popup follows
// the frames that run and asks for none.
class BeginInfinityHeartPopup : public PopupBase {
 public:
  void InitPopup(bool extended);

  static void Describe(ComponentFields<BeginInfinityHeartPopup>& f);

 private:
  void OnEnable() override;
  void Update() override;

  Ref<Text> m_RemainTimeText;
  Ref<Text> m_Title;
  Ref<Text> m_Text;
  std::optional<int64_t> mShownSeconds;
};

}  // namespace jorvel

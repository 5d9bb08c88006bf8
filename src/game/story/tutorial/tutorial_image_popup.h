// The two popups that explain with pictures: pages to leaf through, and a single guide.
#pragma once

#include <set>

#include "game/story/tutorial_flags.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;
namespace JORVEL {
class Button;
}

class TutorialImagePopup : public PopupBase {
 public:
  struct Page {
    // In the current language.
    static Page From(const Define::Puzzle::TutorialData::TutorialPageData& data);

    int velmoProgressNo = 0;
    std::string title;
    std::string body;
    AddressableKeyEnum spriteAddress{};
    std::string spriteName;
  };

  // Shows the tutorials' pages. When the player accepts them they are marked as seen; `closed` runs once the popup has
  // gone, however it went.
  static void Show(std::vector<Define::TutorialFlag::Id> tutorials, bool skipEnable, Callback<> closed = {});
  // Logs and marks them, for a screen that opens the popup itself, and saves the marks, so that a relaunch does not
  // show them again.
  static void MarkAsSeen(std::span<const Define::TutorialFlag::Id> tutorials);

  // Skipping closes the popup without `OnOK`.
  void InitPopup(std::vector<Page> pages, bool skipEnable);

  static void Describe(ComponentFields<TutorialImagePopup>& f);

 private:
  void OnClickOK();
  void OnClickPrev() { TurnTo(mPageIdx - 1); }
  void OnClickNext() { TurnTo(mPageIdx + 1); }
  void BackKey();
  void TurnTo(int page);
  Task<> SetPage(Page page);
  void ClearPage();
  void UpdateButtons();
  bool IsOnLastPage() const { return mPageIdx + 1 >= static_cast<int>(mPages.size()); }

  Ref<SceneObject> mOKButton;
  Ref<SceneObject> mSkipButton;
  Ref<JORVEL::Button> mPrevButton;
  Ref<JORVEL::Button> mNextButton;
  Ref<Text> mTitleText;
  Ref<Text> mMessageBody;
  Ref<Image> mImage;
  Ref<Text> mPageNum;

  std::vector<Page> mPages;
  int mPageIdx = 0;
  bool mSkipEnable = false;
  std::string mLastImageName;
  std::set<AddressableKeyEnum> mLoadKeys;
  // A page is being turned, or the first has not come yet.
  bool busy = false;
};

// The popup TutorialGuideImagePopup.
class GuideImagePopup : public PopupBase {
 public:
  // The buttons work while the picture is still loading.
  void InitPopup(AddressableKeyEnum atlas, std::string spriteName, const std::string& body, const std::string& button);

  static void Describe(ComponentFields<GuideImagePopup>& f);

 private:
  Ref<Image> m_GuideImage;
  Ref<Text> m_GuideText;
  Ref<Text> m_TextButtonOK;
  Routine mLoading;
};

}  // namespace jorvel

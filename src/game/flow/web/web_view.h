// Web pages inside the game. `WebView` fetches one and lays it out; the dialog and the area are its two holders.
// A link to another page of the game's own host is followed in place; any other goes to the browser.
#pragma once

#include "game/flow/web/web_page.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class ScrollRect;
class Text;

// Hands the address to the system's browser. Where that cannot be done, the player is told so, with the address.
void OpenInBrowser(const std::string& url);

class WebView : public Component {
 public:
  void LoadURL(std::string url);
  // Drops the page, and one that is on its way.
  void Clear();
  const std::string& url() const { return mUrl; }
  // Set, it is handed each page's title, which the page then does not repeat as its first block.
  void TakeTitles(Callback<const std::string&> taker) { mTitleTaker = std::move(taker); }

  static void Describe(ComponentFields<WebView>& f);

 private:
  Task<> Fetch();
  void ShowPage(WebPageContent page);
  void OnLink(const std::string& id);
  void Reload() { LoadURL(mUrl); }

  Ref<ScrollRect> mScroll;
  Ref<Transform> mBlocks;
  // One for each kind of block.
  std::map<WebPageContent::Kind, Ref<SceneObject>> mTemplates;
  Ref<SceneObject> mLoading;
  Ref<SceneObject> mFailure;

  std::string mUrl;
  std::vector<std::string> mLinks;
  Callback<const std::string&> mTitleTaker;
};

// The popup FullScreenWebViewPopup.
class WebViewDialog : public PopupBase {
 public:
  // Opens the dialog over the current popup.
  static void Show(std::string url, std::string title = {});

  // For the loaded callback. The page is asked for at once, so that one that comes quickly is there by the end of the
  // entrance, when `opened` runs.
  void Open(std::string url, const std::string& title = {}, Callback<> opened = {});
  // An empty title hides the ribbon. Shown, the ribbon names each page that is loaded in it, in place of its heading.
  void SetTitle(const std::string& title);

  void Open(bool) override { PopupBase::Open(true); }
  void Close() override;

  static void Describe(ComponentFields<WebViewDialog>& f);

 private:
  Ref<WebView> mWebViewObject;
  Ref<Text> webViewTitle;
  Ref<SceneObject> mWebViewTitleBase;
};

// A page in a region of another popup.
class WebViewArea : public Component {
 public:
  void Open(std::string url);
  void Close();

  static void Describe(ComponentFields<WebViewArea>& f);

 private:
  Ref<WebView> mWebViewObject;
};

}  // namespace jorvel

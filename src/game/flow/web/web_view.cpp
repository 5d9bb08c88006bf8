/*
 * Shows a web page by clearing what is on view, fetching the address in a routine and cloning one
 * template for each parsed block into a single container. A followed link comes back as a number
 * that picks an entry from the current page's links, and either starts that path again or leaves
 * for the browser. The dialog and the area pass their address to the view that they hold and clear
 * it on closing, so a fetch does not go on behind them.
 */
#include "game/flow/web/web_view.h"

#include "engine/http/http.h"
#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/core/define/language.h"
#include "game/core/extensions.h"
#include "game/native/qtx_native.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

constexpr double kTimeoutSeconds = 15;
// 256 << 10 is 256 * 1024 = 262,144 bytes.
constexpr size_t kMaxPageSize = 256 << 10;

}  // namespace

void OpenInBrowser(const std::string& url) {
  if (QTXNative::OpenURL(url)) return;
  // The callback holds its own copy of the address, so it does not depend on how long the caller's
  // string lives.
  PopupManager::Instance().Show<CommonPopup>(
      AddressableKeyEnum::CommonPopup, PopupManager::CloseType::Back, [url](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("COMMON_BROWSER_FAILED_TITLE"),
                        Format(LocalizeManager::GetWording("COMMON_BROWSER_FAILED_BODY"), url));
      });
}

REGISTER_COMPONENT(WebView);
REGISTER_COMPONENT(WebViewDialog);
REGISTER_COMPONENT(WebViewArea);

void WebView::Describe(ComponentFields<WebView>& f) {
  f("mScroll", &WebView::mScroll);
  f("mBlocks", &WebView::mBlocks);
  f("mTemplates", &WebView::mTemplates).Required();
  f("mLoading", &WebView::mLoading);
  f("mFailure", &WebView::mFailure);
  f.Handler("OnLink", &WebView::OnLink);
  f.Handler("Reload", &WebView::Reload);
}

// Clear comes first because it stops a fetch still under way, whose blocks would otherwise join
// the new page's, and because it hides the loading sign that is switched on here. The address is
// taken by value, which lets Reload pass mUrl itself.
void WebView::LoadURL(std::string url) {
  Clear();
  mUrl = std::move(url);
  mLoading->SetActive(true);
  StartRoutine(Fetch());
}

void WebView::Clear() {
  StopAllRoutines();
  // The loop walks a copy of the children, so that destroying a block cannot disturb it.
  for (const Ref<Transform>& block : mBlocks->CopyChildren()) {
    block->sceneObject().SetActive(false);
    block->sceneObject().Destroy();
  }
  mLoading->SetActive(false);
  mFailure->SetActive(false);
}

Task<> WebView::Fetch() {
  const HttpResponse response =
      co_await Http::Fetch({.url = mUrl, .timeout = kTimeoutSeconds, .maxResponseSize = kMaxPageSize});
  mLoading->SetActive(false);
  mFailure->SetActive(!response.IsSuccess());
  // Every language other than Japanese reads the English blocks first.
  const char* reader = CurrentLanguage() == LANGUAGE::JAPANESE ? "ja" : "en";
  if (response.IsSuccess()) ShowPage(WebPageContent::Parse(response.text(), reader));
}

void WebView::ShowPage(WebPageContent page) {
  // The links are replaced together with the blocks, since the ids in a block's text are positions
  // in this list.
  mLinks = std::move(page.links);
  const auto title = std::ranges::find(page.blocks, WebPageContent::Kind::Title, &WebPageContent::Block::kind);
  if (mTitleTaker && title != page.blocks.end()) {
    // The taker must run before the erase, after which the iterator no longer stands for the
    // title. Just the first title goes this way; with no taker, it is laid out like any other
    // block.
    mTitleTaker(title->text);
    page.blocks.erase(title);
  }
  for (const WebPageContent::Block& block : page.blocks) {
    // A kind of block that the prefab gives no template makes at() throw std::out_of_range.
    const Ref<SceneObject> shown = Clone(*mTemplates.at(block.kind), mBlocks);
    shown->GetComponentInChildren<Text>()->SetText(block.text);
  }
  mScroll->SetVerticalNormalizedPosition(1);
}

void WebView::OnLink(const std::string& id) {
  // The id comes from the page's text, so it may name no link of this page.
  const std::optional<uint32_t> index = TryParse<uint32_t>(id);
  // With three links, "2" is accepted, while "3" and "abc" are refused.
  if (!index || *index >= mLinks.size()) return Log::Warning("The page has no link {}", id);
  const std::string url = Settings::Current().Resolve(mLinks[*index]);
  // The added slash keeps a longer host name that merely begins with the base's text from
  // matching.
  if (url.starts_with(Settings::Current().WebBase() + "/")) {
    LoadURL(url);
  } else {
    OpenInBrowser(url);
  }
}

void WebViewDialog::Describe(ComponentFields<WebViewDialog>& f) {
  f.Base<PopupBase>();
  f("mWebViewObject", &WebViewDialog::mWebViewObject);
  f("webViewTitle", &WebViewDialog::webViewTitle);
  f("mWebViewTitleBase", &WebViewDialog::mWebViewTitleBase);
}

void WebViewDialog::Show(std::string url, std::string title) {
  PopupManager::Instance().Show<WebViewDialog>(AddressableKeyEnum::FullScreenWebViewPopup,
                                               PopupManager::CloseType::Back,
                                               [url, title](WebViewDialog& dialog) { dialog.Open(url, title); });
}

void WebViewDialog::Open(std::string url, const std::string& title, Callback<> opened) {
  // The title's taker is set before the load starts, so it is in place whenever the page arrives.
  SetTitle(title);
  mWebViewObject->LoadURL(std::move(url));
  // Drops the listener of an earlier Open, whose `opened` would otherwise run again.
  OnOpend.Clear();
  OnOpend.Add(this, [opened] { opened(); });
}

void WebViewDialog::SetTitle(const std::string& title) {
  webViewTitle->SetText(title);
  mWebViewTitleBase->SetActive(!title.empty());
  // Removing the taker leaves a page's title among its blocks, since there is no ribbon to show
  // it.
  if (title.empty()) return mWebViewObject->TakeTitles({});
  mWebViewObject->TakeTitles(Bind(this, [this](const std::string& pageTitle) { webViewTitle->SetText(pageTitle); }));
}

void WebViewDialog::Close() {
  mWebViewObject->Clear();
  PopupBase::Close();
}

void WebViewArea::Describe(ComponentFields<WebViewArea>& f) { f("mWebViewObject", &WebViewArea::mWebViewObject); }

// The region is switched on before the load, and Close clears the view before switching it off, so
// the view starts and stops its work while the region is active.
void WebViewArea::Open(std::string url) {
  sceneObject().SetActive(true);
  mWebViewObject->LoadURL(std::move(url));
}

void WebViewArea::Close() {
  mWebViewObject->Clear();
  sceneObject().SetActive(false);
}

}  // namespace jorvel

/*
 * Leafs through the picture pages of one or more tutorials, and shows a single guide picture in a
 * second popup. `Show` gathers the pages and hands them to `InitPopup`; once the popup has opened,
 * `SetPage` fills in the first page, and later whichever page `TurnTo` picks. `busy` is the lock
 * they share: `SetPage` holds it until the page has settled, and the clicks, the back key and the
 * buttons' states obey it. Accepting goes through `MarkAsSeen`, which logs and saves, and closing
 * lets go of the loaded atlases.
 */
#include "game/story/tutorial/tutorial_image_popup.h"

#include "engine/prefab/fields.h"
#include "engine/render/sprite_atlas.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/flow/game_state_manager.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::TutorialFlag::TutorialDataTbl;

constexpr float kTurnSeconds = 0.5f;

// Null when the atlas or the sprite is missing; the text is then shown without it.
Task<std::shared_ptr<Sprite>> LoadPicture(AddressableKeyEnum atlasKey, std::string name) {
  const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(atlasKey, ResManager::CachePriority::Scene);
  co_return atlas ? atlas->GetSprite(name) : nullptr;
}

// Without a sprite the image is disabled rather than left blank. The null test has to come before
// the move, which empties `sprite`.
void ShowPicture(Image& image, std::shared_ptr<Sprite> sprite) {
  image.SetEnabled(sprite != nullptr);
  image.SetSprite(std::move(sprite));
}

}  // namespace

REGISTER_COMPONENT(TutorialImagePopup);
REGISTER_COMPONENT(GuideImagePopup);

TutorialImagePopup::Page TutorialImagePopup::Page::From(const Define::Puzzle::TutorialData::TutorialPageData& data) {
  return {data.velmoProgressNo, LocalizeManager::GetWording(data.titlekey), LocalizeManager::GetWording(data.bodykey),
          data.atlaskey(), data.spriteName()};
}

void TutorialImagePopup::Describe(ComponentFields<TutorialImagePopup>& f) {
  f.Base<PopupBase>();
  f("mOKButton", &TutorialImagePopup::mOKButton);
  f("mSkipButton", &TutorialImagePopup::mSkipButton);
  f("mPrevButton", &TutorialImagePopup::mPrevButton);
  f("mNextButton", &TutorialImagePopup::mNextButton);
  f("mTitleText", &TutorialImagePopup::mTitleText);
  f("mMessageBody", &TutorialImagePopup::mMessageBody);
  f("mImage", &TutorialImagePopup::mImage);
  f("mPageNum", &TutorialImagePopup::mPageNum);
  f.Handler("OnClickOK", &TutorialImagePopup::OnClickOK);
  f.Handler("OnClickPrev", &TutorialImagePopup::OnClickPrev);
  f.Handler("OnClickNext", &TutorialImagePopup::OnClickNext);
  f.Handler("BackKey", &TutorialImagePopup::BackKey);
}

// Joins the pages of all the tutorials into one run, in the order given. Each id must have a row
// in `TutorialDataTbl`, because `at` throws for one that has none.
void TutorialImagePopup::Show(std::vector<Define::TutorialFlag::Id> tutorials, bool skipEnable, Callback<> closed) {
  std::vector<Page> pages;
  for (const auto id : tutorials)
    std::ranges::transform(TutorialDataTbl.at(id).pagelist, std::back_inserter(pages), Page::From);
  const auto init = [=](TutorialImagePopup& popup) {
    popup.InitPopup(pages, skipEnable);
    popup.OnOK.Add(popup, [tutorials, &popup] {
      MarkAsSeen(tutorials);
      popup.Close();
    });
  };
  PopupManager::Instance().ShowThen<TutorialImagePopup>(AddressableKeyEnum::TutorialImagePopup,
                                                        PopupManager::CloseType::Back, init, [closed](PopupResult) {
                                                          if (closed) closed();
                                                        });
}

void TutorialImagePopup::MarkAsSeen(std::span<const Define::TutorialFlag::Id> tutorials) {
  Data::UserData& save = Data::UserData::Instance();
  // Counted once per call, not per tutorial: accepting two tutorials when the count is 4 logs both
  // with a total of 5.
  const int passed = ++save.mActionLogSaves->mTutorialPassedCount;
  const bool inPuzzle = GameStateManager::Instance().CurrentState == GameStateManager::GameStateType::Puzzle;
  const auto place = inPuzzle ? ActionLog::FunnelPlace::Puzzle : ActionLog::FunnelPlace::City;
  for (const auto id : tutorials) {
    // The first page's number stands for the whole tutorial, so a row must have at least one page.
    // MAP_PHOTOMODE, with pages 20002 and 20003, logs 20002.
    const int step = TutorialDataTbl.at(id).pagelist.front().velmoProgressNo;
    ActionLogManager::Send_tutorials({.step = step, .total_count = passed, .place = place}, false);
    ActionLogManager::Send_step_new({.step = step, .place = place}, true);
    AppsFlyerManager::SendEvent_TUTORIAL_COMPLETION(step);
    save.mPlayer->TutorialFlag.On(id);
  }
  save.SavePlayerData();
  save.SaveActionLog();
}

void TutorialImagePopup::InitPopup(std::vector<Page> pages, bool skipEnable) {
  mPages = std::move(pages);
  mPageIdx = 0;
  mSkipEnable = skipEnable;
  const bool paged = mPages.size() > 1;
  mPrevButton->sceneObject().SetActive(paged);
  mNextButton->sceneObject().SetActive(paged);
  mPageNum->sceneObject().SetActive(paged);
  ClearPage();
  // Locks the buttons until the opened popup has set its first page. With no pages nothing would
  // ever unlock them, so `busy` stays false; `IsOnLastPage` is then true (0 + 1 >= 0) and OK can
  // still close the popup.
  busy = !mPages.empty();
  UpdateButtons();

  OnOpend.Add(this, [this] {
    if (!mPages.empty()) StartRoutine(SetPage(mPages.front()));
  });
  OnClose.Add(this, [this] {
    // The image gives up its sprite before the atlases leave the cache. `mLoadKeys` is a set, so
    // an atlas shared by several pages is released once.
    ClearPage();
    for (const AddressableKeyEnum key : std::exchange(mLoadKeys, {}))
      ResManager::Instance().RemoveAddressableCache(key);
  });
}

void TutorialImagePopup::ClearPage() {
  for (const Ref<Text>& text : {mTitleText, mMessageBody, mPageNum}) text->SetText("");
  ShowPicture(*mImage, nullptr);
  mLastImageName.clear();
}

void TutorialImagePopup::OnClickOK() {
  // The back key comes here without passing through the button, so a hidden OK button alone would
  // not stop it in the middle of a turn.
  if (busy) return;
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = SoundManager::Port::SE3, .priority = 10});
  OK();
}

// The pages cannot be backed out of, so the key moves on.
void TutorialImagePopup::BackKey() { IsOnLastPage() ? OnClickOK() : OnClickNext(); }

void TutorialImagePopup::TurnTo(int page) {
  if (busy || page < 0 || page >= static_cast<int>(mPages.size())) return;
  mPageIdx = page;
  StartRoutine(SetPage(mPages[page]));
}

// Takes the page by value, since the coroutine is suspended while the picture loads and must not
// depend on `mPages` staying as it is.
Task<> TutorialImagePopup::SetPage(Page page) {
  busy = true;
  UpdateButtons();
  mTitleText->SetText(page.title);
  mMessageBody->SetText(page.body);
  mPageNum->SetText(fmt::format("{}/{}", mPageIdx + 1, mPages.size()));
  // Reloads and animates only when the sprite's name differs from the last one, which the exchange
  // records in the same step. The three pages of MAP_DEADLINE1 share a picture, so turning them
  // changes just the text.
  if (std::exchange(mLastImageName, page.spriteName) != page.spriteName) {
    ShowPicture(*mImage, nullptr);
    mLoadKeys.insert(page.spriteAddress);
    ShowPicture(*mImage, co_await LoadPicture(page.spriteAddress, page.spriteName));
    // Starts at zero width and unfolds sideways to full size. Nothing suspends between showing the
    // sprite and this line, so it is not drawn at full width first.
    mImage->transform().SetLocalScale({1, 0, 1});
    mImage->transform().TweenScale(1, kTurnSeconds).Ease(Ease::OutBack).Unscaled();
  }
  co_await WaitRealSeconds(kTurnSeconds);
  busy = false;
  UpdateButtons();
}

// Prev and Next stay visible but go dead, while OK and Skip are hidden. Of three pages, the first
// offers Next, and Skip if enabled; the last offers Prev and OK; during a turn none of the four
// works.
void TutorialImagePopup::UpdateButtons() {
  mPrevButton->SetInteractable(!busy && mPageIdx > 0);
  mNextButton->SetInteractable(!busy && !IsOnLastPage());
  mOKButton->SetActive(!busy && IsOnLastPage());
  mSkipButton->SetActive(!busy && !IsOnLastPage() && mSkipEnable);
}

void GuideImagePopup::Describe(ComponentFields<GuideImagePopup>& f) {
  f.Base<PopupBase>();
  f("m_GuideImage", &GuideImagePopup::m_GuideImage);
  f("m_GuideText", &GuideImagePopup::m_GuideText);
  f("m_TextButtonOK", &GuideImagePopup::m_TextButtonOK);
}

void GuideImagePopup::InitPopup(AddressableKeyEnum atlas, std::string spriteName, const std::string& body,
                                const std::string& button) {
  m_GuideText->SetText(body);
  m_TextButtonOK->SetText(button);
  ShowPicture(*m_GuideImage, nullptr);
  // Stops the load of an earlier call, whose picture could otherwise arrive late and replace the
  // new one.
  mLoading.Stop();
  mLoading = StartTask(
      [this, atlas, spriteName]() -> Task<> { ShowPicture(*m_GuideImage, co_await LoadPicture(atlas, spriteName)); });
  OnClose.Add(this, [this] { ShowPicture(*m_GuideImage, nullptr); });
}

}  // namespace jorvel

/*
 * Pages through a grid's photographs at full size and keeps pictures loaded for a small window of
 * pages around the current one. InitPopup works out the window and BuildPages makes a page for
 * each photograph; from then on scroll callbacks, cursors and deletions move mCurrentPage, mShow
 * and mOldShow, and UpdatePhoto loads or clears what changed. mPhotoList runs parallel to the
 * grid's own list, so both must lose the same index when a photograph is deleted. The buttons
 * follow flags that SetPage reads afresh from the current icon.
 */
#include "game/collection/album/photo_detail_popup.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/collection/album/collection_window_album.h"
#include "game/collection/album/photo_delete_popup.h"
#include "game/collection/album/photo_icon_item.h"
#include "game/ui/effects/looping_motions.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;

// Zero alpha hides a page's image while it has no picture to show.
constexpr Color kClear{1, 1, 1, 0};
constexpr float kCursorSwing = 20;
constexpr float kCursorSwingSeconds = 0.5f;

}  // namespace

REGISTER_COMPONENT(PhotoDetailItem);
REGISTER_COMPONENT(PhotoDetailPopup);

// ---- A page

void PhotoDetailItem::Describe(ComponentFields<PhotoDetailItem>& f) {
  f("mPhoto", &PhotoDetailItem::mPhoto);
  f("mCaption", &PhotoDetailItem::mCaption);
}

// Raising the request number here drops a picture still on its way for the data the page held
// before.
void PhotoDetailItem::Init(std::shared_ptr<PhotographData> data, int id, PhotographType type) {
  mPhotoData = std::move(data);
  mId = id;
  mType = type;
  mPhoto->SetColor(kClear);
  isShow = false;
  ++mRequest;
  mCaption->SetText(PhotoIconItem::CityName(mPhotoData.get()));
}

// Does nothing for a page already shown or waiting, so UpdatePhoto can call it on the whole window
// without loading twice.
void PhotoDetailItem::SetSprite() {
  if (isShow) return;
  isShow = true;
  mPhoto->SetColor(kClear);
  LoadPicture(++mRequest);
}

bool PhotoDetailItem::HasPicture() const { return isShow && mPhoto->sprite() != nullptr; }

// The new request number cuts off a load in progress: if request 4 is under way, this makes it 5,
// and the answer that carries 4 is ignored.
void PhotoDetailItem::ClearSprite(bool release) {
  if (release && mPhotoData) mPhotoData->UnloadMainTexture();
  isShow = false;
  ++mRequest;
  mPhoto->SetColor(kClear);
  mPhoto->SetSprite(nullptr);
}

void PhotoDetailItem::LoadPicture(int request) {
  if (!mPhotoData) return;
  if (mPhotoData->State() == Define::Jorvel::LoadState::Finished) return ShowPicture(request);
  // Served first: a picture that was lost is drawn again before it is read.
  PhotographManager::Instance()
      .RequestLoad(mType, mId)
      .Subscribe(this, [this, request](const PhotographManager::LoadAnswer& served) {
        // An answer counts when it is for the data this page still holds.
        if (served.second == mPhotoData) ShowPicture(request);
      });
}

void PhotoDetailItem::ShowPicture(int request) {
  mPhotoData->GetMainTexture().Subscribe(this, [this, request](const std::shared_ptr<Texture>& picture) {
    // A page cleared or asked again meanwhile has moved on; a missing picture leaves it clear.
    if (request != mRequest || !isShow || !picture) return;
    // The sprite goes in before the colour turns opaque, so no blank white image shows.
    mPhoto->SetSprite(Sprite::Create(picture, {0, 0}));
    mPhoto->SetColor(Color{1, 1, 1, 1});
  });
}

// ---- The popup

void PhotoDetailPopup::Describe(ComponentFields<PhotoDetailPopup>& f) {
  using P = PhotoDetailPopup;
  f.Base<PopupBase>();
  f("mBestBtn", &P::mBestBtn);
  f("mBestBtnText", &P::mBestBtnText);
  f("mDeleteBtn", &P::mDeleteBtn);
  f("mDeleteBtnText", &P::mDeleteBtnText);
  f("mLockOffBtn", &P::mLockOffBtn);
  f("mLockOnBtn", &P::mLockOnBtn);
  f("mCloseBtn", &P::mCloseBtn);
  f("mDecoBest", &P::mDecoBest);
  f("mDecoHappening", &P::mDecoHappening);
  f("mSnapScrollRect", &P::mSnapScrollRect);
  f("mContent", &P::mContent);
  f("mLeftCurosr", &P::mLeftCurosr);
  f("mRightCurosr", &P::mRightCurosr);
  f("mShareBtn", &P::mShareBtn);
  f.Handler("OnClick_Best", &P::OnClick_Best);
  f.Handler("OnClick_LockOff", &P::OnClick_LockOff);
  f.Handler("OnClick_LockOn", &P::OnClick_LockOn);
  f.Handler("OnClick_Delete", &P::OnClick_Delete);
  f.Handler("OnClick_Share", &P::OnClick_Share);
  f.Handler("OnClick_Close", &P::OnClick_Close);
  f.Handler("OnClick_LeftCursor", &P::OnClick_LeftCursor);
  f.Handler("OnClick_RightCursor", &P::OnClick_RightCursor);
  f.Handler("BackKey", &P::BackKey);
}

// Near either end the window slides instead of shrinking. Among 20 pages, page 10 gives 7 to 13,
// page 0 gives 0 to 6 and page 19 gives 13 to 19. With 4 pages it is 0 to 3, and with none it is 0
// to -1, an empty range.
PhotoDetailPopup::ShowRange PhotoDetailPopup::RangeAround(int page, int count) {
  const int min = std::clamp(page - CenterPage, 0, std::max(0, count - ShowPageNum));
  const int max = std::max(std::min(page + CenterPage, count - 1), std::min(ShowPageNum - 1, count - 1));
  return {min, std::min(max, count - 1)};
}

// The close callback goes to the popup manager, and InitPopup gets an empty one, so the caller is
// not told a second time from OnClick_Close.
void PhotoDetailPopup::Show(Ref<CollectionWindowAlbum> parent, PhotographType type, int index, Callback<> onClose) {
  PopupManager::Instance().ShowThen<PhotoDetailPopup>(
      Key::PhotoDetailPopup, PopupManager::CloseType::Back,
      [parent, type, index](PhotoDetailPopup& popup) { popup.InitPopup(parent, type, index, {}); },
      [onClose](PopupResult) { onClose(); });
}

void PhotoDetailPopup::InitPopup(Ref<CollectionWindowAlbum> parent, PhotographType type, int index,
                                 Callback<> onClose) {
  mParent = std::move(parent);
  mType = type;
  mCloseCallBack = std::move(onClose);
  mIsBest = mIsLock = mIsHappening = false;
  mShow = mOldShow = {};
  mThumbnailItemList = nullptr;
  // The list is still null here, which keeps SetButtonState away from the lock buttons. They are
  // hidden below and stay so for stories; for the others SetPage shows the right one.
  SetButtonState();
  OnClose.Add(this, [this] { CleanUp(); });
  mLockOffBtn->sceneObject().SetActive(false);
  mLockOnBtn->sceneObject().SetActive(false);
  mThumbnailItemList = mParent ? mParent->GetItemList(type) : nullptr;
  const int count = mThumbnailItemList ? static_cast<int>(mThumbnailItemList->size()) : 0;
  // Must come before BuildPages, which reads the page count, the current page and the window that
  // this sets.
  SetScrollRange(index);
  mPageNum = count;
  mBuilding.Stop();
  mBuilding = StartRoutine(BuildPages());
}

// Looks the page up in the grid's live list, so after a deletion the same number yields the next
// photograph. The parent is checked first because the list belongs to it.
Ref<PhotoIconItem> PhotoDetailPopup::CurrentIcon() const {
  if (!mParent || !mThumbnailItemList || mCurrentPage < 0 ||
      mCurrentPage >= static_cast<int>(mThumbnailItemList->size()))
    return nullptr;
  return (*mThumbnailItemList)[static_cast<size_t>(mCurrentPage)];
}

// Brings the page back into range: after the last of 8 is deleted, page 7 becomes 6. With no
// photographs it settles on 0.
void PhotoDetailPopup::SetScrollRange(int page) {
  const int count = mThumbnailItemList ? static_cast<int>(mThumbnailItemList->size()) : 0;
  page = std::clamp(page, 0, std::max(0, count - 1));
  SetShowRange(page);
  mPageNum = count;
  mCurrentPage = page;
}

// Deleting page 9 of 0 to 9 leaves 9 pages and 8 as the current one. The old window 3 to 9 is cut
// to 3 to 8 and the new one is 2 to 8, so page 2 is the one still to load.
void PhotoDetailPopup::SetShowRange(int page) {
  const int count = mThumbnailItemList ? static_cast<int>(mThumbnailItemList->size()) : 0;
  // The window that was, fitted to the pages that are left.
  mOldShow = {std::clamp(mShow.min, 0, std::max(0, count - 1)), std::clamp(mShow.max, 0, std::max(0, count - 1))};
  mShow = RangeAround(page, count);
}

Task<> PhotoDetailPopup::BuildPages() {
  if (mContent->childCount() > 0) co_return;
  const auto pageLoad = ResManager::Instance().Load<Prefab>(Key::PhotoDetailItem, CachePriority::Scene);
  mSnapScrollRect->SetPageNum(mPageNum, 0);
  const std::shared_ptr<const Prefab> page = co_await pageLoad;
  // Without its template the popup shows no pages, and can still be closed.
  if (!page || !mParent) co_return;
  for (int p = 0; p < mPageNum; ++p) {
    const Ref<PhotoIconItem>& icon = (*mThumbnailItemList)[static_cast<size_t>(p)];
    const auto item = ResManager::InstantiateGameObject(page, mContent.get())->GetComponent<PhotoDetailItem>();
    item->Init(icon ? icon->PhotoData() : nullptr, icon ? icon->ID() : -1, mType);
    // Every photograph gets a page, so that page numbers match the grid, but just those in the
    // window ask for a picture.
    if (mShow.min <= p && p <= mShow.max) item->SetSprite();
    mPhotoList.push_back(item);
  }
  // Gives the new pages a frame to be laid out before the view jumps to the tapped one.
  co_await WaitFrames(1);
  mSnapScrollRect->SetHIndexImmediate(mCurrentPage);
  SetPage();
  // Connected after that jump, once the buttons already match the tapped page.
  mOnChangeIndex = mSnapScrollRect->SetOnChangeIndexCB(Bind(this, [this](int h, int) { OnPageChanged(h); }));
  mOnScrollFinish = mSnapScrollRect->SetOnScrollFinishCB(Bind(this, [this](int h, int) { OnScrollFinished(h); }));
  // The swing is relative and loops for ever, so starting it again on the same popup would add a
  // second one; the flag is not reset by InitPopup or CleanUp.
  if (!std::exchange(mCursorMoving, true)) {
    TweensRestWhileHidden::On(mLeftCurosr->transform(), mLeftCurosr->transform()
                                                            .TweenLocalMoveX(-kCursorSwing, kCursorSwingSeconds)
                                                            .Relative()
                                                            .Loops(Tween::kForever, LoopType::Yoyo));
    TweensRestWhileHidden::On(mRightCurosr->transform(), mRightCurosr->transform()
                                                             .TweenLocalMoveX(kCursorSwing, kCursorSwingSeconds)
                                                             .Relative()
                                                             .Loops(Tween::kForever, LoopType::Yoyo));
  }
}

void PhotoDetailPopup::SetButtonState() {
  // The best shot, a story photograph and a locked one cannot be deleted.
  const bool undeletable = mIsBest || IsStory() || mIsLock;
  mDeleteBtn->SetInteractable(!undeletable);
  mBestBtn->SetInteractable(!mIsBest);
  mBestBtnText->SetWording(mIsBest ? "COMMON_SETTING_PHOTO_BEST" : "COMMON_SET_PHOTO_BEST");
  mDecoBest->sceneObject().SetActive(mIsBest);
  if (!IsStory() && mThumbnailItemList) {
    // Each button stands for the present state: the off one shows while the photograph is
    // unlocked, and pressing it locks.
    mLockOffBtn->sceneObject().SetActive(!mIsLock);
    mLockOnBtn->sceneObject().SetActive(mIsLock);
  }
  mDecoHappening->sceneObject().SetActive(mIsHappening);
}

void PhotoDetailPopup::SetPage() {
  const Ref<PhotoIconItem> icon = CurrentIcon();
  mIsBest = icon && mParent && mParent->IsBestShot(mType, icon->ID());
  mIsLock = icon && icon->Locked();
  mIsHappening = icon && icon->PhotoData() && icon->PhotoData()->IsHappening();
  SetButtonState();
  // With a single photograph neither cursor shows.
  mLeftCurosr->sceneObject().SetActive(mCurrentPage > 0);
  mRightCurosr->sceneObject().SetActive(mCurrentPage < mPageNum - 1);
}

// The buttons change at once, while the pictures wait for OnScrollFinished to move the window.
void PhotoDetailPopup::Turn(int step) {
  const int page = mCurrentPage + step;
  if (page < 0 || page >= mPageNum) return;
  SoundManager::Instance().Play(Key::JV_SE_001,
                                {.port = Define::Jorvel::Port::AUTO_SE1, .priority = 127, .volume = 100});
  mCurrentPage = page;
  mSnapScrollRect->SetHIndex(page);
  SetPage();
}

void PhotoDetailPopup::OnClick_LeftCursor() { Turn(-1); }
void PhotoDetailPopup::OnClick_RightCursor() { Turn(1); }

void PhotoDetailPopup::OnPageChanged(int page) {
  if (page < 0 || page >= mPageNum) return;
  mCurrentPage = page;
  SetPage();
}

// From page 10 to 11 among 20 the window goes from 7 to 13 to 8 to 14, so page 7 is cleared and
// page 14 loaded. From page 1 to 2 it stays 0 to 6, and there is nothing to do.
void PhotoDetailPopup::OnScrollFinished(int page) {
  if (page < 0 || page >= mPageNum) return;
  SetShowRange(page);
  if (mShow == mOldShow) return;
  mCurrentPage = page;
  UpdatePhoto();
  mSnapScrollRect->SetHIndexImmediate(page);
}

// Walks from the lower start to the higher end of the two windows. The bound by mPhotoList covers
// a call made before the pages are built.
void PhotoDetailPopup::UpdatePhoto() {
  const int first = std::min(mOldShow.min, mShow.min);
  const int last = std::min(std::max(mOldShow.max, mShow.max), static_cast<int>(mPhotoList.size()) - 1);
  for (int p = std::max(first, 0); p <= last; ++p) {
    const Ref<PhotoDetailItem>& page = mPhotoList[static_cast<size_t>(p)];
    if (mShow.min <= p && p <= mShow.max) {
      page->SetSprite();
      continue;
    }
    // The grid's icon shows the same picture while it is in view.
    const Ref<PhotoIconItem>& icon = (*mThumbnailItemList)[static_cast<size_t>(p)];
    // Icon and page share the same photograph data, so releasing it here would take the picture
    // from an icon still in sight.
    page->ClearSprite(!(icon && mParent && mParent->IsInView(*icon)));
  }
}

void PhotoDetailPopup::OnClick_Best() {
  const Ref<PhotoIconItem> icon = CurrentIcon();
  if (mIsBest || !icon || !mParent) return;
  mParent->SetBestShot(mType, *icon);
  mIsBest = true;
  SetButtonState();
}

void PhotoDetailPopup::OnClick_LockOff() { SetLock(true); }
void PhotoDetailPopup::OnClick_LockOn() { SetLock(false); }

void PhotoDetailPopup::SetLock(bool locked) {
  const Ref<PhotoIconItem> icon = CurrentIcon();
  if (IsStory() || !icon) return;
  // Stored before the icon is told to refresh, as UpdateLockIcon is not passed the new state.
  PhotographManager::Instance().SetManualPhotographLockFlag(icon->ID(), locked);
  mIsLock = locked;
  icon->UpdateLockIcon();
  SetButtonState();
}

void PhotoDetailPopup::OnClick_Delete() {
  // Repeats the rule of the delete button, so the handler holds even if it is reached some other
  // way.
  if (IsStory() || mIsBest || mIsLock || !CurrentIcon()) return;
  PhotoDeletePopup::Show(Bind(this, [this](PhotoDeletePopup::SelectedItem answer) {
    if (answer == PhotoDeletePopup::SelectedItem::DELETE) DeleteCurrent();
  }));
}

void PhotoDetailPopup::DeleteCurrent() {
  const Ref<PhotoIconItem> icon = CurrentIcon();
  if (!icon || !mParent) return;
  // This also takes the cell out of the list mThumbnailItemList points to, so the counts below are
  // already the new ones.
  mParent->DeletePhoto(mType, *icon);
  if (mThumbnailItemList->empty()) return OnClick_Close();
  // The pages may not be built yet, in which case there is none to remove.
  if (mCurrentPage < static_cast<int>(mPhotoList.size())) {
    const Ref<PhotoDetailItem> page = mPhotoList[static_cast<size_t>(mCurrentPage)];
    mPhotoList.erase(mPhotoList.begin() + mCurrentPage);
    page->transform().SetParent(nullptr, false);
    page->sceneObject().Destroy();
  }
  // The same page number shows the next photograph, or the new last one.
  SetScrollRange(mCurrentPage);
  mSnapScrollRect->SetPageNum(mPageNum, 0);
  UpdatePhoto();
  mSnapScrollRect->SetHIndexImmediate(mCurrentPage);
  SetPage();
}

void PhotoDetailPopup::OnClick_Share() {
  const Ref<PhotoIconItem> icon = CurrentIcon();
  if (!icon) return;
  // Not waited for; it ends with the popup.
  StartTask(
      [type = mType, id = icon->ID()]() -> Task<> { co_await PhotographManager::Instance().PostAsync(type, id); });
  // Logged as soon as the post is started, whatever comes of it.
  ActionLogManager::Send_sns_posts({.type = 0,
                                    .place = ActionLog::SharePlace::Album,
                                    .stage = {.stage_type = ActionLogManager::GetNowStageTypeForToDo()}},
                                   true);
}

void PhotoDetailPopup::OnClick_Close() {
  // Told once, even when a second tap lands during the exit.
  if (const Callback<> callback = std::exchange(mCloseCallBack, {})) callback();
  Close();
}

void PhotoDetailPopup::CleanUp() {
  SnapScrollRect::RemoveOnChangeIndexCB(mOnChangeIndex);
  SnapScrollRect::RemoveOnScrollFinishCB(mOnScrollFinish);
  // Stopped before the pages go, or the routine could add more to a popup that is closing.
  mBuilding.Stop();
  mPhotoList.clear();
  // Goes backwards because detaching a child shifts those after it. The content must end up empty,
  // since BuildPages does nothing while it has children.
  for (int i = mContent->childCount() - 1; i >= 0; --i) {
    const Ref<Transform> child = mContent->GetChild(i);
    child->SetParent(nullptr, false);
    child->sceneObject().Destroy();
  }
  mLockOffBtn->sceneObject().SetActive(false);
  mLockOnBtn->sceneObject().SetActive(false);
}

}  // namespace jorvel

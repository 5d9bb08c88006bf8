// The album's large view, opened by a tap on a photograph of a grid. It pages through the photographs of that grid
// and lets the player make the current one the best shot, lock or unlock it (photo mode's only), delete it after a
// confirmation, or share it. Only the seven pages about the current one hold their pictures.
#pragma once

#include "game/photo/photograph_manager.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class CollectionWindowAlbum;
class Image;
class PhotoIconItem;
class SnapScrollRect;
class Text;

namespace JORVEL {
class Button;
}

// One page of the view: a photograph's picture, asked for while the page is near the current one.
class PhotoDetailItem : public Component {
 public:
  using PhotographData = PhotographManager::PhotographData;
  using PhotographType = PhotographManager::PhotographType;

  void Init(std::shared_ptr<PhotographData> data, int id, PhotographType type);
  void SetSprite();
  // With `release` the photograph's picture is let go as well.
  void ClearSprite(bool release);

  int Id() const { return mId; }
  // The page shows its picture, or is waiting for it.
  bool IsShow() const { return isShow; }
  // The picture is on the page.
  bool HasPicture() const;

  static void Describe(ComponentFields<PhotoDetailItem>& f);

 private:
  void LoadPicture(int request);
  void ShowPicture(int request);

  Ref<Image> mPhoto;
  Ref<Text> mCaption;
  std::shared_ptr<PhotographData> mPhotoData;
  int mId = 0;
  PhotographType mType = PhotographType::Manual;
  bool isShow = false;
  // Bumped by each request and clear, so that a picture that comes late for a cleared page is dropped.
  int mRequest = 0;
};

class PhotoDetailPopup : public PopupBase {
 public:
  using PhotographType = PhotographManager::PhotographType;

  // The pages whose pictures stay loaded, and how many of them lie on each side of the current one.
  static constexpr int ShowPageNum = 7;
  static constexpr int CenterPage = 3;

  // The first and last page that hold their pictures, for the page shown among `count`.
  struct ShowRange {
    int min = 0;
    int max = 0;

    bool operator==(const ShowRange&) const = default;
  };
  static ShowRange RangeAround(int page, int count);

  // `index` is the place of the tapped photograph in its grid. `onClose` runs once the popup has gone, however it
  // went.
  static void Show(Ref<CollectionWindowAlbum> parent, PhotographType type, int index, Callback<> onClose);
  void InitPopup(Ref<CollectionWindowAlbum> parent, PhotographType type, int index, Callback<> onClose);
  bool IsStory() const { return mType == PhotographType::Story; }

  void OnClick_Best();
  void OnClick_LockOff();
  void OnClick_LockOn();
  void OnClick_Delete();
  void OnClick_Share();
  void OnClick_Close();
  void OnClick_LeftCursor();
  void OnClick_RightCursor();
  void BackKey() { OnClick_Close(); }

  int PageNum() const { return mPageNum; }
  int CurrentPage() const { return mCurrentPage; }

  static void Describe(ComponentFields<PhotoDetailPopup>& f);

 private:
  Ref<PhotoIconItem> CurrentIcon() const;
  void SetButtonState();
  void SetPage();
  void SetScrollRange(int page);
  void SetShowRange(int page);
  void UpdatePhoto();
  void Turn(int step);
  void OnPageChanged(int page);
  void OnScrollFinished(int page);
  void DeleteCurrent();
  void SetLock(bool locked);
  void CleanUp();
  Task<> BuildPages();

  Ref<JORVEL::Button> mBestBtn;
  Ref<Text> mBestBtnText;
  Ref<JORVEL::Button> mDeleteBtn;
  Ref<Text> mDeleteBtnText;
  Ref<JORVEL::Button> mLockOffBtn;
  Ref<JORVEL::Button> mLockOnBtn;
  Ref<JORVEL::Button> mCloseBtn;
  Ref<Image> mDecoBest;
  Ref<Image> mDecoHappening;
  Ref<SnapScrollRect> mSnapScrollRect;
  Ref<RectTransform> mContent;
  Ref<JORVEL::Button> mLeftCurosr;
  Ref<JORVEL::Button> mRightCurosr;
  Ref<Image> mShareBtn;

  Ref<CollectionWindowAlbum> mParent;
  PhotographType mType = PhotographType::Story;
  Callback<> mCloseCallBack;
  const std::vector<Ref<PhotoIconItem>>* mThumbnailItemList = nullptr;
  ShowRange mShow;
  ShowRange mOldShow;
  std::vector<Ref<PhotoDetailItem>> mPhotoList;
  int mPageNum = 0;
  int mCurrentPage = 0;
  bool mIsBest = false;
  bool mIsLock = false;
  bool mIsHappening = false;
  bool mCursorMoving = false;
  Subscription mOnChangeIndex;
  Subscription mOnScrollFinish;
  Routine mBuilding;
};

}  // namespace jorvel

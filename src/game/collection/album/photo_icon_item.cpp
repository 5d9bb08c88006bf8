/*
 * Fills one cell of the album's grid and drops its picture whenever the album no longer counts the
 * cell as in view. Init resets the cell, shows what is known at once and asks the manager for the
 * photograph; the answer sets mLoaded and starts the first picture read. From then on Update reads
 * the picture again on entry and unloads it on exit. A picture whose request number is out of date
 * is ignored.
 */
#include "game/collection/album/photo_icon_item.h"

#include "engine/prefab/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/collection/album/collection_window_album.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"

namespace jorvel {

REGISTER_COMPONENT(PhotoIconItem);

void PhotoIconItem::Describe(ComponentFields<PhotoIconItem>& f) {
  f("mPicture", &PhotoIconItem::mPicture);
  f("mThumbnail", &PhotoIconItem::mThumbnail);
  f("mCaption", &PhotoIconItem::mCaption);
  f("mLock", &PhotoIconItem::mLock);
  f.Handler("OnClick_Select", &PhotoIconItem::OnClick_Select);
}

// The parent must not be null, as it is asked about the best shot without a check; an unknown
// photograph only leaves the caption empty.
void PhotoIconItem::Init(PhotographType type, int id, Ref<CollectionWindowAlbum> parent,
                         const std::shared_ptr<const Prefab>& happening) {
  mType = type;
  mId = id;
  mParent = std::move(parent);
  mPhotoData = PhotographManager::Instance().Find(type, id);
  mCaption->SetText(CityName(mPhotoData.get()));
  // The flag is exchanged last in the chain, so it is set only when the object is really made, and
  // a second Init adds no second one.
  if (mPhotoData && mPhotoData->IsHappening() && happening && !std::exchange(mHappeningFlag, true))
    ResManager::InstantiateGameObject(happening, &mPicture->transform());
  if (mParent->IsBestShot(type, id)) mParent->SetBestShotEmblem(*this);
  mIsLocked = false;
  mLock->SetActive(false);
  mLoaded = mLoding = mMissing = false;
  // Also turns away a picture still on its way for the cell's former photograph: if that was
  // request 4, the counter is now 5 and they no longer match.
  ClearThumbnail();
  // Served once its picture is known to be there, drawn again first when it was lost.
  PhotographManager::Instance().RequestLoad(type, id).Subscribe(this,
                                                                [this](const PhotographManager::LoadAnswer& answer) {
                                                                  mId = answer.first;
                                                                  mPhotoData = answer.second;
                                                                  mLoaded = true;
                                                                  SetPhotoDataSub();
                                                                });
  if (type == PhotographType::Manual) UpdateLockIcon();
}

bool PhotoIconItem::HasThumbnail() const { return mThumbnail && mThumbnail->texture() != nullptr; }

void PhotoIconItem::SetPhotoDataSub() {
  if (!mPhotoData || mLoding) return;
  // Set before subscribing, since an answer given inside the call would otherwise have its reset
  // overwritten.
  mLoding = true;
  const int request = ++mRequest;
  mPhotoData->GetMainTexture().Subscribe(this, [this, request](const std::shared_ptr<Texture>& picture) {
    if (request != mRequest) return;
    mLoding = false;
    mMissing = picture == nullptr;
    if (!picture) return;
    mThumbnail->SetTexture(picture);
    mThumbnail->SetColor(Color{1, 1, 1, 1});
  });
}

void PhotoIconItem::ClearThumbnail() {
  ++mRequest;
  mLoding = false;
  mThumbnail->SetTexture(nullptr);
  mThumbnail->SetColor(Color{1, 1, 1, 0});
}

void PhotoIconItem::Update() {
  if (!mLoaded || !mParent || !mPhotoData) return;
  if (mParent->IsInView(*this)) {
    if (!HasThumbnail() && !mLoding && !mMissing) SetPhotoDataSub();
    return;
  }
  mMissing = false;
  // With nothing shown and nothing on its way there is nothing to give back, so the unload runs
  // once per exit, not in each frame.
  if (!HasThumbnail() && !mLoding) return;
  ClearThumbnail();
  mPhotoData->UnloadMainTexture();
}

std::string PhotoIconItem::CityName(const PhotographManager::PhotographData* photograph) {
  const auto& cities = Masters().mCityDatas;
  const int city = photograph && photograph->TransformData ? photograph->TransformData->CityID : 0;
  const CityData* cityData = cities ? cities->datas.Find(city) : nullptr;
  return cityData ? cityData->LocalizedName() : "";
}

void PhotoIconItem::UpdateLockIcon() {
  // A photograph that is gone keeps its last mark.
  try {
    mIsLocked = PhotographManager::Instance().CanEdit(mId);
  } catch (const std::out_of_range&) {
    return;
  }
  mLock->SetActive(mIsLocked);
}

void PhotoIconItem::OnClick_Select() {
  if (mParent) mParent->SelectPhoto(*this);
}

}  // namespace jorvel

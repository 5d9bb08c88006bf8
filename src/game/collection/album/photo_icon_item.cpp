#include "game/collection/album/photo_icon_item.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/collection/album/collection_window_album.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"

namespace jorvel {

REGISTER_COMPONENT(PhotoIconItem);

void PhotoIconItem::Describe(ComponentFields<PhotoIconItem>& f) {
  f("mPicture", &PhotoIconItem::mPicture);
  f("mCaption", &PhotoIconItem::mCaption);
  f.Handler("OnClick_Select", &PhotoIconItem::OnClick_Select);
}

void PhotoIconItem::Init(PhotographType type, int id, Ref<CollectionWindowAlbum> parent,
                         const std::shared_ptr<const Prefab>& happening) {
  mType = type;
  mId = id;
  mParent = std::move(parent);
  const std::shared_ptr<PhotographData> photograph = PhotographManager::Instance().Find(type, id);
  // The caption names the city that the photograph shows.
  const auto& cities = Masters().mCityDatas;
  const int city = photograph && photograph->TransformData ? photograph->TransformData->CityID : 0;
  const CityData* cityData = cities ? cities->datas.Find(city) : nullptr;
  mCaption->SetText(cityData ? cityData->LocalizedName() : "");
  if (photograph && photograph->IsHappening() && happening)
    ResManager::InstantiateGameObject(happening, &mPicture->transform());
  if (mParent->IsBestShot(type, id)) mParent->SetBestShotEmblem(*this);
}

void PhotoIconItem::OnClick_Select() {
  if (mParent) mParent->SelectPhoto(*this);
}

}  // namespace jorvel

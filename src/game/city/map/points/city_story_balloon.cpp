#include "game/city/map/points/city_story_balloon.h"

#include "engine/physics/collider.h"
#include "engine/prefab/fields.h"
#include "engine/render/sprite_renderer.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/city_controller.h"
#include "game/save/player/player.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"

namespace jorvel {

REGISTER_COMPONENT(CityStoryBalloon);

void CityStoryBalloon::Describe(ComponentFields<CityStoryBalloon>& f) {
  f("m_StageOrderID", &CityStoryBalloon::m_StageOrderID);
  f("m_Timing", &CityStoryBalloon::m_Timing);
  f("m_ReadedSprite", &CityStoryBalloon::m_ReadedSprite);
  f("m_UnreadSprite", &CityStoryBalloon::m_UnreadSprite);
  f("m_Collider", &CityStoryBalloon::m_Collider);
}

void CityStoryBalloon::OnUpdateContent() {
  Data::UserData& save = Data::UserData::Instance();
  // The story of the map that the balloon stands on, which need not be the player's: the album draws photographs
  // again on maps of other cities and zones.
  const Ref<CityController> map = GetComponentInParent<CityController>(true);
  const Data::User::StoryPosition position{.cityId = map ? map->CityID : save.mPlayer->mCurrentCityID,
                                           .stageOrderId = m_StageOrderID,
                                           .timeZone = map ? map->TimeZone : save.mPlayer->mCurrentTimeZone,
                                           .timing = m_Timing};
  // Only a story that has been read can be tapped, to be seen again.
  const bool read = save.mStoryDemos->ContainsStory(position) && save.mStoryDemos->IsAlreadyRead(position);
  if (m_ReadedSprite) m_ReadedSprite->SetEnabled(read);
  if (m_UnreadSprite) m_UnreadSprite->SetEnabled(!read);
  if (m_Collider) m_Collider->SetEnabled(read);
}

void CityStoryBalloon::OnRaycastEnter(Object* /*other*/) {}

void CityStoryBalloon::OnRaycastExit(Object* other) {
  if (dynamic_cast<CityCamera*>(other)) m_OnClick.OnNext({m_StageOrderID, m_Timing});
}

void CityStoryBalloon::OnDestroy() { m_OnClick.OnCompleted(); }

}  // namespace jorvel

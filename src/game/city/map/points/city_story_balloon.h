// A balloon beside a stage point that marks a story of that stage, told before it is played or after. It shows
// whether the player has read the story, and only a read one can be tapped.
#pragma once

#include "engine/async/observable.h"
#include "game/city/map/camera/raycast_listener.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

class BoxCollider;
class SpriteRenderer;

class CityStoryBalloon : public Types::ComponentEx, public Types::IRaycastListner {
 public:
  using Click = std::pair<int, Define::Jorvel::Direction2>;

  void OnUpdateContent();
  void OnRaycastEnter(Object* other) override;
  void OnRaycastExit(Object* other) override;
  // (stage order id, before or after the stage) of each tap.
  Observable<Click> OnClick() const { return m_OnClick; }

  static void Describe(ComponentFields<CityStoryBalloon>& f);

  int m_StageOrderID = 1;
  Define::Jorvel::Direction2 m_Timing = Define::Jorvel::Direction2::Prev;

 protected:
  void OnDestroy() override;

 private:
  Ref<SpriteRenderer> m_ReadedSprite;
  Ref<SpriteRenderer> m_UnreadSprite;
  Ref<BoxCollider> m_Collider;
  Subject<Click> m_OnClick;
};

}  // namespace jorvel

#include "game/city/list/city_list_popup.h"

#include "engine/prefab/fields.h"
#include "game/core/not_built_yet.h"

namespace jorvel {

REGISTER_COMPONENT(CityListPopup);

void CityListPopup::Describe(ComponentFields<CityListPopup>& f) { f.Base<PopupBase>(); }

void CityListPopup::Awake() {}

void CityListPopup::OnDestroy() {}

Task<> CityListPopup::InitPopup(int /*begin_city_id*/, NextCityAnnouncer /*on_show_next_city_popup*/,
                                CancellationToken /*ct*/) {
  NotBuiltYet("CityListPopup::InitPopup");
  m_CurrentState = State::Idle;
  co_return;
}

void CityListPopup::Open(bool autoLock) { PopupBase::Open(autoLock); }

void CityListPopup::ExecClosing(bool /*can_play_se*/) {
  m_OnClosing.OnNext(this);
  m_CurrentState = State::Back;
  Close();
}

bool CityListPopup::TryChangeState(State state) {
  if (m_CurrentState == state) return false;
  m_CurrentState = state;
  return true;
}

}  // namespace jorvel

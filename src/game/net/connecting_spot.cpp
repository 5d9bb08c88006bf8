/*
 * Lends this object's transform to the connecting panel as the spinner's place while enabled, and
 * withdraws it when disabled; without a panel, neither does anything.
 */
#include "game/net/connecting_spot.h"

#include "engine/prefab/fields.h"
#include "game/net/api_request.h"
#include "game/net/connecting_panel.h"

namespace jorvel {

REGISTER_COMPONENT(ConnectingSpot);

void ConnectingSpot::OnEnable() {
  if (const Ref<ConnectingPanel> panel = ApiRequest::ConnectingPanel()) panel->StandAt(Ref<Transform>(&transform()));
}

void ConnectingSpot::OnDisable() {
  if (const Ref<ConnectingPanel> panel = ApiRequest::ConnectingPanel()) panel->LeaveSpot(transform());
}

}  // namespace jorvel

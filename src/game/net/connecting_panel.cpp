#include "game/net/connecting_panel.h"

#include "engine/async/wait.h"
#include "engine/scene/updates.h"
#include "engine/ui/text.h"
#include "game/net/failure_flow.h"

namespace jorvel {
namespace {

constexpr float kBlockerLingers = 0.1f;
// Long enough for a run of requests to look like one.
constexpr float kSpinnerLingers = 1;

}  // namespace

void ConnectingPanel::Show(ConnectType type) {
  if (std::ranges::count(busyList, type) == 0) {
    busyList.push_back(type);
    const bool dialog = Jorvel_App_API::IsFailureDialogShowing();
    connectingObject->SetActive(m_Visible && !dialog);
    blockBackObject->SetActive(true);
    // Never over that dialog: the panel stays until it has been answered.
    if (!dialog) transform().SetAsLastSibling();
    Place();
    hideObjectCoroutine.Stop();
    WakeUpdates(*this);
  }
  if (type == ConnectType::Manual) manualFlag = true;
  if (type == ConnectType::ABDownload) connectSize->SetText("0KB");
}

void ConnectingPanel::ShowManual(bool show) {
  if (show) return Show(ConnectType::Manual);
  manualFlag = false;
}

void ConnectingPanel::EnableShow() {
  if (std::exchange(m_Visible, true)) return;
  if (IsConnecting()) connectingObject->SetActive(!Jorvel_App_API::IsFailureDialogShowing());
}

void ConnectingPanel::EndLinger() {
  // The blocker keeps its short linger, which holds taps off between one request and the next that follows it.
  if (!IsConnecting()) connectingObject->SetActive(false);
}

bool ConnectingPanel::HasFinished(ConnectType type) const {
  if (type == ConnectType::ApiRequest) return ApiRequest::ConnectionCount() == 0;
  return type == ConnectType::ABDownload || !manualFlag;
}

void ConnectingPanel::LateUpdate() {
  // While a failure dialog waits for the player nothing is connecting, lingering or not: the panel only keeps the
  // taps off the screen.
  const bool dialog = Jorvel_App_API::IsFailureDialogShowing();
  if (dialog) connectingObject->SetActive(false);
  // Once the spinner is gone there is nothing to follow until the next connection shows it.
  if (!IsConnecting() && !connectingObject->activeSelf()) return RestUpdates(*this);
  if (!IsConnecting()) return;
  if (m_Visible && !dialog) connectingObject->SetActive(true);
  const ConnectType oldest = busyList.front();
  if (std::ranges::count(busyList, ConnectType::ABDownload) > 0) connectSize->SetText("");
  std::erase_if(busyList, [this](ConnectType type) { return HasFinished(type); });
  if (!IsConnecting())
    hideObjectCoroutine = StartRoutine(HideAfter(oldest == ConnectType::Manual ? 0 : kSpinnerLingers));
}

void ConnectingPanel::StandAt(Ref<Transform> spot) {
  mSpot = std::move(spot);
  Place();
}

void ConnectingPanel::LeaveSpot(const Transform& spot) {
  if (mSpot.get() != &spot) return;
  mSpot = {};
  Place();
}

// Again at each showing, as the screen may have changed its size since.
void ConnectingPanel::Place() {
  Transform& spinner = connectingObject->transform();
  if (!mOwnPlace) mOwnPlace = spinner.localPosition();
  if (mSpot) {
    spinner.SetPosition(mSpot->position());
  } else {
    spinner.SetLocalPosition(*mOwnPlace);
  }
}

Task<> ConnectingPanel::HideAfter(float seconds) {
  co_await WaitRealSeconds(kBlockerLingers);
  blockBackObject->SetActive(false);
  if (seconds > kBlockerLingers) co_await WaitRealSeconds(seconds - kBlockerLingers);
  connectingObject->SetActive(false);
}

void ConnectingPanel::Describe(ComponentFields<ConnectingPanel>& f) {
  f("blockBackObject", &ConnectingPanel::blockBackObject);
  f("connectingObject", &ConnectingPanel::connectingObject);
  f("connectSize", &ConnectingPanel::connectSize);
}

REGISTER_COMPONENT(ConnectingPanel);

}  // namespace jorvel

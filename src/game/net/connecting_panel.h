// The overlay that blocks input and shows a spinner while the game waits: for the server, or for whatever a screen
// says by `ShowManual`. There is one, in the persistent scene: `ApiRequest::ConnectingPanel()`.
#pragma once

#include "engine/prefab/fields.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class Text;

class ConnectingPanel : public Component {
 public:
  enum class ConnectType : int32_t { ApiRequest = 0, ABDownload = 2, Manual = 3 };

  // It goes by itself once that kind has finished.
  void Show(ConnectType type);
  void ShowManual(bool show);
  // Until this is called it only blocks input, for start-up has a gauge of its own.
  void EnableShow();
  // A run of requests is over once the game shows its outcome: a spinner lingering for the next one goes at once.
  // A request still open keeps it.
  void EndLinger();
  bool IsConnecting() const { return !busyList.empty(); }
  // While a screen shows a spot for the spinner, the spinner stands there in place of its own: on the title, say, whose
  // logo is where the spinner would be.
  void StandAt(Ref<Transform> spot);
  void LeaveSpot(const Transform& spot);

  static void Describe(ComponentFields<ConnectingPanel>& f);

 private:
  void LateUpdate() override;
  bool HasFinished(ConnectType type) const;
  Task<> HideAfter(float seconds);
  void Place();

  Ref<SceneObject> blockBackObject;
  Ref<SceneObject> connectingObject;
  Ref<Text> connectSize;

  std::vector<ConnectType> busyList;
  Routine hideObjectCoroutine;
  bool manualFlag = false;
  bool m_Visible = false;
  Ref<Transform> mSpot;
  std::optional<Vector3> mOwnPlace;
};

}  // namespace jorvel

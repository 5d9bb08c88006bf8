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
  bool IsConnecting() const { return !busyList.empty(); }

  static void Describe(ComponentFields<ConnectingPanel>& f);

 private:
  void LateUpdate() override;
  bool HasFinished(ConnectType type) const;
  Task<> HideAfter(float seconds);

  Ref<SceneObject> blockBackObject;
  Ref<SceneObject> connectingObject;
  Ref<Text> connectSize;

  std::vector<ConnectType> busyList;
  Routine hideObjectCoroutine;
  bool manualFlag = false;
  bool m_Visible = false;
};

}  // namespace jorvel

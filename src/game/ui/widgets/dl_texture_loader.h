// Shows a picture from the web on the image beside it, which keeps its size and is invisible until then. An attempt has
// ten seconds of game time, and the next begins when they are up.
#pragma once

#include "engine/http/http.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class Image;

class DLTextureLoader : public Component {
 public:
  enum class BIRTHTYPE { NONE, FADE, PUNCH };

  static constexpr int MAX_RETRY_COUNT = 10;
  static constexpr float mUpperWaitingTime = 10;

  // The first attempt starts in the next frame. The address that it has already changes nothing.
  void Set(const std::string& url);
  bool IsLoaded() const { return isLoaded; }

  static void Describe(ComponentFields<DLTextureLoader>& f);

 private:
  void Awake() override;
  void Update() override;
  void OnDestroy() override { Abandon(); }

  Image& Banner() const;
  void LoadTexture();
  void Abandon();
  Task<> ConnectingCheck();
  void OnResponse(const HttpResponse& response);
  void BringIn();

  BIRTHTYPE mBirthType = BIRTHTYPE::NONE;
  // Shown while a download takes longer than a second.
  Ref<SceneObject> connectingObject;

  std::string mImageUrl;
  bool isLoaded = false;
  Http::RequestId mWww = 0;
  int currentRetryCount = 0;
  float mWaitingTime = 0;
  Routine mConnectingCheck;
  Tween mBirth;
};

}  // namespace jorvel

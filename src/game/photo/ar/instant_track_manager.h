// The AR snapshot scene's door to the tracking kit (platform/ar): it starts and resets the kit, remembers what the kit
// has reported, and works the kit's camera. The kit reports through the three `On...` calls.
#pragma once

#include <string>

#include "engine/scene/scene_object.h"
#include "platform/ar/ar_tracking.h"

namespace jorvel {

class InstantTrackManager : public Component {
 public:
  using DevicePosition = ARTracking::DevicePosition;

  void Init();
  void Reset();
  // The kit has started and the camera is open.
  bool IsInitialized() const { return mIsSDKInitialized && mIsCameraOpened; }
  // The kit said that the camera cannot run: waiting for it is in vain.
  bool HasCameraError() const { return !mCameraError.empty(); }

  void OnSDKInitialized() { mIsSDKInitialized = true; }
  void OnCameraOpened() { mIsCameraOpened = true; }
  void OnCameraError(const std::string& reason);

  void ChangeCameraPosition();
  DevicePosition CameraPosition() const;
  void ChangeZoomLevel(float value);
  float ZoomValue() const;
  float MaxZoomValue() const;

  static void Describe(ComponentFields<InstantTrackManager>& f);

 private:
  bool mListening = false;
  bool mIsSDKInitialized = false;
  bool mIsCameraOpened = false;
  std::string mCameraError;
};

}  // namespace jorvel

/*
 * Hands the scene's calls on to the one current tracking kit and keeps flags of what it reports.
 * `Init` subscribes before it starts the kit, and the handlers then set what `IsInitialized` and
 * `HasCameraError` read. Camera position and zoom are not stored here; they live in the kit's
 * camera.
 */
#include "game/photo/ar/instant_track_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/prefab/fields.h"

namespace jorvel {
REGISTER_COMPONENT(InstantTrackManager);

void InstantTrackManager::Describe(ComponentFields<InstantTrackManager>& f) {
  f.Handler("OnSDKInitialized", &InstantTrackManager::OnSDKInitialized);
  f.Handler("OnCameraOpened", &InstantTrackManager::OnCameraOpened);
}

void InstantTrackManager::Init() {
  ARTracking& kit = ARTracking::Current();
  // `std::exchange` returns the old flag, so a second `Init` restarts the kit without adding the
  // handlers twice.
  if (!std::exchange(mListening, true)) {
    kit.sdkInitialized.Add(this, [this] { OnSDKInitialized(); });
    kit.cameraOpened.Add(this, [this] { OnCameraOpened(); });
    kit.cameraError.Add(this, [this](const std::string& reason) { OnCameraError(reason); });
  }
  mCameraError.clear();
  kit.Start();
}

void InstantTrackManager::Reset() {
  ARTracking::Current().Reset();
  mIsSDKInitialized = false;
  mIsCameraOpened = false;
}

void InstantTrackManager::OnCameraError(const std::string& reason) {
  Log::Warning("The AR camera cannot start: {}", reason);
  // An empty reason stored as it is would leave `HasCameraError` false.
  mCameraError = reason.empty() ? "unknown" : reason;
}

void InstantTrackManager::ChangeCameraPosition() {
  ARTracking::Camera& camera = ARTracking::Current().camera;
  camera.devicePosition = camera.devicePosition == DevicePosition::Front ? DevicePosition::Back : DevicePosition::Front;
}

InstantTrackManager::DevicePosition InstantTrackManager::CameraPosition() const {
  return ARTracking::Current().camera.devicePosition;
}

void InstantTrackManager::ChangeZoomLevel(float value) {
  ARTracking::Camera& camera = ARTracking::Current().camera;
  // `std::clamp` needs an upper bound not below the lower: with a maximum of 0, a value of 3 gives
  // 1.
  camera.zoomLevel = std::clamp(value, 1.0f, std::max(1.0f, camera.maxZoomLevel));
}

float InstantTrackManager::ZoomValue() const { return ARTracking::Current().camera.zoomLevel; }

float InstantTrackManager::MaxZoomValue() const { return ARTracking::Current().camera.maxZoomLevel; }

}  // namespace jorvel

// The AR tracking kit: it opens a camera, finds the ground in its picture and keeps placed models on it. Game code goes
// through InstantTrackManager. Every report is raised on the main thread, from within the call that caused it or on a
// later frame.
//
// This machine has no such kit. Its stand-in answers every `Start` at once with `cameraError`, and never reports that
// tracking or the camera is ready.
#pragma once

#include <memory>
#include <string>

#include "engine/async/event.h"
#include "platform/services/service.h"

namespace jorvel {

class ARTracking : public Service<ARTracking> {
 public:
  enum class DevicePosition { Front, Back };

  // The kit's camera. The zoom level is kept within 1 and `maxZoomLevel`.
  struct Camera {
    DevicePosition devicePosition = DevicePosition::Back;
    float zoomLevel = 1;
    float maxZoomLevel = 1;
  };

  static std::unique_ptr<ARTracking> MakeDefault();

  // Starts the kit and opens the camera; the events tell how that went.
  virtual void Start() = 0;
  // Forgets what was tracked and stops the camera.
  virtual void Reset() = 0;

  Camera camera;

  Event<> sdkInitialized;
  Event<> cameraOpened;
  // Why the camera cannot run, in words for the log.
  Event<const std::string&> cameraError;
};

// What every machine without an AR kit has.
class UnavailableARTracking : public ARTracking {
 public:
  static constexpr const char* kReason = "this machine has no AR camera";

  void Start() override;
  void Reset() override {}
};

}  // namespace jorvel

// The operations of QTXNative that need a running engine: answers by message, and the input switch.

#include <limits>

#include "engine/input/input.h"
#include "engine/prefab/component_type.h"
#include "engine/scene/scene_object.h"
#include "game/native/qtx_native.h"
#include "platform/device/device.h"

namespace jorvel::QTXNative {
namespace {

// Callers get ready for the answer after they have asked, so it must not come inside the call.
Task<> SendOnNextFrame(std::string objectName, std::string method, std::string text) {
  // The strings are parameters by value, so the coroutine keeps its own copies across this wait;
  // references to the caller's strings could dangle by the time it resumes.
  co_await NextFrame(Phase::Completions);
  SendMessage(objectName, method, text);
}

// The task is detached, so the caller gets no handle by which to await or cancel the answer.
void Answer(const std::string& objectName, const std::string& method, bool yes) {
  Detach(SendOnNextFrame(objectName, method, yes ? "true" : "false"));
}

}  // namespace

void setup(const std::string& objectName, const std::string& callbackMethod) {
  // Makes the data and temporary folders.
  Device::Current().TempPath();
  Answer(objectName, callbackMethod, true);
}

bool isInputEnabled() { return !Input::Get().isBlocked(); }

void enableInput(bool enabled, int durationMills) {
  // A duration of 1500 gives 1.5 seconds from now; -1 gives infinity, which no clock reaches.
  // Enabling ignores the duration and passes 0, a time already past.
  const double seconds = durationMills < 0 ? std::numeric_limits<double>::infinity() : durationMills / 1000.0;
  Input::Get().BlockUntil(enabled ? 0 : Time::realTime() + seconds);
}

bool writeToPhotoAlbumAsync(const std::string& url, Ref<SceneObject> sceneObject, const std::string& callback) {
  if (!sceneObject) return false;
  // The picture is saved inside this call and only the result waits a frame. The `true` returned
  // below therefore means that an answer will come, not that the picture was saved.
  Answer(sceneObject->name(), callback, Device::Current().SaveToAlbum(url));
  return true;
}

// The answer repeats what `checkPermission` finds now, before the frame passes.
void requestPermission(const std::string& objectName, const std::string& callbackMethod) {
  Answer(objectName, callbackMethod, checkPermission());
}

void requestPermission_READ_PHONE_STATE(const std::string& objectName, const std::string& callbackMethod) {
  Answer(objectName, callbackMethod, checkPermission_READ_PHONE_STATE());
}

void requestPermission_GET_ACCOUNTS(const std::string& objectName, const std::string& callbackMethod) {
  Answer(objectName, callbackMethod, checkPermission_GET_ACCOUNTS());
}

void requestPermission_WRITE_EXTERNAL_STORAGE(const std::string& objectName, const std::string& callbackMethod) {
  Answer(objectName, callbackMethod, checkPermission_WRITE_EXTERNAL_STORAGE());
}

void requestPermission_CAMERA(const std::string& objectName, const std::string& callbackMethod) {
  Answer(objectName, callbackMethod, checkPermission_CAMERA());
}

void checkPermissionPhoto(const std::string& objectName, const std::string& callbackMethod) {
  // This goes past `Answer`, so the receiver must be ready before the call is made.
  SendMessage(objectName, callbackMethod, "true");
}

}  // namespace jorvel::QTXNative

// Messages that a server pushes to the device. The stand-in is ready at once, and nothing ever arrives through it.
#pragma once

#include <string>

#include "engine/async/event.h"
#include "platform/services/service.h"

namespace jorvel {

class PushMessaging : public Service<PushMessaging> {
 public:
  static std::unique_ptr<PushMessaging> MakeDefault() { return std::make_unique<PushMessaging>(); }

  // Answers with what the service lacks on this device: empty when it can run.
  virtual void CheckDependencies(Callback<std::string> answer) { answer({}); }

  // Both are raised on the main thread.
  Event<const std::string&> tokenReceived;
  Event<const std::string&> messageReceived;
};

}  // namespace jorvel

/*
 * Turns a caught exception into a log line, prefixed with the object's path when there is one.
 */
#include "engine/async/callback.h"

#include "engine/async/cancellation.h"
#include "engine/base/log.h"

namespace jorvel {

void ReportException(const std::exception_ptr& exception, const Object* where) {
  const std::string path = where ? where->Path() : std::string();
  const std::string prefix = path.empty() ? path : path + ": ";
  try {
    // Rethrown to recover its type. Cancelled derives from std::exception, so its handler must
    // come first.
    std::rethrow_exception(exception);
  } catch (const Cancelled&) {
    return;
  } catch (const std::exception& error) {
    Log::Error("{}{}", prefix, error.what());
  } catch (...) {
    Log::Error("{}an unknown exception", prefix);
  }
}

}  // namespace jorvel

#include "app/application.h"

#include <gmock/gmock.h>

#include "platform/settings.h"

namespace jorvel {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

// Before anything is shown: a folder that cannot be made, or one in which no file can be made even by the system's
// administrator, whom a read-only folder does not stop.
TEST(ApplicationTest, AFolderThatCannotHoldTheGamesFilesStopsTheStartWithOneLine) {
  for (const std::string folder : {"/dev/null/jorvel", "/proc/self"}) {
    const ScopedSettings settings;
    settings->dataDir = folder;
    EXPECT_THAT([] { Application application({}); },
                ThrowsMessage<std::runtime_error>(AllOf(HasSubstr("cannot write to " + folder), Not(HasSubstr("\n")))));
  }
}

}  // namespace
}  // namespace jorvel

/*
 * Sorts the error of a failed write by its portable condition; whatever matches no known cause,
 * even a code of success, becomes Other.
 */
#include "game/flow/disk_refusal.h"

#include <cerrno>

namespace jorvel {

DiskRefusal RefusalOf(std::error_code failure) {
  const std::error_condition cause = failure.default_error_condition();
  const auto is = [&](std::errc reason) { return cause == std::make_error_condition(reason); };
  // A used-up quota counts as a full disk; std::errc has no name for it, hence EDQUOT.
  if (is(std::errc::no_space_on_device) || cause == std::error_condition(EDQUOT, std::generic_category())) {
    return DiskRefusal::NoRoom;
  }
  if (is(std::errc::permission_denied) || is(std::errc::operation_not_permitted) ||
      is(std::errc::read_only_file_system)) {
    return DiskRefusal::Locked;
  }
  if (is(std::errc::not_a_directory) || is(std::errc::is_a_directory)) return DiskRefusal::NotFolder;
  return DiskRefusal::Other;
}

}  // namespace jorvel

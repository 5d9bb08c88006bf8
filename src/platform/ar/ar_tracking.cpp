/*
 * Hands out UnavailableARTracking as the default kit, whose start ends in cameraError with
 * kReason.
 */
#include "platform/ar/ar_tracking.h"

namespace jorvel {

std::unique_ptr<ARTracking> ARTracking::MakeDefault() { return std::make_unique<UnavailableARTracking>(); }

void UnavailableARTracking::Start() { cameraError.Emit(kReason); }

}  // namespace jorvel

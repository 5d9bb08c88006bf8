// Spreads a loop over the processors that are idle. Loops may nest.
#pragma once

#include <cstddef>
#include <functional>

namespace jorvel {

// Calls `body` with each index below `count`, in any order. When all are done, rethrows one of their exceptions.
void ParallelFor(size_t count, const std::function<void(size_t)>& body);

}  // namespace jorvel

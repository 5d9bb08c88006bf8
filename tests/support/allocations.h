// Counts what operator new allocates on this thread, for tests that work done again and again at rest allocates
// nothing. The test program counts only where no sanitizer brings an allocator of its own; elsewhere `kCounted` is
// false, and a test skips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace jorvel {

class AllocationCount {
 public:
  static const bool kCounted;

  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  // Since this was made, and this thread's counts made since are counted here too.
  int64_t made() const { return mMade; }
  // The most bytes that one of them asked for.
  size_t largest() const { return mLargest; }

 private:
  friend void CountAllocation(size_t bytes);

  int64_t mMade = 0;
  size_t mLargest = 0;
  AllocationCount* mOuter = nullptr;
};

}  // namespace jorvel

/*
 * Keeps the open counters of a thread as a chain from the innermost outwards and adds an
 * allocation to all of them. Making a counter puts it at the head and destroying it restores the
 * one before, so counters must end in reverse order, on their own thread.
 */
#include "support/allocations.h"

#include <algorithm>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define JORVEL_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace jorvel {
namespace {

thread_local AllocationCount* tCounting = nullptr;

}  // namespace

// Must not allocate, or it would be called again from within itself.
void CountAllocation(size_t bytes) {
  for (AllocationCount* count = tCounting; count; count = count->mOuter) {
    ++count->mMade;
    count->mLargest = std::max(count->mLargest, bytes);
  }
}

AllocationCount::AllocationCount() : mOuter(tCounting) { tCounting = this; }

AllocationCount::~AllocationCount() { tCounting = mOuter; }

#ifdef JORVEL_SANITIZED_ALLOCATOR
const bool AllocationCount::kCounted = false;
#else
const bool AllocationCount::kCounted = true;
#endif

}  // namespace jorvel

#ifndef JORVEL_SANITIZED_ALLOCATOR
#include "engine/base/counting_allocator.h"

void jorvel::OnAllocation(size_t size) { CountAllocation(size); }
#endif

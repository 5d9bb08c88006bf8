#include "support/allocations.h"

#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define JORVEL_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace jorvel {
namespace {

thread_local AllocationCount* tCounting = nullptr;

}  // namespace

void CountAllocation() {
  for (AllocationCount* count = tCounting; count; count = count->mOuter) ++count->mMade;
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
// The nothrow forms come down to these; over-aligned allocations are not counted.
void* operator new(size_t size) {
  jorvel::CountAllocation();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
#endif

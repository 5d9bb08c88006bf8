// Replaces the program's operator new and delete with malloc and free, telling `jorvel::OnAllocation` of each
// allocation first: a program that must show that some work allocates nothing includes this in exactly one of its
// source files and defines that function there. The nothrow forms come down to these; over-aligned allocations, which
// the game does not make, are not told of.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace jorvel {

// Called before each allocation, on the thread that makes it. It must not allocate itself.
void OnAllocation(size_t size);

}  // namespace jorvel

void* operator new(size_t size) {
  jorvel::OnAllocation(size);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }

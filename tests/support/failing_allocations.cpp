#include "support/failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

std::size_t g_remaining = 0;  // allocations until the failing one; 0 when disarmed
bool g_failed = false;

void* Allocate(std::size_t size) {
  if (g_remaining != 0 && --g_remaining == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

namespace testing_support {

void FailAllocationAfter(std::size_t count) {
  g_remaining = count;
  g_failed = false;
}

void DisarmAllocationFailure() { g_remaining = 0; }

bool AllocationFailed() { return g_failed; }

}  // namespace testing_support

// Every allocation of the test program comes through here; aligned ones keep the library's own.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

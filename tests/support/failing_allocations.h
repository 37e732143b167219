#pragma once

#include <cstddef>

namespace testing_support {

// Makes the count-th allocation from now on (through operator new, anywhere in the process) throw
// std::bad_alloc, once. Tests of code that must survive running out of memory part-way arm it
// around the one call they test.
void FailAllocationAfter(std::size_t count);
// No allocation fails from now on; AllocationFailed still tells about the last arming.
void DisarmAllocationFailure();

// True when the allocation of the last arming has failed.
bool AllocationFailed();

// Arms FailAllocationAfter for its lifetime and disarms on leaving, whatever happens.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t count) { FailAllocationAfter(count); }
  ~FailingAllocation() { DisarmAllocationFailure(); }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};

}  // namespace testing_support

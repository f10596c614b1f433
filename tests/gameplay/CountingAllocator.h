// A counting operator new for the tests of this executable: while counting
// is on, every allocation through the plain new family is counted, so a
// test can show that a per-frame path allocates nothing.
#pragma once

namespace alloc_count {

// Starts counting from zero.
void start();
// Stops counting and returns the allocations since start().
long stop();

}  // namespace alloc_count

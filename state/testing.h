// testing.h -- what tests do to the program-wide state. In a library of its own
// (relievo_state_testing) that only tests, tools and benchmarks link; the
// program never calls it.
#pragma once

namespace state_testing {

// Puts every program-wide variable back to its value at start (state.cpp's
// initialisers) and viewFrame to its reset state; appLog stays as it is. A
// fixture calls it first in SetUp, and where a test changes the state, again in
// TearDown, instead of resetting the variables it happens to know.
void ResetAppState();

}  // namespace state_testing

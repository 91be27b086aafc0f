// relief_e2e_test.cpp -- the relief stands plainly off mid-grey in the running
// program: in Only HeightMap, in the view it starts with, over the middle of
// the plane, with the light on each side of the plane in turn.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"
#include "tests/e2e/relief_shot.h"

namespace {

using e2e::MeasureRelief;
using e2e::ReliefShot;

using Clock = std::chrono::steady_clock;

// The light circles once every 6 seconds: the test waits until it has seen
// the relief with the light in each quarter of its orbit (right, above, left,
// below the plane's centre), however slowly the machine draws.
constexpr int kOrbitDeadlineMs = 60000;

TEST(Relief, HeightMapOnlyStandsOffMidGreyWithTheLightOnEverySide) {
    e2e::Launched run;
    ASSERT_TRUE(run.Start());
    e2e::Program& relievo = run.relievo;
    const e2e::TopWindow window = run.window;
    relievo.Focus(window);

    ASSERT_TRUE(e2e::ShowTheReliefAlone(relievo, window))
        << "Bump > Only HeightMap did not open or did not turn the plane grey";

    ReliefShot quarters[4];
    bool seen[4] = {};
    int seenCount = 0, shots = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kOrbitDeadlineMs);
    while (seenCount < 4 && Clock::now() < deadline) {
        const e2e::Image shot = relievo.Screenshot(window);
        const ReliefShot r = MeasureRelief(shot);
        ++shots;
        if (!r.plane || !r.marker || r.grey < 0.95) continue;
        // Only shots with the light well inside a quarter count.
        const double within = std::fmod(r.lightDegrees + 45, 90);
        if (within < 15 || within > 75) continue;
        const int quarter = int((r.lightDegrees + 45) / 90) % 4;
        if (seen[quarter]) continue;
        seen[quarter] = true;
        quarters[quarter] = r;
        ++seenCount;
        shot.WritePng(relievo.FilePath("relief-light-" + std::to_string(quarter * 90) + ".png"));
    }
    ASSERT_EQ(seenCount, 4) << "the light was not seen on every side in " << shots
                            << " screenshots";
    for (const ReliefShot& r : quarters) {
        EXPECT_GE(r.meanDistance, 12.0) << "light at " << r.lightDegrees << " degrees";
        EXPECT_GE(r.farShare, 0.30) << "light at " << r.lightDegrees << " degrees";
        std::printf(
            "light at %3.0f degrees: mean distance from mid-grey %.2f levels, %.1f %% of the "
            "pixels 16 or more away\n",
            r.lightDegrees, r.meanDistance, 100 * r.farShare);
    }

    relievo.Close(window);
    EXPECT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();
}

}  // namespace

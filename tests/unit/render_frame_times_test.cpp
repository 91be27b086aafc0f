// render_frame_times_test.cpp -- the record of the last frames' times: the window of the last
// few seconds, the ring's wrap, the median and 99th percentile by the nearest rank, and the
// performance counter feeding it.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "render/frame_times.h"

namespace {

class FrameTimes : public ::testing::Test {
protected:
    void SetUp() override { ClearFrameTimes(); }
    void TearDown() override { ClearFrameTimes(); }
    static std::vector<float> Recent() {
        std::vector<float> times(FRAME_TIMES_KEPT);
        times.resize(RecentFrameTimes(times.data(), FRAME_TIMES_KEPT));
        return times;
    }
};

struct FiguresCase {
    const char* name;
    std::vector<float> times;
    float median, percentile99;
};
void PrintTo(const FiguresCase& c, std::ostream* out) { *out << c.name; }

class Figures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(Figures, AreTheNearestRanks) {
    std::vector<float> times = GetParam().times;
    const FrameTimeFigures f = FrameTimeFiguresOf(times.data(), static_cast<int>(times.size()));
    EXPECT_EQ(f.frames, static_cast<int>(times.size()));
    EXPECT_EQ(f.median, GetParam().median);
    EXPECT_EQ(f.percentile99, GetParam().percentile99);
}

std::vector<float> OneTo(int n) {
    std::vector<float> v;
    for (int i = n; i >= 1; --i) v.push_back(static_cast<float>(i));  // any order
    return v;
}

std::vector<float> SteadyWithStalls(int steady, int stalls) {
    std::vector<float> v(steady, 1.0f);
    for (int i = 0; i < stalls; ++i) v.insert(v.begin() + i * 7, 40.0f);
    return v;
}

const FiguresCase figureCases[] = {
    {"None", {}, 0.0f, 0.0f},
    {"One", {2.5f}, 2.5f, 2.5f},
    {"OneToAHundred", OneTo(100), 50.0f, 99.0f},
    {"OneToTen", OneTo(10), 5.0f, 10.0f},
    // One stall in a hundred frames is the 99th percentile; one in two hundred is not.
    {"OneStallInAHundred", SteadyWithStalls(99, 1), 1.0f, 1.0f},
    {"TwoStallsInAHundred", SteadyWithStalls(98, 2), 1.0f, 40.0f},
};
INSTANTIATE_TEST_SUITE_P(Cases, Figures, ::testing::ValuesIn(figureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTimes, RecentAreTheLastSecondsOldestFirst) {
    for (int i = 0; i < 1000; ++i) RecordFrameTime(1.0f);
    for (int i = 0; i < 3; ++i) RecordFrameTime(100.0f + i);
    // 3 long frames (303 ms) and then 1 ms frames back to 4 s in all: 3697 of them.
    const std::vector<float> recent = Recent();
    ASSERT_EQ(recent.size(), 1000u + 3u) << "all of it is within 4 s";
    for (int i = 0; i < 2000; ++i) RecordFrameTime(2.0f);
    for (int i = 0; i < 9; ++i) RecordFrameTime(500.0f);
    // Newest first: 8 of 500 ms fill the 4 s.
    const std::vector<float> late = Recent();
    ASSERT_EQ(late.size(), 8u);
    for (float t : late) EXPECT_EQ(t, 500.0f);
}

TEST_F(FrameTimes, TheRingKeepsTheNewestWhenFull) {
    for (int i = 0; i < FRAME_TIMES_KEPT + 5; ++i)
        RecordFrameTime(0.0001f * static_cast<float>(i % 1000));
    const std::vector<float> recent = Recent();
    ASSERT_EQ(recent.size(), static_cast<size_t>(FRAME_TIMES_KEPT)) << "all within the window";
    EXPECT_EQ(recent.front(), 0.0001f * static_cast<float>(5 % 1000));
    EXPECT_EQ(recent.back(), 0.0001f * static_cast<float>((FRAME_TIMES_KEPT + 4) % 1000));
    for (size_t i = 1; i < recent.size(); ++i)
        EXPECT_EQ(recent[i], 0.0001f * static_cast<float>((i + 5) % 1000)) << i;
}

TEST_F(FrameTimes, FewerThanAskedForWhenTheBufferIsSmall) {
    for (int i = 0; i < 50; ++i) RecordFrameTime(static_cast<float>(i));
    float times[10];
    ASSERT_EQ(RecentFrameTimes(times, 10), 10);
    EXPECT_EQ(times[0], 40.0f) << "the newest ten, oldest first";
    EXPECT_EQ(times[9], 49.0f);
}

// The first start only starts the count; the next records the time between them, at least as
// long as the pause between the calls.
TEST_F(FrameTimes, StartsOnThePerformanceCounter) {
    NoteFrameStart();
    EXPECT_TRUE(Recent().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    NoteFrameStart();
    const std::vector<float> recent = Recent();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_GE(recent[0], 30.0f);
}

}  // namespace

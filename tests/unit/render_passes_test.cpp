// render_passes_test.cpp -- which passes each bump mode and pass view draws.
#include <gtest/gtest.h>

#include "render/parameters.h"
#include "state/state.h"
#include "state/testing.h"

namespace {

// Each case puts a bump mode and a pass view into the program's globals, asks PassesToDraw for its
// choice and compares the three flags. The table pins the precedence: the mode decides only under
// PASS_VIEW_BUMP_MODE, while the first and second views each leave a single pass whatever the
// mode.
struct PassCase {
    const char* name;
    BumpMode mode;
    PassView view;
    EmbossPasses passes;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

class Passes : public ::testing::TestWithParam<PassCase> {
protected:
    // The mode and view are globals that outlive a test, hence a reset on both sides.
    void SetUp() override { state_testing::ResetAppState(); }
    void TearDown() override { state_testing::ResetAppState(); }
};

TEST_P(Passes, FollowTheBumpModeUnlessAViewTakesTheReliefApart) {
    const PassCase& c = GetParam();
    bumpMode = c.mode;
    passView = c.view;
    const EmbossPasses p = PassesToDraw();
    EXPECT_EQ(p.height, c.passes.height);
    EXPECT_EQ(p.shiftedInverse, c.passes.shiftedInverse);
    EXPECT_EQ(p.base, c.passes.base);
}

const PassCase passCases[] = {
    {"AllDrawsEverything", All, PASS_VIEW_BUMP_MODE, {true, true, true}},
    {"HeightMapOnlyIsTheRelief", HeightMapOnly, PASS_VIEW_BUMP_MODE, {true, true, false}},
    {"BaseTextureOnlyIsTheLitBase", BaseTextureOnly, PASS_VIEW_BUMP_MODE, {false, false, true}},
    {"AnyOtherModeIsAll", static_cast<BumpMode>(12345), PASS_VIEW_BUMP_MODE, {true, true, true}},
    {"FirstAloneInAll", All, PASS_VIEW_FIRST, {true, false, false}},
    {"FirstAloneWhateverTheMode", BaseTextureOnly, PASS_VIEW_FIRST, {true, false, false}},
    {"SecondAloneInAll", All, PASS_VIEW_SECOND, {false, true, false}},
    {"SecondAloneWhateverTheMode", HeightMapOnly, PASS_VIEW_SECOND, {false, true, false}},
};
// The names become test name suffixes, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Views, Passes, ::testing::ValuesIn(passCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

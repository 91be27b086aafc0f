// workbench_test.cpp -- the workbench in the real program, driven with real X input: F12 saves
// a picture of the client area as a PNG in the working directory and names it in the log.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/gl/png_reader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBar = 19;  // the menu bar's rows at the window's top

// The program started, shown and holding the keyboard focus.
struct Running {
    e2e::XServer x;
    e2e::Program relievo{x};
    e2e::TopWindow window;

    ::testing::AssertionResult Start() {
        if (!x.Start()) return ::testing::AssertionFailure() << x.Error();
        if (!relievo.Start()) return ::testing::AssertionFailure() << "relievo did not start";
        window = relievo.WaitForWindow("Relievo");
        if (!window)
            return ::testing::AssertionFailure() << "no window:\n" << relievo.ReadStandardError();
        if (!relievo.TakeFocus(window)) return ::testing::AssertionFailure() << "no focus";
        return ::testing::AssertionSuccess();
    }

    // The relievo-*.png files in the working directory.
    std::vector<std::string> Pictures() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(relievo.Directory())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("relievo-", 0) == 0 && entry.path().extension() == ".png")
                names.push_back(name);
        }
        return names;
    }

    // Waits until there are count pictures, whole (the log names each once it is written).
    bool WaitForPictures(size_t count) {
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::milliseconds(e2e::kDefaultTimeoutMs)) {
            size_t saved = 0;
            for (const std::string& line : e2e::SplitLines(relievo.ReadLog()))
                saved += line.rfind("Picture saved: ", 0) == 0;
            if (saved >= count && Pictures().size() >= count) return true;
            e2e::SleepMs(20);
        }
        return false;
    }
};

// F12 in the real program: a PNG of the client area (the window less its menu bar) with the
// frame in it (the plane, the yellow marker), named in the log; a second F12 another file.
TEST(Picture, F12SavesTheClientAreaAsAPng) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.Key("F12");
    ASSERT_TRUE(run.WaitForPictures(1)) << run.relievo.ReadLog();
    const std::vector<std::string> pictures = run.Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    const std::string name = pictures[0];
    EXPECT_TRUE(e2e::MatchLine("relievo-%u-%u.png", name)) << name;
    EXPECT_EQ(name.size(), std::string("relievo-YYYYMMDD-HHMMSS.png").size()) << name;
    EXPECT_TRUE(e2e::LinesInOrder(run.relievo.ReadLog(), {"Picture saved: " + name + " (600x481)"}));

    png_test::Picture png;
    std::string error;
    ASSERT_TRUE(png_test::ReadPng(run.relievo.Directory() + "/" + name, &png, &error)) << error;
    const e2e::TopWindow now = run.relievo.Refresh(run.window);
    EXPECT_EQ(png.width, now.width);
    EXPECT_EQ(png.height, now.height - kBar);
    int yellow = 0, lit = 0;
    for (size_t k = 0; k + 2 < png.rgb.size(); k += 3) {
        yellow += png.rgb[k] >= 230 && png.rgb[k + 1] >= 230 && png.rgb[k + 2] <= 80;
        lit += png.rgb[k] + png.rgb[k + 1] + png.rgb[k + 2] > 60;
    }
    EXPECT_GT(yellow, 0) << "the light marker";
    EXPECT_GT(lit, png.width * png.height / 2) << "the plane fills most of it";

    run.relievo.Key("F12");
    ASSERT_TRUE(run.WaitForPictures(2)) << run.relievo.ReadLog();
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

}  // namespace

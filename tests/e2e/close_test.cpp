// close_test.cpp -- one close request at a random moment of a run of the real program, in
// hundreds of runs: each run starts the program, waits for a moment drawn from a seeded
// generator, sends one WM_DELETE_WINDOW to the window the program shows then, as a window
// manager's close button does, and the program must end through its close handshake: status
// 0, "WM_CLOSE" in its log, "Application terminated." last. The moments:
//
//   start    0 to 1.5 s after the window maps: before the first frame, in it, after it
//   switch   0 to 1.2 s after an XTest Escape that switches the display, to full screen or,
//            from full screen, back: the request goes to the window on its way out, to the
//            new one as soon as it maps, or to a window that is gone when the request
//            reaches the server, which the window manager then sends again to the new one
//   menu     with a popup or the bar open (Alt+mnemonic, F10, a click on a title), or while
//            it opens
//   about    with the About box open, or while it opens
//
// The runs are spread over a few test cases, each on a private X server of its own, so they
// run side by side. The seed of each batch is printed at its start, the seed of a run with
// its failure; RELIEVO_CLOSE_SEED=N RELIEVO_CLOSE_RUNS=1 replays that run (its moment and its
// delays; the program's timing is its own), RELIEVO_CLOSE_RUNS=N changes how many runs there
// are in all. The label "close-soak" (make soak) runs the same batches with 2,000 runs in all.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

namespace {

using namespace e2e::menus;

// Runs in all, spread over kBatches cases; fewer under the sanitizers, where each run takes
// some three times as long.
#ifdef __SANITIZE_ADDRESS__
constexpr unsigned long kDefaultRuns = 80;
#else
constexpr unsigned long kDefaultRuns = 200;
#endif
constexpr int kBatches = 8;
constexpr uint32_t kDialogFace = 0xF0F0F0;  // the About box's face colour

unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    unsigned long number = std::strtoul(value, &end, 10);
    return end && *end == 0 ? number : fallback;
}

enum class Moment { kStart, kSwitch, kMenu, kAbout };

const char* Name(Moment moment) {
    switch (moment) {
    case Moment::kStart: return "start";
    case Moment::kSwitch: return "switch";
    case Moment::kMenu: return "menu";
    case Moment::kAbout: return "about";
    }
    return "?";
}

e2e::TopWindow WindowOf(unsigned long id) {
    e2e::TopWindow window;
    window.id = id;
    return window;
}

class CloseRun {
public:
    CloseRun(e2e::XServer& x, unsigned long seed) : x_(x), random_(seed) {}

    // The whole run; its failure says what happened.
    ::testing::AssertionResult Run() {
        const int kind = Between(0, 99);
        moment_ = kind < 35   ? Moment::kStart
                  : kind < 70 ? Moment::kSwitch
                  : kind < 85 ? Moment::kMenu
                              : Moment::kAbout;
        watch_ = std::make_unique<e2e::WindowWatch>(x_);
        relievo_ = std::make_unique<e2e::Program>(x_);
        if (!relievo_->Start()) return Failure() << "relievo did not start";
        const unsigned long first = watch_->WaitForMapped();
        if (!first) return Failure() << "no window";
        window_ = relievo_->Refresh(WindowOf(first));
        ::testing::AssertionResult ready = Prepare();
        if (!ready) return ready;
        if (!Close()) return Failure() << "no window to send the close request to";
        const int status = relievo_->WaitForExit();
        const std::string log = relievo_->ReadLog();
        const std::vector<std::string> lines = e2e::SplitLines(log);
        if (status != 0 || log.find("\nWM_CLOSE\n") == std::string::npos || lines.empty() ||
            lines.back() != "Application terminated.") {
            relievo_->Screenshot(window_).WritePng(relievo_->FilePath("unanswered.png"));
            return Failure() << "the close request was not answered: status " << status
                             << " (-1: still running 20 s later, then killed), the log ends:\n"
                             << Tail(log, 600);
        }
        return ::testing::AssertionSuccess();
    }

    Moment moment() const { return moment_; }
    bool Resent() const { return resent_; }
    void KeepFiles() {
        if (relievo_) relievo_->KeepFiles();
    }

private:
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    ::testing::AssertionResult Failure() {
        return ::testing::AssertionFailure() << "moment " << Name(moment_) << ": " << what_ << ": ";
    }

    static std::string Tail(const std::string& text, size_t size) {
        return text.size() > size ? "..." + text.substr(text.size() - size) : text;
    }

    // Brings the program to the moment, up to the random delay before the request.
    ::testing::AssertionResult Prepare() {
        switch (moment_) {
        case Moment::kStart: {
            const int delay = Between(0, 1500);
            what_ = std::to_string(delay) + " ms after the window mapped";
            e2e::SleepMs(delay);
            return ::testing::AssertionSuccess();
        }
        case Moment::kSwitch: {
            const bool back = Between(0, 2) == 0;  // from full screen back to the windowed one
            if (!relievo_->TakeFocus(window_)) return Failure() << "no frames";
            if (back) {
                relievo_->Key("Escape");
                const unsigned long full = watch_->WaitForMapped(window_.id);
                if (!full) return Failure() << "no full-screen window";
                window_ = relievo_->Refresh(WindowOf(full));
                if (!relievo_->WaitForSwitchDone() || !relievo_->TakeFocus(window_))
                    return Failure() << "no frames in full screen";
            }
            // A third of the requests come with the Escape, in the pump that reads it.
            const int delay = Between(0, 2) == 0 ? Between(0, 30) : Between(0, 1200);
            what_ = std::to_string(delay) + " ms after an Escape " +
                    (back ? "back to the windowed window" : "to full screen");
            relievo_->Key("Escape");
            e2e::SleepMs(delay);
            return ::testing::AssertionSuccess();
        }
        case Moment::kMenu:
        case Moment::kAbout: {
            const std::vector<Span> titles =
                Titles(WaitForScreen(*relievo_, window_, [](const e2e::Image& shot) {
                    return Titles(shot).size() == kTitleCount;
                }));
            if (titles.size() != kTitleCount) return Failure() << "no menu bar";
            if (!relievo_->TakeFocus(window_)) return Failure() << "no frames";
            const bool shown = Between(0, 1) == 0;  // wait until it shows, or not
            std::function<bool(const e2e::Image&)> open;
            if (moment_ == Moment::kAbout) {
                what_ = "the About box";
                relievo_->Key("slash", {e2e::kAlt});
                open = [](const e2e::Image& shot) {
                    int face = 0;
                    for (int y = 0; y < shot.height; ++y)
                        for (int x = 0; x < shot.width; ++x)
                            face += shot.Pixel(x, y) == kDialogFace;
                    return face > 20000;  // the box is some 250 x 150 pixels
                };
            } else {
                // File, Bump, View, Help.
                static const char* const kMnemonics[] = {"f", "b", "v", "h"};
                const int title = Between(0, 4);
                if (title == 4) {
                    what_ = "the bar entered with F10";
                    relievo_->Key("F10");
                    // The first title lights up in the highlight's blue.
                    const int x0 = titles[0].first - 3;
                    open = [x0](const e2e::Image& shot) {
                        const uint32_t rgb = shot.Pixel(x0, 2);
                        return (rgb & 0xFF) > 200 && (int)(rgb & 0xFF) - (int)(rgb >> 16) > 80;
                    };
                } else if (kMnemonics[title] && Between(0, 1)) {
                    what_ = std::string("the popup opened with Alt+") + kMnemonics[title];
                    relievo_->Key(kMnemonics[title], {e2e::kAlt});
                } else {
                    what_ = "the popup opened with a click on title " + std::to_string(title);
                    relievo_->Click(window_, titles[title].Middle(), kBar / 2);
                }
                const int left = titles[title < 4 ? title : 0].first;
                if (!open)
                    open = [left](const e2e::Image& shot) { return Popup(shot, left).Valid(); };
            }
            if (shown) {
                const e2e::Image shot = WaitForScreen(*relievo_, window_, open);
                if (!open(shot)) return Failure() << "it did not open";
                what_ += " open";
            } else {
                what_ += " opening";
            }
            const int delay = Between(0, 300);
            what_ += ", " + std::to_string(delay) + " ms later";
            e2e::SleepMs(delay);
            return ::testing::AssertionSuccess();
        }
        }
        return ::testing::AssertionSuccess();
    }

    // Sends the one request to the program's window of the moment, as a window manager that
    // sees it mapped then; again to the next one when it was gone before the request reached
    // the server. False when no window is mapped within the deadline.
    bool Close() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const unsigned long current = watch_->WaitForMapped();
            if (!current) return false;
            window_ = WindowOf(current);
            if (relievo_->Close(window_)) return true;
            resent_ = true;
            what_ += ", sent again: the window was gone";
            // The watch may not have seen it go yet.
            for (int i = 0; i < 1000 && watch_->WaitForMapped(0, 1) == current; ++i) continue;
        }
        return false;
    }

    e2e::XServer& x_;
    std::mt19937 random_;
    Moment moment_ = Moment::kStart;
    std::string what_;
    bool resent_ = false;
    std::unique_ptr<e2e::WindowWatch> watch_;
    std::unique_ptr<e2e::Program> relievo_;
    e2e::TopWindow window_;
};

class CloseRequests : public ::testing::TestWithParam<int> {};

// A run that fails is told at once, with its seed, and recorded as the test's failure only
// once the batch is done: the harness's waits look only once after a failure, so every later
// run would fail too.
TEST_P(CloseRequests, EveryRequestAtARandomMomentEndsTheProgramThroughTheHandshake) {
    const int batch = GetParam();
    const unsigned long runs = EnvNumber("RELIEVO_CLOSE_RUNS", kDefaultRuns);
    const unsigned long seed = EnvNumber("RELIEVO_CLOSE_SEED", std::random_device{}());
    if ((unsigned long)batch >= runs) GTEST_SKIP() << "no run falls to batch " << batch;
    printf("close requests, batch %d of %d: seed %lu, runs %d, %d + ... of %lu in all\n", batch,
           kBatches, seed, batch, kBatches, runs);
    fflush(stdout);

    e2e::XServer x;
    ASSERT_TRUE(x.Start()) << x.Error();
    int answered = 0, sent = 0, resent = 0;
    std::map<std::string, int> byMoment;
    std::vector<std::string> failures;
    for (unsigned long i = batch; i < runs; i += kBatches) {
        const unsigned long runSeed = seed + i;
        CloseRun run(x, runSeed);
        ++sent;
        const ::testing::AssertionResult result = run.Run();
        if (run.Resent()) ++resent;
        if (result) {
            ++answered;
            ++byMoment[Name(run.moment())];
            continue;
        }
        run.KeepFiles();
        failures.push_back("run " + std::to_string(i) + ", seed " + std::to_string(runSeed) +
                           " (replay with RELIEVO_CLOSE_SEED=" + std::to_string(runSeed) +
                           " RELIEVO_CLOSE_RUNS=1): " + result.message());
        printf("%s\n", failures.back().c_str());
        fflush(stdout);
    }
    printf("%d of %d close requests answered (", answered, sent);
    for (const auto& [moment, count] : byMoment) printf(" %s %d", moment.c_str(), count);
    printf(" ); %d sent again to the next window, the first one gone before it arrived\n", resent);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_EQ(answered, sent);
}

INSTANTIATE_TEST_SUITE_P(Batches, CloseRequests, ::testing::Range(0, kBatches),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Batch" + std::to_string(info.param);
                         });

}  // namespace

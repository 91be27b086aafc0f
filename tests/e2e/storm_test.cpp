// storm_test.cpp -- the real program under a storm of mixed real input: a few thousand
// XTest events drawn from a seeded generator (keys, Alt and Ctrl combinations, F10,
// Escape, clicks on the menu titles, in the popups and on the plane, a key right after a
// click, drags, keys held across other events), at the pace of a fast hand and faster. The program
// must never abort, die of a signal, report a sanitizer error or stop answering.
//
// The storm's clicks and keys can choose File > Exit (or Alt+F4): that is a clean end,
// checked as one (status 0, "Application terminated." last), and the storm goes on in a
// new run of the program. They can open the About box: the storm goes on typing into it,
// and its Escape, Enter and clicks on OK close it as a user's would. At the end the
// storm's keys and buttons are all released and the program is asked to close; it must
// end with status 0 within the deadline.
//
// The seed is printed at the start and with every failure; RELIEVO_STORM_SEED=N replays
// a storm (the events are the same, the program's timing is not), RELIEVO_STORM_EVENTS=N
// changes its length.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_screen.h"

namespace {

using namespace e2e::menus;

constexpr int kDefaultEvents = 3000;

unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    char* end = nullptr;
    unsigned long number = std::strtoul(value, &end, 10);
    return end && *end == 0 ? number : fallback;
}

// Keys a hand may hit anywhere on the keyboard.
const char* const kKeys[] = {
    "a",           "b",         "c",     "d",     "e",        "f",     "g",       "h",
    "i",           "j",         "k",     "l",     "m",        "n",     "o",       "p",
    "q",           "r",         "s",     "t",     "u",        "v",     "w",       "x",
    "y",           "z",         "0",     "1",     "5",        "9",     "space",   "Return",
    "Tab",         "BackSpace", "Left",  "Right", "Up",       "Down",  "Insert",  "Delete",
    "Home",        "End",       "Prior", "Next",  "slash",    "comma", "period",  "minus",
    "bracketleft", "F1",        "F4",    "F11",   "KP_Enter", "KP_5",  "Shift_L", "Control_L",
    "Alt_L",       "Caps_Lock",
};
// With Alt: the menus' mnemonics and items, the About box's keys, Alt+F4.
const char* const kAltKeys[] = {
    "f", "b", "h", "x", "m", "t", "a", "u", "slash", "F4", "Escape", "space", "Return", "q",
};
// Keys that may stay down while other events go by.
const char* const kHeldKeys[] = {"Alt_L", "Shift_L", "Control_L", "Up", "Left", "Insert", "b"};

template <typename T, size_t N>
const T& Pick(std::mt19937& random, const T (&table)[N]) {
    return table[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

class Storm {
public:
    Storm(e2e::XServer& x, unsigned long seed) : x_(x), random_(seed) {}

    // Starts a run of the program and finds its window and its bar's titles.
    ::testing::AssertionResult Launch() {
        ++runs_;
        watch_ = std::make_unique<e2e::WindowWatch>(x_);
        relievo_ = std::make_unique<e2e::Program>(x_);
        if (!relievo_->Start()) return ::testing::AssertionFailure() << "relievo did not start";
        unsigned long id = watch_->WaitForMapped();
        if (!id) return ::testing::AssertionFailure() << "no window\n" << Output();
        window_ = relievo_->Refresh(WindowOf(id));
        e2e::Image shot = WaitForScreen(*relievo_, window_, [](const e2e::Image& s) {
            return Titles(s).size() == kTitleCount;
        });
        if (titles_.empty()) titles_ = Titles(shot);
        if (titles_.size() != kTitleCount)
            return ::testing::AssertionFailure() << titles_.size() << " titles on the bar";
        // The storm begins once the program has the keyboard.
        if (!relievo_->TakeFocus(window_))
            return ::testing::AssertionFailure() << "no frames\n" << Output();
        return ::testing::AssertionSuccess();
    }

    // One event of the storm, or a short burst that a hand makes at once.
    void Step() {
        const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
        if (kind < 28) {
            Tap(Pick(random_, kKeys));
        } else if (kind < 40) {
            relievo_->KeyDown(e2e::kAlt);
            if (std::uniform_int_distribution<int>(0, 3)(random_) == 0)
                relievo_->KeyDown(e2e::kShift);
            Tap(Pick(random_, kAltKeys));
            relievo_->KeyUp(e2e::kShift);
            relievo_->KeyUp(e2e::kAlt);
        } else if (kind < 43) {
            relievo_->KeyDown(e2e::kControl);
            Tap(Pick(random_, kKeys));
            relievo_->KeyUp(e2e::kControl);
        } else if (kind < 48) {
            Tap("F10");
        } else if (kind < 53) {
            Tap("Escape");
        } else if (kind < 66) {
            const Span& title = titles_[std::uniform_int_distribution<size_t>(0, 2)(random_)];
            relievo_->Click(window_, Between(title.first - 3, title.last + 3),
                            Between(2, kBar - 2));
        } else if (kind < 81) {
            // Where the popups open: below the titles, as wide and deep as they reach; now
            // and then a key follows the click at once, within a frame or two.
            const int left = titles_[std::uniform_int_distribution<size_t>(0, 2)(random_)].first;
            relievo_->Click(window_, Between(left - 5, left + 170), Between(kBar, kBar + 130));
            if (Between(0, 2) == 0) {
                e2e::SleepMs(Between(0, 8));
                Tap(Between(0, 1) ? "Escape" : Pick(random_, kAltKeys));
            }
        } else if (kind < 85) {
            relievo_->Click(window_, Between(0, 599), Between(0, 499),
                            std::uniform_int_distribution<int>(0, 3)(random_) == 0 ? 3 : 1);
        } else if (kind < 88) {
            relievo_->Drag(window_, Between(0, 599), Between(kBar, 499), Between(0, 599),
                           Between(0, 499), 1, 3);
        } else if (kind < 93) {
            relievo_->MoveTo(window_, Between(0, 599), Between(0, 499));
        } else {
            // Held across what follows; let go a few events later.
            const char* key = Pick(random_, kHeldKeys);
            relievo_->KeyDown(key);
            held_.push_back({key, Between(1, 8)});
        }
        for (auto it = held_.begin(); it != held_.end();) {
            if (--it->eventsLeft > 0) {
                ++it;
                continue;
            }
            relievo_->KeyUp(it->key);
            it = held_.erase(it);
        }
        // Mostly faster than frames come, now and then slow enough for a few of them.
        const int pause = std::uniform_int_distribution<int>(0, 19)(random_);
        e2e::SleepMs(pause < 12 ? 0 : pause < 18 ? pause - 11 : 30);
    }

    // Follows the program to its new window after a display switch: the new one is
    // given the keyboard, as a window manager would.
    void FollowWindow() {
        unsigned long id = watch_->WaitForMapped(window_.id, 1);
        if (!id) return;
        e2e::TopWindow now = relievo_->Refresh(WindowOf(id));
        if (!now) return;
        window_ = now;
        relievo_->Focus(window_);
    }

    void ReleaseAll() {
        for (const Held& h : held_) relievo_->KeyUp(h.key);
        held_.clear();
        for (const char* modifier : {e2e::kAlt, e2e::kShift, e2e::kControl})
            relievo_->KeyUp(modifier);
        for (int button : {1, 3}) relievo_->ButtonUp(button);
    }

    // How many close requests the program has logged.
    size_t CloseLines() {
        const std::vector<std::string> lines = e2e::SplitLines(relievo_->ReadLog());
        return std::count(lines.begin(), lines.end(), std::string("WM_CLOSE"));
    }

    bool Running() { return relievo_->Running(); }
    e2e::Program& Program() { return *relievo_; }

    // The run ended by itself: only a clean end (File > Exit, Alt+F4) passes.
    ::testing::AssertionResult EndedCleanly() {
        const int status = relievo_->WaitForExit(1000);
        const std::vector<std::string> lines = e2e::SplitLines(relievo_->ReadLog());
        if (status == 0 && !lines.empty() && lines.back() == "Application terminated.")
            return Clean();
        return ::testing::AssertionFailure()
               << "the program ended with status " << status << " (128 + n: signal n)\n"
               << Output();
    }

    // The storm is over: the program still answers and ends when asked. Each request goes
    // to the window the program shows once it is through a switch the storm began; should
    // one go unanswered, Escape is pressed before the next (it closes a popup, the About
    // box, or switches the display).
    ::testing::AssertionResult CloseAndEnd() {
        ReleaseAll();
        for (int attempt = 0; attempt < 10; ++attempt) {
            // The storm's last events can end the program themselves (File > Exit, Alt+F4,
            // the close box) while this asks: then it must have ended cleanly.
            if (!relievo_->Running()) return EndedCleanly();
            if (!relievo_->WaitForSwitchDone()) break;
            if (!relievo_->Refresh(window_)) {
                const unsigned long id = watch_->WaitForMapped(window_.id);
                if (!id) break;
                window_ = relievo_->Refresh(WindowOf(id));
                relievo_->Focus(window_);
            }
            const size_t closesBefore = CloseLines();
            relievo_->Close(window_);
            // A close the program took (its WM_CLOSE logged) is waited out however long the
            // end takes (the sanitizers' checks at exit, on a loaded machine); one not taken
            // within 3 s gets the Escape below.
            for (int waited = 0;
                 waited < 3000 && relievo_->Running() && CloseLines() == closesBefore; waited += 20)
                e2e::SleepMs(20);
            if (!relievo_->Running() || CloseLines() > closesBefore) {
                const int status = relievo_->WaitForExit();
                if (status == 0) return Clean();
                return ::testing::AssertionFailure()
                       << "ended with status " << status << " when asked to close\n"
                       << Output();
            }
            relievo_->Key("Escape");
            // The frame after the next was drawn after a pump that read the key (no frames
            // come under the About box until the key closes it).
            if (relievo_->WaitForFrame(window_, 3000)) relievo_->WaitForFrame(window_, 3000);
        }
        if (!relievo_->Running()) return EndedCleanly();
        relievo_->Screenshot(window_).WritePng(relievo_->FilePath("unanswered.png"));
        return ::testing::AssertionFailure() << "the program no longer answers\n" << Output();
    }

    int Runs() const { return runs_; }

private:
    struct Held {
        const char* key;
        int eventsLeft;
    };

    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    void Tap(const char* key) {
        relievo_->KeyDown(key);
        relievo_->KeyUp(key);
    }

    static e2e::TopWindow WindowOf(unsigned long id) {
        e2e::TopWindow window;
        window.id = id;
        return window;
    }

    // A clean end has no sanitizer report and no failed check on its standard error.
    ::testing::AssertionResult Clean() {
        const std::string err = relievo_->ReadStandardError();
        for (const char* bad :
             {"Assertion", "runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"})
            if (err.find(bad) != std::string::npos)
                return ::testing::AssertionFailure() << "\"" << bad << "\" on standard error\n"
                                                     << Output();
        return ::testing::AssertionSuccess();
    }

    // The end of its standard error, where an abort or a sanitizer names its cause.
    std::string Output() const {
        std::string err = relievo_->ReadStandardError();
        if (err.size() > 6000) err = "...\n" + err.substr(err.size() - 6000);
        return "standard error:\n" + err;
    }

    e2e::XServer& x_;
    std::mt19937 random_;
    std::unique_ptr<e2e::WindowWatch> watch_;
    std::unique_ptr<e2e::Program> relievo_;
    e2e::TopWindow window_;
    std::vector<Span> titles_;
    std::vector<Held> held_;
    int runs_ = 0;
};

TEST(InputStorm, ThousandsOfMixedEventsNeverAbortHangOrKillTheProgram) {
    const unsigned long seed = EnvNumber("RELIEVO_STORM_SEED", std::random_device{}());
    const unsigned long events = EnvNumber("RELIEVO_STORM_EVENTS", kDefaultEvents);
    printf("storm seed %lu, %lu events (replay with RELIEVO_STORM_SEED=%lu)\n", seed, events, seed);
    fflush(stdout);
    SCOPED_TRACE("storm seed " + std::to_string(seed) +
                 " (replay with RELIEVO_STORM_SEED=" + std::to_string(seed) + ")");

    e2e::XServer x;
    ASSERT_TRUE(x.Start()) << x.Error();
    Storm storm(x, seed);
    ASSERT_TRUE(storm.Launch());
    for (unsigned long i = 0; i < events; ++i) {
        storm.Step();
        if (i % 16 == 0) storm.FollowWindow();
        if (storm.Running()) continue;
        ASSERT_TRUE(storm.EndedCleanly()) << "after event " << i;
        if (i + 1 < events) {
            ASSERT_TRUE(storm.Launch()) << "after event " << i;
        }
    }
    if (storm.Running()) {
        EXPECT_TRUE(storm.CloseAndEnd()) << "after the storm";
    }
    printf("%d run(s) of the program took the storm\n", storm.Runs());
}

}  // namespace

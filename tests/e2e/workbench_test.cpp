// workbench_test.cpp -- the workbench in the real program, driven with real X input: F2 and
// View > Workbench open and close its panel; a BMP dropped on the window (the harness is the
// drag source) becomes the height map, a file that is no picture is refused and named, and a
// PNG dropped with the panel closed opens it; pictures named at the start (--height, --base)
// are the ones drawn; F12 saves a picture of the client area as
// a PNG in the working directory and names it in the log.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/layout.h"
#include "tests/e2e/menu_screen.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png.h"

namespace {

namespace fs = std::filesystem;

using e2e::layout::kMenuBar;
using e2e::layout::kPanelWidth;

// The program started, shown and holding the keyboard focus.
struct Running : e2e::Launched {
    ::testing::AssertionResult Start() {
        if (::testing::AssertionResult launched = Launched::Start(); !launched) return launched;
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
        return e2e::WaitUntil([&] {
            size_t saved = 0;
            for (const std::string& line : e2e::SplitLines(relievo.ReadLog()))
                saved += line.rfind("Picture saved: ", 0) == 0;
            return saved >= count && Pictures().size() >= count;
        });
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
    EXPECT_TRUE(e2e::LinesInOrder(
        run.relievo.ReadLog(),
        {"Picture saved: " + name + " (" + std::to_string(e2e::layout::kClientWidth) + "x" +
         std::to_string(e2e::layout::kClientHeight) + ")"}));

    png_io::Picture png;
    std::string error;
    ASSERT_TRUE(png_io::ReadPng(run.relievo.Directory() + "/" + name, &png, &error)) << error;
    const e2e::TopWindow now = run.relievo.Refresh(run.window);
    EXPECT_EQ(png.width, now.width);
    EXPECT_EQ(png.height, now.height - kMenuBar);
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

// The panel as a user sees it: its light grey face over the right of the client area.
using e2e::layout::kPanelFace;

int PanelFace(const e2e::Image& shot) {
    int n = 0;
    for (int y = kMenuBar; y < shot.height; ++y)
        for (int x = shot.width - kPanelWidth; x < shot.width; ++x)
            n += shot.Pixel(x, y) == kPanelFace;
    return n;
}
bool PanelShown(const e2e::Image& shot) { return PanelFace(shot) > kPanelWidth * 100; }
bool PanelHidden(const e2e::Image& shot) { return PanelFace(shot) < 100; }

// The View menu's one item, and whether it shows the check mark.
bool ViewItemChecked(Running& run, bool* found) {
    using namespace e2e::menus;
    const std::vector<Span> titles = Titles(run.relievo.Screenshot(run.window));
    *found = titles.size() == kTitleCount;
    if (!*found) return false;
    const int x = titles[kView].first;
    run.relievo.Click(run.window, titles[kView].Middle(), kMenuBar / 2);
    const e2e::Image shot = run.relievo.WaitForScreen(run.window, [&](const e2e::Image& s) {
        Box box = Popup(s, x);
        return box.Valid() && Items(s, box).size() == 1;
    });
    const Box box = Popup(shot, x);
    const std::vector<Span> items = Items(shot, box);
    *found = box.Valid() && items.size() == 1;
    const bool checked = *found && Checked(shot, box, items[0]);
    run.relievo.Key("Escape");
    run.relievo.WaitForScreen(run.window,
                              [&](const e2e::Image& s) { return !Popup(s, x).Valid(); });
    return checked;
}

// F2 opens the panel and closes it; View > Workbench shows it checked while it is open, and
// choosing it does what F2 does. Opening and closing it writes nothing to the log.
TEST(Workbench, F2AndTheViewMenuOpenAndCloseThePanel) {
    Running run;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(PanelHidden(run.relievo.Screenshot(run.window))) << "the panel shows at start";
    bool found = false;
    EXPECT_FALSE(ViewItemChecked(run, &found));
    ASSERT_TRUE(found) << "no View menu with one item";
    const std::string logAtStart = run.relievo.ReadLog();

    run.relievo.Key("F2");
    e2e::Image shot = run.relievo.WaitForScreen(run.window, PanelShown);
    shot.WritePng(run.relievo.FilePath("panel_open.png"));
    ASSERT_TRUE(PanelShown(shot)) << "F2 did not open the panel";
    EXPECT_TRUE(ViewItemChecked(run, &found)) << "View > Workbench is not checked";

    run.relievo.Key("F2");
    shot = run.relievo.WaitForScreen(run.window, PanelHidden);
    ASSERT_TRUE(PanelHidden(shot)) << "F2 did not close the panel";
    EXPECT_FALSE(ViewItemChecked(run, &found));

    // The menu's item: a click opens the panel, another closes it.
    using namespace e2e::menus;
    for (bool open : {true, false}) {
        const std::vector<Span> titles = Titles(run.relievo.Screenshot(run.window));
        ASSERT_EQ(titles.size(), kTitleCount);
        const int x = titles[kView].first;
        run.relievo.Click(run.window, titles[kView].Middle(), kMenuBar / 2);
        const e2e::Image menu = run.relievo.WaitForScreen(run.window, [&](const e2e::Image& s) {
            return Popup(s, x).Valid() && Items(s, Popup(s, x)).size() == 1;
        });
        const Box box = Popup(menu, x);
        const std::vector<Span> items = Items(menu, box);
        ASSERT_EQ(items.size(), 1u);
        run.relievo.Click(run.window, box.left + 20, items[0].Middle());
        shot = run.relievo.WaitForScreen(run.window, open ? PanelShown : PanelHidden);
        EXPECT_TRUE(open ? PanelShown(shot) : PanelHidden(shot))
            << "View > Workbench, open " << open;
    }
    EXPECT_EQ(run.relievo.ReadLog(), logAtStart);
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// The relief alone (Bump > Only HeightMap), as a user sees it: how far the plane's greys spread
// around mid-grey, measured left of the panel, away from the marker.
struct Relief {
    int pixels = 0;     // grey plane pixels
    double spread = 0;  // their mean distance from 128
};
Relief MeasureRelief(const e2e::Image& shot) {
    Relief r;
    double sum = 0;
    for (int y = kMenuBar + 10; y < shot.height - 10; ++y)
        for (int x = 10; x < shot.width - kPanelWidth - 10; ++x) {
            const uint32_t p = shot.Pixel(x, y);
            const int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            if (red < 40 || red != green || red != blue) continue;  // background, marker
            ++r.pixels;
            sum += std::abs(red - 128);
        }
    if (r.pixels) r.spread = sum / r.pixels;
    return r;
}

// A note's face, as the overlay paints it (platform/ui/overlay.cpp), which the scene never
// shows in any number of pixels.
constexpr uint32_t kNoteFace = 0x262B33;

// Whether a note shows at the bottom left of the client area: a box of the note's face as wide
// as a line of text at least, a few pixels from the left and bottom edges.
bool NoteShown(const e2e::Image& s) {
    int face = 0, left = s.width, bottom = 0;
    for (int y = kMenuBar; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.Pixel(x, y) == kNoteFace) {
                ++face;
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
    return face > 2000 && left <= 12 && bottom >= s.height - 14;
}

// A 64 x 64 PNG of one colour.
void WriteSolidPng(const std::string& path, uint8_t red, uint8_t green, uint8_t blue) {
    png_io::Picture picture;
    picture.width = picture.height = 64;
    for (int i = 0; i < 64 * 64; ++i) picture.rgb.insert(picture.rgb.end(), {red, green, blue});
    ASSERT_TRUE(png_io::WritePng(path, picture));
}

// A flat 64 x 64 height map, 24 bits.
void WriteFlatBmp(const std::string& path) {
    bmp::File file;
    file.info = bmp::InfoHeader(64, 64, 24);
    file.pixels.assign(static_cast<size_t>(bmp::RowStride(64, 24)) * 64, 100);
    ASSERT_TRUE(bmp::Write(path, file));
}

// A drop of a BMP on the window with the panel open: the picture becomes the height map (the
// demo's relief goes flat under a flat map), the log names it; a file that is no picture is
// refused and named in the log and in a note over the scene, and the picture stays as it was.
TEST(Workbench, ADroppedBmpBecomesTheHeightMapAndAFileThatIsNoneIsRefused) {
    Running run;
    ASSERT_TRUE(run.Start());
    const std::string flat = run.relievo.FilePath("flat picture.bmp");
    WriteFlatBmp(flat);
    const std::string notes = run.relievo.FilePath("notes.bmp");
    ASSERT_TRUE(bmp::WriteBytes(notes, std::vector<uint8_t>{'n', 'o', 't', 'e', 's', '\n'}));

    run.relievo.Key("F2");
    ASSERT_TRUE(PanelShown(run.relievo.WaitForScreen(run.window, PanelShown)));
    run.relievo.Key("b", {e2e::kAlt});  // Bump > Only HeightMap
    run.relievo.Key("m");
    const Relief bricks = MeasureRelief(run.relievo.WaitForScreen(
        run.window, [](const e2e::Image& s) { return MeasureRelief(s).pixels > 20000; }));
    ASSERT_GT(bricks.pixels, 20000) << "no grey relief";
    EXPECT_GT(bricks.spread, 3.0) << "the demo's relief is not flat";

    e2e::Program::DropResult dropped = run.relievo.DropFiles(run.window, {flat}, 150, 250);
    EXPECT_TRUE(dropped.target);
    EXPECT_TRUE(dropped.accepted);
    EXPECT_TRUE(dropped.requested);
    EXPECT_TRUE(dropped.finished && dropped.success);
    const Relief flattened = MeasureRelief(run.relievo.WaitForScreen(
        run.window, [](const e2e::Image& s) { return MeasureRelief(s).spread < 1.0; }));
    EXPECT_LT(flattened.spread, 1.0) << "the dropped height map did not take";
    EXPECT_TRUE(
        e2e::LinesInOrder(run.relievo.ReadLog(), {"Height map loaded: " + flat + " (64x64)"}));

    dropped = run.relievo.DropFiles(run.window, {notes}, 150, 250);
    EXPECT_TRUE(dropped.finished && dropped.success) << "the drop itself went through";
    e2e::WaitUntil(
        [&] { return run.relievo.ReadLog().find("Cannot use " + notes) != std::string::npos; });
    EXPECT_TRUE(e2e::LinesInOrder(run.relievo.ReadLog(),
                                  {"Cannot use " + notes + ": not a BMP, PNG or JPEG file."}));
    const e2e::Image refused = run.relievo.WaitForScreen(run.window, NoteShown);
    refused.WritePng(run.relievo.FilePath("refused_drop.png"));
    EXPECT_TRUE(NoteShown(refused)) << "the refusal is not named in the window";
    EXPECT_LT(MeasureRelief(refused).spread, 1.0) << "the refused file changed the picture";

    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// A PNG dropped with the panel closed: the window takes it, the panel opens, and the picture
// becomes the chosen target, the height map (the demo's relief goes flat).
TEST(Workbench, APngDroppedWithThePanelClosedOpensItAndBecomesTheHeightMap) {
    Running run;
    ASSERT_TRUE(run.Start());
    const std::string flat = run.relievo.FilePath("flat.png");
    WriteSolidPng(flat, 100, 100, 100);
    run.relievo.Key("b", {e2e::kAlt});  // Bump > Only HeightMap
    run.relievo.Key("m");
    const e2e::Image before = run.relievo.WaitForScreen(
        run.window, [](const e2e::Image& s) { return MeasureRelief(s).spread > 3.0; });
    before.WritePng(run.relievo.FilePath("before_drop.png"));
    ASSERT_GT(MeasureRelief(before).spread, 3.0) << "the demo's relief";
    ASSERT_TRUE(PanelHidden(before));

    const e2e::Program::DropResult dropped = run.relievo.DropFiles(run.window, {flat}, 150, 250);
    EXPECT_TRUE(dropped.target) << "the window takes no drops with the panel closed";
    EXPECT_TRUE(dropped.finished && dropped.success);
    const e2e::Image after = run.relievo.WaitForScreen(run.window, [](const e2e::Image& s) {
        return PanelShown(s) && MeasureRelief(s).spread < 1.0;
    });
    after.WritePng(run.relievo.FilePath("after_drop.png"));
    EXPECT_TRUE(PanelShown(after)) << "the drop did not open the panel";
    EXPECT_LT(MeasureRelief(after).spread, 1.0) << "the dropped height map did not take";
    EXPECT_TRUE(
        e2e::LinesInOrder(run.relievo.ReadLog(), {"Height map loaded: " + flat + " (64x64)"}));
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// A striped 64 x 64 height map, 24 bits: bands of 8 rows, black and white, a strong relief.
void WriteStripedBmp(const std::string& path) {
    bmp::File file;
    file.info = bmp::InfoHeader(64, 64, 24);
    const int stride = bmp::RowStride(64, 24);
    file.pixels.assign(static_cast<size_t>(stride) * 64, 0);
    for (int y = 0; y < 64; ++y)
        if ((y / 8) % 2)
            std::fill_n(file.pixels.begin() + static_cast<long>(y) * stride, 64 * 3, 255);
    ASSERT_TRUE(bmp::Write(path, file));
}

// A height map dropped stays through display switches from memory: its file changed after the
// drop, then gone, each switch's new window still shows the flat map dropped, neither the
// changed file's stripes nor the start-up bricks, and the log names no refusal.
TEST(Workbench, ADroppedHeightMapStaysThroughSwitchesWhenItsFileChangesAndGoes) {
    Running run;
    ASSERT_TRUE(run.Start());
    const std::string flat = run.relievo.FilePath("flat.bmp");
    WriteFlatBmp(flat);
    run.relievo.Key("F2");
    ASSERT_TRUE(PanelShown(run.relievo.WaitForScreen(run.window, PanelShown)));
    run.relievo.Key("b", {e2e::kAlt});  // Bump > Only HeightMap
    run.relievo.Key("m");
    ASSERT_GT(MeasureRelief(run.relievo.WaitForScreen(
                                run.window,
                                [](const e2e::Image& s) { return MeasureRelief(s).spread > 3.0; }))
                  .spread,
              3.0)
        << "the demo's relief";
    ASSERT_TRUE(run.relievo.DropFiles(run.window, {flat}, 150, 250).success);
    ASSERT_LT(MeasureRelief(run.relievo.WaitForScreen(
                                run.window,
                                [](const e2e::Image& s) { return MeasureRelief(s).spread < 1.0; }))
                  .spread,
              1.0)
        << "the dropped height map did not take";

    WriteStripedBmp(flat);
    e2e::WindowWatch watch(run.x);
    for (const char* round : {"changed", "gone"}) {
        if (std::string(round) == "gone") fs::remove(flat);
        run.relievo.Key("Escape");
        e2e::TopWindow next;
        next.id = watch.WaitForMapped(run.window.id);
        ASSERT_TRUE(next) << "no window after the switch, file " << round;
        run.window = run.relievo.Refresh(next);
        ASSERT_TRUE(run.relievo.WaitForSwitchDone());
        ASSERT_TRUE(run.relievo.TakeFocus(run.window));
        const e2e::Image shot = run.relievo.WaitForScreen(run.window, [](const e2e::Image& s) {
            return PanelShown(s) && MeasureRelief(s).pixels > 20000;
        });
        shot.WritePng(run.relievo.FilePath(std::string("switched_file_") + round + ".png"));
        const Relief relief = MeasureRelief(shot);
        EXPECT_GT(relief.pixels, 20000) << "no grey relief, file " << round;
        EXPECT_LT(relief.spread, 1.0) << "not the dropped map after the switch, file " << round;
    }
    const std::string log = run.relievo.ReadLog();
    EXPECT_EQ(log.find("Cannot use"), std::string::npos) << log;
    size_t named = 0;
    for (const std::string& line : e2e::SplitLines(log))
        named += line == "Height map loaded: " + flat + " (64x64)";
    EXPECT_EQ(named, 3u) << "dropped, then each switch:\n" << log;
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// The lines that refuse drops, as a file manager or another program offers them (the harness
// is the drag source): an empty entry, a relative one, one of another scheme, each named as it
// came with its reason; a path of 5 MiB shortened in its middle so that its line keeps the
// reason within the log's 1023 characters.
TEST(Workbench, DropEntriesThatNameNoFileAreRefusedAsSuchAndALongPathKeepsItsReason) {
    Running run;
    ASSERT_TRUE(run.Start());
    run.relievo.Key("F2");
    ASSERT_TRUE(PanelShown(run.relievo.WaitForScreen(run.window, PanelShown)));
    const std::string folders = "/" + std::string(5 << 20, 'a') + "/";
    const std::string tooLong = folders + std::string(2000, 'b') + ".bmp";
    const struct {
        std::string list;  // the text/uri-list offered
        std::string line;  // the refusal the log has for it, whole or (long path) its start
        std::string end;   // its end
    } cases[] = {
        {"\r\n", "Cannot use dropped entry \"\": empty.", ""},
        {"notes.bmp\r\n", "Cannot use dropped entry \"notes.bmp\": not an absolute path.", ""},
        {"file:notes.bmp\r\n", "Cannot use dropped entry \"file:notes.bmp\": not an absolute path.",
         ""},
        {"http://example.com/a.bmp\r\n",
         "Cannot use dropped entry \"http://example.com/a.bmp\": not a file URI.", ""},
        {"file://" + tooLong + "\r\n", "Cannot use /aaaa",
         "bbb.bmp: cannot be read (File name too long)."},
    };
    for (const auto& c : cases) {
        const size_t before = e2e::SplitLines(run.relievo.ReadLog()).size();
        const e2e::Program::DropResult dropped =
            run.relievo.DropUriList(run.window, c.list, 150, 250);
        EXPECT_TRUE(dropped.finished && dropped.success) << c.line;
        std::vector<std::string> lines;
        e2e::WaitUntil([&] {
            lines = e2e::SplitLines(run.relievo.ReadLog());
            return lines.size() != before;
        });
        ASSERT_EQ(lines.size(), before + 1) << "one line for the drop: " << c.line;
        const std::string& line = lines.back();
        if (c.end.empty()) {
            EXPECT_EQ(line, c.line);
            continue;
        }
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
        EXPECT_LE(line.size() + 1, 1023u) << "with its line end";
        EXPECT_GE(line.size(), 1000u) << "no shorter than it must be";
        ASSERT_GE(line.size(), c.end.size());
        EXPECT_EQ(line.substr(line.size() - c.end.size()), c.end) << line;
        EXPECT_NE(line.find("aaa...bbb"), std::string::npos) << line;
    }
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
}

// How many pixels of the client area are plainly blue.
int BluePixels(const e2e::Image& shot) {
    int n = 0;
    for (int y = kMenuBar; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.Pixel(x, y);
            const int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            n += blue > red + 60 && blue > green + 60;
        }
    return n;
}

// Pictures named at the start by relative names, read from the working folder: --base with a
// blue PNG makes the lit plane blue, --height with a flat one leaves no relief (Only HeightMap
// is flat grey), and the log names no refusal.
TEST(StartPictures, PngsNamedByHeightAndBaseAreTheOnesDrawn) {
    Running run;
    run.relievo.BeforeStart([](const std::string& directory) {
        WriteSolidPng(directory + "/flat.png", 100, 100, 100);
        WriteSolidPng(directory + "/blue.png", 40, 60, 230);
    });
    run.relievo.SetArguments({"--height", "flat.png", "--base", "blue.png"});
    ASSERT_TRUE(run.Start());
    const e2e::Image all = run.relievo.WaitForScreen(
        run.window, [](const e2e::Image& s) { return BluePixels(s) > 40000; });
    all.WritePng(run.relievo.FilePath("blue_base.png"));
    EXPECT_GT(BluePixels(all), 40000) << "the plane is not the blue base texture";
    run.relievo.Key("b", {e2e::kAlt});  // Bump > Only HeightMap
    run.relievo.Key("m");
    const e2e::Image relief = run.relievo.WaitForScreen(run.window, [](const e2e::Image& s) {
        return MeasureRelief(s).pixels > 20000 && MeasureRelief(s).spread < 1.0;
    });
    relief.WritePng(run.relievo.FilePath("flat_relief.png"));
    EXPECT_GT(MeasureRelief(relief).pixels, 20000) << "no grey relief";
    EXPECT_LT(MeasureRelief(relief).spread, 1.0) << "the flat height map did not take";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
    EXPECT_EQ(run.relievo.ReadLog().find("Cannot use"), std::string::npos) << run.relievo.ReadLog();
    EXPECT_EQ(run.relievo.ReadStandardError(), "");
}

// A file named by --height that is no picture is refused as a start-up picture is: named with
// the reason in the log and on standard error, and in a note over the scene at the window's
// bottom left.
TEST(StartPictures, AFileThatIsNoPictureIsNamedInTheWindowTheLogAndStandardError) {
    Running run;
    run.relievo.BeforeStart([](const std::string& directory) {
        ASSERT_TRUE(bmp::WriteBytes(directory + "/notes.png",
                                    std::vector<uint8_t>{'n', 'o', 't', 'e', 's', '\n'}));
    });
    run.relievo.SetArguments({"--height", "notes.png"});
    ASSERT_TRUE(run.Start());
    const e2e::Image shot = run.relievo.WaitForScreen(run.window, NoteShown);
    shot.WritePng(run.relievo.FilePath("refused_note.png"));
    EXPECT_TRUE(NoteShown(shot)) << "no note at the bottom left";
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
    EXPECT_TRUE(e2e::LinesInOrder(
        run.relievo.ReadLog(),
        {"Loading Textures...", "Cannot use notes.png: not a BMP, PNG or JPEG file.",
         "Time to load textures: %f sec."}));
    EXPECT_EQ(run.relievo.ReadStandardError(),
              "relievo: Cannot use notes.png: not a BMP, PNG or JPEG file.\n");
}

// With --user-folder the program runs in the per-user folder, but a relative --height names the
// file in the folder it was started in: the per-user folder has no flat.png, and nothing says
// flat.png cannot be used.
TEST(StartPictures, ARelativeNameIsTakenFromTheStartFolderWhenRunInThePerUserFolder) {
    Running run;
    const std::string home = run.relievo.FilePath("home");
    fs::create_directories(home);
    run.relievo.SetEnvironment("HOME", home);
    run.relievo.UnsetEnvironment("XDG_DATA_HOME");
    run.relievo.BeforeStart([](const std::string& directory) {
        WriteSolidPng(directory + "/flat.png", 100, 100, 100);
    });
    run.relievo.SetArguments({"--user-folder", "--height", "flat.png"});
    ASSERT_TRUE(run.Start());
    run.relievo.Close(run.window);
    EXPECT_EQ(run.relievo.WaitForExit(), 0);
    const std::string userFolder = home + "/.local/share/relievo";
    std::ifstream file(userFolder + "/Bump.wri");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_NE(log.find("Time to load textures"), std::string::npos) << "no log in " << userFolder;
    EXPECT_FALSE(fs::exists(userFolder + "/flat.png"));
    EXPECT_EQ(log.find("flat.png"), std::string::npos) << log;
    EXPECT_EQ(run.relievo.ReadStandardError().find("flat.png"), std::string::npos)
        << run.relievo.ReadStandardError();
}

}  // namespace

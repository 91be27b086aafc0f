// workbench.cpp -- the workbench's panel: its table of rows over the program's variables, the
// commands the rows post, the texts brought up to date before each of its frames, and the
// pictures dropped on the window.
#include "app/workbench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_window.h"
#include "app/notes.h"
#include "gl/swap_interval.h"
#include "image/emboss_textures.h"
#include "log/log_file.h"
#include "platform/files.h"
#include "render/frame_times.h"
#include "render/parameters.h"
#include "render/per_pixel.h"
#include "render/picture.h"
#include "state/state.h"

namespace {

// The rows' commands.
enum : WORD {
    IDW_PARAMETER = 40100,  // any of the live parameters
    IDW_DEFAULTS,
    IDW_MULTITEXTURE,
    IDW_STAGE,
    IDW_RENDERER,
    IDW_RESTORE,
    IDW_DEMO,
    IDW_SYNC,
};

// What the stage choice offers, in its order.
enum Stage { STAGE_FIRST, STAGE_SECOND, STAGE_RELIEF, STAGE_BASE, STAGE_PRODUCT };

int panelOpen = 0;                     // 1 while the panel is on the main window
int panelWidth = 0;                    // the width the user dragged the panel to; 0: its own
int stageChoice = STAGE_PRODUCT;       // the stage choice's button: a Stage
int rendererChoice = RENDERER_EMBOSS;  // the renderer choice's button: a FrameRenderer
int dropTarget = PICTURE_HEIGHT_MAP;   // the picture a drop replaces: an EmbossPicture

// Which rows show and take input, worked out before each frame of the panel. A row that does
// not apply to the renderer chosen is grayed, not left out, so that no row below it moves.
int demoChanged = 0, threePasses = 1, twoUnits = 0, embossShown = 1, multitextureChoosable = 0,
    perPixelRuns = 0, perPixelMissing = 0, differenceChosen = 0;

char rendererText[96] = "";
char plotCaption[96] = "";
char frameCount[96] = "";
char perPixelReason[256] = "";
char pictureStatus[512] = "Pictures: basetex.bmp and bump.bmp";
// Each on lines short enough for the panel at its first width.
char savedStatus[512] = "F12 saves the scene as a PNG\nin the working folder.";
char differenceLegend[] = "Orange: emboss is brighter; blue: darker;\nblack: the two agree.";

float plotTimes[FRAME_TIMES_KEPT];
float rankTimes[FRAME_TIMES_KEPT];
PANELPLOT plot = {plotTimes, 0, 0.0f, 1.0f, plotCaption};

// The user's pictures in the textures now, kept to go into each new context, and their files.
KeptPicture keptHeight, keptBase;
std::string heightPath, basePath;

// The rows of the table below, one builder a kind: each sets the fields its kind uses
// (platform/panel.h) and leaves the others 0. shown and enabled: null, or the int that leaves
// the row out (shown) or grays it (enabled) while it is 0. A slider is over a live parameter,
// so its changes post IDW_PARAMETER.
constexpr PANELROW Row(UINT kind, WORD id, const char* label, void* value) {
    return {kind, id, label, value, 0, 0, nullptr, nullptr, nullptr, nullptr, 0};
}
constexpr PANELROW Heading(const char* title) { return Row(PR_HEADING, 0, title, nullptr); }
constexpr PANELROW Slider(const char* label, float* value, FloatRange range, const char* format,
                          const int* enabled = nullptr) {
    PANELROW row = Row(PR_FLOAT, IDW_PARAMETER, label, value);
    row.minimum = range.minimum;
    row.maximum = range.maximum;
    row.format = format;
    row.enabled = enabled;
    return row;
}
constexpr PANELROW Slider(const char* label, int* value, IntRange range, const char* format) {
    PANELROW row = Row(PR_INT, IDW_PARAMETER, label, value);
    row.minimum = static_cast<float>(range.minimum);
    row.maximum = static_cast<float>(range.maximum);
    row.format = format;
    return row;
}
constexpr PANELROW Check(WORD id, const char* label, int* value, const int* shown = nullptr,
                         const int* enabled = nullptr) {
    PANELROW row = Row(PR_CHECK, id, label, value);
    row.shown = shown;
    row.enabled = enabled;
    return row;
}
constexpr PANELROW Choice(WORD id, const char* label, int* value, const char* choices,
                          const int* shown = nullptr, const int* enabled = nullptr) {
    PANELROW row = Row(PR_CHOICE, id, label, value);
    row.choices = choices;
    row.shown = shown;
    row.enabled = enabled;
    return row;
}
// A choice with its buttons on one line, after the label.
constexpr PANELROW InlineChoice(WORD id, const char* label, int* value, const char* choices) {
    PANELROW row = Choice(id, label, value, choices);
    row.flags = PRF_INLINE;
    return row;
}
constexpr PANELROW Button(WORD id, const char* label, const int* enabled = nullptr) {
    PANELROW row = Row(PR_BUTTON, id, label, nullptr);
    row.enabled = enabled;
    return row;
}
constexpr PANELROW Text(const char* label, char* text, const int* shown = nullptr,
                        const int* enabled = nullptr) {
    PANELROW row = Row(PR_TEXT, 0, label, text);
    row.shown = shown;
    row.enabled = enabled;
    return row;
}
constexpr PANELROW Plot(PANELPLOT* values) { return Row(PR_PLOT, 0, "", values); }

// The choices' labels, each ended by a 0 and the list by an empty one. The stages, in Stage's
// order, as the three passes and as the two units draw them; the renderers, in
// FrameRenderer's; the pictures, in EmbossPicture's.
const char THREE_PASS_STAGES[] =
    "First pass alone: the height, H/2\0"
    "Second pass alone: the shifted (1 - H)/2\0"
    "Both: the relief\0"
    "Third pass alone: the lit base\0"
    "The product\0";
const char TWO_UNIT_STAGES[] =
    "Unit 0 alone: the height, H/2\0"
    "Unit 1 alone: the shifted (1 - H)/2\0"
    "Both units: the relief\0"
    "Base pass alone: the lit base\0"
    "The product\0";
const char RENDERERS[] = "Emboss\0Per-pixel lighting (GLSL)\0Difference: emboss less per-pixel\0";
const char DROP_TARGETS[] = "height map\0base texture\0";

constexpr PANELROW rows[] = {
    Button(IDW_DEMO, "Back to the demo", &demoChanged),

    Heading("Parameters"),
    Slider("Shift scale", &embossParameters.shiftScale, SHIFT_SCALE_RANGE, "%.4f"),
    Slider("Light's orbit radius", &embossParameters.lightRadius, LIGHT_RADIUS_RANGE, "%.2f"),
    Slider("Light's height", &embossParameters.lightHeight, LIGHT_HEIGHT_RANGE, "%.2f"),
    Slider("Light's speed", &embossParameters.lightSpeed, LIGHT_SPEED_RANGE, "%.0f \xC2\xB0/s"),
    Check(IDW_PARAMETER, "Pause the light", &embossParameters.lightPaused),
    Slider("Grid cells a side", &embossParameters.gridCells, GRID_CELLS_RANGE, "%d"),
    Button(IDW_DEFAULTS, "Defaults"),

    Heading("Passes"),
    Check(IDW_MULTITEXTURE, "Two texture units", &useMultitexture, nullptr, &multitextureChoosable),
    // One of the two, as many rows each, in the same place.
    Choice(IDW_STAGE, "", &stageChoice, THREE_PASS_STAGES, &threePasses, &embossShown),
    Choice(IDW_STAGE, "", &stageChoice, TWO_UNIT_STAGES, &twoUnits, &embossShown),

    Heading("Per-pixel reference"),
    Choice(IDW_RENDERER, "", &rendererChoice, RENDERERS, nullptr, &perPixelRuns),
    Text("Per-pixel lighting does not run here: ", perPixelReason, &perPixelMissing),
    Slider("Amplified", &differenceGain, DIFFERENCE_GAIN_RANGE, "%.0f times", &differenceChosen),
    Text("", differenceLegend, nullptr, &differenceChosen),

    Heading("Frame times"),
    Text("Renderer:\n", rendererText),
    Text("", frameCount),
    Check(IDW_SYNC, "Sync to the display", &syncToDisplay),
    Plot(&plot),

    Heading("Pictures"),
    InlineChoice(0, "A dropped picture becomes the", &dropTarget, DROP_TARGETS),
    Text("", pictureStatus),
    Button(IDW_RESTORE, "Restore pictures"),
    Text("", savedStatus),
};

// 270 pixels wide at first, and at least; the user can widen it to 720.
const PANEL panel = {"Workbench", 270, rows, static_cast<int>(sizeof rows / sizeof rows[0]),
                     &panelWidth, 720};

// The window's note while the workbench's variables are not the demo's, open or closed.
const char DEMO_NOTE[] = "Not the demo's settings:\n\"Back to the demo\" in the workbench (F2)";

// The stage the renderers show now, as the choice offers it.
int StageOf() {
    switch (passView) {
    case PASS_VIEW_FIRST: return STAGE_FIRST;
    case PASS_VIEW_SECOND: return STAGE_SECOND;
    default: break;
    }
    switch (bumpMode) {
    case HeightMapOnly: return STAGE_RELIEF;
    case BaseTextureOnly: return STAGE_BASE;
    default: return STAGE_PRODUCT;
    }
}

// The stage chosen: the relief, the lit base and the product are the Bump menu's modes.
void ShowStage(int chosen) {
    passView = chosen == STAGE_FIRST    ? PASS_VIEW_FIRST
               : chosen == STAGE_SECOND ? PASS_VIEW_SECOND
                                        : PASS_VIEW_BUMP_MODE;
    if (chosen == STAGE_RELIEF) bumpMode = HeightMapOnly;
    if (chosen == STAGE_BASE) bumpMode = BaseTextureOnly;
    if (chosen == STAGE_PRODUCT) bumpMode = All;
}

const char* PictureName(EmbossPicture which) {
    return which == PICTURE_HEIGHT_MAP ? "Height map" : "Base texture";
}

// The file's name without its folders, for the panel (the log has the whole path).
const char* BaseName(const std::string& path) { return files::FileNameOf(path.c_str()); }

// "Refused <name>: <reason>" in the panel (an entry that names no file quoted, as the log
// has it), the name shortened in its middle when the whole would not fit.
void ShowRefusal(const std::string& name, const std::string& reason, bool entry = false) {
    const char* opening = entry ? "dropped entry \"" : "";
    const char* closing = entry ? "\"" : "";
    const size_t fixed =
        std::strlen("Refused : ") + std::strlen(opening) + std::strlen(closing) + reason.size();
    const size_t room = sizeof pictureStatus - 1 > fixed ? sizeof pictureStatus - 1 - fixed : 0;
    std::snprintf(pictureStatus, sizeof pictureStatus, "Refused %s%s%s: %s", opening,
                  ShortenInMiddle(name, room).c_str(), closing, reason.c_str());
}

// The lines that say a picture of the user's is in the textures: the log's (with the whole
// path, shortened in its middle only past the log's limit) and the panel's.
void ReportPicture(const std::string& path, EmbossPicture which, int width, int height) {
    const std::string size = " (" + std::to_string(width) + "x" + std::to_string(height) + ")\n";
    const size_t fixed = std::strlen(PictureName(which)) + std::strlen(" loaded: ") + size.size();
    appLog.LogPrintf("%s loaded: %s (%dx%d)\n", PictureName(which),
                     ShortenInMiddle(path, LOG_MESSAGE_MAX - fixed).c_str(), width, height);
    std::snprintf(pictureStatus, sizeof pictureStatus, "%s: %s, %d x %d", PictureName(which),
                  BaseName(path), width, height);
}

bool LoadPicture(const std::string& path, EmbossPicture which) {
    KeptPicture& kept = which == PICTURE_HEIGHT_MAP ? keptHeight : keptBase;
    std::string reason;
    if (!LoadEmbossPicture(path.c_str(), which, &kept, &reason)) {  // logs why
        ShowRefusal(BaseName(path), reason);
        ShowDropRefusal(hMainWnd, path, reason);
        return false;
    }
    ShowDropRefusal(hMainWnd, "", "");  // an earlier refusal's note is past
    ReportPicture(path, which, kept.Width(), kept.Height());
    (which == PICTURE_HEIGHT_MAP ? heightPath : basePath) = path;
    ShowPictureNote(hMainWnd);  // a missing start-up picture it replaces is no longer named
    return true;
}

// What the start-up pictures came to, in the panel.
void ShowStartupPicturesStatus() {
    std::snprintf(pictureStatus, sizeof pictureStatus, "%s", StartupPicturesText().c_str());
}

void RestorePictures() {
    LoadEmbossTextures();  // basetex.bmp and bump.bmp (or --base and --height), as at start-up
    keptHeight.Clear();
    keptBase.Clear();
    heightPath.clear();
    basePath.clear();
    ShowStartupPicturesStatus();
    ShowPictureNote(hMainWnd);  // read again: what is missing now
}

// F12's line: "F12: relievo-....png" and the size below it ("330 x 481"), from the picture's
// "relievo-....png, 330 x 481"; a failure as it is.
void ShowSaved(const std::string& message) {
    const size_t comma = message.rfind(", ");
    const bool saved = message.rfind("cannot ", 0) != 0 && comma != std::string::npos;
    const std::string text =
        saved ? message.substr(0, comma) + "\n" + message.substr(comma + 2) : message;
    std::snprintf(savedStatus, sizeof savedStatus, "F12: %s", text.c_str());
}

// The panel on the window while the workbench is open; the window takes dropped pictures either
// way. Per-pixel lighting is tried here, with the window's context current, so that the panel
// can say at once whether it runs.
void Attach(HWND window) {
    if (!window) return;
    SetWindowPanel(window, panelOpen ? &panel : nullptr);
    SetSceneProjection(window);  // the scene beside the panel, or the whole client area
    DragAcceptFiles(window, TRUE);
    if (panelOpen) PerPixelAvailable();
}

}  // namespace

void NoteWorkbenchChanges(HWND window) {
    demoChanged = !WorkbenchStateAtStart();
    SetWindowNote(window, NOTE_WORKBENCH, demoChanged ? DEMO_NOTE : nullptr, 0, 0);
}

void ToggleWorkbench() {
    panelOpen = !panelOpen;
    Attach(hMainWnd);
}

int WorkbenchOpen() { return panelOpen; }

void RestoreWorkbench(HWND window) {
    Attach(window);
    ShowStartupPicturesStatus();
    NoteWorkbenchChanges(window);
    // The new context has the start-up pictures; the user's go back in, from memory: their
    // files may have changed or gone since they were dropped.
    for (KeptPicture* kept : {&keptHeight, &keptBase}) {
        if (kept->Empty()) continue;
        kept->Upload();
        ReportPicture(kept == &keptHeight ? heightPath : basePath, kept->Which(), kept->Width(),
                      kept->Height());
    }
}

bool WorkbenchCommand(WORD id, WORD) {
    switch (id) {
    case IDW_PARAMETER: return true;  // written by the panel, read by the next frame
    case IDW_DEFAULTS: ResetEmbossParameters(); return true;
    case IDW_MULTITEXTURE: return true;
    case IDW_STAGE: ShowStage(stageChoice); return true;
    case IDW_RENDERER: frameRenderer = static_cast<FrameRenderer>(rendererChoice); return true;
    case IDW_RESTORE: RestorePictures(); return true;
    case IDW_DEMO: ResetWorkbenchState(); return true;
    case IDW_SYNC: ApplySwapInterval(); return true;
    default: return false;
    }
}

void UpdateWorkbench() {
    demoChanged = !WorkbenchStateAtStart();
    stageChoice = StageOf();
    rendererChoice = frameRenderer;
    perPixelRuns = PerPixelRuns();
    perPixelMissing = !perPixelRuns && *PerPixelUnavailableReason();
    differenceChosen = perPixelRuns && frameRenderer == RENDERER_DIFFERENCE;
    // The emboss rows while emboss draws (alone or in the difference).
    embossShown = !perPixelRuns || frameRenderer != RENDERER_PER_PIXEL;
    multitextureChoosable = multitextureAvailable && embossShown;
    threePasses = !useMultitexture;
    twoUnits = useMultitexture;
    std::snprintf(perPixelReason, sizeof perPixelReason, "%s", PerPixelUnavailableReason());
    std::snprintf(rendererText, sizeof rendererText, "%s", ActiveRendererName());

    plot.count = RecentFrameTimes(plotTimes, FRAME_TIMES_KEPT);
    std::copy(plotTimes, plotTimes + plot.count, rankTimes);
    const FrameTimeFigures figures = FrameTimeFiguresOf(rankTimes, plot.count);
    // The scale holds the slow frames the figures count, and a little more.
    plot.maximum = std::max(1.0f, 1.25f * figures.percentile99);
    std::snprintf(frameCount, sizeof frameCount, "%d frames in the last %.0f seconds",
                  figures.frames, static_cast<double>(FRAME_TIMES_SECONDS));
    std::snprintf(plotCaption, sizeof plotCaption, "median %.2f ms, 99th %.2f ms",
                  static_cast<double>(figures.median), static_cast<double>(figures.percentile99));
    if (*LastPictureMessage()) ShowSaved(LastPictureMessage());
}

void DropFiles(HDROP drop) {
    // A picture dropped with the panel closed opens it: the panel says where the picture went
    // and offers the other target and the start-up pictures back.
    if (!panelOpen) ToggleWorkbench();
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    if (count > 0) {
        // One picture at a time: the first of the files dropped.
        std::string path(DragQueryFileA(drop, 0, nullptr, 0), '\0');
        DragQueryFileA(drop, 0, &path[0], static_cast<UINT>(path.size() + 1));
        if (const char* problem = DragQueryEntryProblem(drop, 0)) {
            // An entry that names no file: it is named as it was dropped.
            LogUnusableEntry(path, problem);
            ShowRefusal(path, problem, true);
            ShowDropRefusal(hMainWnd, "dropped entry \"" + path + "\"", problem);
        } else {
            LoadPicture(path, static_cast<EmbossPicture>(dropTarget));
        }
    }
    DragFinish(drop);
}

bool WorkbenchReplaces(int which) {
    return !(which == PICTURE_BASE_TEXTURE ? keptBase : keptHeight).Empty();
}

const PANEL& WorkbenchPanel() { return panel; }

const char* WorkbenchPictureStatus() { return pictureStatus; }

// workbench.cpp -- the workbench's panel: its table of rows over the program's variables, the
// commands the rows post, the texts brought up to date before each of its frames, and the
// pictures dropped on the window.
#include "app/workbench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "image/emboss_textures.h"
#include "log/log_file.h"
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
};

// What the stage choice offers, in its order.
enum Stage { STAGE_FIRST, STAGE_SECOND, STAGE_RELIEF, STAGE_BASE, STAGE_PRODUCT };

int open = 0;
int stage = STAGE_PRODUCT;
int renderer = RENDERER_EMBOSS;
int dropTarget = PICTURE_HEIGHT_MAP;

// Which rows show and take input, worked out before each frame of the panel.
int threePasses = 1, twoUnits = 0, embossShown = 1, perPixelRuns = 0, perPixelMissing = 0,
    differenceChosen = 0;

char rendererText[96] = "";
char plotCaption[96] = "";
char perPixelReason[256] = "";
char pictureStatus[512] = "Pictures: basetex.bmp and bump.bmp";
char savedStatus[512] = "F12 saves the frame as a PNG in the working folder.";
char differenceLegend[] = "Orange: emboss is brighter; blue: darker; black: the two agree.";

float plotTimes[FRAME_TIMES_KEPT];
float rankTimes[FRAME_TIMES_KEPT];
PANELPLOT plot = {plotTimes, 0, 0.0f, 1.0f, plotCaption};

// The user's pictures in the textures now, kept to go into each new context, and their files.
KeptPicture keptHeight, keptBase;
std::string heightPath, basePath;

const PANELROW rows[] = {
    // kind, id, label, value, minimum, maximum, format, choices, shown, enabled, flags
    {PR_HEADING, 0, "Parameters", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_FLOAT, IDW_PARAMETER, "Shift scale", &embossParameters.shiftScale, SHIFT_SCALE_MIN,
     SHIFT_SCALE_MAX, "%.4f", nullptr, nullptr, nullptr, 0},
    {PR_FLOAT, IDW_PARAMETER, "Light's orbit radius", &embossParameters.lightRadius,
     LIGHT_RADIUS_MIN, LIGHT_RADIUS_MAX, "%.2f", nullptr, nullptr, nullptr, 0},
    {PR_FLOAT, IDW_PARAMETER, "Light's height", &embossParameters.lightHeight, LIGHT_HEIGHT_MIN,
     LIGHT_HEIGHT_MAX, "%.2f", nullptr, nullptr, nullptr, 0},
    {PR_FLOAT, IDW_PARAMETER, "Light's speed", &embossParameters.lightSpeed, LIGHT_SPEED_MIN,
     LIGHT_SPEED_MAX, "%.0f \xC2\xB0/s", nullptr, nullptr, nullptr, 0},
    {PR_CHECK, IDW_PARAMETER, "Pause the light", &embossParameters.lightPaused, 0, 0, nullptr,
     nullptr, nullptr, nullptr, 0},
    {PR_INT, IDW_PARAMETER, "Grid cells a side", &embossParameters.gridCells, GRID_CELLS_MIN,
     GRID_CELLS_MAX, "%d", nullptr, nullptr, nullptr, 0},
    {PR_BUTTON, IDW_DEFAULTS, "Defaults", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},

    {PR_HEADING, 0, "Passes", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_CHECK, IDW_MULTITEXTURE, "Two texture units", &useMultitexture, 0, 0, nullptr, nullptr,
     &embossShown, &multitextureAvailable, 0},
    {PR_CHOICE, IDW_STAGE, "", &stage, 0, 0, nullptr,
     "First pass alone: the height, H/2\0"
     "Second pass alone: the shifted (1 - H)/2\0"
     "Both: the relief\0"
     "Third pass alone: the lit base\0"
     "The product\0",
     &threePasses, nullptr, 0},
    {PR_CHOICE, IDW_STAGE, "", &stage, 0, 0, nullptr,
     "Unit 0 alone: the height, H/2\0"
     "Unit 1 alone: the shifted (1 - H)/2\0"
     "Both units: the relief\0"
     "Base pass alone: the lit base\0"
     "The product\0",
     &twoUnits, nullptr, 0},

    {PR_HEADING, 0, "Per-pixel reference", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_CHOICE, IDW_RENDERER, "", &renderer, 0, 0, nullptr,
     "Emboss\0Per-pixel lighting (GLSL)\0Difference: emboss less per-pixel\0", nullptr,
     &perPixelRuns, 0},
    {PR_TEXT, 0, "Per-pixel lighting does not run here: ", perPixelReason, 0, 0, nullptr, nullptr,
     &perPixelMissing, nullptr, 0},
    {PR_FLOAT, IDW_PARAMETER, "Amplified", &differenceGain, DIFFERENCE_GAIN_MIN,
     DIFFERENCE_GAIN_MAX, "%.0f times", nullptr, &differenceChosen, nullptr, 0},
    {PR_TEXT, 0, "", differenceLegend, 0, 0, nullptr, nullptr, &differenceChosen, nullptr, 0},

    {PR_HEADING, 0, "Frame times", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_TEXT, 0, "Renderer: ", rendererText, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_PLOT, 0, "", &plot, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},

    {PR_HEADING, 0, "Pictures", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_CHOICE, 0, "A BMP dropped on the window becomes the", &dropTarget, 0, 0, nullptr,
     "height map\0base texture\0", nullptr, nullptr, PRF_INLINE},
    {PR_TEXT, 0, "", pictureStatus, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_BUTTON, IDW_RESTORE, "Restore pictures", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr,
     0},
    {PR_TEXT, 0, "", savedStatus, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
};

const PANEL panel = {"Workbench", 270, rows, static_cast<int>(sizeof rows / sizeof rows[0])};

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
const char* BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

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
        return false;
    }
    ReportPicture(path, which, kept.Width(), kept.Height());
    (which == PICTURE_HEIGHT_MAP ? heightPath : basePath) = path;
    return true;
}

void RestorePictures() {
    LoadEmbossTextures();  // basetex.bmp and bump.bmp, as at start-up
    keptHeight.Clear();
    keptBase.Clear();
    heightPath.clear();
    basePath.clear();
    std::snprintf(pictureStatus, sizeof pictureStatus, "Pictures: basetex.bmp and bump.bmp");
}

// The panel on the window, and the window a drop target, while the workbench is open.
// Per-pixel lighting is tried here, with the window's context current, so that the panel can
// say at once whether it runs.
void Attach(HWND window) {
    if (!window) return;
    SetWindowPanel(window, open ? &panel : nullptr);
    DragAcceptFiles(window, open ? TRUE : FALSE);
    if (open) PerPixelAvailable();
}

}  // namespace

void ToggleWorkbench() {
    open = !open;
    Attach(hMainWnd);
}

int WorkbenchOpen() { return open; }

void RestoreWorkbench(HWND window) {
    if (open) Attach(window);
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
    case IDW_STAGE: ShowStage(stage); return true;
    case IDW_RENDERER: frameRenderer = static_cast<FrameRenderer>(renderer); return true;
    case IDW_RESTORE: RestorePictures(); return true;
    default: return false;
    }
}

void UpdateWorkbench() {
    stage = StageOf();
    renderer = frameRenderer;
    perPixelRuns = PerPixelRuns();
    perPixelMissing = !perPixelRuns && *PerPixelUnavailableReason();
    differenceChosen = perPixelRuns && frameRenderer == RENDERER_DIFFERENCE;
    // The emboss rows while emboss draws (alone or in the difference).
    embossShown = !perPixelRuns || frameRenderer != RENDERER_PER_PIXEL;
    threePasses = embossShown && !useMultitexture;
    twoUnits = embossShown && useMultitexture;
    std::snprintf(perPixelReason, sizeof perPixelReason, "%s", PerPixelUnavailableReason());
    std::snprintf(rendererText, sizeof rendererText, "%s", ActiveRendererName());

    plot.count = RecentFrameTimes(plotTimes, FRAME_TIMES_KEPT);
    std::copy(plotTimes, plotTimes + plot.count, rankTimes);
    const FrameTimeFigures figures = FrameTimeFiguresOf(rankTimes, plot.count);
    // The scale holds the slow frames the figures count, and a little more.
    plot.maximum = std::max(1.0f, 1.25f * figures.percentile99);
    std::snprintf(plotCaption, sizeof plotCaption, "median %.2f ms, 99th %.2f ms (%d frames)",
                  figures.median, figures.percentile99, figures.frames);
    if (*LastPictureMessage())
        std::snprintf(savedStatus, sizeof savedStatus, "F12: %s", LastPictureMessage());
}

void DropFiles(HDROP drop) {
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    if (count > 0) {
        // One picture at a time: the first of the files dropped.
        std::string path(DragQueryFileA(drop, 0, nullptr, 0), '\0');
        DragQueryFileA(drop, 0, &path[0], static_cast<UINT>(path.size() + 1));
        if (const char* problem = DragQueryEntryProblem(drop, 0)) {
            // An entry that names no file: it is named as it was dropped.
            LogUnusableEntry(path, problem);
            ShowRefusal(path, problem, true);
        } else {
            LoadPicture(path, static_cast<EmbossPicture>(dropTarget));
        }
    }
    DragFinish(drop);
}

const PANEL& WorkbenchPanel() { return panel; }

const char* WorkbenchPictureStatus() { return pictureStatus; }

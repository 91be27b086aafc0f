// workbench_no_glsl_test.cpp -- the workbench on a driver that offers no GLSL (Mesa made to
// report OpenGL 1.4 before its first context): the panel says why per-pixel lighting does not
// run, and its renderer choice is gray.
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/workbench.h"
#include "platform/panel.h"
#include "platform/testing.h"
#include "state/state.h"
#include "state/testing.h"

namespace {

namespace pt = platform_testing;

// The panel's row of this kind whose label starts so.
const PANELROW* Row(UINT kind, const char* label) {
    const PANEL& panel = WorkbenchPanel();
    for (int i = 0; i < panel.rowCount; ++i)
        if (panel.rows[i].kind == kind && panel.rows[i].label &&
            std::strncmp(panel.rows[i].label, label, std::strlen(label)) == 0)
            return &panel.rows[i];
    return nullptr;
}

TEST(WorkbenchWithoutGlsl, ThePanelSaysWhyPerPixelLightingDoesNotRun) {
    ASSERT_TRUE(pt::StartLayer()) << "the gl tests need an X server";
    state_testing::ResetAppState();
    const HINSTANCE instance = pt::ModuleInstance();
    LoadWindowStrings(instance);
    RegisterMainWindowClass(instance, 1);
    ASSERT_TRUE(CreateMainWindow(instance, SW_HIDE, 0));

    ToggleWorkbench();
    SendMessageA(hMainWnd, WM_INITPANEL, 0, 0);
    const PANELROW* reason = Row(PR_TEXT, "Per-pixel lighting does not run here");
    ASSERT_NE(reason, nullptr);
    ASSERT_NE(reason->shown, nullptr);
    EXPECT_EQ(*reason->shown, 1) << "the reason is not shown";
    EXPECT_STREQ(static_cast<const char*>(reason->value),
                 "the driver offers OpenGL 1.4; GLSL needs 2.0");
    const PANELROW* renderers = nullptr;
    const PANEL& panel = WorkbenchPanel();
    for (int i = 0; i < panel.rowCount; ++i)
        if (panel.rows[i].kind == PR_CHOICE && panel.rows[i].choices &&
            std::strcmp(panel.rows[i].choices, "Emboss") == 0)
            renderers = &panel.rows[i];
    ASSERT_NE(renderers, nullptr);
    ASSERT_NE(renderers->enabled, nullptr);
    EXPECT_EQ(*renderers->enabled, 0) << "the renderer choice is not gray";

    ToggleWorkbench();
    ReleaseWindowAndContext();
    pt::StopLayer();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("MESA_GL_VERSION_OVERRIDE", "1.4", 1);  // read by Mesa at its first context
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

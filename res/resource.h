// resource.h -- identifiers of the program's resources and commands.
#pragma once

// Strings
#define IDS_APP_TITLE 103
#define IDC_BUMP 109  // string (class name), menu and accelerator table

// Icons
#define IDI_BUMP 107
#define IDI_SMALL 108

// Dialogs
#define IDD_ABOUTBOX 103

// Commands
#define IDM_ABOUT 104
#define IDM_EXIT 105
#define ID_FILE_FULLSCREEN 32771
#define ID_BUMP_HEIGHTMAP 32773
#define ID_BUMP_BASETEXTURE 32774
#define ID_BUMP_ALL 32775
#define ID_BUMP_MULTITEXTURE 32776
#define ID_VIEW_WORKBENCH 32777  // the workbench panel, opened and closed (also F2)

// About box controls
#define IDC_ABOUT_ICON 2
#define IDC_STATIC (-1)

// icons.h -- the icon pictures of res/icons.cpp, made by tools/make_icons.py.
#pragma once

#include "platform/resources.h"

extern const IconImage bumpIconImages[2];   // icon 107: 32 x 32, then 16 x 16
extern const IconImage smallIconImages[1];  // icon 108: 16 x 16

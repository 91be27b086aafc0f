// key_modifiers.h -- the modifier keys held, as the layer carries them with each
// key message and as the test hooks take them with a key.
#pragma once

namespace platform {

enum : unsigned {
    MOD_SHIFT = 1,
    MOD_CONTROL = 2,
    MOD_ALT = 4,
    MOD_CAPSLOCK = 8,
};

}  // namespace platform

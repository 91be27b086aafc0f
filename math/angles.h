// angles.h -- degree helpers. Every rotation of the view frame takes radians;
// degrees occur only in the mouse-look accumulators and the light angle.
#pragma once

// The float nearest to pi / 180 (bits 0x3C8EFA35).
constexpr float DEG_TO_RAD = 0.017453292f;

inline float DegToRad(float degrees) { return degrees * DEG_TO_RAD; }

// Brings an angle into [0, 360] by whole turns; both ends are kept, so 360
// stays 360 and -360 becomes 0. Callers pass an angle just changed by a small
// step, so each loop runs a few times at most.
inline float WrapAngle(float degrees) {
    while (degrees > 360.0f) degrees -= 360.0f;
    while (degrees < 0.0f) degrees += 360.0f;
    return degrees;
}

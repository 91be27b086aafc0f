// frame_times.cpp -- a ring of the last frames' times, and their median and 99th percentile.
#include "render/frame_times.h"

#include <algorithm>
#include <cmath>

#include "platform/win32.h"

namespace {

float kept[FRAME_TIMES_KEPT];
int next = 0;   // where the next time goes
int count = 0;  // times held, at most FRAME_TIMES_KEPT
int64_t lastStart = 0;
bool started = false;

}  // namespace

void RecordFrameTime(float milliseconds) {
    kept[next] = milliseconds;
    next = (next + 1) % FRAME_TIMES_KEPT;
    if (count < FRAME_TIMES_KEPT) ++count;
}

void NoteFrameStart() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    if (started && frequency.QuadPart > 0)
        RecordFrameTime(static_cast<float>(1000.0 * static_cast<double>(now.QuadPart - lastStart) /
                                           static_cast<double>(frequency.QuadPart)));
    lastStart = now.QuadPart;
    started = true;
}

void ClearFrameTimes() {
    next = 0;
    count = 0;
    started = false;
}

int RecentFrameTimes(float* times, int capacity) {
    // Back from the newest until the window is full.
    int n = 0;
    double total = 0.0;
    while (n < count && n < capacity && total < 1000.0 * FRAME_TIMES_SECONDS) {
        total += kept[(next - 1 - n + FRAME_TIMES_KEPT) % FRAME_TIMES_KEPT];
        ++n;
    }
    for (int i = 0; i < n; ++i)
        times[i] = kept[(next - n + i + FRAME_TIMES_KEPT) % FRAME_TIMES_KEPT];
    return n;
}

FrameTimeFigures FrameTimeFiguresOf(float* times, int n) {
    if (n <= 0) return {0, 0.0f, 0.0f};
    // The nearest rank of percentile p: the ceil(p n)-th smallest.
    auto rank = [&](double p) {
        int k = static_cast<int>(std::ceil(p * n)) - 1;
        k = std::max(0, std::min(n - 1, k));
        std::nth_element(times, times + k, times + n);
        return times[k];
    };
    const float median = rank(0.5);
    const float percentile99 = rank(0.99);
    return {n, median, percentile99};
}

// frame_times.h -- how long the last few seconds of frames took, for the workbench's plot:
// each frame's time from the start of the one before, on the performance counter (the
// millisecond clock of the frame step is too coarse for frames of a millisecond).
#pragma once

// Frames kept at most: 4 seconds up to about 2000 frames a second; past that, fewer seconds.
constexpr int FRAME_TIMES_KEPT = 8192;
// How far back the plot and its figures look.
constexpr float FRAME_TIMES_SECONDS = 4.0f;

// Called as each frame starts: the time since the previous call goes into the record (the
// first call only starts the count). No allocation; one counter read.
void NoteFrameStart();
// Adds one frame's time, in milliseconds (what NoteFrameStart does with the counter).
void RecordFrameTime(float milliseconds);
// Forgets every frame (and the last start), as before the first frame.
void ClearFrameTimes();

struct FrameTimeFigures {
    int frames;          // frames within the last FRAME_TIMES_SECONDS (or all kept)
    float median;        // milliseconds; 0 without frames
    float percentile99;  // milliseconds, the nearest rank; 0 without frames
};
// The frames within the last FRAME_TIMES_SECONDS of recorded time, oldest first, into
// times (at most capacity of them); their number.
int RecentFrameTimes(float* times, int capacity);
// Median and 99th percentile of times[0..count-1] (reordered); by the nearest rank, so each
// is one of the times.
FrameTimeFigures FrameTimeFiguresOf(float* times, int count);

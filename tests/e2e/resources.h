// resources.h -- what the program holds on the server and in the system, sampled again and
// again. Program's readings of it (X resources by type, open files, resident size) are
// declared in program.h and defined in resources.cpp.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace e2e {

class Program;

// What the program holds, sampled again and again (after each display switch, each About
// box): its X resources by type, its open files, its resident size. Whatever one repetition
// keeps grows with their count; what the first ones set up once, and the swings of the
// allocator from one sample to the next, do not. So the growth is taken over the second
// half of the samples, between the median of the ten around the middle and the median of
// the last ten. A file counts when it is open in each of a few readings of the sample: one
// the program opens for a moment (a log line being written, a picture being read) does not,
// one it keeps does.
class Holdings {
public:
    void Sample(const Program& program);
    size_t Count() const { return resident_.size(); }
    // The X resource types (and "open files") that grew over the second half.
    std::vector<std::string> Grown() const;
    // The resident size's growth over the second half, in KiB a sample.
    double ResidentKiBPerSample() const;
    // The figures at the first sample, the middle and the end, for the test's output.
    std::string Report() const;

private:
    long MedianOf(const std::string& what, size_t from, size_t to) const;
    std::vector<std::map<std::string, int>> counts_;  // X resources, and "open files"
    std::vector<long> resident_;
};

}  // namespace e2e

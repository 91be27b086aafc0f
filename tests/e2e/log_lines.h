// log_lines.h -- the program's log and standard error as the tests read them: files read
// whole, split into lines, and lines matched against patterns.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
std::vector<std::string> SplitLines(const std::string& text);

// True when line matches pattern in full. In a pattern "%u" stands for digits,
// "%i" for an optionally signed integer, "%f" for a decimal number and "%s"
// for any text; "%%" is a percent sign.
bool MatchLine(const std::string& pattern, const std::string& line);
// Each pattern matches a line of the text, in the given order (other lines may
// come between); the failure names the first pattern not found after the
// previous match.
::testing::AssertionResult LinesInOrder(const std::string& text,
                                        const std::vector<std::string>& patterns);

// The lines of a followed by those of b.
inline std::vector<std::string> Concat(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace e2e

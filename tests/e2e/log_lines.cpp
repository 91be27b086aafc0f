// log_lines.cpp -- files read whole, and the log-line matcher.
#include "tests/e2e/log_lines.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// One pattern element against the text from position i; calls on for the rest.
bool MatchFrom(const std::string& p, size_t pi, const std::string& s, size_t si) {
    while (pi < p.size()) {
        // A lone % at the very end of the pattern fails this test and is compared as an ordinary
        // character below.
        if (p[pi] == '%' && pi + 1 < p.size()) {
            char kind = p[pi + 1];
            pi += 2;
            if (kind == '%') {
                if (si >= s.size() || s[si] != '%') return false;
                ++si;
                continue;
            }
            if (kind == 's') {
                // Tries the longest text first and shortens it down to nothing, so "%s" can match
                // empty. pi is already past the "%s", so each call matches only the rest of the
                // pattern: "%s=%u" on "a=b=7" settles on "a=b".
                for (size_t end = s.size() + 1; end-- > si;)
                    if (MatchFrom(p, pi, s, end)) return true;
                return false;
            }
            size_t j = si;
            if ((kind == 'i' || kind == 'f') && j < s.size() && s[j] == '-') ++j;
            size_t digits = j;
            while (j < s.size() && isdigit((unsigned char)s[j])) ++j;
            bool any = j > digits;
            // "%f" takes "5", "5." and ".5", but not "." alone, as a digit is needed on one side
            // of the point.
            if (kind == 'f' && j < s.size() && s[j] == '.') {
                size_t fraction = ++j;
                while (j < s.size() && isdigit((unsigned char)s[j])) ++j;
                any = any || j > fraction;
            }
            if (!any) return false;
            // Numbers are greedy: "%u%u" is not a pattern worth supporting.
            si = j;
            continue;
        }
        if (si >= s.size() || s[si] != p[pi]) return false;
        ++pi;
        ++si;
    }
    // Text left over after the pattern fails the match: "%u" does not match "12 ms".
    return si == s.size();
}

}  // namespace

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An unopened or empty file inserts nothing, so the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a",
    // "" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool MatchLine(const std::string& pattern, const std::string& line) {
    return MatchFrom(pattern, 0, line, 0);
}

::testing::AssertionResult LinesInOrder(const std::string& text,
                                        const std::vector<std::string>& patterns) {
    std::vector<std::string> lines = SplitLines(text);
    size_t next = 0;
    for (size_t p = 0; p < patterns.size(); ++p) {
        size_t i = next;
        while (i < lines.size() && !MatchLine(patterns[p], lines[i])) ++i;
        if (i == lines.size())
            return ::testing::AssertionFailure() << "pattern " << p << " \"" << patterns[p]
                                                 << "\" not found after line " << next << " of:\n"
                                                 << text;
        // Searching resumes after the matched line, so one line never serves two patterns, and a
        // repeated pattern needs two lines.
        next = i + 1;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace e2e

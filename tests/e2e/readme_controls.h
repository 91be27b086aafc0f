// readme_controls.h -- the README's controls table, row by row, for the tests that hold --help
// and F1's table to it.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace readme {

// The rows of the "## Controls" table of the README's text, each its input and its action.
inline std::vector<std::pair<std::string, std::string>> Controls(const std::string& readme) {
    auto startsWith = [](const std::string& text, const std::string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    };
    std::vector<std::pair<std::string, std::string>> rows;
    size_t start = readme.find("\n## Controls\n");
    if (start == std::string::npos) return rows;
    std::istringstream lines(readme.substr(start + 1));
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (startsWith(line, "## ") && line != "## Controls") break;
        if (!startsWith(line, "|")) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        std::vector<std::string> cells;
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        if (cells.size() < 2 || cells[0] == "Input" || startsWith(cells[0], "---")) continue;
        rows.emplace_back(cells[0], cells[1]);
    }
    return rows;
}

}  // namespace readme

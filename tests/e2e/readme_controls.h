// readme_controls.h -- the README's controls and options tables, row by row, for the tests that
// hold --help and F1's table to them.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace readme {

// The rows of the README's first table after the line start (a section heading, or the table's
// own header row), each its first two cells, the table's header and separator rows left out;
// with backquotes false, without the backquotes the cells' code is marked with.
inline std::vector<std::pair<std::string, std::string>> Table(const std::string& readme,
                                                              const std::string& start,
                                                              bool backquotes = true) {
    auto startsWith = [](const std::string& text, const std::string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    };
    std::vector<std::pair<std::string, std::string>> rows;
    size_t at = readme.find("\n" + start + "\n");
    if (at == std::string::npos) return rows;
    std::string text = readme.substr(at + 1);
    if (!backquotes) text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
    std::istringstream lines(text);
    bool inTable = false, pastHeader = startsWith(start, "|");
    for (std::string line; std::getline(lines, line);) {
        if (startsWith(line, "## ") && line != start) break;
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
        if (cells.size() < 2 || line == start) continue;
        if (startsWith(cells[0], "---")) {
            pastHeader = true;
            continue;
        }
        if (pastHeader) rows.emplace_back(cells[0], cells[1]);
    }
    return rows;
}

// The rows of the "## Controls" table, each its input and its action.
inline std::vector<std::pair<std::string, std::string>> Controls(const std::string& readme) {
    return Table(readme, "## Controls");
}

}  // namespace readme

// Host tests only: the lines a shell command prints, for independent computations in Python.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace scan::test {

inline std::vector<std::string> CommandLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    char line[8192];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(std::move(text));
    }
    if (pipe) pclose(pipe);
    return lines;
}

}  // namespace scan::test

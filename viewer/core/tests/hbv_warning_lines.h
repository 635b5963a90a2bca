// Test support: the warning lines that the application error log hands on (through its warning callback)
// while an action runs, and how many of them hold a text.
#pragma once

#include "viewer/core/cam/kcam_app_error.h"

#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string> HbvWarningsOf(const std::function<void()>& action)
{
    // The callback is taken back also when the action throws, so it never points at the dead vector.
    struct Listening {
        explicit Listening(std::vector<std::string>& lines)
        {
            KcamAppErrorLog().SetWarningCallback(
                [](const char* line, void* user, const char*) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                &lines);
        }
        ~Listening() { KcamAppErrorLog().SetWarningCallback(nullptr, nullptr); }
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
    };
    std::vector<std::string> lines;
    {
        const Listening listening(lines);
        action();
    }
    return lines;
}

inline int HbvLinesHolding(const std::vector<std::string>& lines, const std::string& text)
{
    int count = 0;
    for (const std::string& line : lines)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

inline int HbvWarningsHolding(const std::string& text, const std::function<void()>& action)
{
    return HbvLinesHolding(HbvWarningsOf(action), text);
}

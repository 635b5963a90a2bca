// The shared state of the stand-in control (fake_control.cpp): what the tests set for it to answer and
// what it records of the calls it receives. The library exports it as FakeControlShared(); texts are
// UTF-8 here and cross the dispatch interface as Unicode.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct FakeControlState {
    // Answers.
    std::uint32_t openMode = 0;
    std::uint32_t modeAfterOpen = 3;   // board, shown
    bool openAnswer = true;
    bool searchAnswer = true;
    // Components (state -1: a pin of the component before it) and nets by target board ("" for none).
    std::map<std::string, std::vector<std::pair<std::string, std::int32_t>>> refs;
    std::map<std::string, std::vector<std::string>> nets;
    bool listsFail = false;   // every list answers no array
    std::vector<std::string> foots;
    std::vector<std::string> pins;
    std::vector<std::pair<std::string, bool>> assemblies;
    std::vector<std::string> userGroups;
    std::vector<std::string> designGroups;
    std::int32_t createAnswer = 0;
    std::int32_t deleteAnswer = 0;
    bool rulerFlags[6] = {true, true, true, true, false, false};
    double rulerPitch = 1.0;
    double rulerHeight = 0.5;
    bool viewSettings[3] = {false, false, false};
    std::map<std::int32_t, bool> properties;   // boolean properties by DISPID
    std::string targetBoard;
    std::int32_t unit = 0;

    // Records: one line per call, "Name arg arg ...".
    std::vector<std::string> calls;
    // Fires an event of the control with one text argument (none for event 10).
    std::function<void(std::int32_t, const std::string&)> fire;
    // The geometry of the control's window in its parent (x, y, width, height).
    int window[4] = {0, 0, 0, 0};

    void Reset() { *this = FakeControlState(); }
};

// Test support: a temporary registry in which the stand-in control (fake/fake_control.cpp) is registered
// under the control's class identifier, so that the container creates it exactly as it creates the real
// control, and the stand-in's shared state.
#pragma once

#include "viewer/container/tests/fake/fake_control_state.h"

#include <gtest/gtest.h>

#include <string>

class FakeControlTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    FakeControlState& fake() { return *state_; }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    FakeControlState* state_ = nullptr;
};

// A board's components: each name followed by pinCount pins "1".."n" (state -1).
std::vector<std::pair<std::string, std::int32_t>> FakeComponents(std::initializer_list<const char*> names,
                                                                 int pinCount);

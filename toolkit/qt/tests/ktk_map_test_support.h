// Test support for the Qt binding: a session in an environment of its own (registry hives, HOME and the
// toolkit's variables in a temporary folder), with the message stream's text collected.
#pragma once

#include "foundation/tests/k_test_environment.h"
#include "toolkit/ktk_message_stream.h"
#include "toolkit/qt/ktk_map_session.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class KtkMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.Set("HOME", env.Directory().c_str());
        for (const char* name : {"KSYSPATH", "KLOCALROOT", "MT6_PROJECT_ROOT", "KSYSROOT", "K_TOOLTIP_TIME"})
            env.Set(name, nullptr);
        KResetConfigVarCache();
        session = std::make_unique<KtkMapSession>();
        session->SetOutputWindow([this](const char* text, int length) { messages.append(text, static_cast<std::size_t>(length)); });
        KtkOpenWindowStream();
    }
    void TearDown() override
    {
        KtkCloseWindowStream();
        session.reset();
        QApplication::processEvents();
    }
    // Runs the event loop until nothing is left to do.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    KTestEnvironment env;
    std::unique_ptr<KtkMapSession> session;
    std::string messages;
};

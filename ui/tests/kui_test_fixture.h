// Test support of the UI layer: a toolkit session over the toolkit's recording platform, in an environment
// of its own (no style files unless the test writes them), the UI message stream captured, and the UI
// session ended after each test. Also a macro recorder that records and echoes every hook it is given.
#pragma once

#include "toolkit/ktk_message_stream.h"
#include "toolkit/tests/ktk_fake_platform.h"
#include "ui/kui_action.h"
#include "ui/kui_macro.h"
#include "ui/kui_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IsolateToolkitEnvironment(env);
        toolkit = std::make_unique<KtkSession>("");
        platform.outputWindow = true;
        KtkOpenWindowStream();
        platform.log.Clear();
    }
    void TearDown() override
    {
        KuiSetMacro(nullptr);
        KuiEndSession();
        KtkCloseWindowStream();
        toolkit.reset();
    }

    // Starts a UI session after the environment has been set up.
    void StartSession()
    {
        KResetConfigVarCache();
        KuiInitSession();
    }
    // Everything written to the UI message stream so far, then forgets it.
    std::string TakeMessages()
    {
        std::string all;
        for (const std::string& piece : platform.output)
            all += piece;
        platform.output.clear();
        return all;
    }
    // Writes a file below the test's directory (making its folders); answers its path.
    std::string WriteFile(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = std::filesystem::path(env.Directory()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }
    // The toolkit timer behind an identifier fires.
    void FireTimer(int id)
    {
        if (KtkTimer* timer = toolkit->FindTimer(id))
            timer->Fire();
    }

    KTestEnvironment env;
    FakePlatform platform;
    std::unique_ptr<KtkSession> toolkit;
};

// An action whose body is a function, counting its runs.
class FunctionAction : public KuiAction {
public:
    explicit FunctionAction(std::function<void()> body = {}) : body_(std::move(body)) {}
    void Perform() override
    {
        ++runs;
        if (body_)
            body_();
    }
    int runs = 0;

private:
    std::function<void()> body_;
};

// A macro recorder that records and echoes: every hook is written to calls.
class RecordingMacro : public KuiMacro {
public:
    void Played(int kind, int flag) override { add("Played " + std::to_string(kind) + " " + std::to_string(flag)); }
    int IsRecording() override { return 1; }
    int Echoes() override { return 1; }
    int OnPushButton(KuiBase*) override { return add("OnPushButton"); }
    int OnCheckBox(KuiBase*, int state) override { return add("OnCheckBox " + std::to_string(state)); }
    int OnScaleBar(KuiBase*, int value) override { return add("OnScaleBar " + std::to_string(value)); }
    int OnButtonList(KuiBase*, int state, int index) override
    {
        return add("OnButtonList " + std::to_string(state) + " " + std::to_string(index));
    }
    int OnListBox(KuiBase*, int value) override { return add("OnListBox " + std::to_string(value)); }
    int OnMenu(KuiBase*, int item) override { return add("OnMenu " + std::to_string(item)); }
    int OnActivate(KuiBase*) override { return add("OnActivate"); }
    int OnDeactivate(KuiBase*) override { return add("OnDeactivate"); }
    int OnWindowText(KuiBase*, const char* text) override { return add(std::string("OnWindowText ") + text); }

    std::vector<std::string> calls;

private:
    int add(const std::string& call)
    {
        calls.push_back(call);
        return 7;
    }
};

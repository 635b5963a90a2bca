// The runtime fixture of the Scheme tests: a fresh runtime per test with the test primitives, the error
// stream and the primitives' output captured, and evaluation helpers.
#pragma once

#include "scheme/ksch_heap.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_printer.h"
#include "scheme/ksch_reader.h"
#include "scheme/ksch_host.h"
#include "scheme/ksch_runtime.h"
#include "scheme/tests/support/ksch_test_primitives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class KschTest : public ::testing::Test {
protected:
    void SetUp() override { StartRuntime(KschRuntimeOptions()); }
    void TearDown() override
    {
        if (g_ksch.up) {
            EXPECT_STREQ(KschCheckHeap(), "");
        }
        KschShutdownRuntime();
        KschSetTestOutput(nullptr);
    }

    void StartRuntime(KschRuntimeOptions options)
    {
        KschShutdownRuntime();
        options.errorStream = &errors;
        ASSERT_EQ(KschInitRuntime(options), 1);
        ASSERT_EQ(KschRegisterTestPrimitives(), 1);
        KschSetTestOutput(&output);
    }

    // The value of a text in the write form, or "<status N>" when evaluation did not succeed.
    std::string Eval(const std::string& text, std::uint32_t* statusOut = nullptr)
    {
        char buffer[4096];
        std::uint32_t status = 0;
        KschEvalString(text.c_str(), buffer, sizeof buffer, &status);
        if (statusOut != nullptr)
            *statusOut = status;
        if (!(status & kKschEvalOk))
            return "<status " + std::to_string(status) + ">";
        return buffer;
    }

    // Evaluates each text in turn; the value of the last.
    std::string EvalAll(std::initializer_list<std::string> texts)
    {
        std::string last;
        for (const std::string& text : texts)
            last = Eval(text);
        return last;
    }

    // A datum read from text, kept on the root stack until the test ends.
    KschWord Datum(const std::string& text);
    // The write form of a value.
    static std::string Written(KschWord value, int flags = 0);

    std::string TakeErrors()
    {
        std::string text = errors.str();
        errors.str("");
        return text;
    }

    std::ostringstream errors;
    std::ostringstream output;
};

inline KschWord KschTest::Datum(const std::string& text)
{
    std::istringstream input(text);
    const KschWord port = KschMakeInPort(nullptr);
    KschRootPush(port);
    KschAttachStream(KschInPortOf(port), &input, kKschCinStream);
    std::uint32_t status = 0;
    const KschWord datum = KschRead(port, &status);
    KschInPortOf(port)->stream = nullptr;
    KschRootPop();
    EXPECT_TRUE(status & kKschReadOk) << text;
    KschRootPush(datum);
    return datum;
}

inline std::string KschTest::Written(KschWord value, int flags)
{
    std::ostringstream out;
    KschPrint(value, out, &flags);
    return out.str();
}

// The output lines of a shell command (the outside oracles: python3, scm).
inline std::vector<std::string> KschCommandLines(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    std::string line;
    for (int c; pipe && (c = std::fgetc(pipe.get())) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += char(c);
        }
    }
    return lines;
}

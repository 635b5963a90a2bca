// Stand-ins for the system in the plotter manager's tests: a launcher that records what it would start, a
// clock that advances only when slept on, a printer list given in advance, and a message sink that
// collects the messages shown.
#pragma once

#include "plot/manager/kplm_system.h"

#include <string>
#include <vector>

class FakeLauncher : public KplmLauncher {
public:
    int Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, pid_t* pid) override
    {
        this->argv = argv;
        this->env = env;
        ++starts;
        *pid = 4242;
        return error;
    }

    std::vector<std::string> argv;
    std::vector<std::string> env;
    int starts = 0;
    int error = 0;   // the errno value Start answers
};

class FakeClock : public KplmClock {
public:
    std::int64_t NowSeconds() override { return now / 1000; }
    void SleepMilliseconds(int ms) override
    {
        now += ms;
        slept += ms;
        if (onSleep)
            onSleep();
    }

    std::int64_t now = 1000000;   // milliseconds
    std::int64_t slept = 0;
    void (*onSleep)() = nullptr;
};

class FakePrinters : public KplmPrinterSource {
public:
    explicit FakePrinters(std::vector<KplmPrinterInfo> printers, int result = 1, int* calls = nullptr)
        : m_printers(std::move(printers)), m_result(result), m_calls(calls)
    {
    }
    int List(std::vector<KplmPrinterInfo>& printers) override
    {
        if (m_calls != nullptr)
            ++*m_calls;
        if (m_result)
            printers = m_printers;
        return m_result;
    }

private:
    std::vector<KplmPrinterInfo> m_printers;
    int m_result;
    int* m_calls;
};

// Collects shown messages as "title: text" lines while in scope.
class MessageCollector {
public:
    MessageCollector() : m_previous(KplmSetMessageSink(&Collect)) { Lines().clear(); }
    ~MessageCollector() { KplmSetMessageSink(m_previous); }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Collect(const char* title, const char* text) { Lines().push_back(std::string(title) + ": " + text); }
    KplmMessageSink m_previous;
};

inline KplmPrinterInfo Printer(const char* name, bool colour, int paper, int top, int bottom, int left, int right)
{
    KplmPrinterInfo p;
    p.name = name;
    p.colour = colour;
    p.described = true;
    p.paperCode = paper;
    p.top = top;
    p.bottom = bottom;
    p.left = left;
    p.right = right;
    return p;
}

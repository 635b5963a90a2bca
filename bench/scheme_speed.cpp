// The Scheme runtime's speed against scm (Debian's scm, a different Scheme interpreter) on the classic
// call-heavy programs (fib 25) and (tak 18 12 6). Ours runs in-process through KschEvalString with the
// test primitives; scm runs as one long-lived program fed through a pipe, so that neither side pays for
// start-up in the timed loop. The two take turns in each iteration (bench_pair.h). Without scm on the
// machine only our own time is reported.
#include "bench/bench_pair.h"
#include "scheme/ksch_host.h"
#include "scheme/ksch_runtime.h"
#include "scheme/tests/support/ksch_test_primitives.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

const char* const kDefinitions[] = {
    "(define (fib n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))",
    "(define (tak x y z) (if (not (< y x)) z (tak (tak (- x 1) y z) (tak (- y 1) z x) (tak (- z 1) x y))))",
};

// scm's read-eval-print loop on two pipes: each form sent gives one line of printed value.
class ScmProcess {
public:
    ScmProcess()
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        char arg0[] = "scm";
        char arg1[] = "-q";
        char* argv[] = {arg0, arg1, nullptr};
        const bool spawned = posix_spawnp(&m_pid, "scm", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        m_in = fdopen(toChild[1], "w");
        m_out = fdopen(fromChild[0], "r");
        if (!spawned || m_in == nullptr || m_out == nullptr)
            return;
        for (const char* definition : kDefinitions)
            m_ok = Send(definition) && m_ok;
        m_ok = Send("(begin (fib 2) 'scm-ready)") && m_ok;
    }

    ~ScmProcess()
    {
        if (m_in != nullptr)
            std::fclose(m_in);
        if (m_out != nullptr)
            std::fclose(m_out);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

    bool Ok() const { return m_ok; }

    // Sends one form and waits for the line of its value.
    bool Send(const std::string& form)
    {
        if (std::fprintf(m_in, "%s\n", form.c_str()) < 0 || std::fflush(m_in) != 0)
            return false;
        char line[4096];
        return std::fgets(line, sizeof line, m_out) != nullptr;
    }

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
    bool m_ok = true;
};

struct Runtime {
    Runtime()
    {
        KschInitRuntime();
        KschRegisterTestPrimitives();
        for (const char* definition : kDefinitions)
            Eval(definition);
    }
    std::string Eval(const char* text)
    {
        char buffer[256];
        std::uint32_t status = 0;
        KschEvalString(text, buffer, sizeof buffer, &status);
        return (status & kKschEvalOk) ? buffer : "error";
    }
};

Runtime& Ours()
{
    static Runtime runtime;
    return runtime;
}

ScmProcess* Peer()
{
    static ScmProcess* scm = [] {
        auto* process = new ScmProcess;
        if (!process->Ok()) {
            delete process;
            return static_cast<ScmProcess*>(nullptr);
        }
        return process;
    }();
    return scm;
}

void Program(benchmark::State& state, const char* expression, const char* expected)
{
    Runtime& ours = Ours();
    if (ours.Eval(expression) != expected) {
        state.SkipWithError("wrong result");
        return;
    }
    auto runOurs = [&] { benchmark::DoNotOptimize(ours.Eval(expression)); };
    ScmProcess* scm = Peer();
    if (scm == nullptr) {
        for (auto _ : state)
            runOurs();
        state.SetLabel("scm not installed: ours only");
        return;
    }
    const std::string form = std::string("(begin ") + expression + " 'scm-done)";
    bench::RunAlternating(state, runOurs, [&] { scm->Send(form); });
}

void BM_Fib25(benchmark::State& state) { Program(state, "(fib 25)", "75025"); }
void BM_Tak18_12_6(benchmark::State& state) { Program(state, "(tak 18 12 6)", "7"); }

// A program of 30,000 distinct string literals: its compilation looks each new literal up among those
// before it, so the time shows whether that look-up stays constant per literal.
void BM_DistinctLiterals30000(benchmark::State& state)
{
    static const std::string expression = [] {
        std::string text = "(vector-length (vector";
        for (int i = 0; i < 30000; ++i)
            text += " \"s" + std::to_string(i) + "\"";
        return text + "))";
    }();
    Program(state, expression.c_str(), "30000");
}

BENCHMARK(BM_Fib25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tak18_12_6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistinctLiterals30000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Fuzz target for the Scheme runtime: the input is program text, read, compiled and run datum by datum
// (at most 64 data) in a fresh runtime with the test primitives, a step limit and small memory budgets,
// so that any input ends quickly and within bounded memory. Output and error text go to streams that
// stop accepting bytes after 64 KB.
#include "scheme/ksch_compiler.h"
#include "scheme/ksch_machine.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_printer.h"
#include "scheme/ksch_reader.h"
#include "scheme/ksch_runtime.h"
#include "scheme/tests/support/ksch_test_primitives.h"

#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Accepts at most 64 KB, then fails like a full device.
class BoundedSink : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (written_ >= 65536)
            return traits_type::eof();
        ++written_;
        return traits_type::not_eof(c);
    }

private:
    std::size_t written_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BoundedSink outputSink;
    BoundedSink errorSink;
    std::ostream output(&outputSink);
    std::ostream errors(&errorSink);
    KschRuntimeOptions options;
    options.stepLimit = 20000;
    options.heapPageBudget = 512;          // 256 K cells
    options.payloadBudget = 8u << 20;
    options.machineBudget = 8u << 20;
    options.compilerBudget = 8u << 20;
    options.errorStream = &errors;
    options.messageBoxFn = [](const char*) {};
    if (!KschInitRuntime(options))
        return 0;
    KschRegisterTestPrimitives();
    KschSetTestOutput(&output);

    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    const KschWord port = KschMakeInPort(nullptr);
    KschRootPush(port);
    KschAttachStream(KschInPortOf(port), &input, kKschCinStream);
    for (int i = 0; i < 64; ++i) {
        std::uint32_t readStatus = 0;
        const KschWord datum = KschRead(port, &readStatus);
        if (!(readStatus & kKschReadOk) || (readStatus & kKschReadEnd))
            break;
        KschRootPush(datum);
        std::uint32_t flags = 0;
        KschWord code = KschCompile(datum, &flags);
        if (flags & 1u) {
            KschRootPush(code);
            KschStatus status{0, 0};
            KschWord result;
            std::uint32_t runFlags = 0;
            KschRun(&status, &code, &result, &runFlags, nullptr);
            if (runFlags & kKschStatusOk) {
                const int writeForm = 0;
                KschPrint(result, output, &writeForm);
            }
            KschRootPop();
        }
        KschRootPop();
    }
    KschInPortOf(port)->stream = nullptr;
    KschSetTestOutput(nullptr);
    KschShutdownRuntime();
    return 0;
}

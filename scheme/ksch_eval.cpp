// KschEvalString (ksch_host.h): read one expression of a text, compile it as a top-level expression, run
// it and print its value in the write form into the caller's buffer.
#include "scheme/ksch_compiler.h"
#include "scheme/ksch_host.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_printer.h"
#include "scheme/ksch_reader.h"
#include "scheme/ksch_runtime.h"

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// An output stream buffer over a caller's bytes that keeps the last byte for the NUL and fails when the
// text does not fit.
class FixedBuffer : public std::streambuf {
public:
    FixedBuffer(char* bytes, int size)
    {
        setp(bytes, bytes + (size > 0 ? size - 1 : 0));
    }
    char* End() const { return pptr(); }

protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

} // namespace

std::uint32_t KschEvalString(const char* text, char* buffer, int bufferSize, std::uint32_t* status)
{
    *status &= 0xFFFF0000u;
    if (!g_ksch.up || g_ksch.collectorBusy) {
        *status |= kKschEvalBusy;
        return 0;
    }
    std::istringstream input(text != nullptr ? std::string(text) : std::string());
    std::uint32_t exitValue = 0;
    const int height = KschRootHeight();
    const KschWord port = KschMakeInPort(nullptr);
    if (KschIsFalse(port) || !KschRootPush(port)) {
        KschTakeOutOfMemory();
        KschReportText("ERROR: Out of memory\n");
        *status |= kKschEvalReadError;
    } else {
        KschAttachStream(KschInPortOf(port), &input, kKschCinStream);
        std::uint32_t readStatus = 0;
        const KschWord datum = KschRead(port, &readStatus);
        std::uint32_t compileFlags = 0;
        KschWord code = kKschFalse;
        if (!(readStatus & kKschReadOk))
            *status |= kKschEvalReadError;
        else if (readStatus & kKschReadEnd)
            *status |= kKschEvalNoInput;
        else if (code = KschCompile(datum, &compileFlags); !(compileFlags & 1u))
            *status |= kKschEvalCompileError;
        else if (!KschRootPush(code)) {
            KschTakeOutOfMemory();
            KschReportText("ERROR: Out of memory\n");
            *status |= kKschEvalRunError;
        }
        if (!(*status & 0xFFFFu)) {
            KschStatus machine{0, 0};
            KschWord result = kKschUnspecified;
            std::uint32_t runFlags = 0;
            exitValue = KschRun(&machine, &code, &result, &runFlags, nullptr);
            if (!(runFlags & kKschStatusOk)) {
                *status |= kKschEvalRunError;
            } else if (buffer == nullptr) {
                *status |= kKschEvalOk;
            } else {
                FixedBuffer bytes(buffer, bufferSize);
                std::ostream out(&bytes);
                KschPrint(result, out, nullptr);
                if (bufferSize > 0)
                    *bytes.End() = '\0';
                *status |= out ? kKschEvalOk : kKschEvalTooLong;
            }
        }
        KschInPortOf(port)->stream = nullptr;   // the string stream ends with this call
    }
    KschRootCut(height);
    if (!(*status & (kKschEvalOk | kKschEvalTooLong)))
        KschReportText((std::string("ERROR: ") + (text != nullptr ? text : "") + "\n").c_str());
    return exitValue;
}

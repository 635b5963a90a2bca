// The open failure text: see khbv_open_failure.h.
#include "viewer/core/khbv_open_failure.h"

#include "foundation/k_error_stack.h"
#include "viewer/core/khbv_path_text.h"
#include "viewer/core/cam/kcam_app_error.h"

namespace {

constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kTextLimit = 4095;

}  // namespace

std::string KhbvOpenFailureText(const char* file)
{
    const std::string name = KhbvPathText(file);
    std::string text;
    std::int32_t previous = 0;
    // Top() is the index of the last entry, below 0 on an empty stack, for which the text stays
    // empty.
    for (int i = 0; i <= KErrorStack::Top(); ++i) {
        const std::int32_t code = KErrorStack::CodeAt(i);
        // Compares with the entry just before, so a run is folded into one line: 772, 772, 55036
        // gives two.
        if (code == previous)
            continue;
        previous = code;
        std::string line = KcamAppErrorLog().Format(code, 2, name.c_str());
        // The limit is in bytes and leaves out the newline added below.
        if (line.size() > kLineLimit)
            line.resize(kLineLimit);
        if (i > 0)
            text += "\n";
        text += line;
    }
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    return text;
}

// Reports to the host through the temporary output file or the output-text callback.
#include "viewer/core/khbv_report_output.h"

#include "viewer/core/khbv_context.h"

#include <cstdio>

void KhbvSendReportText(const KhbvContext& context, const std::string& text)
{
    std::FILE* file = context.TemporaryFile().empty() ? nullptr : std::fopen(context.TemporaryFile().c_str(), "wb");
    if (file != nullptr) {
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (std::fclose(file) == 0 && written) {
            context.RaiseOutputFile();
            return;
        }
    }
    context.RaiseOutputText(text.c_str());
}

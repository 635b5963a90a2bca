// Reports to the host through the temporary output file or the output-text callback.
#include "viewer/core/khbv_report_output.h"

#include "viewer/core/khbv_context.h"
#include "viewer/core/resource/kio_private_file.h"

#include <cstdio>

void KhbvSendReportText(const KhbvContext& context, const std::string& text)
{
    // The context made its long-output file itself; a link or another user's file under that name is refused
    // and the text goes to the callback instead.
    std::FILE* file =
        context.TemporaryFile().empty() ? nullptr : KioOpenPrivateFile(context.TemporaryFile().c_str(), true);
    if (file != nullptr) {
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (std::fclose(file) == 0 && written) {
            context.RaiseOutputFile();
            return;
        }
    }
    context.RaiseOutputText(text.c_str());
}

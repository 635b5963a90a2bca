// Reports to the host through the temporary output file or the output-text callback.
#include "viewer/core/khbv_report_output.h"

#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_request_report.h"
#include "viewer/core/resource/kio_private_file.h"

#include <cstdio>

namespace {

// Writes the text to the context's output file; true when the whole text was written and the file closed.
bool WriteOutputFile(const KhbvContext& context, const std::string& text)
{
    // The context made its long-output file itself; a link or another user's file under that name is refused
    // and the text goes to the callback instead.
    std::FILE* file =
        context.TemporaryFile().empty() ? nullptr : KioOpenPrivateFile(context.TemporaryFile().c_str(), true);
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

void KhbvSendReportText(const KhbvContext& context, const std::string& text)
{
    if (WriteOutputFile(context, text))
        context.RaiseOutputFile();
    else
        context.RaiseOutputText(text.c_str());
}

void KhbvRequestReport(const KhbvContext& context, KhbvDisplayDB& database, const KhbvDBPrim* prim,
                       const KhbvDBNoun* noun, const KhbvDBLayer* layer)
{
    if (prim == nullptr || noun == nullptr || layer == nullptr)
        return;
    if (WriteOutputFile(context, KhbvRequestReportText(database, prim, noun, layer))) {
        context.RaiseOutputFile();
        return;
    }
    for (const std::string& piece : KhbvRequestReportPieces(database, prim, noun, layer))
        context.RaiseOutputText(piece.c_str());
}

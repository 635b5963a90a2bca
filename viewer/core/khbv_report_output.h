// Handing a report text to the host: written to the context's temporary output file and announced with
// the output-file callback, or, when that file cannot be written, passed whole to the output-text callback.
#pragma once

#include <string>

class KhbvContext;

void KhbvSendReportText(const KhbvContext& context, const std::string& text);

// Handing a report text to the host: written to the context's temporary output file and announced with
// the output-file callback, or, when that file cannot be written, passed whole to the output-text callback.
#pragma once

#include <string>

class KhbvContext;
class KhbvDBLayer;
class KhbvDBNoun;
class KhbvDBPrim;
class KhbvDisplayDB;

void KhbvSendReportText(const KhbvContext& context, const std::string& text);
// The object information report of a picked primitive (khbv_request_report.h): written to the output file
// and announced, or, when the file cannot be written, sent as output text piece by piece. Nothing for a
// missing primitive, noun or layer.
void KhbvRequestReport(const KhbvContext& context, KhbvDisplayDB& database, const KhbvDBPrim* prim,
                       const KhbvDBNoun* noun, const KhbvDBLayer* layer);

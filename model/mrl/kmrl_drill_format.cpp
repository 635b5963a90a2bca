// The values of a new drill format: see kmrl_formats.h.
#include "model/mrl/kmrl_formats.h"

namespace {

// Templates 1 to 8 of a new drill format (null: none).
constexpr const char* kNewTemplates[8] = {
    "[EOB]",
    nullptr,
    "[TOOL][EOB][HIT][EOB]",
    "[CANCEL][X][Y][EOB]",
    "[HIT][EOB][X][Y][EOB]",
    nullptr,
    "[CANCEL][EOB][X][Y][EOB][OS][EOB]",
    "[CANCEL][EOB][X][Y][EOB][PS][EOB]",
};

}  // namespace

void KmrlDrillFormatValues::SetDefaults(KmrlSeqNumber& numbers, KmrlCoordFormat& coords, KmrlCodeTable& codes,
                                        KmrlFormatWords& words)
{
    KmrlSetNewFormatRecords(numbers, coords, codes, words, "000.00", 0.01f, "o15");
    codes.SetCode(KmrlCode::DrillCycle, "G81");
    codes.SetCode(KmrlCode::CycleCancel, "G80");
    words.SetWord1(2);
    for (std::size_t k = 0; k < templates.size(); ++k)
        templates[k].AssignText(kNewTemplates[k]);
    KmrlSetNewTemplateList(templateList);
    toolCodePrefix.AssignText("T");
    toolCodeDigits.AssignText("00");
}

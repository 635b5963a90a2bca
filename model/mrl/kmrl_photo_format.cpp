// The values of a new photo format: see kmrl_formats.h.
#include "model/mrl/kmrl_formats.h"

namespace {

// Templates 1 to 12 of a new photo format (null: none).
constexpr const char* kNewTemplates[12] = {
    "[EOB]G54D10[EOB]",           "[LINE][X][Y][CLOSE][EOB]",          "G36[EOB]",
    "G37[EOB]",                   "[LINE][X][Y][OPEN][EOB]",           "[X][Y][CLOSE][EOB]G55[FLASH][EOB]",
    "[CW][X][Y][I][J][OPEN][EOB]", "[CCW][X][Y][I][J][OPEN][EOB]",     "G54[TOOL][EOB]",
    nullptr,                      nullptr,                             "[X][Y][CLOSE][EOB][PS][EOB]",
};

}  // namespace

void KmrlPhotoFormatValues::SetDefaults(KmrlSeqNumber& numbers, KmrlCoordFormat& coords, KmrlCodeTable& codes,
                                        KmrlFormatWords& words)
{
    // The four records belong to the caller and are filled through references, so this call sets
    // them together with the values held here.
    KmrlSetNewFormatRecords(numbers, coords, codes, words, "000.000", 0.001f, "*");
    for (KlayString& text : texts)
        text.AssignText("");
    // One index walks both arrays, so templates must not grow beyond the 12 entries of
    // kNewTemplates. At k = 9 and 10 the entry is a null pointer, which AssignText receives as
    // null, not as the empty text used above.
    for (std::size_t k = 0; k < templates.size(); ++k)
        templates[k].AssignText(kNewTemplates[k]);
    KmrlSetNewTemplateList(templateList);
    apertureCodePrefix.AssignText("D");
    apertureCodeDigits.AssignText("00");
}

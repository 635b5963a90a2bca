// The vector-font table: see kpara_vfont_table.h.
#include "model/params/kpara_vfont_table.h"

// Copies ten fonts as text, having marked this object modified even when the copy is then refused.
// From a source of 7 fonts, fonts 7 to 9 are assigned null.
int KparaVFontTable::CopyFrom(KparaParaBase* other)
{
    SetModified();
    auto* source = dynamic_cast<KparaVFontTable*>(other);
    if (!source || source == this)
        return 0;
    KlayStringArray& fonts = Fonts();
    if (fonts.Count() < kCopiedFonts && !fonts.Resize(kCopiedFonts))
        return 0;
    const KlayStringArray& theirs = source->Fonts();
    for (std::int32_t i = 0; i < kCopiedFonts; ++i)
        fonts[i].AssignText(i < theirs.Count() ? theirs[i].Text() : nullptr);
    return 1;
}

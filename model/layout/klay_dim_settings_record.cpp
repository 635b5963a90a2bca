// Stored dimension settings: see klay_dim_settings_record.h.
#include "model/layout/klay_dim_settings_record.h"

#include "foundation/kgeo_angle.h"
#include "objectdb/pk_archive.h"

namespace {

// Packs dimension settings into a fixed record, reads them back, compares two sets and builds the
// default set. This index table puts the six length fields in stored order, and writer, reader,
// comparison and defaults all walk it, so reordering an entry changes the record. Indexes run from
// 0 to 5 and are not checked.
std::int32_t* Lengths(KpatDimSettings& s, int i)
{
    std::int32_t* fields[] = {&s.arrowLength, &s.dotSize, &s.textFrameMargin, &s.extensionOffset1, &s.extensionOffset2,
                              &s.lineWidth};
    return fields[i];
}

}  // namespace

void KlayWriteDimSettings(PkArchive& archive, const KpatDimSettings& settings)
{
    // A working copy, because Lengths hands out pointers to non-const fields.
    KpatDimSettings s = settings;
    archive.WriteBe<double>(s.arrowAngle);
    for (int i = 0; i < 6; ++i)
        archive.WriteBe<std::int32_t>(*Lengths(s, i));
    std::uint32_t flags = (s.textFrame ? 1u : 0u) | (s.frameOnlyWithTolerance ? 2u : 0u);
    // A mode other than 0 or 1 sets neither bit, and the reader, which tests only bit 3, then
    // yields mode 0.
    flags |= s.mode == 0 ? 4u : (s.mode == 1 ? 8u : 0u);
    archive.WriteBe<std::uint32_t>(flags);
}

void KlayReadDimSettings(PkArchive& archive, KpatDimSettings& settings)
{
    settings.arrowAngle = archive.ReadBe<double>();
    for (int i = 0; i < 6; ++i)
        *Lengths(settings, i) = archive.ReadBe<std::int32_t>();
    const std::uint32_t flags = archive.ReadBe<std::uint32_t>();
    settings.textFrame = (flags & 1u) ? 1 : 0;
    settings.frameOnlyWithTolerance = (flags & 2u) ? 1 : 0;
    settings.mode = (flags & 8u) ? 1 : 0;
}

bool KlayDimSettingsEqual(const KpatDimSettings& a, const KpatDimSettings& b)
{
    KpatDimSettings x = a;
    KpatDimSettings y = b;
    for (int i = 0; i < 6; ++i)
        if (*Lengths(x, i) != *Lengths(y, i))
            return false;
    // The two frame switches compare by truth, so 1 and 2 count as equal.
    return KgeoAngle(a.arrowAngle).IsEqual(b.arrowAngle) && (a.textFrame != 0) == (b.textFrame != 0) &&
           (a.frameOnlyWithTolerance != 0) == (b.frameOnlyWithTolerance != 0) && a.mode == b.mode;
}

KpatDimSettings KlayDefaultDimSettings()
{
    KpatDimSettings s;
    s.arrowAngle = 3.141592653589793 / 12;
    // Stops before index 5, the line width, which gets its own value below.
    for (int i = 0; i < 5; ++i)
        *Lengths(s, i) = 100000;
    s.lineWidth = 10000;
    s.textFrame = 0;
    s.frameOnlyWithTolerance = 0;
    s.mode = 0;
    return s;
}

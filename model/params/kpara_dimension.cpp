// The dimension parameters: see kpara_dimension.h.
#include "model/params/kpara_dimension.h"

#include "model/params/kpara_flag_pair.h"
#include "objectdb/pk_archive.h"
#include "pattern/kpat_dim_settings.h"

// Converts the dimension settings between three forms: the stored stream, the members of the
// object and the process-wide KpatDimSettings record. The constructor and Write handle the same
// fields in the same order, because the stream carries no field tags; a change to one needs the
// same change in the other. CopyFrom and SetValues replace the members as a whole, while
// GetValues, GetDefaults and ApplyDesignDefaults only pass them outward.
KparaDimension::KparaDimension(PkArchive& archive) : KparaParaBase(archive)
{
    m_values.arrowLength = archive.ReadBe<std::int32_t>();
    m_values.arrowAngle = archive.ReadBe<double>();
    m_values.dotSize = archive.ReadBe<std::int32_t>();
    m_values.textFrameMargin = archive.ReadBe<std::int32_t>();
    m_values.extensionOffset1 = archive.ReadBe<std::int32_t>();
    m_values.extensionOffset2 = archive.ReadBe<std::int32_t>();
    m_values.lineWidth = archive.ReadBe<std::int32_t>();
    // Both flags share one word: 3 sets both, 2 sets only the tolerance restriction.
    const auto flags = archive.ReadBe<std::uint32_t>();
    m_values.textFrame = (flags & kTextFrameBit) != 0;
    m_values.frameOnlyWithTolerance = (flags & kToleranceOnlyBit) != 0;
    m_values.textOutline = archive.ReadBe<std::int32_t>();
    m_values.plotSwitch = archive.ReadBe<std::int32_t>();
}

void KparaDimension::Write(PkArchive& archive)
{
    KparaParaBase::Write(archive);
    archive.WriteBe<std::int32_t>(m_values.arrowLength);
    archive.WriteBe<double>(m_values.arrowAngle);
    archive.WriteBe<std::int32_t>(m_values.dotSize);
    archive.WriteBe<std::int32_t>(m_values.textFrameMargin);
    archive.WriteBe<std::int32_t>(m_values.extensionOffset1);
    archive.WriteBe<std::int32_t>(m_values.extensionOffset2);
    archive.WriteBe<std::int32_t>(m_values.lineWidth);
    const bool frame = m_values.textFrame;
    // The word depends on the object's own stored version: with both flags on it is 3, but 0 in
    // format 1100.
    archive.WriteBe<std::uint32_t>(KparaFlagPairWord(frame, m_values.frameOnlyWithTolerance, GetVersion()));
    archive.WriteBe<std::int32_t>(m_values.textOutline);
    archive.WriteBe<std::int32_t>(m_values.plotSwitch);
}

void KparaDimension::CheckDowngrade(const PkDowngradeReport& report, std::int32_t version)
{
    KparaCheckFlagPairDowngrade(report, m_values.frameOnlyWithTolerance, version);
}

int KparaDimension::CopyFrom(KparaParaBase* other)
{
    // A null result means no usable source, so 0 is returned before anything is changed or marked
    // modified.
    auto* source = KparaSameKind(this, other);
    if (!source)
        return 0;
    SetValues(source->m_values);
    return 1;
}

void KparaDimension::SetValues(const KparaDimValues& values)
{
    SetModified();
    m_values = values;
}

KpatDimSettings& KparaDimension::GetValues(KpatDimSettings& settings) const
{
    settings.arrowAngle = m_values.arrowAngle;
    settings.arrowLength = m_values.arrowLength;
    settings.dotSize = m_values.dotSize;
    settings.textFrameMargin = m_values.textFrameMargin;
    settings.extensionOffset1 = m_values.extensionOffset1;
    settings.extensionOffset2 = m_values.extensionOffset2;
    settings.lineWidth = m_values.lineWidth;
    // The record holds numbers, so the flags become exactly 1 or 0.
    settings.textFrame = m_values.textFrame ? 1 : 0;
    settings.frameOnlyWithTolerance = m_values.frameOnlyWithTolerance ? 1 : 0;
    settings.textOutline = m_values.textOutline;
    // A stored 2 gives mode 0 here, yet the member keeps 2 and Write stores it again.
    settings.mode = m_values.plotSwitch == 1 ? 1 : 0;
    return settings;
}

void KparaDimension::GetDefaults() const
{
    GetValues(KpatProcessDimSettings());
}

void KparaDimension::ApplyDesignDefaults(const KparaDimension* dimension)
{
    // The reset must come first, since it would otherwise wipe out the values that GetDefaults
    // copies in.
    KpatProcessDimSettings() = KpatDimSettings();
    if (dimension)
        dimension->GetDefaults();
}

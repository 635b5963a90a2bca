// Physical layers and layer rules: see krul_layer_rule.h.
#include "model/rules/krul_layer_rule.h"

#include "objectdb/pk_archive.h"

// Moves physical layers and layer rules between memory and their stored form, field by field,
// without interpreting the values. The property-owner part comes first in both directions. Each
// constructor mirrors its Write, so a field added to one needs the same place in the other.
KrulPhysicalLayer::KrulPhysicalLayer(PkArchive& archive) : KlayPropOwner(archive, false)
{
    value2 = archive.ReadBe<std::int32_t>();
    value3 = archive.ReadBe<std::int32_t>();
    KparaReadString(archive, name);
    value5 = archive.ReadBe<std::int32_t>();
}

void KrulPhysicalLayer::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    archive.WriteBe<std::int32_t>(value2);
    archive.WriteBe<std::int32_t>(value3);
    KparaWriteString(archive, name);
    archive.WriteBe<std::int32_t>(value5);
}

void KrulPhysicalLayer::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
}

KrulLayerRule::KrulLayerRule(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KparaReadString(archive, name);
    KparaReadString(archive, text);
    value4 = archive.ReadBe<std::int32_t>();
    // This and the next field take 2 bytes each; a wider read would shift everything behind them.
    short5 = archive.ReadBe<std::int16_t>();
    short6 = archive.ReadBe<std::int16_t>();
    // Eight values of 4 bytes, 32 bytes in all. The array length sets the count, so changing it
    // changes the stored form.
    for (std::int32_t& value : values)
        value = archive.ReadBe<std::int32_t>();
}

void KrulLayerRule::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KparaWriteString(archive, name);
    KparaWriteString(archive, text);
    archive.WriteBe<std::int32_t>(value4);
    archive.WriteBe<std::int16_t>(short5);
    archive.WriteBe<std::int16_t>(short6);
    for (std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
}

void KrulLayerRule::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    name.Clear();
    text.Clear();
}

// Leader texts on a layout: see klay_dim_leader.h.
#include "model/layout/klay_dim_leader.h"

#include "model/layout/klay_noun_refer.h"
#include "objectdb/pk_archive.h"

// Adds three values and two bytes to a figure primitive whose leader text is stored by the base
// part through KlayShapeRecord, and copies itself by asking the layout for a new primitive and
// then carrying the attributes over.
KlayDimLeader::KlayDimLeader(PkArchive& archive) : KlayFigurePrim(archive)
{
    try {
        for (std::uint16_t& value : values)
            value = archive.ReadBe<std::uint16_t>();
        byte1 = archive.ReadBe<std::uint8_t>();
        byte2 = archive.ReadBe<std::uint8_t>();
    } catch (...) {
        // The base has already read the figure, and this class's destructor does not run after a
        // throw, so its texts are released here.
        KlayShapeRecord<KpatDimLeaderText>::Release(*this);
        throw;
    }
}

void KlayDimLeader::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    for (const std::uint16_t value : values)
        archive.WriteBe<std::uint16_t>(value);
    archive.WriteBe<std::uint8_t>(byte1);
    archive.WriteBe<std::uint8_t>(byte2);
}

KlayLayoutPrim* KlayDimLeader::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayDimLeader* copy = layout->AddDimLeader(owner, *this, false);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayDimLeader::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another kind passes on its base attributes only.
    if (auto* leader = dynamic_cast<KlayDimLeader*>(source)) {
        for (int i = 0; i < 3; ++i)
            values[i] = leader->values[i];
        byte1 = leader->byte1;
        byte2 = leader->byte2;
    }
    return 1;
}

int KlayDimLeader::Detach()
{
    SetModified();
    return KlayLayoutPrim::Detach();
}

KlayLayoutPrim* KlayDimLeader::CreateNounReferIn(KlayLayout* target)
{
    return KlayCreateNounReferTo(*this, target);
}

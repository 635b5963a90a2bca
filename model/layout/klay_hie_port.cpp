// Hierarchy ports: see klay_hie_port.h.
#include "model/layout/klay_hie_port.h"

#include "objectdb/pk_archive.h"

// Stores a port reference and two 16-bit values after the figure part, and copies ports within or
// between layouts.
KlayHiePort::KlayHiePort(PkArchive& archive) : KlayFigurePrim(archive)
{
    KrulReadRef(archive, port);
    value1 = archive.ReadBe<std::uint16_t>();
    value2 = archive.ReadBe<std::uint16_t>();
}

void KlayHiePort::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    KlayWriteRef(archive, port);
    archive.WriteBe<std::uint16_t>(value1);
    archive.WriteBe<std::uint16_t>(value2);
}

KlayLayoutPrim* KlayHiePort::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayHiePort* copy = layout->AddHiePort(owner, *this);
    if (!copy)
        return nullptr;
    // Only value1 is passed on by hand; port and value2 keep what AddHiePort gave the new object.
    copy->SetValue1(value1);
    copy->CopyAttributes(this);
    return copy;
}

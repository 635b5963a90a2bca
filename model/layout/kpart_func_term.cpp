// Function terminals: see kpart_func_term.h.
#include "model/layout/kpart_func_term.h"

#include "model/layout/klay_store_string.h"
#include "objectdb/pk_archive.h"

// Keeps a named terminal with a link and a few plain values that are loaded and written back. The
// stored form is read by position alone, so constructor and Write must go through the fields in
// the same order.
KpartFuncTerm::KpartFuncTerm(const char* name)
{
    m_name.AssignText(name);
}

KpartFuncTerm::KpartFuncTerm(PkArchive& archive) : KlayPropOwner(archive, false)
{
    KlayReadStoreString(archive, m_name);
    KrulReadRef(archive, link);
    const bool wide = archive.Version() >= kWideValueVersion;
    // The old form is unsigned: a stored 0xFFFF becomes 65535, not -1. Write knows only the wide
    // form.
    for (std::int32_t* value : {&firstValue, &secondValue})
        *value = wide ? archive.ReadBe<std::int32_t>() : archive.ReadBe<std::uint16_t>();
    firstByte = archive.ReadBe<std::uint8_t>();
    secondByte = archive.ReadBe<std::uint8_t>();
    lastValue = archive.ReadBe<std::uint16_t>();
}

void KpartFuncTerm::Write(PkArchive& archive)
{
    KlayPropOwner::Write(archive);
    KlayWriteStoreString(archive, m_name);
    KlayWriteRef(archive, link);
    archive.WriteBe<std::int32_t>(firstValue);
    archive.WriteBe<std::int32_t>(secondValue);
    archive.WriteBe<std::uint8_t>(firstByte);
    archive.WriteBe<std::uint8_t>(secondByte);
    archive.WriteBe<std::uint16_t>(lastValue);
}

void KpartFuncTerm::ReleaseMembers()
{
    KlayPropOwner::ReleaseMembers();
    m_name.Clear();
}

// Pin assignments: see kpart_pin_assign.h.
#include "model/layout/kpart_pin_assign.h"

#include "model/layout/kpart_container.h"
#include "model/layout/kpart_function.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_rod_table.h"

// Holds the pins that parts' terminals are bound to, and the functions they serve, with counted
// uses in both directions. Parts call AddUse and ReleaseUse on the assignment, while the
// assignment takes a use of each function it lists and gives it back on destruction. Pins are
// created on demand by EnsurePins as a part binds its terminals. Function list and group table
// grow together, so that the function at index i has its group at index i.
KpartPinAssign::KpartPinAssign(const char* name) : KpartCodedObject(name)
{
    m_functions.Bind(GetDatabase());
}

KpartPinAssign::KpartPinAssign(PkArchive& archive) : KpartCodedObject(archive)
{
    try {
        m_functions.Read(archive);
        // Every pin stores at least its property count, reference count, head count and two words.
        const std::uint32_t pins = archive.ReadCount(2 + 4 + 4 + 8);
        if (!m_pins.Resize(static_cast<std::int32_t>(pins), this))
            archive.Corrupt();
        for (std::int32_t i = 0; i < m_pins.Count(); ++i)
            m_pins.At(i)->Read(archive);
        // The image does not say which form the table has; the pin count decides, so the pins must
        // be read first. 65534 pins mean the short form, 65535 the long one, and Write applies the
        // same test.
        m_groups.Read(archive, m_pins.Count() >= KpartGroupTable::kShortFormLimit);
        m_useCount = archive.ReadBe<std::int32_t>();
        m_codes = archive.ReadBe<std::uint32_t>();
    } catch (...) {
        FreeMembers();
        throw;
    }
    // Reading the pins' properties may have marked the assignment; a loaded object is unchanged.
    if (PkRodEntry* entry = GetRodEntry())
        entry->flags &= ~kPkEntryModified;
}

KpartPinAssign::~KpartPinAssign()
{
    try {
        KpartReleaseFunctionUses(m_functions);
    } catch (const PkException&) {
        // A damaged function keeps its count; the store is marked damaged and writes nothing more.
    }
    FreeMembers();
}

void KpartPinAssign::FreeMembers()
{
    m_groups.Free();
    m_pins.Free();
    m_functions.Free();
}

void KpartPinAssign::Write(PkArchive& archive)
{
    KlayIDObject::Write(archive);
    m_functions.Write(archive);
    archive.WriteBe<std::int32_t>(m_pins.Count());
    for (std::int32_t i = 0; i < m_pins.Count(); ++i)
        m_pins.At(i)->Write(archive);
    m_groups.Write(archive, m_pins.Count() >= KpartGroupTable::kShortFormLimit);
    archive.WriteBe<std::int32_t>(m_useCount);
    archive.WriteBe<std::uint32_t>(m_codes);
}

// Frees memory only; the uses of the functions are not given back here, as they are in the
// destructor.
void KpartPinAssign::ReleaseMembers()
{
    KlayIDObject::ReleaseMembers();
    FreeMembers();
}

KlayDictionary* KpartPinAssign::GetDictionary()
{
    return KpartDictionaryOf(this, KpartPinAssignDict);
}

bool KpartPinAssign::EnsurePins(std::int32_t n)
{
    // The list never shrinks here, and an assignment that already has enough pins is not marked
    // modified.
    if (m_pins.Count() >= n)
        return true;
    SetModified();
    return m_pins.Resize(n, this);
}

bool KpartPinAssign::AddFunction(KpartFunction* function)
{
    SetModified();
    if (!m_functions.Append(function) || !m_groups.groups.AppendDefault(1))
        return false;
    // A null function is listed as -1 with an empty group, and there is no use to take.
    if (function)
        function->AddUse();
    return true;
}

void KpartReleaseFunctionUses(KpartIdList& functions)
{
    for (std::int32_t i = 0; i < functions.Count(); ++i)
        if (auto* function = dynamic_cast<KpartFunction*>(functions.GetAt(i)))
            function->ReleaseUse();
    // Emptying the list keeps a second call from giving back the same uses again.
    functions.Ids().RemoveAll();
}

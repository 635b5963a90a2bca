// Pins, gate records and group tables: see kpart_pin.h.
#include "model/layout/kpart_pin.h"

#include "model/layout/klay_heap_object.h"
#include "objectdb/pk_archive.h"

namespace {

// Reads and writes the records that make up a pin assignment's image, and manages their memory. A
// pin and a gate record share the same head vector and lists, and differ in how many head values
// they keep and write. The stored forms carry no marks of their own, so each Read must take the
// fields in exactly the order of its Write. Counts are held against the bytes remaining in the
// archive before arrays are sized from them.
constexpr std::int32_t kPinHeadValues = 4;

// Reads a u16 count and that many u16 values into an array.
void ReadShortValues(PkArchive& archive, KpartValues& values)
{
    const std::uint16_t count = archive.ReadBe<std::uint16_t>();
    // A count of 300 needs 600 more bytes; a damaged count is caught before memory is asked for.
    if (std::size_t(count) * 2 > archive.Remaining() || !values.Resize(count))
        archive.Corrupt();
    for (std::int32_t i = 0; i < count; ++i)
        values[i] = archive.ReadBe<std::uint16_t>();
}

}  // namespace

void KpartPinLists::Read(PkArchive& archive, std::int32_t keep)
{
    const std::uint32_t n = archive.ReadCount(2);
    if (!head.Resize(static_cast<std::int32_t>(n)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < head.Count(); ++i)
        head[i] = archive.ReadBe<std::uint16_t>();
    // The number of lists is taken from the head as stored; an empty head means no lists.
    const std::int32_t listCount = head.Count() > 0 ? head[0] : 0;
    // Every list stores at least its count.
    if (std::size_t(listCount) * 2 > archive.Remaining() || !lists.Resize(listCount))
        archive.Corrupt();
    for (std::int32_t i = 0; i < listCount; ++i)
        ReadShortValues(archive, lists[i]);
    // The head is brought to its fixed size only after the lists are read. With keep = 4, a stored
    // {2, 0xffff, 0} yields two lists and then gains a fourth value; keep = 0, used by gate
    // records, leaves the head alone.
    if (keep > 0 && !head.Resize(keep))
        archive.Corrupt();
}

void KpartPinLists::Write(PkArchive& archive, std::int32_t n) const
{
    archive.WriteBe<std::int32_t>(n);
    for (std::int32_t i = 0; i < n; ++i)
        archive.WriteBe<std::uint16_t>(i < head.Count() ? head[i] : 0);
    // The number of lists is not written here: the reader takes it from head[0], so whoever
    // changes the lists must keep head[0] equal to their count.
    for (std::int32_t i = 0; i < lists.Count(); ++i) {
        archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(lists[i].Count()));
        for (std::int32_t j = 0; j < lists[i].Count(); ++j)
            archive.WriteBe<std::uint16_t>(lists[i][j]);
    }
}

void KpartPinLists::Free()
{
    head.Free();
    lists.Free();
}

KpartPin::KpartPin(PkObject* owner)
{
    props.SetOwner(owner);
    if (lists.head.Resize(kPinHeadValues))
        lists.head[1] = 0xFFFF;
}

void KpartPin::Read(PkArchive& archive)
{
    props.Read(archive);
    KrulReadRefArray(archive, refs);
    lists.Read(archive, kPinHeadValues);
    padNameNumber = archive.ReadBe<std::int32_t>();
    secondValue = archive.ReadBe<std::int32_t>();
}

void KpartPin::Write(PkArchive& archive) const
{
    props.Write(archive);
    KrulWriteRefArray(archive, refs);
    // The fourth value can be dropped when it is 0, because reading pads the head back to four.
    const bool fourth = lists.head.Count() >= kPinHeadValues && lists.head[3] != 0;
    lists.Write(archive, fourth ? 4 : 3);
    archive.WriteBe<std::int32_t>(padNameNumber);
    archive.WriteBe<std::int32_t>(secondValue);
}

void KpartPin::Free()
{
    props.Release();
    refs.Free();
    lists.Free();
}

void KpartGateRecord::Read(PkArchive& archive)
{
    KrulReadRefArray(archive, refs);
    lists.Read(archive, 0);
}

void KpartGateRecord::Write(PkArchive& archive) const
{
    KrulWriteRefArray(archive, refs);
    // One head value is enough for the reader, which needs only the number of lists.
    lists.Write(archive, 1);
}

void KpartGateRecord::Free()
{
    refs.Free();
    lists.Free();
}

bool KpartPinList::Resize(std::int32_t n, PkObject* owner)
{
    const std::int32_t old = m_pins.Count();
    // The surplus pins are destroyed before the array shrinks, since it holds the pointers to
    // them. When the list grows, this loop does not run.
    for (std::int32_t i = n; i < old; ++i)
        KlayHeapDelete(m_pins[i]);
    if (n < old)
        return m_pins.Resize(n);
    if (!m_pins.Resize(n, true))
        return false;
    for (std::int32_t i = old; i < n; ++i) {
        m_pins[i] = KlayHeapNew<KpartPin>(m_pins.Heap(), owner);
        if (!m_pins[i]) {
            // Cuts off the null pointer and the places after it, so that the list holds only real
            // pins. Growing from 2 to 5 and failing at index 4 leaves 4 pins, not the former 2.
            m_pins.Resize(i);
            return false;
        }
    }
    return true;
}

void KpartPinList::Free()
{
    // Destroys the pins themselves; freeing the array alone would lose them. No owner is needed
    // because no pin is created.
    Resize(0, nullptr);
    m_pins.Free();
}

void KpartGroupTable::Read(PkArchive& archive, bool longForm)
{
    const std::size_t width = longForm ? 4 : 2;
    auto number = [&]() -> std::int32_t {
        return longForm ? archive.ReadBe<std::int32_t>() : archive.ReadBe<std::uint16_t>();
    };
    auto count = [&]() -> std::int32_t {
        const std::uint32_t n = longForm ? archive.ReadBe<std::uint32_t>() : archive.ReadBe<std::uint16_t>();
        // Every counted item takes at least one number, so with 100 bytes left the short form
        // allows a count of 50 and the long form 25. Dividing avoids the overflow that multiplying
        // the count could bring.
        if (n > archive.Remaining() / width)
            archive.Corrupt();
        return static_cast<std::int32_t>(n);
    };
    header = number();
    if (!groups.Resize(count()))
        archive.Corrupt();
    for (std::int32_t i = 0; i < groups.Count(); ++i) {
        if (!groups[i].Resize(count()))
            archive.Corrupt();
        for (std::int32_t j = 0; j < groups[i].Count(); ++j)
            groups[i][j] = number();
    }
}

void KpartGroupTable::Write(PkArchive& archive, bool longForm) const
{
    auto number = [&](std::int32_t value) {
        if (longForm)
            archive.WriteBe<std::int32_t>(value);
        else
            archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(value));
    };
    number(header);
    number(groups.Count());
    for (std::int32_t i = 0; i < groups.Count(); ++i) {
        number(groups[i].Count());
        for (std::int32_t j = 0; j < groups[i].Count(); ++j)
            number(groups[i][j]);
    }
}

void KpartGroupTable::Free()
{
    groups.Free();
    header = 0;
}

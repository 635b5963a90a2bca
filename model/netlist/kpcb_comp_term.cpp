// Component terminals: see kpcb_comp_term.h.
#include "model/netlist/kpcb_comp_term.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_heap_object.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/kpart_part.h"
#include "model/layout/kpart_part_term.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_net.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_rod_table.h"

#include <numbers>

namespace {

// Implements a component's terminal: its stored form across versions, its place in a net's list,
// and a table of point pairs held as offsets from two flagged primitives. Placement and state
// flags come from the component, and the pad name comes from the component's footprint or part at
// the terminal's index. Images older than the table are read without one, and AfterRead then
// builds it from properties of the flagged primitives. The table belongs to the terminal, which
// deletes it on a failed read, on release and on destruction.
constexpr std::int32_t kTableVersion = 812;
constexpr std::int32_t kValue10Version = 1100;
constexpr std::uint16_t kOldValue7 = 0xFFFF;
constexpr std::int32_t kOldValue10 = 512;

// The attach point that a flagged primitive of an old terminal keeps in properties 31 and 32, turned by
// the primitive's angle; (0, 0) when it lacks either property.
KgeoPoint AttachPointOf(KlayLayoutPrim* primitive)
{
    // GetPropPair reports through this variable whether both properties exist; the turn below
    // depends on it.
    int both = 0;
    KgeoPoint point = primitive->GetPropPair(&both);
    // RotateAbout is given radians, so 90 degrees is passed as about 1.5708. A zero angle skips
    // the turn and leaves the stored integers untouched.
    const auto degrees = static_cast<float>(primitive->GetAngle());
    if (both && degrees != 0.0f)
        point.RotateAbout(double(degrees) * std::numbers::pi / 180.0, KgeoPoint{0, 0});
    return point;
}

// Runs a step on a primitive and puts its modified mark back as it was.
template <class Step>
void KeepingModifiedMark(PkObject* object, Step step)
{
    // Only the modified bit is restored; changes the step makes to other flag bits stay. An object
    // without a directory entry just has the step run.
    PkRodEntry* entry = object->GetRodEntry();
    const std::uint32_t mark = entry ? entry->flags & kPkEntryModified : 0;
    step();
    if (entry)
        entry->flags = (entry->flags & ~kPkEntryModified) | mark;
}

}  // namespace

KgeoPoint* KpcbOffsetPoint(KgeoPoint* out, std::int32_t x, std::int32_t y, const KlayLayoutPrim* element)
{
    // The reference point is written to the output first and the offset added to it: reference
    // (100, 50) with offset (5, -5) gives (105, 45).
    element->ReferencePoint(out);
    *out = *out + KgeoPoint{x, y};
    return out;
}

KpcbCompTerm::KpcbCompTerm(const KpcbComp* comp)
{
    // This sets only the link from terminal to component. The component learns of the terminal
    // through AppendTerm, and until then GetIndex answers 0.
    m_comp.Assign(comp);
    KpcbResetElementLinks(this, KpcbNet::TermList());
}

KpcbCompTerm::KpcbCompTerm(PkArchive& archive) : KlayLayout(archive)
{
    try {
        ReadMembers(archive);
    } catch (...) {
        // ~KpcbCompTerm does not run after a throw here, so a table already read must be deleted
        // by hand.
        KlayPointPairTable::Delete(m_table);
        ForgetList();
        throw;
    }
}

void KpcbCompTerm::ReadMembers(PkArchive& archive)
{
    RequestAfterRead();
    KpcbReadListLinks(m_links, archive);
    KrulReadRef(archive, m_comp);
    KrulReadRefArray(archive, kept3);
    value4 = archive.ReadBe<std::uint16_t>();
    pair5[0] = archive.ReadBe<std::int32_t>();
    pair5[1] = archive.ReadBe<std::int32_t>();
    const std::int32_t version = archive.Version();
    // Defaults go in before the version tests. An image of version 811 keeps both, one of version
    // 900 replaces value7 but keeps value10 at 512, and one of version 1100 replaces both.
    value7 = kOldValue7;
    value10 = kOldValue10;
    if (version < kTableVersion)
        return;
    value7 = archive.ReadBe<std::uint16_t>();
    // A nonzero word says that a table follows; Write puts 1 or 0 here.
    if (archive.ReadBe<std::uint32_t>() != 0)
        m_table = KlayPointPairTable::ReadNew(archive, this);
    if (version >= kValue10Version)
        value10 = archive.ReadBe<std::int32_t>();
}

KpcbCompTerm::~KpcbCompTerm()
{
    // Fetching the net may load it and so may throw, and an exception leaving a destructor would
    // end the program.
    try {
        if (PkObject* net = m_links.owner.Get())
            RemoveFromNet(net);
    } catch (const PkException&) {
        // A damaged net stays as it is; the store is marked damaged and writes nothing.
    }
    SetModified();
    kept3.RemoveAll();
    KlayPointPairTable::Delete(m_table);
}

void KpcbCompTerm::Write(PkArchive& archive)
{
    KlayLayout::Write(archive);
    KlayWriteListLinks(archive, m_links);
    KlayWriteRef(archive, m_comp);
    KrulWriteRefArray(archive, kept3);
    archive.WriteBe<std::uint16_t>(value4);
    archive.WriteBe<std::int32_t>(pair5[0]);
    archive.WriteBe<std::int32_t>(pair5[1]);
    // No version is tested when writing: value7, the table word and value10 are stored even if the
    // image that was read lacked them.
    archive.WriteBe<std::uint16_t>(value7);
    archive.WriteBe<std::uint32_t>(m_table ? 1 : 0);
    if (m_table)
        m_table->Write(archive);
    archive.WriteBe<std::int32_t>(value10);
}

void KpcbCompTerm::ReleaseMembers()
{
    KlayLayout::ReleaseMembers();
    kept3.Free();
    KlayPointPairTable::Delete(m_table);
}

void KpcbCompTerm::AfterRead()
{
    // The bound is the one ReadMembers uses, so a terminal converted here has not read a table and
    // CreateTable finds the place free.
    if (GetVersion() < kTableVersion)
        ConvertAttachPoints();
    // Creating the table marks the terminal modified; the mark is cleared so that merely loading
    // an old terminal does not count as a change.
    if (PkRodEntry* entry = GetRodEntry())
        entry->flags &= ~kPkEntryModified;
}

void KpcbCompTerm::ConvertAttachPoints()
{
    KlayLayoutPrim* with40 = KpcbFindFirstFlag40(this);
    KlayLayoutPrim* with80 = KlayFirstFlag80Element(this);
    // A pair needs both primitives, so a terminal lacking either stays without a table.
    if (!with40 || !with80)
        return;
    KeepingModifiedMark(with40, [&] {
        KeepingModifiedMark(with80, [&] {
            if (!CreateTable())
                return;
            KlayPointPairEntry& entry = m_table->Entry(0);
            // Both points are taken before the properties are zeroed below; the offsets then live
            // in the table alone. The entry gets kind 1 in place of the 0 that CreateTable sets.
            const KgeoPoint first = AttachPointOf(with40);
            const KgeoPoint second = AttachPointOf(with80);
            entry = KlayPointPairEntry{1, first.x, first.y, second.x, second.y, this};
            with40->SetPropPair(KgeoPoint{0, 0});
            with80->SetPropPair(KgeoPoint{0, 0});
        });
    });
}

KpcbComp* KpcbCompTerm::Comp() const
{
    return KlayExpectClass<KpcbComp>(m_comp.Get(), this);
}

double KpcbCompTerm::GetAngle() const
{
    // A terminal without a component falls back to the plain layout's answer, as it does for the
    // origin and both state flags.
    const KpcbComp* comp = Comp();
    return comp ? comp->GetAngle() : KlayLayout::GetAngle();
}

const KgeoPoint& KpcbCompTerm::GetOrigin() const
{
    const KpcbComp* comp = Comp();
    return comp ? comp->GetOrigin() : KlayLayout::GetOrigin();
}

int KpcbCompTerm::StateFlag1() const
{
    const KpcbComp* comp = Comp();
    return comp ? comp->StateFlag1() : KlayLayout::StateFlag1();
}

int KpcbCompTerm::StateFlag2() const
{
    const KpcbComp* comp = Comp();
    return comp ? comp->StateFlag2() : KlayLayout::StateFlag2();
}

std::int32_t KpcbCompTerm::GetIndex() const
{
    const KpcbComp* comp = Comp();
    const std::int32_t index = comp ? comp->IndexOfTerm(this) : -1;
    // Not found is turned into 0, the same answer as for the first terminal; IndexOfTerm keeps the
    // two apart with -1.
    return index < 0 ? 0 : index;
}

const char* KpcbCompTerm::GetPadName() const
{
    const KpcbComp* comp = Comp();
    if (!comp)
        return nullptr;
    const std::int32_t index = GetIndex();
    // A chosen footprint decides alone: if it has no pad at this index the answer is null, and the
    // part is not asked. The part serves only when there is no footprint.
    if (const KlayFootprint* footprint = comp->PadFootprint()) {
        const KlayToeprint* pad = footprint->GetPadAt(index);
        return pad ? pad->Name() : nullptr;
    }
    auto* part = KlayExpectClass<KpartPart>(comp->Part(), comp);
    KpartPartTerm* term = part ? part->GetTermAt(index) : nullptr;
    return term ? term->PadName() : nullptr;
}

std::int32_t KpcbCompTerm::GetTableCount() const
{
    // The count is cut to 16 bits, so it is at most 65535, in step with the 16-bit index of the
    // readers below.
    return m_table ? (m_table->Count() & 0xFFFF) : 0;
}

std::int32_t KpcbCompTerm::GetValueAt(std::int32_t index) const
{
    // The index wraps to 16 bits: -1 becomes 65535, which the range test refuses, while 65536
    // becomes 0 and reads the first entry.
    const auto i = static_cast<std::uint16_t>(index);
    if (!m_table)
        return KReportError(KlayMsgNotSettingData);
    if (i >= GetTableCount())
        return KReportError(KlayMsgBadArgument);
    KgeoPoint first;
    KgeoPoint second;
    // The points themselves are not used; the call only makes the value available under the
    // condition that both flagged points exist.
    if (!KlayFlaggedPoints(this, &first, &second))
        return KReportError(KlayMsgNotSettingData);
    return m_table->Entry(i).kind;
}

int KpcbCompTerm::GetPointPair(KgeoPoint* first, KgeoPoint* second, std::int32_t index) const
{
    const auto i = static_cast<std::uint16_t>(index);
    if (!m_table)
        return KReportError(KlayMsgNotSettingData);
    if (i >= GetTableCount())
        return KReportError(KlayMsgBadArgument);
    auto* layout = const_cast<KpcbCompTerm*>(this);
    const KlayLayoutPrim* with40 = KpcbFindFirstFlag40(layout);
    const KlayLayoutPrim* with80 = KlayFirstFlag80Element(layout);
    if (!with40 || !with80)
        return KReportError(KlayMsgNotSettingData);
    // All checks are done by now, so the outputs stay untouched on an error. The stored pair is
    // relative, and each half is added to the reference point of its own primitive.
    const KlayPointPairEntry& entry = m_table->Entry(i);
    KpcbOffsetPoint(first, entry.x1, entry.y1, with40);
    KpcbOffsetPoint(second, entry.x2, entry.y2, with80);
    return 1;
}

int KpcbCompTerm::CreateTable()
{
    if (m_table)
        return KReportError(KlayMsgAlreadyExist);
    SetModified();
    m_table = KlayHeapNew<KlayPointPairTable>(PkMemHeap::Of(this));
    if (!m_table)
        return 0;
    m_table->InitOne(0, 0, 0, 0, this);
    // An empty table after InitOne means that it failed. The pointer is cleared with the deletion,
    // so later calls see no table and creation can be tried again.
    if (m_table->Count() == 0) {
        KlayHeapDelete(m_table);
        m_table = nullptr;
        return 0;
    }
    m_table->Entry(0).kind = 0;
    return 1;
}

int KpcbCompTerm::SetWirePoint(std::int32_t index, const KgeoPoint& point, bool second)
{
    // The full index is tested without wrapping, so -1 and 65536 are both refused, unlike in the
    // readers.
    if (!m_table || index < 0 || index >= GetTableCount())
        return KReportError(KlayMsgBadArgument);
    SetModified();
    // The coordinates are stored as given, and GetPointPair later adds a reference point, so
    // callers pass an offset and not a board position. The entry's kind is left alone.
    KlayPointPairEntry& entry = m_table->Entry(index);
    (second ? entry.x2 : entry.x1) = point.x;
    (second ? entry.y2 : entry.y1) = point.y;
    return 1;
}

int KpcbCompTerm::SetWireFirstPoint(std::int32_t index, const KgeoPoint& point)
{
    return SetWirePoint(index, point, false);
}

int KpcbCompTerm::SetWireSecondPoint(std::int32_t index, const KgeoPoint& point)
{
    return SetWirePoint(index, point, true);
}

PkObject* KpcbCompTerm::Unlink()
{
    return KlayListUnlink(this, KpcbNet::TermList());
}

int KpcbCompTerm::RemoveFromNet(PkObject* net)
{
    // A net that is not the owner changes nothing: the links stay, an error is pushed and the
    // answer is 0.
    if (!net || m_links.owner.Entry() != net->GetRodEntry()) {
        KErrorStack::Push(KlayMsgNotFound, 3);
        return 0;
    }
    // The owner link must still be set here, since the list is found through it; the reset then
    // detaches the terminal whatever Unlink returned.
    Unlink();
    KpcbResetElementLinks(this, KpcbNet::TermList());
    return 1;
}

// Layer maps and connectors: see kpcb_layer_map.h. The layer selection of a connector is in
// kpcb_connector_select.cpp.
#include "model/netlist/kpcb_layer_map.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_archive.h"

// Keeps a map's connectors in a linked list, each with a pinned target layer. The map holds the
// list head and each connector its own links; the shared list functions reach both through the
// descriptor from ConnectorList. KpcbListIter walks from the head to the connector the head names
// as last, and both the lookup and the map's destructor rely on it.
KpcbLayerMap::KpcbLayerMap(PkArchive& archive) : KlayObject(archive)
{
    KpcbReadListHead(m_head, archive);
}

KpcbLayerMap::~KpcbLayerMap()
{
    // An exception leaving a destructor would end the program, so loading errors stop here.
    try {
        KpcbListIter it(this);
        while (KpcbConnector* connector = it.Current()) {
            // The step comes before the unlinking because Next reads the links of the current
            // connector and the head's last entry. With connectors A and B, the iterator is on B
            // when A is deleted, and at its end when B is deleted.
            it.Next();
            if (connector->Links().owner.Entry() != GetRodEntry())
                KReportError(KlayMsgNotManaged);
            connector->Unlink();
            delete connector;
        }
    } catch (const PkException&) {
        // A damaged list stays as it is; the store is marked damaged and writes nothing.
    }
}

void KpcbLayerMap::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListHead(archive, m_head);
}

KpcbConnector* KpcbLayerMap::GetHead() const
{
    return KlayExpectClass<KpcbConnector>(KlayListFirst(const_cast<KpcbLayerMap*>(this), ConnectorList()), this);
}

// Targets are compared by address, so a null layer finds the first connector whose target is null.
KpcbConnector* KpcbLayerMap::FindEntry(const PkObject* layer) const
{
    for (KpcbListIter it(const_cast<KpcbLayerMap*>(this)); it.Current(); it.Next())
        if (it.Current()->GetTarget() == layer)
            return it.Current();
    return nullptr;
}

bool KpcbLayerMap::Append(KpcbConnector* connector)
{
    return KlayListAppend(this, connector, ConnectorList());
}

const KlayListKind& KpcbLayerMap::ConnectorList()
{
    // Built once, on first use, and shared by all maps; it tells the list functions where head and
    // links lie.
    static const KlayListKind kind{&KlayHeadOf<KpcbLayerMap>, &KlayLinksOf<KpcbConnector>};
    return kind;
}

KpcbConnector::KpcbConnector(std::int32_t kind, std::uint16_t number, const char* name, std::int32_t index)
    : m_kind(kind), m_number(number), m_index(index)
{
    m_name.AssignText(name);
    KpcbResetElementLinks(this, KpcbLayerMap::ConnectorList());
}

KpcbConnector::KpcbConnector(PkArchive& archive) : KlayObject(archive)
{
    KpcbReadListLinks(m_links, archive);
    m_kind = archive.ReadBe<std::int32_t>();
    m_number = archive.ReadBe<std::uint16_t>();
    byte4 = archive.ReadBe<std::uint8_t>();
    byte5 = archive.ReadBe<std::uint8_t>();
    KparaReadString(archive, m_name);
    m_index = archive.ReadBe<std::int32_t>();
    m_before = archive.ReadBe<std::int32_t>();
    m_after = archive.ReadBe<std::int32_t>();
    // The pin taken here is given back by the destructor or by SetTarget.
    KpcbReadRefPinned(archive, m_target);
}

KpcbConnector::~KpcbConnector()
{
    m_target.Unpin();
}

void KpcbConnector::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
    archive.WriteBe<std::int32_t>(m_kind);
    archive.WriteBe<std::uint16_t>(m_number);
    archive.WriteBe<std::uint8_t>(byte4);
    archive.WriteBe<std::uint8_t>(byte5);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::int32_t>(m_index);
    archive.WriteBe<std::int32_t>(m_before);
    archive.WriteBe<std::int32_t>(m_after);
    KlayWriteRef(archive, m_target);
}

void KpcbConnector::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m_name.Clear();
}

void KpcbConnector::SetTarget(const PkObject* layer)
{
    SetModified();
    // The old target must be unpinned while the reference still names it; afterwards its pin could
    // not be given back.
    m_target.Unpin();
    m_target.Clear();
    m_target.AssignPinned(layer);
}

// If both are true, both are stored, but FindStackLayer tests m_after first: index 2 then moves to
// 3, not 1.
void KpcbConnector::SetNeighbour(bool before, bool after)
{
    SetModified();
    m_before = before ? 1 : 0;
    m_after = after ? 1 : 0;
}

PkObject* KpcbConnector::Unlink()
{
    return KlayListUnlink(this, KpcbLayerMap::ConnectorList());
}

KpcbConnector* KpcbListIter::First()
{
    m_guard.Reset();
    m_current = m_owner ? m_owner->GetHead() : nullptr;
    // Enters the first connector in the guard, so that a link leading back to it is noticed.
    if (m_current)
        m_guard.Repeats(m_current);
    return m_current;
}

void KpcbListIter::Next()
{
    if (!m_current)
        return;
    // The end is recognised by the head's last entry, before the next link is followed; a null
    // link also ends the walk.
    if (m_owner->Head().last.Entry() == m_current->GetRodEntry()) {
        m_current = nullptr;
        return;
    }
    auto* next = KlayExpectClass<KpcbConnector>(m_current->Links().next.Get(), m_current);
    // A connector met twice means the links form a loop, which would otherwise keep the walk going
    // forever.
    if (next && m_guard.Repeats(next))
        KlayDataFault(m_owner);
    m_current = next;
}

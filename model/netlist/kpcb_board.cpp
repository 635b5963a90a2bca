// The logical board: see kpcb_board.h.
#include "model/netlist/kpcb_board.h"

#include "model/layout/klay_fault.h"
#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

// Loads, stores and tears down the logical board and gives access to its net and component
// dictionaries. ReadMembers and Write walk the members in one shared order, which is the stored
// format, so a change to one needs the same change in the other. NetDict and CompDict check the
// class of the object behind a reference, and the iteration starters go through them.
KpcbBoard::KpcbBoard()
{
    m_props.SetOwner(this);
}

KpcbBoard::KpcbBoard(PkArchive& archive) : KlayLayout(archive)
{
    m_props.SetOwner(this);
    try {
        ReadMembers(archive);
    } catch (...) {
        // ~KpcbBoard does not run when this constructor throws, but ~KlayLayout does, so the
        // property list and the primitive list are dealt with here before the rethrow.
        m_props.Release();
        ForgetList();
        throw;
    }
}

void KpcbBoard::ReadMembers(PkArchive& archive)
{
    KpcbReadListHead(second, archive);
    KpcbReadListHead(third, archive);
    m_props.Read(archive);
    value4 = archive.ReadBe<std::int32_t>();
    KrulReadRef(archive, m_netDict);
    KrulReadRef(archive, m_compDict);
    for (KlayRef& ref : kept7)
        KrulReadRef(archive, ref);
    KrulReadRef(archive, owned10);
    KrulReadRefArray(archive, keptArray);
    byte12 = archive.ReadBe<std::uint8_t>();
    byte13 = archive.ReadBe<std::uint8_t>();
    KrulReadRef(archive, kept14);
    for (std::int32_t& value : values15)
        value = archive.ReadBe<std::int32_t>();
    for (KlayRef& ref : owned18)
        KrulReadRef(archive, ref);
}

KpcbBoard::~KpcbBoard()
{
    // These deletions come first, while the references are still members of a whole board;
    // ~KlayLayout runs only after this body.
    KparaDeleting(this, [this] {
        for (const KlayRef& ref : owned18)
            KparaDeleteTarget(ref);
        KparaDeleteTarget(owned10);
    });
    // The stored destructor leaves the property entries behind; they belong to no other object.
    m_props.Release();
}

void KpcbBoard::Write(PkArchive& archive)
{
    KlayLayout::Write(archive);
    KlayWriteListHead(archive, second);
    KlayWriteListHead(archive, third);
    m_props.Write(archive);
    archive.WriteBe<std::int32_t>(value4);
    KlayWriteRef(archive, m_netDict);
    KlayWriteRef(archive, m_compDict);
    for (const KlayRef& ref : kept7)
        KlayWriteRef(archive, ref);
    KlayWriteRef(archive, owned10);
    KrulWriteRefArray(archive, keptArray);
    archive.WriteBe<std::uint8_t>(byte12);
    archive.WriteBe<std::uint8_t>(byte13);
    KlayWriteRef(archive, kept14);
    for (std::int32_t value : values15)
        archive.WriteBe<std::int32_t>(value);
    for (const KlayRef& ref : owned18)
        KlayWriteRef(archive, ref);
}

void KpcbBoard::ReleaseMembers()
{
    KlayLayout::ReleaseMembers();
    m_props.Release();
    keptArray.Free();
}

KlayDictionary* KpcbBoard::NetDict() const
{
    // The class is checked at each call, not while reading, so a reference to the wrong kind of
    // object shows up at first use.
    return KlayExpectClass<KlayDictionary>(m_netDict.Get(), this);
}

KlayDictionary* KpcbBoard::CompDict() const
{
    return KlayExpectClass<KlayDictionary>(m_compDict.Get(), this);
}

void KpcbBoard::SetDictionaries(const KlayDictionary* nets, const KlayDictionary* comps)
{
    SetModified();
    m_netDict.Assign(nets);
    m_compDict.Assign(comps);
}

KlayDictIter& KpcbBoard::StartBoardNets(KlayDictIter& iter) const
{
    // Whatever iteration the caller's iterator was in is replaced, and a null dictionary is handed
    // on as it is.
    iter = KlayDictIter(NetDict());
    iter.Begin();
    return iter;
}

KlayDictIter& KpcbBoard::StartBoardComps(KlayDictIter& iter) const
{
    iter = KlayDictIter(CompDict());
    iter.Begin();
    return iter;
}

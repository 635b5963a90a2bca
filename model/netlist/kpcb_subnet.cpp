// Subnets and primitive references: see kpcb_subnet.h.
#include "model/netlist/kpcb_subnet.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_ref.h"
#include "model/netlist/kpcb_net.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_image_read.h"
#include "objectdb/pk_rod_table.h"

namespace {

// Room for the image of a primitive reference (object word, three list links and the primitive's
// reference) with its block's end tag.
constexpr std::size_t kHeadBytes = 64;

}  // namespace

KpcbSubnet::KpcbSubnet()
{
    KpcbResetElementLinks(this, KpcbNet::SubnetList());
}

KpcbSubnet::KpcbSubnet(PkArchive& archive) : PkObject(archive)
{
    KpcbReadListLinks(m_links, archive);
    KpcbReadListHead(m_primRefs, archive);
}

void KpcbSubnet::Write(PkArchive& archive)
{
    KlayWriteListLinks(archive, m_links);
    KlayWriteListHead(archive, m_primRefs);
}

KpcbPrimRef* KpcbSubnet::GetFirstPrimRef() const
{
    return KlayExpectClass<KpcbPrimRef>(KlayListFirst(const_cast<KpcbSubnet*>(this), PrimRefList()), this);
}

bool KpcbSubnet::AppendPrimRef(KpcbPrimRef* primRef)
{
    return KlayListAppend(this, primRef, PrimRefList());
}

const KlayListKind& KpcbSubnet::PrimRefList()
{
    static const KlayListKind kind{&KlayHeadOf<KpcbSubnet>, &KlayLinksOf<KpcbPrimRef>};
    return kind;
}

KpcbPrimRef::KpcbPrimRef(KlayLayoutPrim* primitive)
{
    KpcbResetElementLinks(this, KpcbSubnet::PrimRefList());
    m_primitive.Assign(primitive);
    if (primitive)
        primitive->SetLinkedObject(this);
}

KpcbPrimRef::KpcbPrimRef(PkArchive& archive) : PkObject(archive)
{
    KpcbReadListLinks(m_links, archive);
    KrulReadRef(archive, m_primitive);
}

bool KpcbPrimRefImageOwner(PkRodEntry* entry, PkRodEntry** owner)
{
    // The object word and the owner reference in place: a reader asks this for every primitive. Anything
    // this cannot answer (an image too long for the buffer or whose block needs the full check, or an owner
    // naming no object) goes through the archive, which answers it or raises as the load would.
    std::uint32_t objectWord = 0;
    std::uint32_t ownerWord = 0;
    PkDatabase* database = nullptr;
    bool inPlace = PkImageFirstWords(entry, &objectWord, &ownerWord, &database);
    if (!inPlace) {
        std::uint8_t buffer[kHeadBytes];
        std::uint32_t bytes = 0;
        const std::uint8_t* image = PkImageHead(entry, buffer, sizeof buffer, &bytes, &database);
        inPlace = image != nullptr && bytes >= 8;
        if (inPlace) {
            objectWord = PkReadBe32(image);
            ownerWord = PkReadBe32(image + 4);
        }
    }
    if (inPlace) {
        if (PkClassIdOfWord(objectWord) != KpcbPrimRef::kClassId)
            return false;
        const auto id = static_cast<std::int32_t>(ownerWord);
        PkRodEntry* found = id >= 0 && id < PkRodTable::kIdLimit ? database->Rods().GetEntry(database, id) : nullptr;
        if (id == -1 || (found != nullptr && !found->IsFree())) {
            *owner = found;
            return true;
        }
    }
    database = PkImageDatabase(entry);
    if (database == nullptr)
        return false;
    PkArchive archive(database, entry->Id(), entry->ImagePosition(), PkArchive::kReadMode);
    if (PkReadClassId(archive) != KpcbPrimRef::kClassId)
        return false;
    // The image as the constructor reads it: the list links, owner first.
    *owner = KlayReadEntry(archive);
    return true;
}

PkRodEntry* KpcbPrimRefImageOwnerAhead(const PkRodEntry* entry)
{
    std::uint32_t objectWord = 0;
    std::uint32_t ownerWord = 0;
    PkDatabase* database = nullptr;
    if (!PkImageFirstWords(entry, &objectWord, &ownerWord, &database) || PkClassIdOfWord(objectWord) != KpcbPrimRef::kClassId)
        return nullptr;
    return database->Rods().MadeEntry(static_cast<std::int32_t>(ownerWord));
}

KpcbPrimRef::~KpcbPrimRef()
{
    try {
        if (KlayLayoutPrim* primitive = Primitive())
            primitive->SetLinkedObject(nullptr);
    } catch (const PkException&) {
        // A primitive that cannot be loaded keeps no back reference to clear.
    }
}

void KpcbPrimRef::Write(PkArchive& archive)
{
    KlayWriteListLinks(archive, m_links);
    KlayWriteRef(archive, m_primitive);
}

KlayLayoutPrim* KpcbPrimRef::Primitive() const
{
    return KlayExpectClass<KlayLayoutPrim>(m_primitive.Get(), this);
}

KpcbNet* KpcbPrimRef::GetNet() const
{
    auto* subnet = KlayExpectClass<KpcbSubnet>(m_links.owner.Get(), this);
    return subnet ? KlayExpectClass<KpcbNet>(subnet->Links().owner.Get(), subnet) : nullptr;
}

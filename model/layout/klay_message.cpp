// Message markers and their details: see klay_message.h.
#include "model/layout/klay_message.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_heap_object.h"
#include "model/layout/klay_information.h"
#include "objectdb/pk_archive.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"

namespace {

// Loads, stores, copies and takes apart the messages of an information's ring. A message owns its
// detail record on the heap, and flags bit 0 tells of it: EnsureDetail makes the record and sets
// the bit, DropDetail undoes both, and FreeDetail frees the record alone. The destructor and
// Detach keep one order, the ring first and the layout only when the ring let the message go.
const KlayListKind kRing{&KlayHeadOf<KlayInformation>, &KlayLinksOf<KlayMessage>};

}  // namespace

void KlayMessageDetail::SetShape(const KgeoFigure& figure)
{
    message->SetModified();
    // The old shape goes first because setting a shape on an owner that has one is an error
    // (20613), and removing a missing one is another (20612), hence the test.
    if (shape.Shape())
        shape.RemoveShape();
    if (figure.TypeCode() == KgeoTypePatPolyline)
        shape.SetPolyline(static_cast<const KpatPolyline&>(figure));
    else if (figure.TypeCode() == KgeoTypePatSurface)
        shape.SetSurface(static_cast<const KpatSurface&>(figure));
}

void KlayMessageDetail::CopyFrom(const KlayMessageDetail& other)
{
    for (int i = 0; i < 5; ++i)
        values[i] = other.values[i];
    firstShort = other.firstShort;
    secondShort = other.secondShort;
    text.Assign(other.text);
    if (const KlayGeometry* theirs = other.shape.Shape())
        SetShape(*theirs->GetFigure());
    else if (shape.Shape())
        shape.RemoveShape();
    firstWords.CopyFrom(other.firstWords);
    secondWords.CopyFrom(other.secondWords);
    reals.CopyFrom(other.reals);
    texts.CopyFrom(other.texts);
    message->SetModified();
}

void KlayMessageDetail::Read(PkArchive& archive)
{
    for (std::int32_t& value : values)
        value = archive.ReadBe<std::int32_t>();
    // The shape's reader takes its format version from this variable, not from the archive, so it
    // must be set before shape.Read.
    KlayShapeReadVersion = message->GetVersion();
    shape.Read(archive);
    firstShort = archive.ReadBe<std::int16_t>();
    KparaReadString(archive, text);
    secondShort = archive.ReadBe<std::int16_t>();
    KparaReadWordArray(archive, firstWords);
    KparaReadWordArray(archive, secondWords);
    KparaReadPairArray(archive, reals);
    KparaReadStringArray(archive, texts);
}

void KlayMessageDetail::Write(PkArchive& archive) const
{
    for (const std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
    shape.Write(archive);
    archive.WriteBe<std::int16_t>(firstShort);
    KparaWriteString(archive, text);
    archive.WriteBe<std::int16_t>(secondShort);
    KparaWriteWordArray(archive, firstWords);
    KparaWriteWordArray(archive, secondWords);
    KparaWritePairArray(archive, reals);
    KparaWriteStringArray(archive, texts);
}

const KlayListKind& KlayMessage::RingKind()
{
    return kRing;
}

KlayMessage::KlayMessage(PkArchive& archive) : KlayFigurePrim(archive)
{
    KpcbReadListLinks(m_links, archive);
    KpcbReadRefPinned(archive, m_pinned);
    try {
        byte1 = archive.ReadBe<std::uint8_t>();
        flags = archive.ReadBe<std::uint8_t>();
        byte3 = archive.ReadBe<std::uint8_t>();
        byte4 = archive.ReadBe<std::uint8_t>();
        for (std::int32_t& value : values)
            value = archive.ReadBe<std::int32_t>();
        if (flags & HasDetail) {
            if (!EnsureDetail())
                archive.Corrupt();
            m_detail->Read(archive);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the detail and
        // the pin are released here before the exception goes on.
        FreeDetail();
        m_pinned.Unpin();
        throw;
    }
}

KlayMessage::~KlayMessage()
{
    try {
        DropDetail();
        SetModified();
        SetModified();
        // A message without an owner also passes this test, since the unlink then answers the
        // element itself. The qualified call runs only the base part; KlayMessage::Detach would
        // unlink from the ring a second time.
        if (UnlinkFromInformation())
            KlayLayoutPrim::Detach();
    } catch (const PkException&) {
        // A damaged ring or layout stays; the store is marked damaged and writes nothing more.
    }
    // Repeated outside the try because an exception above may have come before DropDetail freed
    // the record.
    FreeDetail();
    m_pinned.Unpin();
}

void KlayMessage::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    KlayWriteListLinks(archive, m_links);
    KlayWriteRef(archive, m_pinned);
    archive.WriteBe<std::uint8_t>(byte1);
    // The stored bit must agree with what follows, or the reader would take the next bytes for a
    // detail. Flags 0x03 without a record are written as 0x02; a record whose bit is clear is not
    // written at all.
    archive.WriteBe<std::uint8_t>(m_detail ? flags : static_cast<std::uint8_t>(flags & ~HasDetail));
    archive.WriteBe<std::uint8_t>(byte3);
    archive.WriteBe<std::uint8_t>(byte4);
    for (const std::int32_t value : values)
        archive.WriteBe<std::int32_t>(value);
    if (m_detail && (flags & HasDetail))
        m_detail->Write(archive);
}

void KlayMessage::ReleaseMembers()
{
    KlayFigurePrim::ReleaseMembers();
    if (m_detail) {
        // Only the text and the shape are emptied; the record, its numbers and lists, and flags
        // bit 0 stay.
        m_detail->text.Clear();
        SetModified();
        if (m_detail->shape.Shape())
            m_detail->shape.RemoveShape();
    }
}

int KlayMessage::CopyAttributes(KlayLayoutPrim* source)
{
    SetModified();
    KlayLayoutPrim::CopyAttributes(source);
    auto* message = dynamic_cast<KlayMessage*>(source);
    if (!message)
        return 1;
    byte1 = message->byte1;
    // Bit 0 comes along before the detail is settled. If EnsureDetail then finds no room, the bit
    // stands without a record, and Write masks it out.
    flags = message->flags;
    byte3 = message->byte3;
    byte4 = message->byte4;
    for (int i = 0; i < 3; ++i)
        values[i] = message->values[i];
    if (!message->m_detail)
        DropDetail();
    else if (KlayMessageDetail* detail = EnsureDetail())
        detail->CopyFrom(*message->m_detail);
    SetModified();
    return 1;
}

int KlayMessage::Detach()
{
    SetModified();
    SetModified();
    if (!UnlinkFromInformation())
        return 0;
    // The unlink leaves m_links as they were, so they still name the old information after this.
    return KlayLayoutPrim::Detach();
}

KlayInformation* KlayMessage::GetInformation() const
{
    return KlayExpectClass<KlayInformation>(m_links.owner.Get(), this);
}

KlayMessage* KlayMessage::GetPrevious() const
{
    return KlayExpectClass<KlayMessage>(m_links.previous.Get(), this);
}

KlayMessage* KlayMessage::GetNext() const
{
    return KlayExpectClass<KlayMessage>(m_links.next.Get(), this);
}

KlayMessage* KlayMessage::UnlinkFromInformation()
{
    return static_cast<KlayMessage*>(KlayListUnlink(this, kRing));
}

KlayMessageDetail* KlayMessage::EnsureDetail()
{
    SetModified();
    if (!m_detail && (m_detail = KlayHeapNew<KlayMessageDetail>(PkMemHeap::Of(this), this)) != nullptr)
        flags |= HasDetail;
    return m_detail;
}

int KlayMessage::DropDetail()
{
    if (!m_detail)
        return 0;
    SetModified();
    FreeDetail();
    flags &= ~HasDetail;
    return 1;
}

void KlayMessage::FreeDetail()
{
    KlayHeapDelete(m_detail);
    // Cleared so that the destructor's second call finds no record to free again.
    m_detail = nullptr;
}

// Information markers: see klay_information.h.
#include "model/layout/klay_information.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_message.h"
#include "objectdb/pk_archive.h"

// Loads, stores, copies and tears down a box marker that owns a ring of messages. The load
// constructor and Write go through the same sequence of base part, ring head, pinned link, two
// bytes and value, so a change to one needs the same change in the other. Ring access goes through
// the shared list functions with the message ring kind, and the results pass a class check before
// they are returned.
KlayInformation::KlayInformation(PkArchive& archive) : KlayFigurePrim(archive)
{
    KpcbReadListHead(m_messages, archive);
    KpcbReadRefPinned(archive, m_pinned);
    // The destructor does not run for an object whose constructor throws, so the pin is undone
    // here before the exception goes on.
    try {
        byte1 = archive.ReadBe<std::uint8_t>();
        byte2 = archive.ReadBe<std::uint8_t>();
        value = archive.ReadBe<std::uint16_t>();
    } catch (...) {
        m_pinned.Unpin();
        throw;
    }
}

KlayInformation::~KlayInformation()
{
    try {
        // Each message's destructor takes it out of the ring, the layout and its owner.
        KlayMessageIter it(this);
        for (KlayMessage* message = it.First(); message;) {
            // The next message is fetched first, because deleting the current one takes it out of
            // the ring.
            KlayMessage* next = it.Next();
            delete message;
            message = next;
        }
    } catch (const PkException&) {
        // A damaged message stays; the store is marked damaged and writes nothing more.
    }
    // Stands after the try block so that the pin is dropped even when the ring walk ended in an
    // exception.
    m_pinned.Unpin();
}

void KlayInformation::Write(PkArchive& archive)
{
    KlayFigurePrim::Write(archive);
    KlayWriteListHead(archive, m_messages);
    KlayWriteRef(archive, m_pinned);
    archive.WriteBe<std::uint8_t>(byte1);
    archive.WriteBe<std::uint8_t>(byte2);
    archive.WriteBe<std::uint16_t>(value);
}

int KlayInformation::CopyAttributes(KlayLayoutPrim* source)
{
    SetModified();
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class gives only the base attributes; the bytes and the value here then
    // keep what they had.
    if (auto* information = dynamic_cast<KlayInformation*>(source)) {
        byte1 = information->byte1;
        byte2 = information->byte2;
        value = information->value;
    }
    return 1;
}

int KlayInformation::Detach()
{
    SetModified();
    return KlayLayoutPrim::Detach();
}

KlayLayoutPrim* KlayInformation::CreateNounReferIn(KlayLayout*)
{
    SetModified();
    return nullptr;
}

KlayMessage* KlayInformation::FirstMessage() const
{
    auto* self = const_cast<KlayInformation*>(this);
    return KlayExpectClass<KlayMessage>(KlayListFirst(self, KlayMessage::RingKind()), this);
}

bool KlayInformation::AppendMessage(KlayMessage* message)
{
    return KlayListAppend(this, message, KlayMessage::RingKind());
}

KlayMessageIter::KlayMessageIter(KlayInformation* information) : KlayListIter(information, KlayMessage::RingKind()) {}

KlayMessage* KlayMessageIter::First()
{
    return KlayExpectClass<KlayMessage>(KlayListIter::First(), Current());
}

KlayMessage* KlayMessageIter::Next()
{
    // Saved before the step, since Next moves the current element on.
    PkObject* from = Current();
    return KlayExpectClass<KlayMessage>(KlayListIter::Next(), from);
}

// Loading and storing objects through their directory entries. An object image is its object word (class
// identifier in bits 0-18, format version in bits 19-31) followed by the fields its class writes.
#include "objectdb/pk_archive.h"
#include "objectdb/pk_counter_tree.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_image_prefetch.h"
#include "objectdb/pk_image_read.h"
#include "objectdb/pk_object.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_swap.h"
#include "objectdb/pk_transaction.h"

#include <string>

namespace {

constexpr std::uint32_t kClassIdMask = 0x7FFFF;
constexpr int kVersionShift = 19;

// Load constructors ask the archive for their object's version: it gets the entry's, just set from the
// object word, without a look-up, when the object's handle will lead back to this (open) database.
void HandOverVersion(const PkDatabase* database, PkArchive& archive, const PkRodEntry& entry)
{
    if (PkDatabaseOfIndex(database->Index()) == database)
        archive.SetVersion(entry.Version());
}

}  // namespace

PkObject* PkDatabase::LoadObject(PkRodEntry* entry)
{
    // A free entry (a freed identifier: a dangling reference names no object) is known by its free bit
    // before its position is judged: the entry word of a free entry whose next free identifier is 0 reads
    // as position word 1, and a sound file holds such entries.
    if (entry->position == kPkPositionReserved || entry->IsFree())
        return nullptr;
    if (entry->position == 0)
        m_store->Corrupt(kPkFaultRodPosition, PkFaultSite{-1, entry->Id()});   // an image inside the header
    PkArchive archive(this, entry->Id(), entry->ImagePosition(), PkArchive::kReadMode);
    const auto word = archive.ReadBe<std::uint32_t>();
    entry->SetVersion(static_cast<std::int32_t>(word >> kVersionShift));
    HandOverVersion(this, archive, *entry);
    const PkClass* descriptor = m_classes ? m_classes->Find(static_cast<std::int32_t>(word & kClassIdMask)) : nullptr;
    if (!descriptor)
        m_store->Corrupt(kPkFaultClassId, PkFaultSite{entry->ImagePosition(), entry->Id()});
    PkObject* object = nullptr;
    try {
        object = descriptor->NewFromStream(archive);
    } catch (const std::exception&) {
        object = nullptr;
    }
    if (!object)
        m_store->Corrupt(kPkFaultLoadObject, PkFaultSite{entry->ImagePosition(), entry->Id()});
    if (object->Flags() & PkObject::kAfterReadFlag)
        object->AfterRead();
    entry->SetObject(object);
    return object;
}

void PkDatabase::StoreObject(PkRodEntry* entry)
{
    entry->flags &= ~kPkEntryModified;
    // Only a new entry (reserved or never used) or one with an image can be stored; a free entry holding
    // an object, or an image inside the header, is a damaged directory.
    if (entry->position == 0 || (entry->IsFree() && entry->position != kPkPositionNeverUsed))
        m_store->Corrupt(kPkFaultRodPosition, PkFaultSite{-1, entry->Id()});
    const std::uint32_t old = entry->HasImage() ? entry->ImagePosition() : PkArchive::kNoImage;
    PkArchive archive(this, entry->Id(), old, PkArchive::kWriteMode);
    const std::int32_t version = PkGetWriteVersion();
    entry->SetVersion(version);
    PkObject* object = entry->Object();
    const std::int32_t classId = object->GetClassId();
    archive.WriteBe<std::uint32_t>((static_cast<std::uint32_t>(classId) & kClassIdMask) |
                                   (static_cast<std::uint32_t>(version) << kVersionShift));
    const PkClass* descriptor = m_classes ? m_classes->Find(classId) : nullptr;
    if (!descriptor)
        PkRaise(kPkFaultClassId, PkFaultSite{-1, entry->Id()}, "the class of the object is not registered");
    descriptor->WriteObject(object, archive);
    archive.Flush();
    if (PkCounterTree* counters = PkGetDatabaseTable().counters)
        counters->Count(classId);
    entry->position = archive.ImagePosition() << 1;
}

void PkDatabase::ReleaseEntry(PkRodEntry* entry)
{
    if (!entry->HasImage() || (entry->flags & kPkEntryKept))
        return;
    if (entry->IsDeleted()) {
        entry->DropObject();
        entry->flags &= ~(kPkEntryModified | kPkEntryDeleted | kPkEntryHeldObject);
    } else if (PkObject* object = entry->Object()) {
        object->ReleaseMembers();
        entry->DropObject();
        m_heap->Free(object);
    }
    entry->flags &= ~kPkEntryModified;
}

void PkDatabase::ReloadEntry(PkRodEntry* entry)
{
    if (entry->flags & kPkEntryKept)
        return;
    if (entry->IsDeleted()) {
        entry->DropObject();
        entry->flags &= ~(kPkEntryModified | kPkEntryDeleted | kPkEntryHeldObject);
        return;
    }
    PkObject* object = entry->Object();
    if (!object || !entry->HasImage())
        return;
    PkArchive archive(this, entry->Id(), entry->ImagePosition(), PkArchive::kReadMode);
    const auto word = archive.ReadBe<std::uint32_t>();
    entry->SetVersion(static_cast<std::int32_t>(word >> kVersionShift));
    HandOverVersion(this, archive, *entry);
    const auto classId = static_cast<std::int32_t>(word & kClassIdMask);
    const PkClass* descriptor = m_classes ? m_classes->Find(classId) : nullptr;
    object->ReleaseMembers();
    entry->flags &= ~kPkEntryModified;
    if (classId != object->GetClassId() || !descriptor) {
        entry->DropObject();
        m_heap->Free(object);
        return;
    }
    const std::uint32_t handle = entry->Handle();
    try {
        descriptor->ConstructInPlace(object, archive);
    } catch (const std::exception&) {
        entry->SetHandle(handle);
        m_heap->Free(object);
        m_store->Corrupt(kPkFaultLoadObject, PkFaultSite{entry->ImagePosition(), entry->Id()});
    }
    if (object->Flags() & PkObject::kAfterReadFlag)
        m_directory->QueueAfterRead(object);
}

PkObject* PkDatabase::FindRoot(const char* name)
{
    const std::int32_t id = m_directory->Roots().Find(name);
    if (id == -1)
        return nullptr;
    PkRodEntry* entry = Rods().GetEntry(this, id);
    if (!entry)
        return nullptr;
    if (PkTxnCheckMode() == kPkCheckNone && PkTxnIsChecking()) {
        // The original ended the process here; the caller gets the fault instead.
        const std::int32_t classId = entry->LiveObject() ? entry->LiveObject()->GetClassId() : 0;
        const std::string text = "Called outside the transaction : load-constructor (" + std::to_string(classId) + ")";
        PkRaise(kPkFaultOutsideTransaction, PkFaultSite{-1, id}, text.c_str());
    }
    if (entry->IsDeleted())
        return nullptr;
    return entry->Object() ? entry->Object() : LoadObject(entry);
}

PkObject* PkDatabase::ObjectOfId(std::int32_t id)
{
    PkRodEntry* entry = Rods().GetEntry(this, id);
    if (!entry || entry->IsDeleted())
        return nullptr;
    PkObject* object = entry->Object();
    return object ? object : LoadObject(entry);   // an entry of this open database
}

PkDatabase* PkImageDatabase(const PkRodEntry* entry)
{
    return PkOpenDatabaseOfImage(entry);
}

std::int32_t PkReadClassId(PkArchive& archive)
{
    return PkClassIdOfWord(archive.ReadBe<std::uint32_t>());
}

std::int32_t PkClassIdOfWord(std::uint32_t word)
{
    return static_cast<std::int32_t>(word & kClassIdMask);
}

const std::uint8_t* PkImageHead(const PkRodEntry* entry, std::uint8_t* buffer, std::size_t capacity,
                                std::uint32_t* bytes, PkDatabase** database)
{
    *database = PkImageDatabase(entry);
    if (*database == nullptr)
        return nullptr;
    PkFileStore* store = (*database)->Store();
    const std::uint32_t position = entry->ImagePosition();
    try {
        return store->ReadPayload(position, buffer, capacity, bytes);
    } catch (const PkException& fault) {
        // As an archive over the image reports it: the object named, not only the position.
        store->Corrupt(fault.Code(), PkFaultSite{position, entry->Id()});
    }
}

bool PkImageFirstWords(const PkRodEntry* entry, std::uint32_t* first, std::uint32_t* second, PkDatabase** database)
{
    *database = PkOpenDatabaseOfImage(entry);
    if (*database == nullptr)
        return false;
    // Only a sound block of the file's image in memory; anything else is left to PkImageHead, which reads
    // it as a load would and reports the damage it finds.
    std::uint32_t bytes = 0;
    const std::uint8_t* payload = (*database)->Store()->SoundPayloadInImage(entry->ImagePosition(), &bytes);
    if (payload == nullptr)
        return false;
    // A block holds at least 32 bytes: its payload has room for both words.
    *first = PkReadBe32(payload);
    *second = PkReadBe32(payload + 4);
    return true;
}

PkObject* PkDatabase::ObjectOfEntry(PkRodEntry* entry)
{
    if (!entry || entry->IsDeleted())
        return nullptr;
    if (PkObject* object = entry->Object())
        return object;
    PkDatabase* database = PkDatabaseOfIndex(entry->DatabaseIndex());
    return database && database->IsOpen() ? database->LoadObject(entry) : nullptr;
}

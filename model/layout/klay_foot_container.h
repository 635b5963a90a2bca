// KlayFootContainer (class 12027): the library root of a layout database (root KR11). It names the four
// managers of the library and keeps the table of dimension settings records that the library's footprints
// share: a footprint names its record by index, the container counts each record's users so that equal
// settings are stored once. Record 0 always exists and is never freed; another record exists exactly while
// its usage count is not 0.
//
// Stored after the KlayContainer part (big-endian), in the current format (version 803 on):
//
//   4 references: footprint manager, padstack group manager, padstack manager, pad manager
//   u32 N settings slots; per slot a u32 presence word, 1 followed by a 36-byte settings record
//   (klay_dim_settings_record.h); usage counts: u32 count, then each u32 count
//
// Older forms: up to 801 the references and one presence word with at most one record (slot 0); 802 as the
// current form without usage counts. Slot 0's usage count of an older form is the number of footprints of
// the library; the other records of an 802 container count one use each, so none is taken for free.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"
#include "pattern/kpat_dim_settings.h"

class KlayFootprintMgr;
class KlayPadMgr;
class KlayPadstkGrpMgr;
class KlayPadstkMgr;

class KlayFootContainer : public KlayContainer {
    PK_PERSISTENT_CLASS(KlayFootContainer, KlayClassFootContainer)

public:
    KlayFootContainer(KlayFootprintMgr* footprints, KlayPadstkGrpMgr* groups, KlayPadstkMgr* padstacks, KlayPadMgr* pads);
    explicit KlayFootContainer(PkArchive& archive);
    ~KlayFootContainer() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayFootprintMgr* FootprintManager() const;
    KlayPadstkGrpMgr* PadstkGrpManager() const;
    KlayPadstkMgr* PadstkManager() const;
    KlayPadMgr* PadManager() const;

    // The settings record of an index; null beyond the table or for a free slot.
    const KpatDimSettings* GetRecord(std::int32_t index) const;
    std::int32_t RecordCount() const { return m_records.Count(); }
    std::int32_t UsageCount(std::int32_t index) const;
    // The index of the first present record equal to the given one; the table count when none (or null).
    std::int32_t FindRecord(const KpatDimSettings* record) const;
    // One more user of an equal record, or a new record (a copy, or the default for null) in the first free
    // slot; its index, or -1 when the heap has no room.
    std::int32_t AddRecordUse(const KpatDimSettings* record);
    // One user less; a record other than 0 whose count reaches 0 is freed.
    void ReleaseRecordUse(std::int32_t index);

private:
    void ReadSettings(PkArchive& archive, std::int32_t version);
    bool ReadSlot(PkArchive& archive, std::int32_t index);
    std::int32_t FootprintCount() const;
    void FreeRecords();
    KpatDimSettings* RecordAt(std::int32_t index) const;

    KlayRef m_footprints;
    KlayRef m_groups;
    KlayRef m_padstacks;
    KlayRef m_pads;
    KlayWordArray m_records;   // KpatDimSettings pointers in the database heap; 0 = free slot
    KlayWordArray m_usage;     // users of each record
};

// The library root of the database that holds an object; null when the database has none.
KlayFootContainer* KlayLibraryOf(const PkObject* object);

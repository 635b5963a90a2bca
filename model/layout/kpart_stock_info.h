// KpartStockInfo (class 15008): stock information of a part, named and kept in the stock-information
// dictionary of the part library; the part lists it too (KpartPart::RemoveStockInfo). Stored after the
// KlayIDObject part (big-endian):
//
//   i32 identifier of its part (-1 for none)
//
// Deleting it takes it out of its part's list.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_id_object.h"

class KpartPart;

class KpartStockInfo : public KlayIDObject {
    PK_PERSISTENT_CLASS(KpartStockInfo, KpartClassStockInfo)

public:
    explicit KpartStockInfo(const char* name) : KlayIDObject(name) {}
    explicit KpartStockInfo(PkArchive& archive);
    ~KpartStockInfo() override;

    void Write(PkArchive& archive) override;
    KlayDictionary* GetDictionary() override;
    const char* TypeTag() const override { return "ss_stockinfo"; }

    // The part, loaded on demand; null for -1 or an identifier that names no part.
    KpartPart* GetPart() const;
    std::int32_t PartId() const { return m_partId; }
    // Marks modified and names the part (-1 for null).
    void SetPart(const KpartPart* part);

private:
    std::int32_t m_partId = -1;
};

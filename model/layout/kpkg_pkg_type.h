// KpkgPkgType (class 16004): a package type of the package library, named and kept in the package-type
// dictionary of root KR10; its two codes are 16-bit fields of their own. Stored after the KlayIDObject part
// (big-endian):
//
//   u8 values 1 to 4; i16 first code; i16 second code
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_id_object.h"

class KpkgPkgType : public KlayIDObject {
    PK_PERSISTENT_CLASS(KpkgPkgType, KpkgClassPkgType)

public:
    explicit KpkgPkgType(const char* name) : KlayIDObject(name) {}
    explicit KpkgPkgType(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KlayDictionary* GetDictionary() override;
    const char* TypeTag() const override { return "ss_pkgtype"; }
    void SetFirstCode(std::int16_t code) override { SetModified(); m_firstCode = code; }
    std::int16_t GetFirstCode() const override { return m_firstCode; }
    void SetSecondCode(std::int16_t code) override { SetModified(); m_secondCode = code; }
    std::int16_t GetSecondCode() const override { return m_secondCode; }

    // Kept and written back; not read by this system.
    std::uint8_t values[4] = {};

private:
    std::int16_t m_firstCode = 0;
    std::int16_t m_secondCode = 0;
};

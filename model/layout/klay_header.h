// KlayHeader (class 10006): the header of a layout database, root KR18: which kind of database it is, the
// format version its objects were written in, and the coordinate precision. Stored after the object header:
//
//   name (store string); i32 database kind (0-9: 0 board, 2 footprint library, 7 panel);
//   i32 value A; i32 format version (1201 now); u8 precision flag (1: units of 1e-7 mm, 0: 1e-5 mm);
//   u8 flag B; i16 value C
//
// The name, value A, flag B and value C are read, kept and written unchanged.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "objectdb/pk_object.h"
#include "objectdb/pk_string.h"

#include <cstdint>

enum : std::int32_t {
    KlayKindBoard = 0,
    KlayKindFootprintLibrary = 2,
    KlayKindPanel = 7,
    KlayFormatVersion = 1201,
};

class KlayHeader : public PkObject {
    PK_PERSISTENT_CLASS(KlayHeader, KlayClassHeader)

public:
    KlayHeader(std::int32_t kind, std::int32_t version, std::uint8_t precision, const char* name = "");
    explicit KlayHeader(PkArchive& archive);
    ~KlayHeader() override { ReleaseMembers(); }

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override { m_name.Clear(); }

    std::int32_t GetKind() const { return m_kind; }
    std::int32_t GetVersion() const { return m_version; }
    std::uint8_t GetPrecision() const { return m_precision; }
    const char* Name() const { return m_name.Text(); }
    // Marks the header modified and sets the stored format version.
    void SetVersion(std::int32_t version);

private:
    PkString m_name;
    std::int32_t m_kind;
    std::int32_t m_valueA = 0;
    std::int32_t m_version;
    std::uint8_t m_precision;
    std::uint8_t m_flagB = 0;
    std::int16_t m_valueC = 0;
};

// KrulMapper (class 14018) and the mappers built on it: the jumper (14043) and the bypass (14044); the
// component-map entry (krul_comp_map.h) is a mapper too. GetKind tells them apart: 0 plain mapper and
// component-map entry, 1 jumper, 2 bypass. This system keeps their texts and numbers and writes them back
// unchanged. Stored after the object header, big-endian:
//
//   KrulMapper   mapper part: 7 string members; i16; i16
//   KrulJumper   mapper part; property list
//   KrulBypass   mapper part; property list; 5 string members
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_list.h"
#include "model/layout/klay_string.h"
#include "model/rules/krul_class_ids.h"

class KrulMapper : public KlayObject {
    PK_PERSISTENT_CLASS(KrulMapper, KrulClassMapper)

public:
    KrulMapper() = default;
    explicit KrulMapper(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    // The one operation it adds.
    virtual std::int32_t GetKind() const { return 0; }

    KlayString texts[7];
    std::int16_t values[2] = {};
};

// A mapper with a property list after the mapper part (the jumper, the bypass and the component-map
// entry keep theirs at different places and read it themselves).
class KrulPropMapper : public KrulMapper {
public:
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }

protected:
    KrulPropMapper() { m_props.SetOwner(this); }
    explicit KrulPropMapper(PkArchive& archive) : KrulMapper(archive) { m_props.SetOwner(this); }
    ~KrulPropMapper() override { m_props.Release(); }
    void ReleaseMembers() override;

    KlayPropList m_props;
};

class KrulJumper : public KrulPropMapper {
    PK_PERSISTENT_CLASS(KrulJumper, KrulClassJumper)

public:
    KrulJumper() = default;
    explicit KrulJumper(PkArchive& archive);

    void Write(PkArchive& archive) override;
    std::int32_t GetKind() const override { return 1; }
};

class KrulBypass : public KrulPropMapper {
    PK_PERSISTENT_CLASS(KrulBypass, KrulClassBypass)

public:
    KrulBypass() = default;
    explicit KrulBypass(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    std::int32_t GetKind() const override { return 2; }

    KlayString more[5];
};

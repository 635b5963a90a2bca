// KparaDimension (class 17071, parameter kind 0): the dimension drawing settings of a design. When a design
// opens, the viewer copies them into the process's dimension settings (GetDefaults). Stored after the
// KparaParaBase part, big-endian, no padding:
//
//   offset  size  member
//   0       4     i32 arrow length (0: no arrowheads)
//   4       8     f64 arrow angle, radians
//   12      4     i32 dot size (0: no dot)
//   16      4     i32 text frame margin
//   20      4     i32 first extension-line offset
//   24      4     i32 second extension-line offset
//   28      4     i32 line width
//   32      4     u32 flag word: bit 0 text frame, bit 1 frame only around toleranced texts; other bits are
//                 dropped on reading and written 0
//   36      4     i32 text outline switch
//   40      4     i32 plot switch (only the value 1 counts)
//
// An object written in the format of version 1100 has the same layout, but its flag word is 1 only for a
// frame around every text (a frame restricted to toleranced texts is written as no frame; kpara_flag_pair.h).
#pragma once

#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_para_base.h"
#include "objectdb/pk_object.h"

#include <cstdint>

struct KpatDimSettings;

// The members of a KparaDimension, in stored order.
struct KparaDimValues {
    std::int32_t arrowLength = 0;
    double arrowAngle = 0.0;
    std::int32_t dotSize = 0;
    std::int32_t textFrameMargin = 0;
    std::int32_t extensionOffset1 = 0;
    std::int32_t extensionOffset2 = 0;
    std::int32_t lineWidth = 0;
    bool textFrame = false;
    bool frameOnlyWithTolerance = false;
    std::int32_t textOutline = 0;
    std::int32_t plotSwitch = 0;

    bool operator==(const KparaDimValues&) const = default;
};

class KparaDimension : public KparaParaBase {
    PK_PERSISTENT_CLASS(KparaDimension, KparaClassDimension)

public:
    static constexpr std::uint32_t kTextFrameBit = 0x1;
    static constexpr std::uint32_t kToleranceOnlyBit = 0x2;

    // A new object with every member 0.
    KparaDimension() = default;
    explicit KparaDimension(PkArchive& archive);

    void Write(PkArchive& archive) override;
    // Reports (20385, error) for version 1100 when the frame is restricted to toleranced texts.
    void CheckDowngrade(const PkDowngradeReport& report, std::int32_t version) override;
    std::int32_t GetParamKind() const override { return KparaKindDimension; }
    int CopyFrom(KparaParaBase* other) override;

    const KparaDimValues& Values() const { return m_values; }
    // Replaces the members and marks the object modified.
    void SetValues(const KparaDimValues& values);

    // Copies the members into a settings record, in its field order, and returns it.
    KpatDimSettings& GetValues(KpatDimSettings& settings) const;
    // GetValues into the process-wide dimension settings.
    void GetDefaults() const;
    // The settings of a design that opens: the process-wide record is reset to its defaults, then takes the
    // design's dimension parameters when there are any (null: none), so that a design without them does
    // not inherit the settings of the design opened before it.
    static void ApplyDesignDefaults(const KparaDimension* dimension);

private:
    KparaDimValues m_values;
};

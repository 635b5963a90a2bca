// KmrlTool (class 18008): a drill tool, listed by drill tool tables. Stored after the object header:
//
//   offset  size  field
//   0       2+L   name (u16 L counting the zero, 0 for none; L bytes)
//   +0      4     diameter in database units (100000 = 1 mm; 100000 when new)
//   +4      2×4   settings 1 to 4 (-1, 0, 0, 0 when new; not interpreted)
//
// A copy into another database takes the name, a diameter above 0 (otherwise 21222 and the copy keeps
// 100000) and settings 1 to 3; setting 4 stays 0.
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/mrl/kmrl_class_ids.h"
#include "model/mrl/kmrl_lib_object.h"

#include <array>
#include <cstdint>
#include <tuple>

class KmrlTool final : public KlayObject, public KmrlLibObject {
    PK_PERSISTENT_CLASS(KmrlTool, KmrlClassTool)

public:
    // A new tool named by the text (not checked).
    explicit KmrlTool(const char* name);
    explicit KmrlTool(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    PkObject* CloneInto(const PkObject* target) const override;
    int DeleteDependants() override { return 1; }

    const KlayString& Name() const { return m_name; }
    std::int32_t Diameter() const { return m_diameter; }
    const std::array<std::int16_t, 4>& Settings() const { return m_settings; }

private:
    auto Members() { return std::tie(m_name, m_diameter, m_settings[0], m_settings[1], m_settings[2], m_settings[3]); }

    KlayString m_name;
    std::int32_t m_diameter = 100000;
    std::array<std::int16_t, 4> m_settings{-1, 0, 0, 0};
};

// KmrlPanelSpec (class 18024): a panel specification, an entry of a manufacturing library that owns a board
// specification and a design rule of the rule database. Stored after the entry part (kmrl_lib_prim.h):
//
//   offset  size  field
//   0       4     board specification (object identifier, -1 none)
//   4       4     design rule (object identifier, -1 none)
//   8       52    values 1 to 13, i32 each (not interpreted)
//
// Nothing makes a panel specification: it is only loaded. Deleting it deletes the board specification and
// the design rule. Their own destructors clear the board specification's dictionary and the design rule's
// tables first, so the rule classes need not be known here.
#pragma once

#include "model/layout/klay_ref.h"
#include "model/mrl/kmrl_lib_prim.h"
#include "model/mrl/kmrl_members.h"

#include <array>
#include <cstdint>

class KmrlPanelSpec : public KmrlLibPrim {
    PK_PERSISTENT_CLASS(KmrlPanelSpec, KmrlClassPanelSpec)

public:
    static constexpr int kValueCount = 13;

    explicit KmrlPanelSpec(PkArchive& archive);
    ~KmrlPanelSpec() override;

    void Write(PkArchive& archive) override;

    const KlayRef& BoardSpec() const { return m_boardSpec; }
    const KlayRef& DesignRule() const { return m_designRule; }
    const std::array<std::int32_t, kValueCount>& Values() const { return m_values; }

private:
    auto Members()
    {
        return std::tuple_cat(std::tie(m_boardSpec, m_designRule), KmrlTie(m_values));
    }

    KlayRef m_boardSpec;
    KlayRef m_designRule;
    std::array<std::int32_t, kValueCount> m_values{};
};

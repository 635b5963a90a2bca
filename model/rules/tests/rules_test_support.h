// Test support of the rule family: a database file written by the layout builder (every family
// registered, user property names for the rule properties), opened again through the store, whose objects
// the tests load by identifier and compare with stored images; byte helpers for the rule classes' stored
// forms.
#pragma once

#include "model/layout/tests/layout_test_support.h"

#include "objectdb/pk_rod_table.h"
#include "testing/layout/layout_images.h"
#include "testing/temp_dir.h"

#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The user property names of the rule files, in this order (ids -1, -2, ...).
inline const std::vector<std::string> kRuleUserProps{"netMaxParallelLeng", "io", "pairNetName", "voltage",
                                                      "shieldZDir", "crsTkDriverGrp", "crsTkReceiverGrp"};
inline constexpr std::int16_t kPropParallel = -1;
inline constexpr std::int16_t kPropIo = -2;
inline constexpr std::int16_t kPropPairNetName = -3;
inline constexpr std::int16_t kPropVoltage = -4;
inline constexpr std::int16_t kPropShield = -5;
inline constexpr std::int16_t kPropDriver = -6;
inline constexpr std::int16_t kPropReceiver = -7;

inline BeBytes& F32(BeBytes& b, float value)
{
    return b.U32(std::bit_cast<std::uint32_t>(value));
}

class RulesFileTest : public LayoutMemoryTest {
protected:
    ~RulesFileTest() override { Close(); }

    // Writes a board database through `fill`, then opens it (for writing when asked).
    void Build(const std::function<void(LayoutDbBuilder&)>& fill, bool write = false)
    {
        Close();
        m_path = m_dir.File("rules" + std::to_string(++m_files) + ".pcb");
        {
            LayoutDbBuilder builder(m_path, m_classes);
            ASSERT_TRUE(builder.IsOpen());
            builder.AddUserNames({"u"});
            builder.AddUserPropNames(kRuleUserProps);
            builder.AddHeader(KlayKindBoard);
            builder.AddStatus(true);
            fill(builder);
            ASSERT_TRUE(builder.Close());
        }
        Reopen(write);
    }
    void Reopen(bool write = false)
    {
        Close();
        m_open = std::make_unique<PkDatabase>(m_classes);
        ASSERT_TRUE(m_open->Open(m_path.c_str(), write ? PkDatabase::kReadWrite : PkDatabase::kReadOnly, 0600, false));
        KErrorStack::Clear();
    }
    void Close()
    {
        if (m_open)
            m_open->Close();
        m_open.reset();
    }
    template <class X>
    X* Object(std::int32_t id)
    {
        return dynamic_cast<X*>(m_open->ObjectOfId(id));
    }
    bool Modified(std::int32_t id)
    {
        return (m_open->Rods().GetEntry(m_open.get(), id)->flags & kPkEntryModified) != 0;
    }

    TstTempDir m_dir;
    std::string m_path;
    std::unique_ptr<PkDatabase> m_open;
    int m_files = 0;
};

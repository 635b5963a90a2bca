// Test support of the logical board: a database file written by the layout builder (with the logical
// board's classes registered), opened again through the store, whose objects the tests load by
// identifier, read the modified marks of, and compare with their stored images.
#pragma once

#include "model/layout/tests/layout_test_support.h"

#include "objectdb/pk_rod_table.h"
#include "testing/layout/layout_images.h"
#include "testing/layout/netlist_builder.h"
#include "testing/temp_dir.h"

#include <functional>
#include <memory>
#include <string>

class NetlistFileTest : public LayoutMemoryTest {
protected:
    ~NetlistFileTest() override { Close(); }

    // Writes a board database through `fill`, then opens it (for writing when asked: loads that change an
    // object mark it modified only then).
    void Build(const std::function<void(LayoutDbBuilder&)>& fill, bool write = false)
    {
        Close();
        const std::string path = m_dir.File("netlist" + std::to_string(++m_files) + ".pcb");
        {
            LayoutDbBuilder builder(path, m_classes);
            ASSERT_TRUE(builder.IsOpen());
            builder.AddUserNames({"u"});
            builder.AddUserPropNames({"virtualPad"});
            builder.AddHeader(KlayKindBoard);
            builder.AddStatus(true);
            fill(builder);
            ASSERT_TRUE(builder.Close());
        }
        m_open = std::make_unique<PkDatabase>(m_classes);
        ASSERT_TRUE(m_open->Open(path.c_str(), write ? PkDatabase::kReadWrite : PkDatabase::kReadOnly, 0600, false));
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
    bool Modified(std::int32_t id) { return (m_open->Rods().GetEntry(m_open.get(), id)->flags & kPkEntryModified) != 0; }

    TstTempDir m_dir;
    std::unique_ptr<PkDatabase> m_open;
    int m_files = 0;
};

// Test support of the technology, part, package and mark classes: reading an image as an object of a given
// stored version (the archive's object, identifier 0, takes that version in its database), and the board of
// every family class with its older images, opened in the store.
#pragma once

#include "layout_test_support.h"

#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"
#include "testing/layout/families_board.h"
#include "testing/temp_dir.h"

#include <memory>

inline void TstAtVersion(PkArchive& archive, std::int32_t version)
{
    archive.Database()->Rods().MakeEntry(archive.Database(), 0)->SetVersion(version);
}

// A reader that loads an object of class X from an image of the given version.
template <class X>
std::function<void(PkArchive&)> TstReadAs(std::int32_t version = 1201)
{
    return [version](PkArchive& archive) {
        TstAtVersion(archive, version);
        X object(archive);
    };
}

// An image whose byte at `at` is set to 0x7F: a count or an object identifier that begins there then asks
// for more than the image holds or names no object.
inline std::vector<std::uint8_t> TstPoisoned(std::vector<std::uint8_t> image, std::size_t at)
{
    image.at(at) = 0x7F;
    return image;
}

class FamiliesBoardTest : public LayoutMemoryTest {
protected:
    // Writes the board with its older images and opens it in the store (writable when asked).
    void OpenBoard(bool write = false)
    {
        m_path = m_dir.File("families.pcb");
        ASSERT_TRUE(TstWriteFamiliesBoard(m_path, m_classes, &m_old));
        m_open = std::make_unique<PkDatabase>(m_classes);
        ASSERT_TRUE(m_open->Open(m_path.c_str(), write ? PkDatabase::kReadWrite : PkDatabase::kReadOnly, 0600, false));
    }
    ~FamiliesBoardTest() override
    {
        if (m_open)
            m_open->Close();
    }
    template <class X>
    X* Object(std::int32_t id)
    {
        return dynamic_cast<X*>(m_open->ObjectOfId(id));
    }

    TstTempDir m_dir;
    std::string m_path;
    TstOldFamilyImages m_old;
    std::unique_ptr<PkDatabase> m_open;
};

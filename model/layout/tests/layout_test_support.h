// Test support of the layout model: a memory database with the layout classes registered, in which tests
// make objects, write stored forms through an archive and read byte strings back.
#pragma once

#include "foundation/k_error_stack.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_object.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_class.h"
#include "objectdb/pk_exception.h"
#include "testing/be_bytes.h"
#include "testing/layout/layout_builder.h"
#include "testing/memory_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The names of a dictionary's objects in iteration order.
inline std::vector<std::string> TstDictionaryNames(KlayDictionary* dictionary)
{
    std::vector<std::string> names;
    KlayDictIter it(dictionary);
    for (KlayObject* object = it.Begin(); object; object = it.Next())
        names.emplace_back(object->GetDictName());
    return names;
}

class LayoutMemoryTest : public ::testing::Test {
protected:
    LayoutMemoryTest()
        : m_classes(MakeClasses()), m_bytes(std::make_shared<TstMemoryFile::Bytes>()), m_database(m_classes, m_bytes)
    {
        m_database.Open("layout", PkDatabase::kCreate, 0600, false);
        KErrorStack::Clear();
    }
    ~LayoutMemoryTest() override
    {
        m_database.Close();
        m_classes->Release();
    }

    static PkClassTable* MakeClasses()
    {
        PkClassTable* classes = PkClassTable::Create();
        TstRegisterLayoutClasses(classes);
        return classes;
    }

    // The bytes that `fill` writes through an archive.
    Bytes Written(const std::function<void(PkArchive&)>& fill)
    {
        PkArchive archive(&m_database, 0, PkArchive::kNoImage, PkArchive::kWriteMode);
        fill(archive);
        archive.Flush();
        Bytes bytes(static_cast<std::size_t>(archive.Position() - archive.ImagePosition()));
        m_database.Store()->ReadBytes(archive.ImagePosition(), bytes.data(), bytes.size());
        return bytes;
    }
    // Runs `read` on an archive over the given bytes in a database (this test's by default).
    void ReadFrom(const Bytes& bytes, const std::function<void(PkArchive&)>& read, PkDatabase* database = nullptr)
    {
        database = database ? database : &m_database;
        PkArchive writer(database, 0, PkArchive::kNoImage, PkArchive::kWriteMode);
        writer.Write(bytes.data(), bytes.size());
        writer.Flush();
        PkArchive reader(database, 0, writer.ImagePosition(), PkArchive::kReadMode);
        read(reader);
    }
    // Whether reading the bytes refuses them as a damaged image. Each case reads in a fresh database, since
    // a refusal leaves its database damaged.
    bool Refuses(const Bytes& bytes, const std::function<void(PkArchive&)>& read)
    {
        TstMemoryDatabase scratch(m_classes, std::make_shared<TstMemoryFile::Bytes>());
        scratch.Open("scratch", PkDatabase::kCreate, 0600, false);
        bool refused = false;
        try {
            ReadFrom(bytes, read, &scratch);
        } catch (const PkException&) {
            refused = true;
        }
        return refused && scratch.IsDamaged();
    }

    template <class X, class... Args>
    X* Make(Args&&... args)
    {
        return new (&m_database) X(std::forward<Args>(args)...);
    }

    PkClassTable* m_classes;
    std::shared_ptr<TstMemoryFile::Bytes> m_bytes;
    TstMemoryDatabase m_database;
};

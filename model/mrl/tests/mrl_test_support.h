// Test support of the manufacturing library: two open databases written through the design-database builder
// (the second one is the target of copies), objects made or loaded from stored images in the first, the
// bytes an object's Write produces, and whether an image is refused as damaged.
#pragma once

#include "foundation/k_error_stack.h"
#include "model/layout/klay_container.h"
#include "model/mrl/kmrl_messages.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_class.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_file_store.h"
#include "objectdb/pk_rod_table.h"
#include "testing/be_bytes.h"
#include "testing/design_db_builder.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/mrl_builder.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The versions a stored image is loaded at: the family reads every version alike.
inline constexpr std::int32_t kMrlVersions[] = {800, 1100, 1201};

class MrlTest : public ::testing::Test {
protected:
    MrlTest() : m_classes(PkClassTable::Create())
    {
        TstRegisterLayoutClasses(m_classes);
        m_db = std::make_unique<DesignDbBuilder>(m_dir.File("a.pcb"), m_classes);
        m_other = std::make_unique<DesignDbBuilder>(m_dir.File("b.pcb"), m_classes);
        KErrorStack::Clear();
    }
    ~MrlTest() override
    {
        m_db.reset();
        m_other.reset();
        m_classes->Release();
    }

    PkDatabase& Db() { return m_db->Database(); }
    DesignDbBuilder& Builder() { return *m_db; }
    template <class X, class... Args>
    X* Make(Args&&... args)
    {
        return m_db->Create<X>(std::forward<Args>(args)...);
    }
    // An object of the second database, the target of copies.
    PkObject* Target()
    {
        if (!m_target)
            m_target = m_other->Create<KlayContainer>(0);
        return m_target;
    }
    // An image placed in the first database and loaded.
    template <class T>
    T* Load(std::int32_t classId, const Bytes& bytes, std::int32_t version = DesignDbBuilder::kCurrentVersion)
    {
        T* object = dynamic_cast<T*>(Db().ObjectOfId(m_db->PlaceImage(classId, version, bytes)));
        EXPECT_NE(object, nullptr) << classId;
        return object;
    }
    // Loads the image at every version of kMrlVersions: each loads as its class, unmarked, and writes the
    // same bytes back.
    void ExpectReadsBack(std::int32_t classId, const Bytes& bytes)
    {
        for (const std::int32_t version : kMrlVersions) {
            SCOPED_TRACE(std::to_string(classId) + " at " + std::to_string(version));
            PkObject* loaded = Load<PkObject>(classId, bytes, version);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->GetClassId(), classId);
            EXPECT_EQ(WrittenOf(loaded), bytes);
            EXPECT_FALSE(IsModified(loaded));
        }
    }
    // The identifier that the next object or image of the first database gets.
    std::int32_t NextId() { return Db().Rods().NextId(); }
    Bytes WrittenOf(PkObject* object)
    {
        return Written([object](PkArchive& archive) { object->Write(archive); });
    }
    Bytes Written(const std::function<void(PkArchive&)>& fill)
    {
        PkArchive archive(&Db(), 0, PkArchive::kNoImage, PkArchive::kWriteMode);
        fill(archive);
        archive.Flush();
        Bytes bytes(static_cast<std::size_t>(archive.Position() - archive.ImagePosition()));
        Db().Store()->ReadBytes(archive.ImagePosition(), bytes.data(), bytes.size());
        return bytes;
    }
    // Runs `read` on an archive over the given bytes.
    void ReadFrom(const Bytes& bytes, const std::function<void(PkArchive&)>& read)
    {
        PkArchive writer(&Db(), 0, PkArchive::kNoImage, PkArchive::kWriteMode);
        writer.Write(bytes.data(), bytes.size());
        writer.Flush();
        PkArchive reader(&Db(), 0, writer.ImagePosition(), PkArchive::kReadMode);
        read(reader);
    }
    // Whether loading the image refuses it as damaged: a PkException, and the database marked damaged.
    bool Refuses(std::int32_t classId, const Bytes& bytes)
    {
        DesignDbBuilder scratch(m_dir.File("scratch.pcb"), m_classes);
        bool refused = false;
        try {
            scratch.Database().ObjectOfId(scratch.PlaceImage(classId, DesignDbBuilder::kCurrentVersion, bytes));
        } catch (const PkException&) {
            refused = true;
        }
        return refused && scratch.Database().IsDamaged();
    }
    static bool IsModified(const PkObject* object) { return (object->GetRodEntry()->flags & kPkEntryModified) != 0; }
    static bool IsDeleted(const PkRodEntry* entry) { return entry->IsDeleted(); }
    static std::int32_t PinsOf(PkObject* object)
    {
        return object->GetDatabase()->Rods().PinCount(object->GetId());
    }
    static std::int32_t Code(int n = 0) { return KErrorStack::Top() < n ? -1 : KErrorStack::CodeAt(n); }
    static std::int32_t Severity(int n = 0) { return KErrorStack::Top() < n ? -1 : KErrorStack::SeverityAt(n); }

    TstTempDir m_dir;
    PkClassTable* m_classes;
    std::unique_ptr<DesignDbBuilder> m_db;
    std::unique_ptr<DesignDbBuilder> m_other;
    PkObject* m_target = nullptr;
};

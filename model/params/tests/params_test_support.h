// Test support of the parameter classes: a parameter list owner for tests (class 30201), the memory-database
// fixture of the layout tests with the parameter classes registered, and a file database written through
// the design-database builder (stored images placed with their versions) and reopened.
#pragma once

#include "model/layout/tests/layout_test_support.h"
#include "model/params/kpara_para_base.h"
#include "model/params/kpara_register.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"
#include "testing/design_db_builder.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/param_images.h"
#include "testing/temp_dir.h"

#include <memory>
#include <string>
#include <vector>

// A stored image of a class as a version wrote it.
struct TstImage {
    std::int32_t classId;
    std::int32_t version;
    Bytes bytes;
};

// A parameter root for tests: stored after the object header, the list head (reference to the last
// element, i32 count).
class TstParamOwner : public KlayObject, public KparaParamListOwner {
    PK_PERSISTENT_CLASS(TstParamOwner, 30201)

public:
    TstParamOwner() = default;
    explicit TstParamOwner(PkArchive& archive) : KlayObject(archive) { KpcbReadListHead(m_head, archive); }

    void Write(PkArchive& archive) override
    {
        KlayObject::Write(archive);
        KlayWriteListHead(archive, m_head);
    }
    KlayListHead& ParamListHead() override { return m_head; }
    bool Append(KparaParaBase* element) { return KlayListAppend(this, element, KparaParaBase::ListKind()); }

private:
    KlayListHead m_head;
};

inline void TstRegisterParamClasses(PkClassTable* table)
{
    KparaRegisterClasses(table);
    table->Register(PkTypedClass<TstParamOwner>::Get());
}

class ParamsTest : public LayoutMemoryTest {
public:
    // A new object of class X in the test's memory database.
    template <class X, class... Args>
    X* MakeObject(Args&&... args)
    {
        return Make<X>(std::forward<Args>(args)...);
    }

protected:
    ParamsTest() { TstRegisterParamClasses(m_classes); }

    // A new builder over the test's file (replacing it).
    std::unique_ptr<DesignDbBuilder> Builder()
    {
        auto builder = std::make_unique<DesignDbBuilder>(Path(), m_classes);
        EXPECT_TRUE(builder->IsOpen());
        return builder;
    }
    // The test's file, opened again, read-only unless asked (a previous reopening is closed first).
    PkDatabase& Reopened(bool writable = false)
    {
        m_reopened.reset();
        m_reopened = std::make_unique<PkDatabase>(m_classes);
        const auto mode = writable ? PkDatabase::kReadWrite : PkDatabase::kReadOnly;
        EXPECT_TRUE(m_reopened->Open(Path().c_str(), mode, 0600, false));
        return *m_reopened;
    }
    // Writes the images into a new file and reopens it for writing; the images' identifiers, in order.
    std::vector<std::int32_t> Place(const std::vector<TstImage>& images)
    {
        std::vector<std::int32_t> ids;
        m_reopened.reset();
        {
            auto b = Builder();
            for (const TstImage& image : images)
                ids.push_back(b->PlaceImage(image.classId, image.version, image.bytes));
            EXPECT_TRUE(b->Close());
        }
        Reopened(true);
        return ids;
    }
    // The identifier that the first image of the next Place gets (so that images can name each other).
    std::int32_t FirstImageId()
    {
        m_reopened.reset();
        return Builder()->Database().Rods().NextId();
    }
    // The object of an identifier of the reopened file as a T (null, with a failure, when it is not one).
    template <class T>
    T* Loaded(std::int32_t id)
    {
        T* object = dynamic_cast<T*>(m_reopened->ObjectOfId(id));
        EXPECT_NE(object, nullptr) << id;
        return object;
    }
    // One image placed and loaded.
    template <class T>
    T* LoadImage(std::int32_t classId, std::int32_t version, const Bytes& bytes)
    {
        return Loaded<T>(Place({{classId, version, bytes}})[0]);
    }
    // The bytes the object's Write produces.
    Bytes WrittenOf(PkObject* object)
    {
        return Written([&](PkArchive& a) { object->Write(a); });
    }
    static bool IsModified(const PkObject* object) { return (object->GetRodEntry()->flags & kPkEntryModified) != 0; }
    static void ClearModified(const PkObject* object) { object->GetRodEntry()->flags &= ~kPkEntryModified; }
    std::string Path() const { return m_dir.File("params.pcb"); }

    TstTempDir m_dir;
    std::unique_ptr<PkDatabase> m_reopened;
};

// Test support of the parameter classes: a parameter list owner for tests (class 30201), the memory-database
// fixture of the layout tests with the parameter classes registered, and a file database written through
// the design-database builder and reopened.
#pragma once

#include "model/layout/tests/layout_test_support.h"
#include "model/params/kpara_para_base.h"
#include "model/params/kpara_register.h"
#include "objectdb/pk_database.h"
#include "testing/design_db_builder.h"
#include "testing/temp_dir.h"

#include <memory>
#include <string>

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
protected:
    ParamsTest() { TstRegisterParamClasses(m_classes); }

    // A new builder over the test's file (replacing it).
    std::unique_ptr<DesignDbBuilder> Builder()
    {
        auto builder = std::make_unique<DesignDbBuilder>(Path(), m_classes);
        EXPECT_TRUE(builder->IsOpen());
        return builder;
    }
    // The test's file, opened again read-only (a previous reopening is closed first).
    PkDatabase& Reopened()
    {
        m_reopened = std::make_unique<PkDatabase>(m_classes);
        EXPECT_TRUE(m_reopened->Open(Path().c_str(), PkDatabase::kReadOnly, 0600, false));
        return *m_reopened;
    }
    std::string Path() const { return m_dir.File("params.pcb"); }

    TstTempDir m_dir;
    std::unique_ptr<PkDatabase> m_reopened;
};

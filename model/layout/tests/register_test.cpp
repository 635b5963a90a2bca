// Registration of the layout model's classes: the core identifiers map to their classes, unused and
// abstract identifiers stay unknown, registering again changes nothing, and the shape and dimension
// tables are chained to live as long as the table.
#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_dim_figures.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_register.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_text.h"
#include "objectdb/pk_class.h"
#include "objectdb/pk_object.h"

#include <gtest/gtest.h>

TEST(RegisterTest, CoreIdentifiersMapToTheirClasses)
{
    PkClassTable* table = PkClassTable::Create();
    EXPECT_EQ(KlayRegisterCoreClasses(table), 1);
    const std::size_t count = table->Count();
    EXPECT_EQ(table->Find(KlayClassHeader), PkTypedClass<KlayHeader>::Get());
    EXPECT_EQ(table->Find(10001), PkTypedClass<KlayDictionary>::Get());
    EXPECT_EQ(table->Find(10020), PkTypedClass<KlayUserNameTbl>::Get());
    for (std::int32_t id : {10000, 10003, 10004, 10005, 10006, 10007, 10008, 10018, 10019, 10020, 10021})
        EXPECT_NE(table->Find(id), nullptr) << id;
    for (std::int32_t id : {10002, 10009, 10017, 12011, 12010})
        EXPECT_EQ(table->Find(id), nullptr) << id;
    KlayRegisterCoreClasses(table);
    EXPECT_EQ(table->Count(), count);
    table->Release();
}

TEST(RegisterTest, ShapeAndDimensionTablesOutliveEveryTableTheyAreChainedTo)
{
    for (int round = 0; round < 2; ++round) {
        const std::int32_t shapes = KlayGeoClassTable()->RefCount();
        const std::int32_t dimensions = KlayDimFigureClasses()->RefCount();
        PkClassTable* table = PkClassTable::Create();
        table->AddRef();   // a database holding the table already
        KlayRegisterLayoutClasses(table);
        KlayRegisterLayoutClasses(table);
        // One reference for each of the two the chaining table holds; registering again adds none.
        EXPECT_EQ(KlayGeoClassTable()->RefCount(), shapes + 2);
        EXPECT_EQ(KlayDimFigureClasses()->RefCount(), dimensions + 2);
        EXPECT_EQ(table->Find(PkObject::kClassId), PkTypedClass<PkObject>::Get());
        EXPECT_EQ(table->Find(KlayClassGeoSurface), nullptr);   // a look-up does not follow the chain
        EXPECT_NE(KlayGeoClassTable()->Find(KlayClassGeoSurface), nullptr);
        EXPECT_EQ(table->Find(KlayClassText), PkTypedClass<KlayText>::Get());
        EXPECT_EQ(table->Find(KlayClassLayoutPrim), nullptr);
        table->Release();
        table->Release();
        EXPECT_EQ(KlayGeoClassTable()->RefCount(), shapes);
        EXPECT_EQ(KlayDimFigureClasses()->RefCount(), dimensions);
        EXPECT_GE(shapes, 1);
    }
}

// Registration of the layout model's classes: see klay_register.h.
#include "model/layout/klay_register.h"

#include "model/layout/klay_config.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_trash.h"
#include "objectdb/pk_class.h"

int KlayRegisterCoreClasses(PkClassTable* table)
{
    table->Register(PkTypedClass<KlayConfigMgr>::Get());
    table->Register(PkTypedClass<KlayDictionary>::Get());
    table->Register(PkTypedClass<KlayStringTbl>::Get());
    table->Register(PkTypedClass<KlayTrash>::Get());
    table->Register(PkTypedClass<KlayHeader>::Get());
    table->Register(PkTypedClass<KlayContainer>::Get());
    table->Register(PkTypedClass<KlayConfig>::Get());
    table->Register(PkTypedClass<KlayTrashMngr>::Get());
    table->Register(PkTypedClass<KlayPropNameTbl>::Get());
    table->Register(PkTypedClass<KlayUserNameTbl>::Get());
    table->Register(PkTypedClass<KlayDBStatus>::Get());
    table->Register(PkTypedClass<KlayPropObject>::Get());
    return 1;
}

PkClassTable* KlayShapeClassTable()
{
    // The process keeps one reference for the life of the program; each chaining table takes another.
    static PkClassTable* const table = PkClassTable::Create();
    return table;
}

PkClassTable* KlayDimensionClassTable()
{
    static PkClassTable* const table = PkClassTable::Create();
    return table;
}

int KlayRegisterLayoutClasses(PkClassTable* table)
{
    // KlayPropOwner and KlayIDObject are abstract bases answering with the store's generic descriptor.
    table->Register(PkTypedClass<PkObject>::Get());
    table->Register(PkTypedClass<PkObject>::Get());
    PkClassTable* shapes = KlayShapeClassTable();
    for (KlayGeoClass* shape : {KlayGeoDonut::Descriptor(), KlayGeoCircle::Descriptor(),
                           KlayGeoOblong::Descriptor(), KlayGeoOval::Descriptor(), KlayGeoText::Descriptor(),
                           KlayGeoPolyline::Descriptor()})
        shapes->Register(shape);
    KlayRegisterPatShapes(shapes);
    // The shape and dimension tables live for the process (their static pointers keep one reference each);
    // chaining hands one more over.
    for (PkClassTable* chained : {KlayShapeClassTable(), KlayDimensionClassTable()}) {
        chained->AddRef();
        table->Chain(chained);
    }
    return 1;
}

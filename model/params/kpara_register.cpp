// Registration of the design-parameter classes: see kpara_register.h.
#include "model/params/kpara_register.h"

#include "model/params/kpara_dimension.h"
#include "objectdb/pk_class.h"

int KparaRegisterClasses(PkClassTable* table)
{
    table->Register(PkTypedClass<PkObject>::Get());   // KparaParaBase
    table->Register(PkTypedClass<KparaDimension>::Get());
    return 1;
}

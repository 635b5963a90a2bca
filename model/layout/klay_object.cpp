// The layout object base: see klay_object.h.
#include "model/layout/klay_object.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_database.h"

// Supplies the default behaviour of layout objects. The dictionary operations report a severe
// error here, so a class must override them before its objects go into a name dictionary. The
// property helpers reach the list through two virtual getters, one for lookups and one for
// changes; where the getter gives null they answer null or 0, or do nothing. The attach point is
// built on these helpers as two separate value properties.
void KlayObject::SetDictNext(KlayObject*)
{
    KReportSevereError(KlayMsgIllegalVirtual);
}

KlayObject* KlayObject::GetDictNext()
{
    KReportSevereError(KlayMsgIllegalVirtual);
    return nullptr;
}

const char* KlayObject::GetDictName()
{
    KReportSevereError(KlayMsgIllegalVirtual);
    return nullptr;
}

KlayPropEntry* KlayObject::FirstProp()
{
    KlayPropList* list = GetPropList();
    return list ? list->First() : nullptr;
}

KlayPropEntry* KlayObject::FindPropById(std::int32_t id)
{
    KlayPropList* list = GetPropList();
    return list ? list->Find(id) : nullptr;
}

KlayPropEntry* KlayObject::FindPropByName(const char* text)
{
    KlayPropList* list = GetPropList();
    return list ? list->FindByName(text) : nullptr;
}

KlayPropEntry* KlayObject::SetProp(std::int32_t id, const char* text, bool convert)
{
    KlayPropList* list = GetMutablePropList();
    return list ? list->SetText(id, text, convert) : nullptr;
}

KlayPropEntry* KlayObject::SetValueProp(std::int32_t id, std::int32_t value)
{
    KlayPropList* list = GetMutablePropList();
    return list ? list->SetValue(id, value) : nullptr;
}

int KlayObject::RemoveProp(KlayPropEntry* entry)
{
    KlayPropList* list = GetMutablePropList();
    return list ? list->Remove(entry) : 0;
}

void KlayObject::ReleasePropList()
{
    if (KlayPropList* list = GetMutablePropList())
        list->Clear();
}

void KlayObject::CopyProps(KlayObject* source)
{
    if (KlayPropList* list = GetMutablePropList())
        list->CopyFrom(source);
}

KgeoPoint KlayObject::GetPropPair(int* flag)
{
    const KlayPropEntry* x = FindPropById(KlayPropAttachPointX);
    const KlayPropEntry* y = FindPropById(KlayPropAttachPointY);
    // One property alone counts as none: with only x = 500 stored, the flag is 0 and the point is
    // (0, 0).
    if (flag)
        *flag = x && y ? 1 : 0;
    return x && y ? KgeoPoint{x->Value(), y->Value()} : KgeoPoint{0, 0};
}

int KlayObject::SetPropPair(const KgeoPoint& point)
{
    KlayPropEntry* x = FindPropById(KlayPropAttachPointX);
    KlayPropEntry* y = FindPropById(KlayPropAttachPointY);
    // A missing pair already reads back as (0, 0), so storing the origin creates nothing and
    // leaves the object unmodified. If either property exists, both are written.
    if (!x && !y && point.x == 0 && point.y == 0)
        return 1;
    SetModified();
    if (x)
        x->SetValue(point.x);
    else
        x = SetValueProp(KlayPropAttachPointX, point.x);
    if (y)
        y->SetValue(point.y);
    else
        y = SetValueProp(KlayPropAttachPointY, point.y);
    // Either entry is null here only if it was missing and could not be created, for example in an
    // object without a property list.
    return x && y ? 1 : 0;
}

KlayDatabase* KlayDatabaseOf(const PkObject* object)
{
    // The cast gives null when the application data is not a layout database.
    return dynamic_cast<KlayDatabase*>(PkDatabase::AppDataOf(object));
}

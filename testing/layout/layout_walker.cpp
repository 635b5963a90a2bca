// Walking the roots of a layout database: see layout_walker.h.
#include "testing/layout/layout_walker.h"

#include "model/layout/klay_config.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_id_object.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_trash.h"
#include "testing/layout/param_walker.h"

#include <cstring>

namespace {

// Touches every entry of a property list, names included.
int WalkProps(KlayPropList* list)
{
    int entries = 0;
    for (const KlayPropEntry* entry = list ? list->First() : nullptr; entry; entry = entry->Next()) {
        const char* name = entry->GetName();
        const char* text = entry->Text();
        entries += (name ? 1 : 0) + (text ? static_cast<int>(std::strlen(text) > 0) : entry->Value() != 0);
    }
    return entries;
}

int WalkList(PkObject* owner, const KlayListKind& kind)
{
    int visited = 0;
    KlayListIter it(owner, kind);
    for (PkObject* element = it.First(); element; element = it.Next()) {
        ++visited;
        if (auto* trash = dynamic_cast<KlayTrash*>(element)) {
            trash->Trashed().Get();
            WalkProps(&trash->Props());
        }
    }
    return visited;
}

int WalkDictionary(KlayDictionary* dictionary)
{
    int visited = 0;
    KlayDictIter it(dictionary);
    for (KlayObject* object = it.Begin(); object; object = it.Next()) {
        ++visited;
        if (const char* name = object->GetDictName())
            dictionary->Find(name);
        WalkProps(object->GetPropList());
    }
    return visited;
}

int WalkObject(PkObject* object)
{
    if (!object)
        return 0;
    if (auto* table = dynamic_cast<KlayStringTbl*>(object)) {
        for (std::int32_t i = 1; i <= table->Count(); ++i)
            table->GetText(i);
    } else if (auto* dictionary = dynamic_cast<KlayDictionary*>(object)) {
        return 1 + WalkDictionary(dictionary);
    } else if (auto* trash = dynamic_cast<KlayTrashMngr*>(object)) {
        return 1 + WalkList(trash, KlayTrash::ListKind());
    } else if (auto* configs = dynamic_cast<KlayConfigMgr*>(object)) {
        return 1 + WalkList(configs, KlayConfig::ListKind());
    } else if (auto* properties = dynamic_cast<KlayPropObject*>(object)) {
        WalkProps(&properties->List());
    } else if (auto* named = dynamic_cast<KlayObject*>(object)) {
        WalkProps(named->GetPropList());
    }
    return 1;
}

}  // namespace

int TstWalkLayoutRoots(KlayDatabase& database)
{
    int visited = 0;
    for (int n = 0; n < KlayRootCount; ++n) {
        visited += WalkObject(database.CachedRoot(n));
        visited += WalkObject(database.Root(n));
    }
    database.GetKind();
    return visited + TstWalkParamRoot(database);
}

// Fuzz target for the style files: the input is read as kui.rsc and as button_action.rsc, then every
// style, class and attribute found is looked up and its colour or font made.
#include "toolkit/ktk_attribute.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_style_database.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!file)
        return 0;
    KtkStyleDatabase db;
    db.ParseStyleFile(file);
    std::rewind(file);
    db.ParseButtonActionFile(file);
    std::fclose(file);
    KtkSetButtonActionOnPress(0);
    KtkGridSetButtonActionOnPress(0);
    for (KtkElement* s = db.GetFirstStyle(); s; s = s->GetNext()) {
        const char* style = static_cast<KtkAttrStyleElm*>(s)->GetName();
        for (KtkElement* c = s->GetFirstChild(); c; c = c->GetNext()) {
            const char* guiClass = static_cast<KtkAttrKindElm*>(c)->GetName();
            for (KtkElement* a = c->GetFirstChild(); a; a = a->GetNext()) {
                KtkAttribute* attribute = db.Lookup(static_cast<KtkAttributeElm*>(a)->GetAttribute()->GetName(),
                                                    guiClass, style);
                if (attribute && attribute->IsColor())
                    static_cast<KtkAttribColor*>(attribute)->GetColor()->GetPacked();
                if (attribute && attribute->IsFont())
                    (void)static_cast<KtkAttribFont*>(attribute)->GetFont()->GetSpec();
            }
        }
    }
    return 0;
}

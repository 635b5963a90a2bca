// The fill code of a layout child, by its kind.
#include "ui/kui_bitmap.h"
#include "ui/kui_button_list.h"
#include "ui/kui_go_box.h"
#include "ui/kui_label.h"
#include "ui/kui_layout.h"
#include "ui/kui_list_box.h"
#include "ui/kui_margin.h"
#include "ui/kui_one_of.h"
#include "ui/kui_push_button.h"
#include "ui/kui_scale_bar.h"
#include "ui/kui_spacer.h"
#include "ui/kui_table.h"
#include "ui/kui_text_field.h"
#include "ui/kui_tk_adapter.h"

// The first test that holds decides. IsA also accepts the names of base classes, so the order
// matters as soon as one of the tested types derives from another.
int KuiFillCode(KuiObject* object)
{
    if (!object)
        return 0;
    for (const char* fixed : {KuiPushButton::kTypeName, KuiCheckBox::kTypeName, KuiLabel::kTypeName,
                              KuiBitmap::kTypeName, KuiCheckList::kTypeName, KuiRadioList::kTypeName}) {
        if (object->IsA(fixed))
            return 3;
    }
    // A margin has no code of its own: it passes on its child's, through nested margins as well,
    // and an empty margin answers 0.
    if (object->IsA(KuiMargin::kTypeName)) {
        KuiObject* child = static_cast<KuiMargin*>(object)->Child();
        return child ? KuiFillCode(child) : 0;
    }
    if (object->IsA(KuiSpacer::kTypeName))
        return KuiFillCodeOfMode(static_cast<KuiSpacer*>(object)->FillMode());
    if (object->IsA(KuiTable::kTypeName))
        return KuiFillCodeOfMode(static_cast<KuiTable*>(object)->FillMode());
    // The state is read at each call, so the same field can answer differently once its editable
    // flag changes.
    if (object->IsA(KuiTextField::kTypeName))
        return static_cast<KuiTextField*>(object)->State().Has(kKuiTextEditable) ? 1 : 3;
    if (object->IsA(KuiScaleBar::kTypeName))
        return static_cast<KuiScaleBar*>(object)->Direction() == 1 ? 2 : 1;
    if (object->IsA(KuiOptionList::kTypeName)) {
        // Modes 1 and 2 give 3, mode 3 gives 2, and every other value, 0 included, gives 1.
        const int mode = static_cast<KuiOptionList*>(object)->Mode();
        return mode == 1 || mode == 2 ? 3 : mode == 3 ? 2 : 1;
    }
    // The box answers from its own fill mode; unlike with a margin, the children are not asked.
    if (object->IsA(KuiGOBox::kTypeName))
        return KuiFillCodeOfMode(static_cast<KuiGOBox*>(object)->FillMode());
    if (object->IsA(KuiOneOf::kTypeName))
        return KuiFillCodeOfMode(static_cast<KuiOneOf*>(object)->FillMode());
    // The adapter supplies a finished code, so there is no conversion by KuiFillCodeOfMode.
    if (object->IsA(KuiTkAdapter::kTypeName))
        return static_cast<KuiTkAdapter*>(object)->FillCode();
    return 0;
}

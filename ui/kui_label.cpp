// Labels.
#include "ui/kui_label.h"

#include "toolkit/ktk_session.h"
#include "toolkit/ktk_text.h"
#include "ui/kui_layout.h"

// The label's text lives in this object and is mirrored into one toolkit widget per realisation
// slot. Realize fills a reserved slot from the stored text, and SetText updates that text and the
// widgets already made, so a slot realised later starts with the current text.
KuiLabel::KuiLabel(const char* text, int minimumCharacters, int minimumLines, int alignment, int keptValue)
    : text_(text), alignment_(alignment), minimumCharacters_(minimumCharacters),
      minimumLines_(minimumLines), keptValue_(keptValue)
{
}

void KuiLabel::Realize(KtkObjectBase* /*parent*/, int slot)
{
    if (SlotState(slot) != KuiSlotState::Reserved)
        return;
    KtkTextLabel* label = nullptr;
    {
        // The inner block ends the style scope right after the widget is made, so the calls below
        // run outside it.
        KuiWidgetStyleScope style(*this);
        label = KtkCreateTextLabel(text_.Text(), KuiToolkitHorizontal(alignment_), minimumCharacters_, minimumLines_);
    }
    if (!label)
        return;
    widgets_.SetWidget(slot, label);
    if (!IsEnabled())
        label->Disable();
    label->SetText(text_.Text());
}

int KuiLabel::SetText(const char* text)
{
    text_.SetText(text);
    for (int slot = 0; slot < widgets_.Count(); ++slot) {
        // A slot may still be without a widget; it is skipped here.
        if (KtkObjectBase* widget = widgets_.Widget(slot))
            static_cast<KtkTextLabel*>(widget)->SetText(text);
    }
    return widgets_.Count();
}

// The control peers' shared helpers.
#include "toolkit/qt/ktk_map_control.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_mb_text.h"
#include "toolkit/ktk_object.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_fonts.h"

namespace {

// Builds toolkit events on the stack and sends them through the session's dispatcher, and answers
// small questions about an object's text size, siblings and parent panel. The senders share this
// function, which returns the event's result word once dispatching is over. Without a session
// nothing is sent and the word keeps its earlier value, so a preset result becomes the answer.
int dispatch(KtkEvent& event)
{
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->Dispatch(&event);
    return event.result;
}

}  // namespace

// A null owner, or one without a font, is measured with a null font specification.
KgeoPoint KtkMapMeasureOwnerText(KtkObjectBase* owner, const char* text, int length, bool withPrefix)
{
    KtkFont* font = owner ? owner->GetFont() : nullptr;
    return KtkMapMeasureTextBox(text, font ? font->GetSpec() : nullptr, length, withPrefix);
}

void KtkMapTellParentPanel(KtkObjectBase* owner)
{
    KtkObjectBase* parent = owner ? owner->GetParentObject() : nullptr;
    if (parent && parent->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(parent)->UpdateChildSize(owner);
}

// Walks back along the sibling chain, so the cost grows with the position. The third child gives
// 2; the first child and a null object give 0.
int KtkMapSiblingIndex(const KtkObjectBase* object)
{
    int index = 0;
    for (const KtkElement* e = object ? object->GetPrevious() : nullptr; e; e = e->GetPrevious())
        ++index;
    return index;
}

// The target must not be null, since its geometry box is copied into the event.
void KtkMapSendClick(KtkObjectBase* target)
{
    KtkEvent event(KtkEv::Click);
    event.button = 1;
    event.target = target;
    event.targetBox = *target->GetGeometryBox();
    dispatch(event);
}

void KtkMapSendActivate(KtkObjectBase* list, void* item, int index)
{
    KtkEvent event(KtkEv::Activate);
    event.target = list;
    event.item = item;
    event.value = index;
    dispatch(event);
}

// The result is preset before dispatching, so it comes back unchanged unless a handler alters it.
int KtkMapSendSimple(int kind, KtkObjectBase* target, int value, int result)
{
    KtkEvent event(kind);
    event.result = result;
    event.target = target;
    event.targetBox = *target->GetGeometryBox();
    event.value = value;
    return dispatch(event);
}

// The offsets come in as bytes and go out as characters: in a text of one single-byte, one
// double-byte and one single-byte character, start 1 and end 3 give the positions 1 and 2. An
// insertion, where both offsets are equal, is counted once.
int KtkMapSendTextChange(KtkObjectBase* owner, const char* text, int byteLength, int start, int end, const char* current)
{
    KtkEvent event(KtkEv::TextChange);
    event.target = owner;
    event.targetBox = *owner->GetGeometryBox();
    const auto* bytes = reinterpret_cast<const unsigned char*>(current ? current : "");
    event.position.x = KtkMbCharCount(bytes, start);
    event.position.y = start == end ? event.position.x : KtkMbCharCount(bytes, end);
    event.value = byteLength;
    event.SetText(text);
    return dispatch(event);
}

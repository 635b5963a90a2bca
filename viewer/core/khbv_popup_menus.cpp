// The canvas's popup menus: see khbv_popup_menus.h.
#include "viewer/core/khbv_popup_menus.h"

#include "foundation/k_config.h"
#include "platform/res/res_module.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "ui/kapp_app.h"
#include "ui/kui_graphics.h"
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_comments.h"
#include "viewer/core/khbv_context.h"

#include <cstring>

namespace {

// A menu entry as Fill reads it: a null name adds a separator, otherwise one of the two labels is
// shown and the name travels with the item as its command. When the item is chosen, Run looks that
// name up in the table of the menu's callback, so a new item needs an entry of the same spelling
// there, or choosing it does nothing.
struct Item {
    const char* name;       // null: a separator
    const char* japanese;   // Shift-JIS
    const char* english;
};

constexpr Item kNext{"next", "\x8e\x9f\x8c\xf3\x95\xe2(&N)", "&Next"};
// The literal is split after \x83 because a hex escape takes every hex digit that follows, and the
// letter A would be read as part of the number. kDataCancel is split before its f for the same
// reason.
constexpr Item kAnother{"another", "\x83" "A\x83i\x83U\x81[(&A)", "&Another"};
constexpr Item kCancel{"cancel", "\x83L\x83\x83\x83\x93\x83Z\x83\x8b(&E)", "Canc&El"};
constexpr Item kCopy{"copy", "\x83R\x83s\x81[(&C)", "&Copy"};
constexpr Item kMove{"move", "\x88\xda\x93\xae(&M)", "&Move"};
constexpr Item kDelete{"delete", "\x8f\xc1\x8b\x8e(&D)", "&Delete"};
constexpr Item kEraseRuler{"eraseRuler", "\x82\xe0\x82\xcc\x82\xb3\x82\xb5\x8f\xc1\x8b\x8e(&C)", "&Clear Ruler"};
constexpr Item kDataCancel{"dcancel", "\x83" "f\x81[\x83^\x83L\x83\x83\x83\x93\x83Z\x83\x8b(&E)", "Data Canc&El"};
constexpr Item kSeparator{nullptr, nullptr, nullptr};

// A C-interface function a command runs.
struct Command {
    const char* name;
    void (*run)(KhbvContext*);
};

// The comment functions answer a result a menu has no use for.
void CommentCopy(KhbvContext* context) { KhbvCommentCopy(context); }
void CommentMove(KhbvContext* context) { KhbvCommentMove(context); }
void CommentDelete(KhbvContext* context) { KhbvCommentDelete(context); }

// Serves both the request menu and the canvas menu, which offers only "cancel" from it.
constexpr Command kRequestCommands[] = {{"next", KhbvNext}, {"another", KhbvAnother}, {"cancel", KhbvCancel}};
// KhbvCommentCopy, KhbvCommentMove and KhbvCommentDelete go in through the wrappers above because
// run must point to a function returning void.
constexpr Command kCommentCommands[] = {{"next", KhbvNext}, {"copy", CommentCopy}, {"move", CommentMove},
                                        {"delete", CommentDelete}, {"cancel", KhbvCancel}};
constexpr Command kRulerCommands[] = {{"next", KhbvNext}, {"dcancel", KhbvCancelLastPoint}, {"eraseRuler", KhbvClearRuler}};

// The data pointer must be the KhbvContext that Fill registered, since the cast back from void* is
// unchecked. Other event kinds, a null context or a missing text are ignored, as is a name the
// table lacks.
template <std::size_t N>
void Run(const Command (&commands)[N], void* data, KtkEvent* event)
{
    if (event == nullptr || event->kind != KtkEv::MenuCommand || data == nullptr || event->Text() == nullptr)
        return;
    for (const Command& command : commands) {
        if (std::strcmp(command.name, event->Text()) == 0) {
            command.run(static_cast<KhbvContext*>(data));
            return;
        }
    }
}

void RequestCallback(void* data, KtkEvent* event) { Run(kRequestCommands, data, event); }
void CommentCallback(void* data, KtkEvent* event) { Run(kCommentCommands, data, event); }
void RulerCallback(void* data, KtkEvent* event) { Run(kRulerCommands, data, event); }

// The language is settled here once, so a menu keeps its labels until a new one is built.
void Fill(KtkPopupMenu& menu, std::initializer_list<Item> items, bool japanese, KtkEventCallback callback,
          KhbvContext* context)
{
    for (const Item& item : items) {
        if (item.name == nullptr)
            menu.AddSeparator();
        else
            menu.AddItem(japanese ? item.japanese : item.english, KtkItemCommand, item.name);
    }
    menu.SetCallback(callback, context);
}

}  // namespace

HbvRequestMenu::HbvRequestMenu(KhbvContext* context, bool japanese)
{
    Fill(*this, {kNext, kAnother, kSeparator, kCancel}, japanese, RequestCallback, context);
}

HbvCommentMenu::HbvCommentMenu(KhbvContext* context, bool japanese)
{
    Fill(*this, {kNext, kSeparator, kCopy, kMove, kSeparator, kDelete, kSeparator, kCancel}, japanese, CommentCallback,
         context);
}

HbvCanvasMenu::HbvCanvasMenu(KhbvContext* context, bool japanese)
{
    // RequestCallback is enough here, as its table already maps "cancel" to KhbvCancel.
    Fill(*this, {kCancel}, japanese, RequestCallback, context);
}

HbvRulerMenu::HbvRulerMenu(KhbvContext* context, bool japanese)
{
    Fill(*this, {kNext, kSeparator, kEraseRuler, kSeparator, kDataCancel}, japanese, RulerCallback, context);
}

bool KhbvMenusInJapanese()
{
    return ResUserLanguage(KGetConfigVar("KLANG")) == ResLanguage::Japanese;
}

// Takes over the menu in every case: without a main canvas or widget to hold it, the menu is
// deleted at once, so the caller must not count on the pointer afterwards.
void KhbvSetCanvasMenu(KhbvContext* context, KtkPopupMenu* menu)
{
    KAppCanvas* canvas = context != nullptr ? context->MainCanvas() : nullptr;
    KtkGraphics* widget = canvas != nullptr && canvas->graphics != nullptr ? canvas->graphics->Widget() : nullptr;
    if (widget == nullptr) {
        if (menu != nullptr)
            menu->DeleteSelf();
        return;
    }
    // Setting the menu that is already in place must not delete it, hence the comparison with the
    // previous one.
    if (KtkPopupMenu* previous = widget->SetPopupMenu(menu); previous != nullptr && previous != menu)
        previous->DeleteSelf();
}

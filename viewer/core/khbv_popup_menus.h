// The canvas's popup menus of the right mouse button, one kind per situation: the request menu while an
// object is picked (next, another, cancel), the comment menu while a comment is picked (next, copy, move,
// delete, cancel), the canvas menu in area zoom, pan and comment placing (cancel), and the ruler menu
// (next, clear the ruler, drop the last point). Each item carries a command name; choosing it calls the
// C-interface function of that name for the menu's viewer context. Labels are Japanese when the user's
// language is, else English.
//
// KhbvSetCanvasMenu puts a menu on the context's main canvas; the canvas then owns it and deletes it when
// another menu (or none) replaces it.
#pragma once

#include "toolkit/ktk_menu.h"

class KhbvContext;
class KtkEvent;

class HbvRequestMenu : public KtkPopupMenu {
public:
    HbvRequestMenu(KhbvContext* context, bool japanese);
};

class HbvCommentMenu : public KtkPopupMenu {
public:
    HbvCommentMenu(KhbvContext* context, bool japanese);
};

class HbvCanvasMenu : public KtkPopupMenu {
public:
    HbvCanvasMenu(KhbvContext* context, bool japanese);
};

class HbvRulerMenu : public KtkPopupMenu {
public:
    HbvRulerMenu(KhbvContext* context, bool japanese);
};

// True when the menus are to be labelled in Japanese (the user's language).
bool KhbvMenusInJapanese();
// Puts the menu (null: none) on the main canvas of the context, deleting the one it replaces.
void KhbvSetCanvasMenu(KhbvContext* context, KtkPopupMenu* menu);

// Helpers shared by the peers of controls (buttons, text fields, labels, lists, bars): measuring text in
// an object's font, telling a parent panel that a child's size changed, the index of an object among its
// siblings, and the toolkit events every control sends.
#pragma once

#include "foundation/kgeo_point.h"

class KtkObjectBase;

// KtkMeasureText in the owner's font: a negative length measures the whole text; without text, (length + 1)
// average characters by one line. withPrefix: "&" marks a mnemonic and is not measured.
KgeoPoint KtkMapMeasureOwnerText(KtkObjectBase* owner, const char* text, int length, bool withPrefix = false);
// The owner's parent, when it is a panel, asks the owner for its size again.
void KtkMapTellParentPanel(KtkObjectBase* owner);
// The number of siblings before the object.
int KtkMapSiblingIndex(const KtkObjectBase* object);
// Dispatches a Click (button 1) with the target's geometry box.
void KtkMapSendClick(KtkObjectBase* target);
// Dispatches an Activate of a list: the item object and its index.
void KtkMapSendActivate(KtkObjectBase* list, void* item, int index);
// Dispatches an event of the kind with the target and its geometry box; answers the event's result word.
int KtkMapSendSimple(int kind, KtkObjectBase* target, int value = 0);

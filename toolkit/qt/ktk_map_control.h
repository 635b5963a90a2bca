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
// Dispatches an event of the kind with the target, its geometry box and the value; answers the event's
// result word (preset as given).
int KtkMapSendSimple(int kind, KtkObjectBase* target, int value = 0, int result = 1);
// Dispatches a TextChange of the owner: text (null: none) of byteLength bytes replaces the bytes
// start..end of current; position holds the two as character counts. Answers the result word (0: veto).
int KtkMapSendTextChange(KtkObjectBase* owner, const char* text, int byteLength, int start, int end, const char* current);

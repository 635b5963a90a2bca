// The filter history of the net display dialog: its drop-down list holds "*" first and then at most ten
// patterns that the user typed, the newest first.
#pragma once

class KtkListBase;

// Fills a new filter list with its first item, "*", and selects it.
void HbvStartFilterHistory(KtkListBase& list);
// The list's activation: index is the chosen item, or -1 for text typed into the list. A typed text that no
// item has yet goes in after "*", the oldest pattern leaving when ten are kept already; a chosen item or a
// text already listed changes nothing.
void HbvRememberFilter(KtkListBase& list, const char* text, int index);

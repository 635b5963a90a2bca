// The language of the grid's own texts (its clipboard messages and its popup menu's labels), by the rule
// that chooses the control's resources: Japanese when KLANG is "japanese" in any case, English when KLANG
// is anything else, and, when KLANG is unset, Japanese only when the user's locale is Japanese.
// Japanese texts are in the design system's code set (Shift-JIS).
#pragma once

// 1 for Japanese texts, 0 for English ones.
int KtkGridUsesJapanese();
// The text of the language: japanese or english.
inline const char* KtkGridLabel(const char* english, const char* japanese)
{
    return KtkGridUsesJapanese() ? japanese : english;
}

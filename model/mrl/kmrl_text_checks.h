// The two checks the manufacturing library puts texts through before it stores them: names and NC codes
// must be printable, digit patterns of NC numbers must be zeros with at most one point or V.
#pragma once

// True for null, for the empty text and for a text whose every byte, taken as a signed 8-bit value, lies
// between 32 (blank) and 125 ('}'): '~' (126), DEL and every byte from 128 on fail.
bool KmrlTextIsPrintable(const char* text);
// True for null, for the empty text and for a text of '0', '.' and 'V' only that holds at most one '.' or
// 'V' ("000.000", "0000", "00V0"); false for two of them or for any other character.
bool KmrlNumberFormatIsValid(const char* text);

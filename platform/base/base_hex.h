// Hexadecimal digits, shared by the platform's readers of text forms (class identifiers, resource texts).
#pragma once

// The value 0-15 of a hexadecimal digit (either letter case); -1 for any other character.
int HexDigitValue(char c);

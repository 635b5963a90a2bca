// Bytes and characters of double-byte text in the process code set: how many bytes the first n characters
// take, and how many characters the first n bytes hold. A count below 0 means the whole string.
#pragma once

int KtkMbByteLength(const unsigned char* text, int chars);
int KtkMbCharCount(const unsigned char* text, int bytes);

// The string hash of the UI layer's name keys: h = (h << 1) XOR byte over the text (each byte taken as a
// signed 8-bit value, 32-bit unsigned arithmetic), then h XOR (h >> 10) XOR (h >> 20). A null text hashes
// to 0.
#pragma once

#include <cstdint>

std::uint32_t KuiStrHash(const char* text);
// The hash of the text that an object holds as its first member.
std::uint32_t KuiStrHashOf(const void* object);

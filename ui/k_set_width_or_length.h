// KSetWidthOrLength: stores the width-like value of a 16-byte board-shape vertex record. A fillet record
// (bit 0x80000 of its flag word) keeps it in its second word, every other record in its fourth, as the
// readers take it (KpatVertex::WidthWord).
#pragma once

#include <cstdint>

struct KpatVertex;

void KSetWidthOrLength(KpatVertex* record, std::int32_t value);

// Consistency checkers of the layout model's linked structures, for tests to run after each change (the
// store's file checker does the same for its blocks). Each answers an empty text when the structure keeps
// its invariants, else what is wrong first. They read through loads on demand, so a damaged database may
// raise PkException as any reader does.
//
//   dictionary   every object of bucket i hashes to i; no chain loops; the entry count is the number of
//                objects in the chains
//   list ring    the count is the number of elements from the first to the anchor; every element names the
//                owner; each element is its next's previous; an empty list has no anchor and count 0
#pragma once

#include <string>

class KlayDictionary;
class PkObject;
struct KlayListKind;

std::string KlayCheckDictionary(KlayDictionary& dictionary);
std::string KlayCheckListRing(PkObject& owner, const KlayListKind& kind);

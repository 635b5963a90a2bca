// Small helpers on the figures of the display database: adding figures to a display list as display
// records, hole counts of mesh planes, splitting text into words and the "[DOC]" prefix of layer names.
//
// Adding a figure: each record goes under the keys (key1, key2, pass); pass 1 normally, or passes 2 and
// 3 for a clearance (filled in the background, then outlined). Every figure draws: kinds that have no
// record of their own are drawn by a neighbouring record (a geometry surface as its outline and windows, a
// board line as a wide line, anything else by its defining points or, failing those, its box).
#pragma once

#include "foundation/k_arrays.h"

#include <cstdint>
#include <vector>

class KgeoFigure;
class KhbvDBPrim;
class KgrDisplayList;
class KpatDsmBase;
class KpatMeshPlane;
struct KpatMeshPattern;

// The display list's answer for the last record added (kNothingDrawn when nothing could be drawn).
std::intptr_t KhbvAddFigureToDisplayList(KgrDisplayList& list, int key1, int key2, const KgeoFigure& figure,
                                         bool twoPass, KpatDsmBase* mode);
// Every figure with one draw mode made for the call; 1.
int KhbvAddFiguresToDisplayList(KgrDisplayList& list, int key1, int key2, const std::vector<KgeoFigure*>& figures,
                                bool twoPass);
// Every figure of a display-database primitive, the same way (the list copies what it draws); 1.
int KhbvAddPrimToDisplayList(KgrDisplayList& list, int key1, int key2, const KhbvDBPrim& prim);
// The same with a draw mode of the caller's (a reader adding many figures makes one).
int KhbvAddFiguresWithMode(KgrDisplayList& list, int key1, int key2, const KgeoFigure* const* figures, int count,
                           bool twoPass, KpatDsmBase* mode);

// The number of holes of a mesh plane, or of the plane one mesh pattern describes (the runs of its
// hole walk); 0 for null.
int KhbvMeshHoleCount(const KpatMeshPlane* plane);
int KhbvMeshParamsHoleCount(const KpatMeshPattern* pattern);

// Appends the words of a text (cut at any delimiter character, as strtok does); the first word is always
// appended, empty when the text holds none.
void KhbvSplitString(const char* text, KStringArray& out, const char* delimiters);
// "[DOC]" (any case) in front of a name: the rest and 1; else the whole name and 0.
int KhbvStripDocPrefix(const char* name, KString& out);

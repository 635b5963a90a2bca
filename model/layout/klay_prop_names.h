// Property names. A property entry names its property by a 16-bit id: 1 and above index the process-wide
// table of built-in names (id - 1); negative ids index the user property names of the database's root KR2
// (-id, 1-based). The built-in table is read once per process from "propdefs.rsc" ($MT6_PROJECT_ROOT/kue/
// info, else $KUEROOT/info), or is the table compiled in here when no file is found. The file, read by its
// own line reader (not the .rsc syntax):
//
//   line 1       a decimal count N
//   N lines      one record each: 4 characters skipped, then the name = the run of graphic characters that
//                starts at the fifth character (none: the slot holds the placeholder text)
//   nothing else a further line is an error, as are a missing count and a missing record
//
// Lines are read up to 1024 characters (the rest of a longer line is dropped). Slots without a valid name
// hold the placeholder "CAUTION: This property has invalid code!", which never matches a name. The table has
// two parts: a look-up that meets a placeholder continues at the start of the second part (the first
// non-placeholder after the first run of placeholders); it only ever jumps forward, so every look-up ends.
#pragma once

class PkDatabase;

extern const char* const KlayPropPlaceholder;

// Builds the table once per process; later calls answer 1. 0 after pushing 20001 for a malformed file (the
// database open that asked for it fails).
int KlayLoadPropNames();
// Replaces the table by the names of a propdefs file; 0 after printing what is wrong to the error stream
// and pushing 20001 (the table is then left as it was).
int KlayLoadPropNamesFrom(const char* path);
// Forgets the table, so that the next KlayLoadPropNames reads the configuration again (tests).
void KlayResetPropNames();

// The 1-based id of a built-in name, 0 when the text is none of them.
int KlayBuiltinPropId(const char* text);
// The text of a built-in id (maybe the placeholder); null outside the table or before it is built.
const char* KlayBuiltinPropName(int id);
// The id of a name in a database: its built-in id, else minus its 1-based index in the KR2 user name table
// (added when missing); 0 when the database has no such table or the index does not fit 16 bits.
int KlayPropNameId(PkDatabase* database, const char* text);

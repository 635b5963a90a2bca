// Named roots of a layout database: "KR" followed by the root number in decimal, KR0 to KR21. These
// helpers find a root in any open store database (the layout database's instance, or a database the test
// builder writes) without the open protocol of KlayDatabase.
#pragma once

#include "model/layout/klay_fault.h"

#include <string>

class PkDatabase;
class PkObject;
struct PkRodEntry;

inline constexpr int KlayRootCount = 22;

enum : int {
    KlayRootStatus = 1,          // KlayDBStatus
    KlayRootUserPropNames = 2,   // KlayUserNameTbl
    KlayRootUserNames = 3,       // KlayStringTbl of login names
    KlayRootPadNames = 4,
    KlayRootParts = 9,
    KlayRootPackages = 10,
    KlayRootLibrary = 11,
    KlayRootTechnology = 13,
    KlayRootBoard = 14,
    KlayRootRules = 15,
    KlayRootParams = 17,
    KlayRootHeader = 18,         // KlayHeader
};

std::string KlayRootName(int number);
// The directory entry of a root, or null when the database has no such root. An identifier that names no
// object of the directory counts as no root.
PkRodEntry* KlayFindRootEntry(PkDatabase* database, int number);
// The root's object, loaded on demand; null when there is none.
PkObject* KlayFindRootObject(PkDatabase* database, int number);
// A root object as the class that the root holds (the table above): null when there is none; a root object
// of another class is damaged data.
template <class T>
T* KlayRootAs(PkObject* root)
{
    return KlayExpectClass<T>(root, root);
}
template <class T>
T* KlayFindRootAs(PkDatabase* database, int number)
{
    return KlayRootAs<T>(KlayFindRootObject(database, number));
}

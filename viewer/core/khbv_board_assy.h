// The board assemblies of a panel as the display database keeps them: one record per board met while the
// panel was read, numbered 1, 2, 3 ... in the order the boards were first met. Display primitives and
// component records carry the number of the assembly they come from; the host lists the assemblies,
// chooses one as the target board, and the object information shows the file path of an object's board.
//
// Records are kept in the order of their numbers (the position of a record is its number - 1) and found
// by name through a hash index.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class KhbvBoardNav;

struct KhbvDBBoardAssy {
    KString name;            // the navigator's board name (unique)
    KString subBoardName;    // first text of the sub-board record
    KString filePath;        // second text of the sub-board record: the board's file
    std::int32_t panel = 0;  // 1 when the board is itself a panel
    std::int32_t number = 0;
};

class KhbvBoardAssyDict {
public:
    int Count() const { return static_cast<int>(records_.size()); }
    KhbvDBBoardAssy* Find(const char* name) const;
    // The record whose number equals the low 16 bits of `number`.
    KhbvDBBoardAssy* FindById(std::int32_t number) const;
    // The record at a position (16-bit index), or null.
    KhbvDBBoardAssy* At(int index) const;
    // A new record numbered Count() + 1; null when the name is present.
    KhbvDBBoardAssy* Add(const char* name, const char* subBoardName, const char* filePath, std::int32_t panel);
    void DeleteAll();

private:
    std::vector<std::unique_ptr<KhbvDBBoardAssy>> records_;
    std::unordered_map<std::string, KhbvDBBoardAssy*> byName_;
};

// The record of the navigator's current board, or null in the main board.
KhbvDBBoardAssy* KhbvFindNavigatorBoardAssy(KhbvBoardAssyDict& dict, KhbvBoardNav* nav);
// Adds the navigator's current board: null without a current board, without its database or placement,
// or when a record of that name exists.
KhbvDBBoardAssy* KhbvAddNavigatorBoardAssy(KhbvBoardAssyDict& dict, KhbvBoardNav* nav);
// The number of the navigator's current board (found or added), 0 in the main board or without one.
std::int32_t KhbvNavigatorAssemblyNumber(KhbvBoardAssyDict* dict, KhbvBoardNav* nav);

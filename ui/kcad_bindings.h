// Bindings of the CAD context: a table that maps an input (a button with modifiers, a key) to a named
// action or a handler message. An entry is a 64-bit word whose low 3 bits are a tag:
//   tag 1  an action: the number is the entry >> 3 (1..6 the handler's own actions, 256 * k for the 25
//          further actions of a fallback handler, 32768 "ignore-next-up");
//   tag 2  a handler message: the entry with its low 3 bits cleared is a KHandlerMessage it owns;
//   tag 3  a link: the entry with its low 3 bits cleared points to one further entry, owned.
// Nothing in the system fills a table; the vocabulary and the index of an event are fixed here.
#pragma once

#include <cstdint>
#include <vector>

class KEvent;
class KHandlerMessage;

// The table index of an event: pointer buttons (1..3 from 1, 25, 49; down +0, up +9, double click +17),
// special keys from 196, plain characters 73..194; modifiers add 1 Shift, 2 Control, 4 Alt to pointer
// events and special keys; 0 when the event has no binding place.
int KCadBindingIndex(const KEvent* event);

// The number of a named action, 0 for an unknown name; and the name of a number, or null.
int KCadActionNumber(const char* name);
const char* KCadActionName(int number);

enum : int {
    kCadActionIgnoreNextUp = 32768,
    kCadFurtherActionCount = 25,
};

class KCadBindingTable {
public:
    KCadBindingTable() = default;
    ~KCadBindingTable();
    KCadBindingTable(const KCadBindingTable&) = delete;
    KCadBindingTable& operator=(const KCadBindingTable&) = delete;

    static std::uintptr_t ActionEntry(int number) { return (static_cast<std::uintptr_t>(number) << 3) | 1; }
    static std::uintptr_t MessageEntry(KHandlerMessage* message);
    static std::uintptr_t LinkEntry(std::uintptr_t further);

    // Replaces the entry at an index (the old one is destroyed).
    void Set(int index, std::uintptr_t entry);
    // The entry at an index, 0 outside the table.
    std::uintptr_t At(int index) const;

    static int Tag(std::uintptr_t entry) { return static_cast<int>(entry & 7); }
    static KHandlerMessage* MessageOf(std::uintptr_t entry);

private:
    static void Destroy(std::uintptr_t entry);

    std::vector<std::uintptr_t> entries_;
};

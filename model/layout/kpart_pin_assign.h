// KpartPinAssign (class 15007): the pin assignment of parts: their pins (each with the pad-name number that
// a part's terminal bound to it uses, kpart_part_term.h), the functions the assignment uses (it holds one
// use of each) and a group of pins per function. Named, kept in the pin-assignment dictionary of the part
// library. Stored after the KlayIDObject part (big-endian):
//
//   functions: u32 count, function ids; u32 pin count P, P pin records (kpart_pin.h); the group table
//   (short form while P is below 65535, else long); i32 use count (the parts that refer to it); u32 codes
//   (first code low, second high)
//
// Deleting it gives back its use of every listed function.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/kpart_coded_object.h"
#include "model/layout/kpart_id_list.h"
#include "model/layout/kpart_pin.h"

class KpartPinAssign : public KpartCodedObject {
    PK_PERSISTENT_CLASS(KpartPinAssign, KpartClassPinAssign)

public:
    explicit KpartPinAssign(const char* name);
    explicit KpartPinAssign(PkArchive& archive);
    ~KpartPinAssign() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayDictionary* GetDictionary() override;
    const char* TypeTag() const override { return "ss_pinassign"; }

    std::int32_t PinCount() const { return m_pins.Count(); }
    KpartPin* PinAt(std::int32_t i) const { return m_pins.At(i); }
    // At least n pins (new pins appended); false when the heap has no room.
    bool EnsurePins(std::int32_t n);
    // Lists a function with an empty group of its own and takes one use of it (marks both modified).
    bool AddFunction(class KpartFunction* function);
    const KpartIdList& Functions() const { return m_functions; }
    KpartGroupTable& Groups() { return m_groups; }

    std::int32_t UseCount() const { return m_useCount; }
    void AddUse() { SetModified(); ++m_useCount; }
    void ReleaseUse() { SetModified(); --m_useCount; }

private:
    void FreeMembers();

    KpartIdList m_functions;
    KpartPinList m_pins;
    KpartGroupTable m_groups;
    std::int32_t m_useCount = 0;
};

// Gives back one use of every function of the list (each marked modified) and empties the list: what a pin
// assignment and a gate table do when they are deleted.
void KpartReleaseFunctionUses(KpartIdList& functions);

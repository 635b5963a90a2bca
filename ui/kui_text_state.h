// KuiTextState: the text a text field or text pad keeps for itself, with or without a realised widget:
// a flag word, the 16-bit text buffer, and the text as bytes of the current code page, cached.
//
// Flag bits: 2 editable at construction (the text browser's mark on a pad); 4, 32 and 64 creation switches
// handed on to the toolkit (4 read-only on a pad); 8 the text changed since it was last committed, loaded
// or saved; 16 the cached byte text is valid.
//
// KuiModificationCallBack is asked before a change replaces [start, end) of a text field by a text; a
// derived class may refuse (0), the base allows every change.
#pragma once

#include "ui/kui_base.h"
#include "ui/kui_wchar_buffer.h"

#include <cstdint>
#include <memory>

enum : std::uint32_t {
    kKuiTextEditable = 0x2,
    kKuiTextSwitch4 = 0x4,
    kKuiTextReadOnly = 0x4,
    kKuiTextModified = 0x8,
    kKuiTextCached = 0x10,
    kKuiTextSwitch32 = 0x20,
    kKuiTextSwitch64 = 0x40,
};

class KuiTextState {
public:
    void Set(std::uint32_t bits) { flags |= bits; }
    void Clear(std::uint32_t bits) { flags &= ~bits; }
    void Assign(std::uint32_t bits, int on) { on != 0 ? Set(bits) : Clear(bits); }
    bool Has(std::uint32_t bits) const { return (flags & bits) != 0; }

    // The whole buffer as bytes, cached until the next change.
    const char* Bytes();
    // Marks the text changed: modified set, cache invalid.
    void Changed();

    std::uint32_t flags = 0;
    KuiWTextBuffer buffer;
    std::unique_ptr<char[]> cached;
};

class KtkEvent;
class KuiControl;

// The focus events of a text control's widget: the control's focus-in or focus-out action answers the
// event, and a recording macro recorder hears of it. 1 when the event was a focus event.
int KuiTextFocusEvent(KuiControl* control, KtkEvent* event);

// The text of a range of a buffer as bytes (delete[] the answer).
char* KuiBufferBytes(WCharBuffer& buffer, int start, int count);

class KuiModificationCallBack : public KuiCallBack {
public:
    static constexpr char kTypeName[] = "kui-modifycallback";
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiCallBack::IsA(name); }
    // 1 allows the change of [start, end) to text (length bytes).
    virtual int Allow(int /*start*/, int /*end*/, const char* /*text*/, int /*length*/) { return 1; }
};

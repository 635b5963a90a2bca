// KuiCellField: the in-place editor of a cell of a tabular UI object. A table object owns one and
// overrides its key operations, which decide whether the edit control goes on with its default handling
// of a key or character (1) or swallows it (0). KuiMapCellField is the edit control's logic: the platform
// edit window (KuiCellEditPeer, made by the toolkit binding's factory) reports its keys, characters,
// changes, double clicks and messages to it, and does its default handling only when told to.
//
// Without a factory (no window system) the editor keeps its text alone; every window operation does
// nothing.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <memory>

class KtkWidgetBase;
class KuiCellField;
class KuiObject;
struct KuiBox;

// Keys and messages as the edit window reports them.
enum class KuiCellKey { Return, Escape, PageUp, PageDown, Left, Up, Right, Down, Other };
enum class KuiCellMessage { Cut, Paste, Clear, ReturnRequest, EscapeRequest, Other };
// The private messages: a Return and an Escape asked for by another window, and the two that tell the
// parent that the editor was shown (2106) or destroyed (2105) while the mouse was outside the parent.
enum : int {
    kKuiCellReturnRequest = 0x0400 + 2101,
    kKuiCellEscapeRequest = 0x0400 + 2102,
    kKuiCellLeftOnDestroy = 0x0400 + 2105,
    kKuiCellLeftOnShow = 0x0400 + 2106,
};

// The platform edit window of a cell editor.
class KuiCellEditPeer {
public:
    virtual ~KuiCellEditPeer() = default;
    // A child edit window of the parent widget's window, size zero, scrolling sideways by itself;
    // right-aligned when rightAligned is 1.
    virtual bool Create(KtkWidgetBase* parent, int rightAligned) = 0;
    virtual bool HasWindow() const = 0;
    virtual void SetText(const char* text) = 0;
    virtual KString Text() const = 0;
    virtual void SetFocus() = 0;
    virtual void CaretToEnd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Move(const KuiBox& box) = 0;
    // A font of that face and height, normal weight, with the Shift-JIS character set when shiftJis.
    virtual void SetFont(const char* face, int height, bool shiftJis) = 0;
    virtual void SetLimit(int characters) = 0;
    // Types the character into the window.
    virtual void SendChar(int character) = 0;
    virtual void Paste() = 0;
    virtual int CharAtCaret() const = 0;
    // The parent's key-down of a key (repeat count 1).
    virtual void SendKeyToParent(KuiCellKey key) = 0;
    // Posts a private message to the parent window.
    virtual void PostToParent(int message) = 0;
    // 1 when the mouse cursor lies inside the parent window's rectangle.
    virtual bool PointerInsideParent() const = 0;
    // A point of the edit window in the parent window's coordinates.
    virtual void MapToParent(int* x, int* y) const = 0;
};

using KuiCellEditFactory = KuiCellEditPeer* (*)();
// The toolkit binding installs the factory of its edit windows.
void KuiSetCellEditFactory(KuiCellEditFactory factory);

// The edit control's logic: what each report of the window does. "default" answers tell the window to
// do its own handling.
class KuiMapCellField {
public:
    KuiMapCellField(KuiCellField* owner, KtkWidgetBase* parent, std::unique_ptr<KuiCellEditPeer> peer);
    ~KuiMapCellField();
    KuiMapCellField(const KuiMapCellField&) = delete;
    KuiMapCellField& operator=(const KuiMapCellField&) = delete;

    bool Create(int style);
    // Answers whether the window handles the key itself.
    bool OnKeyDown(KuiCellKey key);
    bool OnChar(int character);
    void OnChange();
    void OnLButtonDblClk(int x, int y);
    // Answers whether the message goes on to the edit window.
    bool WindowProc(KuiCellMessage message);

    KuiCellEditPeer* Peer() const { return peer_.get(); }
    KtkWidgetBase* Parent() const { return parent_; }
    KString text;
    std::int32_t modified = 0;

private:
    KuiCellField* owner_;
    KtkWidgetBase* parent_;
    std::unique_ptr<KuiCellEditPeer> peer_;
};

class KuiCellField {
public:
    // The editor's window goes into the parent object's first realised widget.
    KuiCellField(KuiObject* parent, int style, const char* text);
    virtual ~KuiCellField();
    KuiCellField(const KuiCellField&) = delete;
    KuiCellField& operator=(const KuiCellField&) = delete;

    virtual int OnReturn() { return 1; }
    virtual int OnEscape() { return 1; }
    virtual int OnUpDown(int /*up*/) { return 1; }
    virtual int OnLeftRight(int /*left*/) { return 1; }
    virtual int AcceptChar(int /*character*/) { return 1; }
    virtual void OnChange() {}
    virtual void OnDoubleClick(int /*x*/, int /*y*/) {}

    // With refresh 1 and a window, the kept text is read from the window first.
    const char* GetText(int refresh);
    void SetText(const char* text);
    void Focus();
    void Show();
    void Hide();
    void Move(const KuiBox& box);
    void SetFont(const char* face, int height);
    void SetLimit(int characters);
    void SendChar(int character);
    void Paste();
    void ClearText();
    int CharAtCaret() const;
    int IsModified() const { return edit_->modified; }
    int Limit() const { return limit_; }
    KuiMapCellField* Edit() const { return edit_.get(); }

private:
    std::int32_t limit_ = -1;
    std::unique_ptr<KuiMapCellField> edit_;
};

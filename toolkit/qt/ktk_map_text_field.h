// The peers of the single-line text field and the spin field. The text field checks every typed
// character, deletion, paste and undo against the owner's input mode and announces each as a TextChange
// that a handler may veto; Enter and leaving a changed field commit the text (TextCommit), Escape in a
// changed field reverts it. A paste inserts the clipboard's first line only, the part that was checked.
// The spin field shows the owner's value times its step, parses what is typed back into the value
// (restoring the last accepted text when it is no number in range) and has up and down arrows at its
// right edge; both report ValueChange.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

#include <string>

class KtkSpinField;
class KtkTextField;
class QLineEdit;
class QWidget;

// The operations of the text family that a single-line field or a label ignores.
template <class Base>
class KtkMapSingleLinePeer : public Base {
public:
    using Base::Base;
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    void DeleteSelection() override {}
    void Clear() override {}
    void InsertAt(const char*, int) override {}
    void ReplaceSelection(const char*) override {}
    void InsertLine(const char*, int) override {}
    void ReplaceRange(int, int, const char*) override {}
    void SetEditable(bool) override {}
    bool IsChanged() override { return false; }
    void Scroll(int, int) override {}
    void SetCaret(int) override {}
    void SetCaretColumnLine(int, int) override {}
    void ScrollToPosition(int) override {}
    bool Find(const char*, bool, bool) override { return false; }
    void Print() override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
};

class KtkMapTextField : public KtkMapSingleLinePeer<KtkMapPeer<KtkTextPeer>> {
public:
    KtkMapTextField(KtkObjectBase* owner, const char* text, int width, bool editable, bool visible);
    ~KtkMapTextField() override;

    const char* GetText() override;
    void SetSelection(int start, int end) override;
    void GetSelection(int* start, int* end) override;
    void CollapseSelection() override;
    void SelectAll() override;
    bool SetText(const char* text) override;
    void SetFocus() override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // The last committed text becomes the text; TextCommit is sent (result preset 0) and its answer
    // returned.
    int Commit();
    void Revert();

    // The window's input: true when the control may go on with it.
    bool CheckTypedText(const QString& typed);
    bool CheckBackspace();
    bool CheckForwardDelete();
    bool CheckSelectionDelete();
    // The clipboard's first line when the paste may go in, else nothing is pasted.
    bool CheckPaste(std::string& firstLine);
    bool CheckUndo();
    void OnTextChanged();
    void OnFocusIn();
    void OnFocusOut(bool toButton);
    const std::string& GetSavedText() const { return saved_; }

private:
    KtkTextField* field() const;
    QLineEdit* edit() const;
    // The selection as byte offsets into the stored text.
    void byteSelection(int& start, int& end) const;
    int sendChange(const char* text, int length, int start, int end);

    std::string text_;
    std::string saved_;
    int width_;
    bool editable_;
    bool visible_;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int commandId_ = 0;
};

class KtkMapSpinField : public KtkMapSingleLinePeer<KtkMapPeer<KtkTextPeer>> {
public:
    explicit KtkMapSpinField(KtkObjectBase* owner);
    ~KtkMapSpinField() override;

    void SetRange(int minimum, int maximum) override;
    void SetValue(int value) override;
    const char* GetText() override;
    void SetSelection(int, int) override {}
    void GetSelection(int*, int*) override {}
    void CollapseSelection() override {}
    void SelectAll() override;
    void Resize(const KgeoPoint& size) override;
    void SetGeometry(const KgeoBox& box) override;
    void Show() override;
    void Hide() override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // The typed text against the owner's format and range: true when it stands.
    bool Parse();
    // Enter: answers whether the key was used up.
    bool OnEnter();
    bool OnEscape();
    void OnTextChanged();
    // An arrow of the spin button: the value moves by delta (clamped) and ValueChange reports it.
    void OnArrow(int delta);
    const std::string& GetShownText() const { return shown_; }
    QWidget* GetSpinButton() const { return button_; }

private:
    KtkSpinField* spin() const;
    QLineEdit* edit() const;
    void restore();
    void placeButton();

    std::string shown_;
    std::string windowText_;
    int setting_ = 0;
    QWidget* button_ = nullptr;
    int commandId_ = 0;
};

// True while a text field's focus goes to a button (its commit runs then; SetFocus does nothing).
bool KtkMapTextFocusToButton();

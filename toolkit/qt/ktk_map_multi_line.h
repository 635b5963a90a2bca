// The peer of the multi-line field: a plain-text editor that keeps a copy of the text, carries out the
// field's caret, selection, insertion, scrolling, search, clipboard and print operations, announces every
// user change as a TextChange that a handler may veto, commits the text (TextCommit) when a changed field
// loses the focus, reports double clicks and offers a context menu of the editing commands. Without a
// window, insertions edit the stored text and caret.
#pragma once

#include "toolkit/qt/ktk_map_object_base.h"

#include <string>

class QMenu;
class QPlainTextEdit;

class KtkMapMultiLineField : public KtkMapPeer<KtkTextPeer> {
public:
    KtkMapMultiLineField(KtkObjectBase* owner, const char* text, bool editable, bool horizontalBar, bool verticalBar);
    ~KtkMapMultiLineField() override;

    const char* GetText() override { return text_.c_str(); }
    bool SetText(const char* text) override;
    void SetSelection(int start, int end) override;
    void GetSelection(int* start, int* end) override;
    void CollapseSelection() override;
    void SelectAll() override;
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    void DeleteSelection() override;
    void Clear() override;
    void InsertAt(const char* text, int position) override;
    void ReplaceSelection(const char* text) override;
    void InsertLine(const char* text, int line) override;
    void ReplaceRange(int start, int end, const char* text) override;
    void SetEditable(bool editable) override;
    bool IsChanged() override { return changed_ != 0; }
    void Scroll(int axis, int steps) override;
    void SetCaret(int position) override { SetSelection(position, position); }
    void SetCaretColumnLine(int column, int line) override;
    void ScrollToPosition(int position) override;
    bool Find(const char* text, bool forward, bool matchCase) override;
    void Print() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void AdjustSize(KgeoPoint& size) override;
    void CreatePeerWindow(KtkObjectBase* parent) override;

    // The window's input: true when the editor may go on with it.
    bool CheckTypedText(const QString& typed);
    bool CheckBackspace();
    bool CheckForwardDelete();
    bool CheckSelectionDelete();
    bool CheckPaste();
    bool CheckUndo();
    void OnTextChanged();
    void OnFocusOut();
    // A double click (button 1 or 3): true when a handler took it (its result word set).
    bool OnDoubleClick(int button, const QPoint& point);
    // The context menu with its entries enabled as the field's state allows.
    QMenu* PrepareContextMenu();
    QPlainTextEdit* GetEditor() const;

private:
    void byteSelection(int& start, int& end) const;
    int sendChange(const char* text, int length, int start, int end);
    // Inserts over the window's selection, the text following the window.
    void insertInWindow(const char* text);
    // Edits the stored text without a window: the bytes start..end are replaced, the caret after them.
    void replaceStored(int startChar, int endChar, const char* text);
    int charCount() const;

    std::string text_;
    bool editable_;
    bool horizontalBar_;
    bool verticalBar_;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int changed_ = 0;
    int commandId_ = 0;
    QMenu* contextMenu_ = nullptr;
};

// The message shown when a print job has been sent whole: English, or Japanese when KLANG asks for it.
const char* KtkMapPrintFinishedText();

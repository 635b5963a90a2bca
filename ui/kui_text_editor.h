// Two specialisations of the text pad: KuiTextBrowser ("kui-textbrowser"), always read-only, and
// KuiTextEditor ("kui-texteditor"), a pad bound to a file that can be made editable or read-only,
// reverted to its file and saved.
#pragma once

#include "ui/kui_text_pad.h"

class KuiTextBrowser : public KuiTextPad {
public:
    static constexpr char kTypeName[] = "kui-textbrowser";
    // flag non-zero sets flag bit 2.
    KuiTextBrowser(int rows, int columns, int switch32, int switch64, int flag);
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTextPad::IsA(name); }
};

class KuiTextEditor : public KuiTextPad {
public:
    static constexpr char kTypeName[] = "kui-texteditor";
    KuiTextEditor(int rows, int columns, int switch32, int switch64, int readOnly)
        : KuiTextPad(rows, columns, switch32, switch64, readOnly)
    {
    }
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiTextPad::IsA(name); }

    virtual void SetEditable(int flag);
    // 1 at once when the text is not modified; else loads the file again when it is a plain file (its
    // result), 0 otherwise.
    virtual int Revert();
    virtual int Save();
    // Saves the whole text; on success the path becomes the file name and the text is unmodified.
    virtual int SaveAs(const char* path);
};

/*
 * Ties a text pad to its file: a successful save adopts the path and clears the modified mark,
 * after which a revert returns at once without reading the file.
 */
#include "ui/kui_text_editor.h"

#include "foundation/k_path_name.h"
#include "toolkit/ktk_text.h"
#include "ui/kui_statics.h"

#include <ostream>

KuiTextBrowser::KuiTextBrowser(int rows, int columns, int switch32, int switch64, int flag)
    : KuiTextPad(rows, columns, switch32, switch64, 1)
{
    // The base receives 1 as its read-only argument whatever flag says; flag sets just this bit.
    state_.Assign(kKuiTextEditable, flag != 0);
}

void KuiTextEditor::SetEditable(int flag)
{
    // The bit is the inverse of flag, and widgets already made are switched along with it.
    state_.Assign(kKuiTextReadOnly, flag == 0);
    ForEachWidget([&](KtkMultiLineField* w) { w->SetEditable(flag != 0); });
}

int KuiTextEditor::Revert()
{
    if (!IsModified())
        return 1;
    const KString path(FileName());
    if (path.Length() == 0 || KPathName(path.Text()).FileKind() != 2)
        return 0;
    return LoadFile(path.Text());
}

int KuiTextEditor::Save()
{
    const KString path(FileName());
    return SaveAs(path.Text());
}

int KuiTextEditor::SaveAs(const char* path)
{
    const KString target(path);
    const int saved = SaveFile(target.Text(), 0, -1);
    // A failed save keeps the old name and the modified mark.
    if (saved != 0) {
        SetFileName(target.Text());
        ClearModified();
    } else {
        KuiMessageStream() << "Error:: KuiTextEditor: File save failed for " << target.Text() << "\n" << std::flush;
    }
    return saved;
}

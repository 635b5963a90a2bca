// The standard dialogs: file, folder, colour and font selection. They are toolkit popups whose peers run
// the platform's own dialogs when shown; the toolkit side keeps the settings and, after the dialog closed,
// the result (which the peer writes through the setters).
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_window.h"

#include <memory>
#include <vector>

class KtkFileSelectBox : public KtkPopup {
public:
    // mode 1: open, anything else: save. The filter arrays hold filterCount names and patterns.
    KtkFileSelectBox(int mode, const char* directory, const char* fileName, const char* defaultExtension,
                     int filterCount, const char* const* filterNames, const char* const* filterPatterns,
                     int multiSelect);
    // The chosen path (the first of several); null after cancel or before the dialog ran.
    virtual const char* GetResult() const { return results_.empty() ? nullptr : results_.front().Text(); }
    // Every chosen path, in the order the dialog gave them (file names may hold any character, so the
    // paths stay apart rather than joined).
    int GetResultCount() const { return static_cast<int>(results_.size()); }
    const char* GetResultAt(int i) const;
    // One path (null: none), or the list of a multi-selection.
    void SetResult(const char* result);
    void SetResults(const std::vector<KString>& results) { results_ = results; }

    int GetMode() const { return mode_; }
    const char* GetDirectory() const { return directory_.Text(); }
    void SetDirectory(const char* directory) { directory_.Assign(directory); }
    const char* GetFileName() const { return fileName_.Text(); }
    const char* GetDefaultExtension() const { return defaultExtension_.Text(); }
    int GetFilterCount() const { return static_cast<int>(filterNames_.size()); }
    const char* GetFilterName(int i) const;
    const char* GetFilterPattern(int i) const;
    int IsMultiSelect() const { return multiSelect_; }

private:
    int mode_;
    KString directory_;
    KString fileName_;
    KString defaultExtension_;
    std::vector<KString> filterNames_;
    std::vector<KString> filterPatterns_;
    std::vector<KString> results_;
    int multiSelect_;
};

class KtkDirSelectBox : public KtkPopup {
public:
    explicit KtkDirSelectBox(const char* path);
    // The initial folder before the dialog, the chosen one after it (empty after cancel).
    virtual const char* GetPath() const { return path_.Text(); }
    void SetPath(const char* path) { path_.Assign(path); }

private:
    KString path_;
};

class KtkColorDialog : public KtkPopup {
public:
    explicit KtkColorDialog(const KtkColor* initial);
    // The chosen colour; null before a choice or after cancel.
    virtual KtkColor* GetResult() const { return result_.get(); }
    void SetResultRGB(int red, int green, int blue);
    void ClearResult() { result_.reset(); }
    const KtkColor& GetInitialColor() const { return initial_; }

private:
    KtkColor initial_;
    std::unique_ptr<KtkColor> result_;
};

class KtkFontDialog : public KtkPopup {
public:
    KtkFontDialog(const char* fontName, int fontSize);
    virtual const char* GetFontName() const { return fontName_.Text(); }
    // The chosen point size in tenths; 0 after cancel.
    virtual int GetFontSize() const { return fontSize_; }
    void SetFont(const char* name, int size);

private:
    KString fontName_;
    int fontSize_;
};

extern "C" {
KtkFileSelectBox* KtkCreateFileSelectBox(int mode, const char* directory, const char* fileName,
                                         const char* defaultExtension, int filterCount, const char* const* filterNames,
                                         const char* const* filterPatterns, int multiSelect);
KtkFileSelectBox* KtkNewFileSelectBox(int mode, const char* directory, const char* fileName,
                                      const char* defaultExtension, int filterCount, const char* const* filterNames,
                                      const char* const* filterPatterns, int multiSelect);
KtkDirSelectBox* KtkCreateDirSelectBox(const char* path);
KtkDirSelectBox* KtkNewDirSelectBox(const char* path);
KtkColorDialog* KtkCreateColorDialog(const KtkColor* initial);
KtkColorDialog* KtkNewColorDialog(const KtkColor* initial);
KtkFontDialog* KtkCreateFontDialog(const char* fontName, int fontSize);
KtkFontDialog* KtkNewFontDialog(const char* fontName, int fontSize);
}

// The settings and results of the standard dialogs; their peers run the platform dialogs.
#include "toolkit/ktk_std_dialogs.h"

#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <new>

// Keeps what a standard dialog needs to start and what it chose. Each constructor stores its
// settings first and then attaches a window peer made for the object, so the peer is created when
// the settings are complete. Results come back later through the setters, and the getters read
// them from the same object. The C functions at the end wrap the constructors for callers that
// want a null pointer when allocation fails.
KtkFileSelectBox::KtkFileSelectBox(int mode, const char* directory, const char* fileName,
                                   const char* defaultExtension, int filterCount, const char* const* filterNames,
                                   const char* const* filterPatterns, int multiSelect)
    : KtkPopup(nullptr, nullptr, nullptr), mode_(mode), directory_(directory), fileName_(fileName),
      defaultExtension_(defaultExtension), multiSelect_(multiSelect)
{
    // If either array is null the box has no filters, whatever filterCount says. Names and
    // patterns are appended in pairs, so both vectors keep the same length.
    for (int i = 0; i < filterCount && filterNames && filterPatterns; ++i) {
        filterNames_.emplace_back(filterNames[i]);
        filterPatterns_.emplace_back(filterPatterns[i]);
    }
    AttachPeer(KtkGetPeerFactory()->MakeWindowPeer(this));
}

void KtkFileSelectBox::SetResult(const char* result)
{
    // Clearing first means a null result leaves the list empty, which GetResult reports as null;
    // an earlier choice can't survive a later cancel.
    results_.clear();
    if (result)
        results_.emplace_back(result);
}

// The text belongs to the entry in results_, which the next SetResult or SetResults replaces. An
// index outside 0 to count - 1 answers null.
const char* KtkFileSelectBox::GetResultAt(int i) const
{
    return i >= 0 && i < GetResultCount() ? results_[static_cast<std::size_t>(i)].Text() : nullptr;
}

const char* KtkFileSelectBox::GetFilterName(int i) const
{
    return i >= 0 && i < GetFilterCount() ? filterNames_[i].Text() : nullptr;
}

const char* KtkFileSelectBox::GetFilterPattern(int i) const
{
    // GetFilterCount counts the names; it bounds the patterns too because the constructor fills
    // both together.
    return i >= 0 && i < GetFilterCount() ? filterPatterns_[i].Text() : nullptr;
}

KtkDirSelectBox::KtkDirSelectBox(const char* path) : KtkPopup(nullptr, nullptr, nullptr), path_(path)
{
    AttachPeer(KtkGetPeerFactory()->MakeWindowPeer(this));
}

KtkColorDialog::KtkColorDialog(const KtkColor* initial) : KtkPopup(nullptr, nullptr, nullptr)
{
    // The colour is copied, so the caller's object need not outlive the dialog. With null,
    // initial_ keeps KtkColor's default.
    if (initial)
        initial_ = *initial;
    AttachPeer(KtkGetPeerFactory()->MakeWindowPeer(this));
}

void KtkColorDialog::SetResultRGB(int red, int green, int blue)
{
    // An existing result is changed in place, so a pointer got earlier from GetResult stays valid
    // and shows the new colour, until ClearResult deletes it.
    if (result_)
        result_->SetRGB(red, green, blue);
    else
        result_ = std::make_unique<KtkColor>(red, green, blue);
}

KtkFontDialog::KtkFontDialog(const char* fontName, int fontSize)
    : KtkPopup(nullptr, nullptr, nullptr), fontName_(fontName), fontSize_(fontSize)
{
    AttachPeer(KtkGetPeerFactory()->MakeWindowPeer(this));
}

// Name and size are replaced together. The size is in tenths of a point, so 120 means 12 points.
void KtkFontDialog::SetFont(const char* name, int size)
{
    fontName_.Assign(name);
    fontSize_ = size;
}

extern "C" {

// Only the New forms allocate; each Create form passes its arguments on unchanged.
KtkFileSelectBox* KtkNewFileSelectBox(int mode, const char* directory, const char* fileName,
                                      const char* defaultExtension, int filterCount, const char* const* filterNames,
                                      const char* const* filterPatterns, int multiSelect)
{
    return new (std::nothrow) KtkFileSelectBox(mode, directory, fileName, defaultExtension, filterCount, filterNames,
                                               filterPatterns, multiSelect);
}

KtkFileSelectBox* KtkCreateFileSelectBox(int mode, const char* directory, const char* fileName,
                                         const char* defaultExtension, int filterCount, const char* const* filterNames,
                                         const char* const* filterPatterns, int multiSelect)
{
    return KtkNewFileSelectBox(mode, directory, fileName, defaultExtension, filterCount, filterNames, filterPatterns,
                               multiSelect);
}

KtkDirSelectBox* KtkNewDirSelectBox(const char* path) { return new (std::nothrow) KtkDirSelectBox(path); }
KtkDirSelectBox* KtkCreateDirSelectBox(const char* path) { return KtkNewDirSelectBox(path); }
KtkColorDialog* KtkNewColorDialog(const KtkColor* initial) { return new (std::nothrow) KtkColorDialog(initial); }
KtkColorDialog* KtkCreateColorDialog(const KtkColor* initial) { return KtkNewColorDialog(initial); }

KtkFontDialog* KtkNewFontDialog(const char* fontName, int fontSize)
{
    return new (std::nothrow) KtkFontDialog(fontName, fontSize);
}

KtkFontDialog* KtkCreateFontDialog(const char* fontName, int fontSize) { return KtkNewFontDialog(fontName, fontSize); }
}

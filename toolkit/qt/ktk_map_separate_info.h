// KtkSeparateInfo: the panel placement store. Per docking name it remembers whether a dockable panel
// floated in its own frame (with the frame's position and size) or was docked, and into which dock site at
// which index. It lives in the text file ".ktksepinfo" of the home directory, one line per entry:
//
//   name FLOAT|DOCKING x y width height target side
//
// fields separated by single blanks, "***" as the target when none is recorded; a blank, other white space
// or a backslash inside a name or target is written as a backslash and three octal digits. Saving keeps,
// verbatim and first, the lines of names this store does not hold (other programs share the file), then
// writes one line per entry, into a new file renamed over the old one. Names are not unique: every lookup
// takes the first entry of the name.
//
// KtkMapDockElement moves a panel into a dock site at an index, carrying its span record along.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"
#include "toolkit/ktk_element.h"

#include <string>

class KtkObjectBase;
class KtkPanelBase;

// One line of the file kept while the file is rewritten.
class KtkStringElm : public KtkElement {
public:
    explicit KtkStringElm(const char* line) { text.Assign(line); }
    KString text;
};

class KtkSeparateElm : public KtkElement {
public:
    KtkSeparateElm();
    // A null target gives an empty one.
    KtkSeparateElm(const char* name, int floating, const KgeoPoint& position, const KgeoPoint& size, const char* target,
                   int side);
    // Copies everything but the name and the panel.
    void CopyValues(const KtkSeparateElm& other);
    // The file line of the entry, with its line feed.
    std::string FormatLine() const;

    KString name;
    KString target;
    int floating = 0;
    KgeoPoint position{0, 0};
    KgeoPoint size{0, 0};
    int side = 0;
    KtkPanelBase* panel = nullptr;
};

// The target that stands for "none recorded".
inline constexpr const char* kKtkNoDockTarget = "***";

class KtkSeparateInfo {
public:
    KtkSeparateInfo() = default;
    virtual ~KtkSeparateInfo() = default;
    KtkSeparateInfo(const KtkSeparateInfo&) = delete;
    KtkSeparateInfo& operator=(const KtkSeparateInfo&) = delete;

    // Appends one entry per well-formed line of the file; nothing without HOME or without the file.
    void Load();
    // Rewrites the file (kept foreign lines first, then the entries); nothing without HOME. The file is
    // replaced whole: when it cannot be written the old one stays as it was.
    void Save();
    KtkSeparateElm* Find(const char* name) const;
    void Add(const char* name, int floating, const KgeoPoint& position, const KgeoPoint& size, const char* target,
             int side);
    void Append(KtkSeparateElm* entry);
    void Remove(const char* name);
    KtkPanelBase* FindPanel(const char* name) const;
    // Binds the panel to the entry of its name (appending a default entry when there is none); a plain,
    // align or pane panel takes the entry's floating flag.
    void AttachPanel(const char* name, KtkPanelBase* panel);
    // Unbinds a panel that goes away from every entry bound to it; the entries and their placement stay.
    void DetachPanel(const KtkObjectBase* panel);
    void SetDockTarget(const char* name, const char* target, int side);
    void SetFloating(const char* name, int floating, const KgeoPoint& position, const KgeoPoint& size);
    // Drops the entries without a panel and docks every bound panel into its recorded target.
    void DockAllStored();

    KtkSeparateElm* First() const { return static_cast<KtkSeparateElm*>(entries_.GetFirstChild()); }
    // The file's path, empty when HOME has no value.
    static std::string FilePath();

private:
    KtkElement entries_;
};


extern "C" void KtkMapDockElement(KtkElement* panel, KtkElement* target, int position);

// The style database of the UI layer as objects resolve it. The style files (kui.rsc, read by the session)
// declare attributes (KuiAttribDef: a name and a kind) and fill named styles (KuiStyle: a table of
// attributes by lower-cased path, "background" for every class or "pushbutton.background" for one). A
// KuiStyleStack is an ordered set of styles, top first; objects resolve through a snapshot of the session's
// stack taken when they were made:
//   - the first style from the top that has the class path, or (with a class) the plain attribute, wins,
//     so a class value beats a general value of the same style and any value of a higher style beats both;
//   - colours and fonts that no style gives fall back on the session's defaults.
// Answers are cached process-wide by (stack, class pointer, attribute pointer), misses included, so the
// class and attribute texts passed to a stack must be constants that live as long as the process. The
// cache is emptied whenever a session ends, since its keys and answers point into the session.
#pragma once

#include "foundation/k_string.h"
#include "ui/kui_attrib.h"
#include "ui/kui_hash_map.h"
#include "ui/kui_list.h"

class KuiSession;

// Attribute kinds of the declarations.
enum : int { KuiAttribKindColor = 1, KuiAttribKindFont = 2, KuiAttribKindString = 3 };

struct KuiAttribDef {
    KString name;   // lower-cased
    int kind;
};

class KuiStyle {
public:
    explicit KuiStyle(const char* name);
    ~KuiStyle();
    KuiStyle(const KuiStyle&) = delete;
    KuiStyle& operator=(const KuiStyle&) = delete;

    const char* Name() const { return name_.Text(); }
    // The attribute of a lower-cased path, or null.
    KuiAttrib* Find(const char* path) const;
    // Takes the attribute; one of the same path is taken out and deleted first.
    void Replace(KuiAttrib* attribute);
    template <class Visit>
    void ForEachAttribute(Visit visit) const
    {
        attributes_.ForEach([&](const KuiNameKey&, KuiAttrib* a) { visit(a); });
    }

private:
    KuiHashMap<KuiNameKey, KuiAttrib*> attributes_{41};   // owned values
    KString name_;                                        // lower-cased
};

class KuiStyleStack {
public:
    // An empty stack with room for 3 styles; session is the session whose styles it holds.
    explicit KuiStyleStack(KuiSession* session = nullptr) : session_(session), styles_(3) {}
    KuiStyleStack(const KuiStyleStack& other) = default;
    KuiStyleStack& operator=(const KuiStyleStack&) = delete;
    virtual ~KuiStyleStack() = default;

    virtual KuiAttrib* Lookup(const char* className, const char* attribute) const;
    // The attribute's font, else the session's default font.
    virtual KuiFont* GetFont(const char* className, const char* attribute) const;
    // The attribute's colour, else the session's default colour for the attribute (KuiDefaultColorName).
    virtual KuiColor* GetColor(const char* className, const char* attribute) const;
    // The attribute's value text, or null.
    virtual const KString* GetString(const char* className, const char* attribute) const;
    // 1 when the attribute's value is "on" or "true" in any case.
    virtual int GetBool(const char* className, const char* attribute) const;

    void Push(KuiStyle* style) { styles_.Insert(0, style); }
    void Pop()
    {
        if (styles_.Count() > 0)
            styles_.RemoveAt(0);
    }
    int Count() const { return styles_.Count(); }
    KuiStyle* At(int index) const { return styles_.At(index); }
    // 1 when both hold the same styles in the same order.
    int IsSame(const KuiStyleStack& other) const;
    KuiSession* Session() const { return session_; }

private:
    KuiSession* session_;          // not owned
    KuiPtrList<KuiStyle> styles_;  // styles not owned; top at index 0
};

// The session default colour name that a colour attribute falls back on ("background" gives
// "DefaultBackground"; names without an entry give "DefaultForeground").
const char* KuiDefaultColorName(const char* attribute);

// The process-wide attribute declarations, by lower-cased name (newest first).
KuiHashMap<KuiNameKey, KuiAttribDef*>& KuiAttribDeclarations();
// Deletes every declaration.
void KuiClearAttribDeclarations();
// Empties the lookup cache of every stack.
void KuiClearStyleLookupCache();

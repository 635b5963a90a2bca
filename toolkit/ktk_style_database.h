// KtkStyleDatabase: the colours, fonts and strings of every toolkit object, read once at start from the
// style file kui.rsc (and, before it, the act-on-press switch from button_action.rsc). The file defines
// named styles; each gives attribute values per GUI class. A lookup falls back from the object's class to
// the class "Default", and from the object's style to the style "Global". The UI layer makes a style
// current for a stretch of widget creation by pushing a temporary style.
//
// In memory three lists of elements: styles (each with its GUI classes, each with its attribute values),
// the declared attributes, and the temporary-style stack. Style, class and attribute names are kept in lower
// case and compared without regard to case; a (style, class, attribute) triple has at most one value.
//
// Both files are read in logical lines of at most 2048 bytes (a backslash before the line end joins the
// next line); paths come from configuration variables of any length. A damaged file never stops the
// parse: the error goes to the error hook and the rest of the line is skipped.
#pragma once

#include "foundation/k_string.h"
#include "toolkit/ktk_element.h"

#include <cstdio>
#include <memory>

class KtkAttribute;

class KtkAttrStyleElm : public KtkElement {
public:
    explicit KtkAttrStyleElm(const char* name) : name_(name) { name_.ToLower(); }
    const char* GetName() const { return name_.Text(); }

private:
    KString name_;
};

class KtkAttrKindElm : public KtkElement {
public:
    explicit KtkAttrKindElm(const char* name) : name_(name) { name_.ToLower(); }
    const char* GetName() const { return name_.Text(); }

private:
    KString name_;
};

class KtkAttributeElm : public KtkElement {
public:
    explicit KtkAttributeElm(KtkAttribute* attribute);
    ~KtkAttributeElm() override;
    KtkAttribute* GetAttribute() const { return attribute_; }

private:
    KtkAttribute* attribute_;   // owned
};

enum : int { KtkAttrTypeColor = 1, KtkAttrTypeFont = 2, KtkAttrTypeString = 3 };

class KtkAttrEntryElm : public KtkElement {
public:
    KtkAttrEntryElm(const char* name, int type) : name_(name), type_(type) {}
    const char* GetName() const { return name_.Text(); }
    int GetType() const { return type_; }

private:
    KString name_;
    int type_;
};

class KtkTempStyle : public KtkElement {
public:
    explicit KtkTempStyle(const char* name) : name_(name), isNull_(name == nullptr) {}
    const char* GetName() const { return isNull_ ? nullptr : name_.Text(); }

private:
    KString name_;
    bool isNull_;
};

// Receives every error of the style files (the message and the physical line number).
using KtkStyleErrorHook = void (*)(void* data, const char* message, int line);

// The first class node named guiClass in the style and in it the first attribute named attribute.
KtkAttribute* KtkStyleFindAttribute(KtkAttrStyleElm* style, const char* guiClass, const char* attribute);
KtkAttributeElm* KtkStyleClassFind(KtkAttrKindElm* classNode, const char* attribute);
// Appends the value to the first class node named guiClass, making the class node when there is none.
void KtkStyleSetAttribute(KtkAttrStyleElm* style, const char* guiClass, KtkAttribute* attribute);

class KtkStyleDatabase {
public:
    KtkStyleDatabase();
    ~KtkStyleDatabase();
    KtkStyleDatabase(const KtkStyleDatabase&) = delete;
    KtkStyleDatabase& operator=(const KtkStyleDatabase&) = delete;

    // Reads button_action.rsc, then kui.rsc, from their search paths; 1 when a kui.rsc was read.
    int Load();
    // Reads one style file or one button-action file (the search picks the path for Load).
    void ParseStyleFile(std::FILE* file);
    void ParseButtonActionFile(std::FILE* file);

    KtkAttribute* Lookup(const char* attribute, const char* guiClass, const char* style);

    void PushTempStyle(const char* name);
    void PopTempStyle();
    const char* GetCurrentStyleName() const;

    KtkAttrStyleElm* GetFirstStyle() const;
    KtkAttrStyleElm* FindStyle(const char* name) const;
    KtkAttrEntryElm* FindEntry(const char* name) const;
    const char* GetPath() const { return path_.Text(); }

    void SetErrorHook(KtkStyleErrorHook hook, void* data);

private:
    bool readLine();
    char* nextToken();
    char* expectToken(const char* message);
    void report(const char* message);
    void parseStyleLine(bool& sectionActive, KtkAttrStyleElm*& current);
    void declareAttribute();
    void assignAttribute(const char* first, KtkAttrStyleElm* current);
    std::FILE* openFirst(const char* const* candidates, int count);

    std::FILE* file_ = nullptr;
    KString path_;
    char* cursor_ = nullptr;
    int lineNumber_ = 0;
    std::unique_ptr<char[]> lineBuffer_;
    int tokenStatus_ = 1;
    KtkElement styles_;        // children: KtkAttrStyleElm
    KtkElement entries_;       // children: KtkAttrEntryElm
    KtkElement tempStyles_;    // children: KtkTempStyle, the most recent first
    KtkStyleErrorHook errorHook_ = nullptr;
    void* errorHookData_ = nullptr;
};

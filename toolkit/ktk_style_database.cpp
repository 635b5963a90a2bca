// Reading kui.rsc and button_action.rsc, the lookup with its fallbacks, and the temporary-style stack.
#include "toolkit/ktk_style_database.h"

#include "foundation/k_config.h"
#include "foundation/k_os_helpers.h"
#include "toolkit/ktk_attribute.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_line_reader.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One byte more than readLine() offers to the line reader.
constexpr int kLineBufferSize = 2049;

// Token scan results.
enum : int { kToken = 1, kError = 2, kEndOfLine = 3 };

// A "#" ends a word just as a blank does, but a quote does not: quotes count only where a token
// starts, so a"b is one token of three characters.
bool isDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#'; }

// The candidate paths of a file, in search order: prefix values from configuration variables, each joined
// to its fixed tail. Paths of any length are built; one that the system cannot open is simply passed over.
struct SearchStep {
    const char* variable;
    const char* tail;
    bool pathList;      // the value is a ";"-separated list of directories
};

// An unset variable adds no path. A value that is not a list is used whole, even when it contains
// a ";".
std::vector<std::string> candidatePaths(const SearchStep* steps, int count)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const char* value = KGetConfigVar(steps[i].variable);
        if (!value)
            continue;
        if (!steps[i].pathList) {
            paths.push_back(std::string(value) + steps[i].tail);
            continue;
        }
        for (const char* p = value; *p;) {
            // n is the length up to the next ";" or the end, and empty pieces are dropped:
            // "/a;;/b" gives two paths, "/a" and "/b" with the tail.
            const std::size_t n = std::strcspn(p, ";");
            if (n > 0)
                paths.push_back(std::string(p, n) + steps[i].tail);
            p += n;
            if (*p == ';')
                ++p;
        }
    }
    return paths;
}

// The order is the precedence. openFirst() stops at the first file that opens, so a file found
// under HOME hides the others; their contents are not merged.
const SearchStep kStyleSearch[] = {
    {"HOME", "/ksys/kui.rsc", false},
    {"KSYSPATH", "/info/kui.rsc", true},
    {"KLOCALROOT", "/ksys/info/kui.rsc", false},
};

const SearchStep kButtonActionSearch[] = {
    {"HOME", "/mt6400/sys/button_action.rsc", false},
    {"MT6_PROJECT_ROOT", "/ksys/info/button_action.rsc", false},
    {"KSYSROOT", "/info/button_action.rsc", false},
};

}  // namespace

// Takes over the attribute, which must come from new and must not be given to a second node.
KtkAttributeElm::KtkAttributeElm(KtkAttribute* attribute) : attribute_(attribute) {}

// Pointers handed out by GetAttribute() or Lookup() die with the node, for instance when a later
// line of the style file replaces the value.
KtkAttributeElm::~KtkAttributeElm() { delete attribute_; }

// The cast relies on class nodes having KtkAttributeElm children only, which is what
// KtkStyleSetAttribute() appends.
KtkAttributeElm* KtkStyleClassFind(KtkAttrKindElm* classNode, const char* attribute)
{
    for (KtkElement* e = classNode->GetFirstChild(); e; e = e->GetNext()) {
        auto* node = static_cast<KtkAttributeElm*>(e);
        if (KStrCaseCmp(node->GetAttribute()->GetName(), attribute) == 0)
            return node;
    }
    return nullptr;
}

namespace {

KtkAttrKindElm* findClass(KtkAttrStyleElm* style, const char* guiClass)
{
    for (KtkElement* e = style->GetFirstChild(); e; e = e->GetNext()) {
        auto* node = static_cast<KtkAttrKindElm*>(e);
        if (KStrCaseCmp(node->GetName(), guiClass) == 0)
            return node;
    }
    return nullptr;
}

}  // namespace

// A null style is accepted because Lookup() passes the "Global" style without checking that the
// file defined one.
KtkAttribute* KtkStyleFindAttribute(KtkAttrStyleElm* style, const char* guiClass, const char* attribute)
{
    if (!style)
        return nullptr;
    KtkAttrKindElm* classNode = findClass(style, guiClass);
    KtkAttributeElm* node = classNode ? KtkStyleClassFind(classNode, attribute) : nullptr;
    return node ? node->GetAttribute() : nullptr;
}

// The style must not be null, and the new node owns the attribute. An existing value of the same
// name is not replaced: the search would go on finding the older one, so assignAttribute() removes
// that first.
void KtkStyleSetAttribute(KtkAttrStyleElm* style, const char* guiClass, KtkAttribute* attribute)
{
    KtkAttrKindElm* classNode = findClass(style, guiClass);
    if (!classNode) {
        classNode = new KtkAttrKindElm(guiClass);
        style->AppendChild(classNode);
    }
    classNode->AppendChild(new KtkAttributeElm(attribute));
}

KtkStyleDatabase::KtkStyleDatabase() = default;

// The parse functions put back the previous file_ before they return, so a file passed in by a
// caller stays open and belongs to that caller.
KtkStyleDatabase::~KtkStyleDatabase()
{
    if (file_)
        std::fclose(file_);
}

void KtkStyleDatabase::SetErrorHook(KtkStyleErrorHook hook, void* data)
{
    errorHook_ = hook;
    errorHookData_ = data;
}

// A null message stands for a plain syntax error. Without a hook the error is dropped and parsing
// goes on.
void KtkStyleDatabase::report(const char* message)
{
    if (errorHook_)
        errorHook_(errorHookData_, message ? message : "Syntax error.", lineNumber_);
}

// Closes whatever file_ still holds, then leaves the first candidate that opens in file_ and its
// path in path_. When none opens, the result is null and path_ keeps its old value.
std::FILE* KtkStyleDatabase::openFirst(const char* const* candidates, int count)
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    for (int i = 0; i < count && !file_; ++i) {
        file_ = KOpenRegularFile(candidates[i]);     // a directory or a FIFO: the search goes on
        if (file_)
            path_.Assign(candidates[i]);
    }
    lineNumber_ = 0;
    return file_;
}

// Pass 0 reads the button-action file, pass 1 the style file. Both share one line buffer, which is
// released at the end. Errors inside a file do not change the result.
int KtkStyleDatabase::Load()
{
    lineBuffer_ = std::make_unique<char[]>(kLineBufferSize);
    int result = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool styles = pass == 1;
        const std::vector<std::string> found = styles ? candidatePaths(kStyleSearch, 3)
                                                      : candidatePaths(kButtonActionSearch, 3);
        // These pointers refer to the strings in found, which must stay unchanged until
        // openFirst() has returned.
        std::vector<const char*> paths;
        for (const std::string& p : found)
            paths.push_back(p.c_str());
        // A missing button-action file ends only its own pass; the style file is still looked for.
        if (!openFirst(paths.data(), static_cast<int>(paths.size())))
            continue;
        if (styles)
            ParseStyleFile(file_);
        else
            ParseButtonActionFile(file_);
        std::fclose(file_);
        // Cleared so that neither the next openFirst() nor the destructor closes the same file
        // again.
        file_ = nullptr;
        result = styles ? 1 : result;
    }
    lineBuffer_.reset();
    return result;
}

// Each call overwrites the buffer, so tokens of the previous line are gone. At the end of the file
// the cursor becomes null, and a further nextToken() reports an error instead of scanning old
// text.
bool KtkStyleDatabase::readLine()
{
    const bool complete = KtkReadLogicalLine(file_, lineBuffer_.get(), kLineBufferSize - 1, lineNumber_) != 0;
    cursor_ = complete ? lineBuffer_.get() : nullptr;
    return complete;
}

// One token from the cursor (see the class comment): status kToken, kError or kEndOfLine.
char* KtkStyleDatabase::nextToken()
{
    // The error status is set first, so the early returns for a missing cursor and an unclosed
    // quote need not set it.
    tokenStatus_ = kError;
    if (!cursor_)
        return nullptr;
    while (*cursor_ == ' ' || *cursor_ == '\t' || *cursor_ == '\r' || *cursor_ == '\n')
        ++cursor_;
    // The cursor stays where it is, so asking again on a finished line gives kEndOfLine again.
    if (*cursor_ == '\0' || *cursor_ == '#') {
        tokenStatus_ = kEndOfLine;
        return nullptr;
    }
    // A quoted token runs to the next quote of the same kind and may hold blanks, "#" and the
    // other kind of quote: "Times New Roman" is one token. An empty pair of quotes gives an empty
    // token, not the end of the line.
    if (*cursor_ == '"' || *cursor_ == '\'') {
        char* token = cursor_ + 1;
        char* close = std::strchr(token, *cursor_);
        if (!close)
            return nullptr;
        *close = '\0';
        cursor_ = close + 1;
        tokenStatus_ = kToken;
        return token;
    }
    char* token = cursor_;
    while (*cursor_ && !isDelimiter(*cursor_))
        ++cursor_;
    if (*cursor_) {
        *cursor_++ = '\0';          // the delimiter ends the token, a "#" included
    } else {
        cursor_ = nullptr;          // no delimiter: the next scan reports an error
    }
    tokenStatus_ = kToken;
    return token;
}

// For tokens that must be present: the end of the line and a scan error are both reported here, so
// a caller that gets null just leaves the line.
char* KtkStyleDatabase::expectToken(const char* message)
{
    char* token = nextToken();
    if (tokenStatus_ != kToken) {
        report(message);
        return nullptr;
    }
    return token;
}

// The colon is part of the key: "timingOfButtonAction: Down" matches, but without the blank the
// line is one different word and is ignored. Only "Down" has an effect; no other value switches
// the setting back.
void KtkStyleDatabase::ParseButtonActionFile(std::FILE* file)
{
    std::FILE* saved = file_;
    file_ = file;
    lineNumber_ = 0;
    if (!lineBuffer_)
        lineBuffer_ = std::make_unique<char[]>(kLineBufferSize);
    while (readLine()) {
        const char* key = nextToken();
        if (tokenStatus_ == kError)
            report(nullptr);
        // The status is tested before the comparison because key is null unless a token was found.
        if (tokenStatus_ != kToken || KStrCaseCmp(key, "timingOfButtonAction:") != 0)
            continue;
        const char* value = expectToken("Missing attribute-type name.");
        if (value && KStrCaseCmp(value, "Down") == 0) {
            KtkSetButtonActionOnPress(1);
            KtkGridSetButtonActionOnPress(1);
        }
    }
    file_ = saved;
}

// The section and the current style start afresh with each file, while styles and declarations add
// to those already in the lists.
void KtkStyleDatabase::ParseStyleFile(std::FILE* file)
{
    std::FILE* saved = file_;
    file_ = file;
    lineNumber_ = 0;
    if (!lineBuffer_)
        lineBuffer_ = std::make_unique<char[]>(kLineBufferSize);
    bool sectionActive = false;
    KtkAttrStyleElm* current = nullptr;
    while (readLine())
        parseStyleLine(sectionActive, current);
    file_ = saved;
}

// One logical line of kui.rsc; the first token decides what the line is.
void KtkStyleDatabase::parseStyleLine(bool& sectionActive, KtkAttrStyleElm*& current)
{
    const char* first = nextToken();
    if (tokenStatus_ == kEndOfLine)
        return;
    if (tokenStatus_ == kError)
        return report(nullptr);
    // Handled before the section test, so declarations count in every section and before the first
    // SetGui.
    if (KStrCaseCmp(first, "Attribute") == 0)
        return declareAttribute();
    if (KStrCaseCmp(first, "SetGui") == 0) {
        const char* gui = expectToken(nullptr);
        if (!gui)
            return;
        sectionActive = KStrCaseCmp(gui, "mswindows") == 0;
        // An empty name, written as a pair of quotes, closes the section without an error.
        if (!sectionActive && *gui)
            report("unsupported GUI name.");
        // A style does not carry over into the next section; values there need a new SetStyle.
        current = nullptr;
        return;
    }
    if (!sectionActive)
        return;
    if (KStrCaseCmp(first, "SetStyle") == 0) {
        const char* name = expectToken("SetStyle missing style name.");
        if (!name)
            return;
        // Naming a style again reopens it, so its values may be spread over the file and each name
        // keeps a single element.
        KtkAttrStyleElm* style = FindStyle(name);
        if (!style) {
            style = new KtkAttrStyleElm(name);
            styles_.AppendChild(style);
        }
        current = style;
        return;
    }
    assignAttribute(first, current);
}

void KtkStyleDatabase::declareAttribute()
{
    const char* name = expectToken("Missing attribute-type name.");
    if (!name)
        return;
    const char* typeName = expectToken("Missing attribute-class name.");
    if (!typeName)
        return;
    int type = 0;
    if (KStrCaseCmp(typeName, "color") == 0)
        type = KtkAttrTypeColor;
    else if (KStrCaseCmp(typeName, "font") == 0)
        type = KtkAttrTypeFont;
    else if (KStrCaseCmp(typeName, "string") == 0)
        type = KtkAttrTypeString;
    if (type == 0)
        return report("Invalid attribute-class name.");
    // A later declaration replaces the earlier one. Values already made keep their kind, and a
    // line with an invalid class name has returned above, leaving the earlier declaration in
    // force.
    if (KtkAttrEntryElm* earlier = FindEntry(name))
        earlier->DeleteSelf();
    entries_.AppendChild(new KtkAttrEntryElm(name, type));
}

// For "Button.Foreground red 0.2" the class is "button", the attribute "foreground", the value
// "red" and the modifier 0.2. The first dot splits the name; without a dot the class is "Default".
// The attribute must have been declared on an earlier line.
void KtkStyleDatabase::assignAttribute(const char* first, KtkAttrStyleElm* current)
{
    if (!current)
        return report("Attribute given before SetStyle.");
    const char* dot = std::strchr(first, '.');
    KString guiClass = dot ? KString(first, static_cast<int>(dot - first)) : KString("Default");
    KString attribute(dot ? dot + 1 : first);
    guiClass.ToLower();
    attribute.ToLower();
    KtkAttrEntryElm* entry = FindEntry(attribute.Text());
    if (!entry)
        return report("Unknown attribute name given.");
    const char* value = expectToken("Attribute missing value.");
    if (!value)
        return;
    KtkAttribute* made = nullptr;
    if (entry->GetType() == KtkAttrTypeColor) {
        const char* modifierText = nextToken();
        if (tokenStatus_ == kError)
            return report(nullptr);
        // The modifier is optional and 0 when the line ends after the value. In that case
        // modifierText is null, so it must not reach atof().
        const float modifier = tokenStatus_ == kEndOfLine ? 0.0f : static_cast<float>(std::atof(modifierText));
        if (!(modifier >= -1.0f && modifier <= 1.0f))     // not-a-number fails both comparisons
            return report("Invalid color modifier.");
        made = new KtkAttribColor(attribute.Text(), value, modifier);
    } else if (entry->GetType() == KtkAttrTypeFont) {
        made = new KtkAttribFont(attribute.Text(), value);
    } else {
        made = new KtkAttribStr(attribute.Text(), value);
    }
    // The old value goes before the new one is appended, because searches return the first match.
    // This keeps one value per style, class and attribute.
    if (KtkAttrKindElm* classNode = findClass(current, guiClass.Text())) {
        if (KtkAttributeElm* earlier = KtkStyleClassFind(classNode, attribute.Text()))
            earlier->DeleteSelf();
    }
    KtkStyleSetAttribute(current, guiClass.Text(), made);
}

KtkAttrStyleElm* KtkStyleDatabase::GetFirstStyle() const
{
    return static_cast<KtkAttrStyleElm*>(styles_.GetFirstChild());
}

KtkAttrStyleElm* KtkStyleDatabase::FindStyle(const char* name) const
{
    for (KtkElement* e = styles_.GetFirstChild(); e; e = e->GetNext()) {
        auto* style = static_cast<KtkAttrStyleElm*>(e);
        if (KStrCaseCmp(style->GetName(), name) == 0)
            return style;
    }
    return nullptr;
}

KtkAttrEntryElm* KtkStyleDatabase::FindEntry(const char* name) const
{
    for (KtkElement* e = entries_.GetFirstChild(); e; e = e->GetNext()) {
        auto* entry = static_cast<KtkAttrEntryElm*>(e);
        if (KStrCaseCmp(entry->GetName(), name) == 0)
            return entry;
    }
    return nullptr;
}

// Search order for class "Button" in style "Dialog": Dialog/Button, Dialog/Default, Global/Button,
// Global/Default. The style's own default thus beats the global value for the exact class. An
// unknown style gives null without trying "Global".
KtkAttribute* KtkStyleDatabase::Lookup(const char* attribute, const char* guiClass, const char* style)
{
    KtkAttrStyleElm* global = FindStyle("Global");
    KtkAttrStyleElm* s = KStrCaseCmp(style, "Global") == 0 ? global : FindStyle(style);
    if (!s)
        return nullptr;
    if (KtkAttribute* found = KtkStyleFindAttribute(s, guiClass, attribute))
        return found;
    // For the class "Default" the first search has already covered the style's own default, so
    // only the global default remains.
    if (KStrCaseCmp(guiClass, "Default") != 0) {
        if (KtkAttribute* found = KtkStyleFindAttribute(s, "Default", attribute))
            return found;
        if (KtkAttribute* found = KtkStyleFindAttribute(global, guiClass, attribute))
            return found;
    }
    return KtkStyleFindAttribute(global, "Default", attribute);
}

// Inserted at index 0, so the first child is the most recent style.
void KtkStyleDatabase::PushTempStyle(const char* name) { tempStyles_.InsertChild(new KtkTempStyle(name), 0); }

// Popping an empty stack does nothing.
void KtkStyleDatabase::PopTempStyle()
{
    if (KtkElement* front = tempStyles_.GetFirstChild())
        front->DeleteSelf();
}

// The name belongs to the front element and is valid until that is popped. A style pushed with a
// null name gives null, whereas an empty stack gives "Global".
const char* KtkStyleDatabase::GetCurrentStyleName() const
{
    const auto* front = static_cast<const KtkTempStyle*>(tempStyles_.GetFirstChild());
    return front ? front->GetName() : "Global";
}

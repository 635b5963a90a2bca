// Reading the style database of the UI layer (kui.rsc) into the session, and the session's style stack.
//
// Up to three files are read into the same tables, each one adding declarations and styles and overriding
// the attributes an earlier one gave to the same style: the local root's (KLOCALROOT/ksys/info/kui.rsc),
// the first of the system path's directories that has one (KSYSPATH entries, each dir/info/kui.rsc), and
// the home directory's (HOME/ksys/kui.rsc), which has the last word. Paths are built in growable strings.
//
// A file is read in logical lines by the style-file tokenizer (continuations, quotes and "#" comments).
// A line is one of:
//   Attribute <name> <font|color|string>     declares an attribute (in or out of a GUI section)
//   SetGui <name>                            starts a GUI section: only "mswindows" switches reading on
//   SetStyle <name>                          makes the style current, creating it the first time
//   [<class>.]<attribute> <value> [<modifier>]  an assignment to the current style; a colour may carry a
//                                               shade modifier in -1..1 ("red 0.5" is halfway to white)
// Lines outside a "mswindows" section, except declarations, are skipped. Every fault is reported with the
// file and line on the UI message stream and abandons its line; reading never stops early and never fails
// the session.
#include "foundation/k_config.h"
#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_session.h"
#include "ui/kui_rsc_tokenizer.h"
#include "ui/kui_session.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

// One file's parse; a friend of the session, whose tables it fills.
class KuiStyleFileParser {
public:
    KuiStyleFileParser(KuiSession& session, KuiRscTokenizer& reader, const char* path)
        : session_(session), reader_(reader), path_(path)
    {
    }
    void Parse();

private:
    void parseLine();
    void declareAttribute();
    void setGui();
    void setStyle();
    void assign(const char* path);
    // The next token, or null after reporting message when there is none (end of line or an open quote).
    const char* expectToken(const char* message);
    void report(const char* message) { session_.ReportStyleError(message, path_, reader_.LineNumber()); }

    KuiSession& session_;
    KuiRscTokenizer& reader_;
    const char* path_;
    bool guiOn_ = false;
    KuiStyle* style_ = nullptr;   // the current style
};

void KuiStyleFileParser::Parse()
{
    while (reader_.NextLine())
        parseLine();
}

void KuiStyleFileParser::parseLine()
{
    int status = 0;
    const char* first = reader_.NextToken(&status);
    if (status == 1)
        return;
    if (status != 0) {
        report("Syntax error.");
        return;
    }
    if (KStrCaseCmp(first, "Attribute") == 0)
        declareAttribute();
    else if (KStrCaseCmp(first, "SetGui") == 0)
        setGui();
    else if (!guiOn_)
        return;
    else if (KStrCaseCmp(first, "SetStyle") == 0)
        setStyle();
    else
        assign(first);
}

const char* KuiStyleFileParser::expectToken(const char* message)
{
    int status = 0;
    const char* token = reader_.NextToken(&status);
    if (status == 0)
        return token;
    report(message);
    return nullptr;
}

void KuiStyleFileParser::declareAttribute()
{
    const char* token = expectToken("Missing attribute-type name.");
    KString name(token);
    const char* kindWord = expectToken("Missing attribute-class name.");
    if (!token || !kindWord)
        return;
    int kind = 0;
    if (KStrCaseCmp(kindWord, "font") == 0)
        kind = KuiAttribKindFont;
    else if (KStrCaseCmp(kindWord, "color") == 0)
        kind = KuiAttribKindColor;
    else if (KStrCaseCmp(kindWord, "string") == 0)
        kind = KuiAttribKindString;
    if (kind == 0) {
        report("Invalid attribute-class name.");
        return;
    }
    name.ToLower();
    auto* declaration = new KuiAttribDef{name, kind};
    KuiAttribDeclarations().Insert(KuiNameKey(declaration->name.Text()), declaration);
}

void KuiStyleFileParser::setGui()
{
    const char* name = expectToken("Syntax error.");
    if (!name)
        return;
    style_ = nullptr;
    guiOn_ = KStrCaseCmp(name, session_.GuiName()) == 0;
    if (!guiOn_ && KStrCaseCmp(name, "motif") != 0)
        report("unsupported GUI name.");
}

void KuiStyleFileParser::setStyle()
{
    const char* token = expectToken("SetStyle missing style name.");
    if (!token)
        return;
    KString name(token);
    name.ToLower();
    KuiStyle* style = session_.FindStyle(name.Text());
    if (!style) {
        style = new KuiStyle(name.Text());
        session_.styles_.Insert(KuiNameKey(style->Name()), style);
    }
    style_ = style;
}

void KuiStyleFileParser::assign(const char* token)
{
    if (!style_) {
        report("Attribute given before SetStyle.");
        return;
    }
    KString path(token);
    path.ToLower();
    const int dot = path.FindChar('.');
    const char* attribute = dot >= 0 ? path.Text() + dot + 1 : path.Text();
    KuiAttribDef* declaration = nullptr;
    if (!KuiAttribDeclarations().Find(KuiNameKey(attribute), &declaration)) {
        report("Unknown attribute name given.");
        return;
    }
    const char* valueToken = expectToken("Attribute missing value.");
    if (!valueToken)
        return;
    KString value(valueToken);
    if (declaration->kind == KuiAttribKindColor) {
        KuiColor color(value.Text());
        int status = 0;
        const char* modifier = reader_.NextToken(&status);
        if (status == 2) {
            report("Syntax error.");
            return;
        }
        if (status == 0) {
            value.AppendChar('/');
            value.Append(modifier);
            const double factor = std::atof(modifier);
            if (factor < -1.0 || factor > 1.0) {
                report("Invalid color modifier.");
                return;
            }
            color.Shade(static_cast<float>(factor));
        }
        style_->Replace(new KuiAttribColor(path, value, color));
    } else if (declaration->kind == KuiAttribKindFont) {
        style_->Replace(new KuiAttribFont(path, value.Text()));
    } else {
        style_->Replace(new KuiAttribStr(path, value));
    }
}

namespace {

// Opens path when it is readable; answers whether it did.
bool openStyleFile(KuiRscTokenizer& reader, const KString& path) { return reader.Open(path.Text()) == 1; }

}  // namespace

void KuiSession::LoadStyleFiles()
{
    KString paths[3];
    KuiRscTokenizer readers[3];
    if (const char* localRoot = KGetConfigVar("KLOCALROOT")) {
        paths[0] = KString(localRoot, "/ksys/info/kui.rsc");
        if (openStyleFile(readers[0], paths[0]))
            KuiStyleFileParser(*this, readers[0], paths[0].Text()).Parse();
    }
    if (const char* systemPath = KGetConfigVar("KSYSPATH")) {
        KString list(systemPath);
        for (char* dir = list.Text(); dir;) {
            char* separator = std::strchr(dir, ';');
            if (separator)
                *separator = '\0';
            paths[1] = KString(dir, "/info/kui.rsc");
            if (openStyleFile(readers[1], paths[1]))
                break;
            dir = separator ? separator + 1 : nullptr;
        }
        if (readers[1].IsOpen() && !paths[1].IsEqual(paths[0]))
            KuiStyleFileParser(*this, readers[1], paths[1].Text()).Parse();
    }
    if (const char* home = KGetConfigVar("HOME")) {
        paths[2] = KString(home, "/ksys/kui.rsc");
        if (openStyleFile(readers[2], paths[2]) && !paths[2].IsEqual(paths[0]) && !paths[2].IsEqual(paths[1]))
            KuiStyleFileParser(*this, readers[2], paths[2].Text()).Parse();
    }
    CompleteGlobalStyle();
    PushStyle("Global");
}

KuiStyle* KuiSession::FindStyle(const char* lowerName) const
{
    KuiStyle* style = nullptr;
    styles_.Find(KuiNameKey(lowerName), &style);
    return style;
}

// Gives every declared attribute a value in the global style, so that the stack's own fallbacks apply only
// to names never declared: colours the toolkit's default foreground, fonts its default font, strings
// "Default".
void KuiSession::CompleteGlobalStyle()
{
    static const char kDefaultsUsed[] = "       Default system color and font attributes are used.\n";
    KuiStyle* global = FindStyle("global");
    if (!global)
        KtkMessageStream << "Error: KuiSession: No \"global\" kui.rsc style defined.\n" << kDefaultsUsed << std::flush;
    int counted = 0;
    if (global) {
        KtkSession* toolkit = KtkGetSession();
        KuiColor foreground;
        if (const KtkColor* c = toolkit ? toolkit->GetDefaultColor("DefaultForeground") : nullptr) {
            int r = 0, g = 0, b = 0;
            c->GetRGB(r, g, b);
            foreground.SetRGB(r, g, b);
        }
        const char* fontSpec = toolkit ? toolkit->GetDefaultFontSpec() : "";
        KuiAttribDeclarations().ForEach([&](const KuiNameKey& key, KuiAttribDef*) {
            ++counted;
            KuiAttribDef* newest = nullptr;
            KuiAttribDeclarations().Find(key, &newest);
            if (global->Find(newest->name.Text()))
                return;
            if (newest->kind == KuiAttribKindColor)
                global->Replace(new KuiAttribColor(newest->name, newest->name, foreground));
            else if (newest->kind == KuiAttribKindFont)
                global->Replace(new KuiAttribFont(newest->name, fontSpec));
            else
                global->Replace(new KuiAttribStr(newest->name, "Default"));
        });
    }
    if (counted == 0)
        KtkMessageStream << "Error: KuiSession: No attribute definitions in kui.rsc.\n" << kDefaultsUsed << std::flush;
}

void KuiSession::PushStyle(const char* name)
{
    KString lower(name);
    lower.ToLower();
    if (KuiStyle* style = FindStyle(lower.Text()))
        stack_.Push(style);
    else
        KtkMessageStream << "Error: KuiSession: PushStyle name \"" << (name ? name : "") << "\" not found.\n"
                         << std::flush;
    pushedNames_.Insert(0, new KString(name));
}

void KuiSession::PopStyle()
{
    if (stack_.Count() > 1)
        stack_.Pop();
    if (pushedNames_.Count() > 1) {
        delete pushedNames_.At(0);
        pushedNames_.RemoveAt(0);
    }
}

KuiStyleStack* KuiSession::GetStyleStack()
{
    for (int i = 0; i < snapshots_.Count(); ++i) {
        if (snapshots_.At(i)->IsSame(stack_))
            return snapshots_.At(i);
    }
    auto* snapshot = new KuiStyleStack(stack_);
    snapshots_.Append(snapshot);
    return snapshot;
}

const char* KuiSession::GetStyleName() const
{
    return pushedNames_.Count() >= 2 ? pushedNames_.At(0)->Text() : nullptr;
}

void KuiSession::ResetColorAttributes()
{
    styles_.ForEach([](const KuiNameKey&, KuiStyle* style) {
        style->ForEachAttribute([](KuiAttrib* a) {
            if (a->IsColor() && a->GetColor()->Name().Length() > 0)
                a->GetColor()->SetComponents(0, 0, 0);
        });
    });
}

void KuiSession::ReportStyleError(const char* message, const char* fileName, int line)
{
    KtkMessageStream << "Error: KuiSession: File " << (fileName ? fileName : "") << " Line " << line << ":\n"
                     << "       " << message << "\n"
                     << std::flush;
}

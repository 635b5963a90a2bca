// Styles, style stacks and their cached look-up.
#include "ui/kui_style.h"

#include "ui/kui_session.h"

#include <cstdint>

namespace {

// The key of the look-up cache: three identities, compared as pointers; the bucket comes from the class
// pointer (a null class falls into bucket 0). The texts are never compared.
struct KuiLookupKey {
    const KuiStyleStack* stack;
    const char* className;
    const char* attribute;

    // On 64-bit platforms the cast drops the pointer's upper half, which costs only collisions,
    // since operator== compares whole pointers. The attributes of one class share a hash value.
    std::uint32_t Hash() const { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(className)); }
    bool operator==(const KuiLookupKey& o) const
    {
        return stack == o.stack && className == o.className && attribute == o.attribute;
    }
};

KuiHashMap<KuiLookupKey, KuiAttrib*>& lookupCache()
{
    static KuiHashMap<KuiLookupKey, KuiAttrib*> cache(16);
    return cache;
}

struct DefaultColorEntry {
    const char* attribute;
    const char* colorName;
};
constexpr DefaultColorEntry kDefaultColors[] = {
    {"background", "DefaultBackground"}, {"foreground", "DefaultForeground"}, {"dark", "DefaultBottomShadow"},
    {"bright", "DefaultTopShadow"},      {"select", "DefaultForeground"},     {"selectback", "DefaultBackground"},
    {"mark", "DefaultMark"},             {"focus", "DefaultFocus"},           {"focusitem", "DefaultFocus"},
};

}  // namespace

KuiStyle::KuiStyle(const char* name) : name_(name) { name_.ToLower(); }

KuiStyle::~KuiStyle()
{
    attributes_.ForEach([](const KuiNameKey&, KuiAttrib* a) { delete a; });
}

KuiAttrib* KuiStyle::Find(const char* path) const
{
    KuiAttrib* found = nullptr;
    attributes_.Find(KuiNameKey(path), &found);
    return found;
}

void KuiStyle::Replace(KuiAttrib* attribute)
{
    KuiAttrib* old = nullptr;
    // The old entry leaves the table before it is deleted, and the path keeps a single entry. The
    // attribute passed in must be a new object: the stored one would be deleted and then inserted.
    if (attributes_.Take(KuiNameKey(attribute->Name().Text()), &old))
        delete old;
    attributes_.Insert(KuiNameKey(attribute->Name().Text()), attribute);
}

KuiAttrib* KuiStyleStack::Lookup(const char* className, const char* attribute) const
{
    const KuiLookupKey key{this, className, attribute};
    KuiAttrib* found = nullptr;
    // A hit may carry null, which means that an earlier search found nothing. Changes to the
    // styles or the stack after the first search stay unseen for this key until the cache is
    // cleared.
    if (lookupCache().Find(key, &found))
        return found;

    KString full(className ? className : "");
    if (className)
        full.AppendChar('.');
    // One buffer serves both searches: "PushButton" and "background" give "pushbutton.background"
    // with the attribute starting at 11. Without a class the start is 0 and both keys are the same
    // text.
    const int attributeStart = full.Length();
    full.Append(attribute);
    full.ToLower();
    // Taken after the last change to the text, so that it points into the final buffer.
    const char* shortKey = full.Text() + attributeStart;
    for (int i = 0; i < styles_.Count() && !found; ++i) {
        const KuiStyle* style = styles_.At(i);
        found = style->Find(full.Text());
        // Tried within the same style before the loop moves down, which lets a higher style's
        // general value win over a lower style's class value.
        if (!found && className)
            found = style->Find(shortKey);
    }
    lookupCache().Insert(key, found);
    return found;
}

KuiFont* KuiStyleStack::GetFont(const char* className, const char* attribute) const
{
    KuiAttrib* a = Lookup(className, attribute);
    // An attribute of another kind counts as missing, so the default font answers; the result is
    // null only if there is no session or it gives none.
    if (a && a->IsFont())
        return a->GetFont();
    KuiSession* session = session_ ? session_ : KuiGetSession();
    return session ? session->GetDefaultFont() : nullptr;
}

KuiColor* KuiStyleStack::GetColor(const char* className, const char* attribute) const
{
    KuiAttrib* a = Lookup(className, attribute);
    // The kind is checked before the colour is read, and an undefined colour falls back like a
    // missing one.
    if (a && a->IsColor() && !a->GetColor()->IsUndefined())
        return a->GetColor();
    KuiSession* session = session_ ? session_ : KuiGetSession();
    return session ? session->GetDefaultColor(KuiDefaultColorName(attribute)) : nullptr;
}

const KString* KuiStyleStack::GetString(const char* className, const char* attribute) const
{
    KuiAttrib* a = Lookup(className, attribute);
    return a ? &a->Value() : nullptr;
}

int KuiStyleStack::GetBool(const char* className, const char* attribute) const
{
    const KString* value = GetString(className, attribute);
    // A missing attribute gives 0, and so does any other text, such as "yes" or "1".
    return value && (KStrCaseCmp(value->Text(), "on") == 0 || KStrCaseCmp(value->Text(), "true") == 0);
}

int KuiStyleStack::IsSame(const KuiStyleStack& other) const
{
    if (styles_.Count() != other.styles_.Count())
        return 0;
    for (int i = 0; i < styles_.Count(); ++i) {
        // Styles are compared by identity, not by name. The session's GetStyleStack uses this to
        // reuse a snapshot, and as the cache key holds the stack's address, objects sharing a
        // snapshot share its answers.
        if (styles_.At(i) != other.styles_.At(i))
            return 0;
    }
    return 1;
}

const char* KuiDefaultColorName(const char* attribute)
{
    for (const DefaultColorEntry& entry : kDefaultColors) {
        if (KStrCaseCmp(attribute, entry.attribute) == 0)
            return entry.colorName;
    }
    return "DefaultForeground";
}

KuiHashMap<KuiNameKey, KuiAttribDef*>& KuiAttribDeclarations()
{
    static KuiHashMap<KuiNameKey, KuiAttribDef*> declarations(25);
    return declarations;
}

void KuiClearAttribDeclarations()
{
    // The table holds dangling pointers until Clear has run, so nothing may look up a declaration
    // between the two steps.
    KuiAttribDeclarations().ForEach([](const KuiNameKey&, KuiAttribDef* d) { delete d; });
    KuiAttribDeclarations().Clear();
}

// Needed when stacks or attributes are freed: a new stack at an old address would otherwise match
// the old keys and get pointers to deleted attributes.
void KuiClearStyleLookupCache() { lookupCache().Clear(); }

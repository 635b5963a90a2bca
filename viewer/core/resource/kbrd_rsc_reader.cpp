// The board-family resource reader: see kbrd_rsc_reader.h.
#include "viewer/core/resource/kbrd_rsc_reader.h"

#include "foundation/k_config.h"
#include "geometry/kgeo_user_font_table.h"

// Reads named settings from one open .rsc file and converts them to integers, reals, texts or
// on/off values. A file must be opened first, by path or below a configuration variable's value;
// until then look-ups give null. The typed getters pass the looked-up value to the matching
// converter and drop it afterwards.
KbrdRscReader::~KbrdRscReader() = default;

int KbrdRscReader::Open(const char* path)
{
    // An open file is never replaced: call Close first. The result 1 does not prove that the path
    // exists.
    if (file_ != nullptr)
        return 0;
    file_ = std::make_unique<KioRscFile>(path);
    return 1;
}

int KbrdRscReader::OpenAtHome(const char* relative)
{
    return OpenAtVariable("HOME", relative);
}

int KbrdRscReader::OpenAtVariable(const char* variable, const char* relative)
{
    if (variable == nullptr || relative == nullptr)
        return 0;
    KString path(KGetConfigVar(variable));
    // The text is appended as it stands, so `relative` must bring its own leading separator.
    path += relative;
    return Open(path.Text());
}

int KbrdRscReader::Close()
{
    if (file_ == nullptr)
        return 0;
    file_.reset();
    return 1;
}

std::unique_ptr<KioRscValue> KbrdRscReader::Lookup(const char* name)
{
    return file_ != nullptr ? file_->Lookup(name) : nullptr;
}

KioRscTable* KbrdRscReader::LookupTable(const char* name, std::unique_ptr<KioRscValue>* value)
{
    *value = Lookup(name);
    // The table belongs to *value and lives only as long as the caller keeps that. An entry of
    // another kind is still handed over in *value.
    return *value != nullptr && (*value)->Kind() == KioRscKindTable ? (*value)->AsTable() : nullptr;
}

// The temporary value lives until the end of the full expression, so the raw pointer stays valid
// during the conversion.
int KbrdRscReader::GetInt(const char* name, std::int32_t* out) { return KbrdGetIntOrDash(Lookup(name).get(), out); }
int KbrdRscReader::GetReal(const char* name, double* out) { return KbrdGetRealOrDash(Lookup(name).get(), out); }
int KbrdRscReader::GetString(const char* name, KString* out) { return KbrdGetStringOrDash(Lookup(name).get(), out); }
int KbrdRscReader::GetOnOff(const char* name, std::int32_t* out) { return KbrdGetOnOffOrDash(Lookup(name).get(), out); }

int KbrdIsDashValue(const KioRscValue* value)
{
    // The text alone decides: the value kinds of the .rsc reader take a lone "-" for a number.
    return value != nullptr && value->Kind() != KioRscKindTable && value->Kind() != KioRscKindList &&
                   KStringEqualsText("-", value->StringValue())
               ? 1
               : 0;
}

int KbrdGetIntOrDash(const KioRscValue* value, std::int32_t* out)
{
    // This must precede the kind test, because a lone "-" can arrive as a number.
    if (KbrdIsDashValue(value))
        return 1;
    if (value == nullptr || value->Kind() != KioRscKindInteger)
        return 0;
    *out = value->IntValue();
    return 2;
}

int KbrdGetRealOrDash(const KioRscValue* value, double* out)
{
    if (KbrdIsDashValue(value))
        return 1;
    // Integers count as reals here, while KbrdGetIntOrDash refuses a real.
    if (value == nullptr || (value->Kind() != KioRscKindInteger && value->Kind() != KioRscKindReal))
        return 0;
    *out = value->DoubleValue();
    return 2;
}

int KbrdGetStringOrDash(const KioRscValue* value, KString* out)
{
    return KgeoUserFontTable::StringValue(value, out);
}

int KbrdGetOnOffOrDash(const KioRscValue* value, std::int32_t* out)
{
    if (KbrdIsDashValue(value))
        return 1;
    if (value == nullptr || value->Kind() != KioRscKindText)
        return 0;
    // Case is ignored, so "ON" gives 1; another word such as "yes" gives 0 and leaves *out alone.
    if (KStrCaseCmp(value->StringValue(), "on") == 0)
        *out = 1;
    else if (KStrCaseCmp(value->StringValue(), "off") == 0)
        *out = 0;
    else
        return 0;
    return 2;
}

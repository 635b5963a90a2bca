// The parameter file of a design: see khbv_rsc_io.h.
#include "viewer/core/khbv_rsc_io.h"

#include "foundation/kio_rsc_file.h"
#include "foundation/kio_rsc_tokenizer.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "foundation/kio_replace_file.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kLayerTable = "LayerSettingTable";
constexpr const char* kGroupTable = "VisibleLayerGroups";
constexpr int kLastColour = 151;
constexpr int kBadLayerRow = 55050;
constexpr int kBadGroupRow = 55051;
constexpr int kBadColour = 55052;
constexpr int kFileKept = 55053;
constexpr int kSettingsNotSaved = 55055;
constexpr int kGroupsNotSaved = 55056;

const std::string kBanner(54, '#');

// The text of a cell that holds a word, whatever its spelling: a name written in quotes reads back as a
// word of its own kind, so a layer named "12" is an integer word here. Null for a list or an empty cell.
const char* NameOf(const KioRscValue* cell)
{
    return cell != nullptr ? cell->StringValue() : nullptr;
}

}  // namespace

bool KhbvGroupNameFitsTheFile(const char* name)
{
    return KhbvQuotedName(name).size() + std::strlen("\t ( )") <= static_cast<std::size_t>(kRscLineMax);
}

std::string KhbvQuotedName(const char* name)
{
    // The reader takes a byte of 128 or more together with the byte after it, whatever they are; the
    // pairs are written as it will take them, and a last byte of 128 or more, which would take the closing
    // quote as its second, is left out.
    std::string text(name != nullptr ? name : "");
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 128) {
            if (i + 1 < text.size()) {
                quoted += c;
                quoted += text[++i];
            }
            continue;
        }
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

KhbvRscIO::KhbvRscIO(KhbvDisplayDB& database, const char* dataPath, int useParamFile)
    : database_(database), dataPath_(dataPath != nullptr ? dataPath : ""), use_(useParamFile)
{
}

KhbvRscIO::~KhbvRscIO() = default;

std::string KhbvRscIO::PathName() const
{
    return dataPath_ + ".hbvp";
}

int KhbvRscIO::Read()
{
    if (dataPath_.empty())
        return 0;
    if (use_ == 0) {
        // Not read: should the switch be turned on before the design is closed, the file is not this
        // open's to write over.
        database_.SetParamFileKept(true);
        return 0;
    }
    if (!reader_)
        reader_ = std::make_unique<KioRscFile>(PathName().c_str());
    const int layersWhole = ReadLayerSettings();
    const int groupsWhole = ReadGroups();
    const bool whole = layersWhole == 1 && groupsWhole == 1;
    database_.SetParamFileKept(!whole);
    if (!whole)
        WarnFileKept();
    return whole ? 1 : 0;
}

// The table of that name: null when absent; null with unreadable set when it is there but could not be read
// (a malformed or cut-short table, or an entry that is not a table).
KioRscTable* KhbvRscIO::FindTable(const char* name, std::unique_ptr<KioRscValue>& value, bool& unreadable)
{
    value = reader_ ? reader_->Lookup(name) : nullptr;
    KioRscTable* table = value ? value->AsTable() : nullptr;
    unreadable = table == nullptr && (value != nullptr || (reader_ && reader_->LastLookupUnreadable()));
    return table;
}

int KhbvRscIO::ReadLayerSettings()
{
    std::unique_ptr<KioRscValue> value;
    bool unreadable = false;
    KioRscTable* table = FindTable(kLayerTable, value, unreadable);
    if (table == nullptr)
        return unreadable ? 0 : 1;
    int whole = 1;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        const char* name = NameOf(table->At(row, 0));
        const KioRscValue* numbers[3] = {table->At(row, 1), table->At(row, 2), table->At(row, 3)};
        bool numeric = true;
        for (const KioRscValue* cell : numbers)
            numeric = numeric && cell != nullptr && cell->Kind() == KioRscKindInteger;
        if (name == nullptr || !numeric) {
            Warn(kBadLayerRow, static_cast<int>(row) + 1, nullptr);
            whole = 0;
            continue;
        }
        KString layerName;
        const int documentation = KhbvStripDocPrefix(name, layerName);
        KhbvDispLayer* layer = database_.LayerListA().Find(layerName.Text(), documentation);
        if (layer == nullptr)
            continue;   // a layer the design no longer has
        std::int32_t colour = numbers[1]->IntValue();
        if (colour < 0 || colour > kLastColour) {
            Warn(kBadColour, static_cast<int>(row) + 1, name);
            colour = 0;
            whole = 0;
        }
        layer->SetColour(colour);
        layer->SetVisible(numbers[0]->IntValue() != 0 ? 1 : 0);
        layer->SetMode(numbers[2]->IntValue() != 0 ? 1 : 0);
    }
    return whole;
}

int KhbvRscIO::ReadGroups()
{
    std::unique_ptr<KioRscValue> value;
    bool unreadable = false;
    KioRscTable* table = FindTable(kGroupTable, value, unreadable);
    if (table == nullptr)
        return unreadable ? 0 : 1;
    int whole = 1;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        const char* name = NameOf(table->At(row, 0));
        KioRscValue* cell = table->At(row, 1);
        KioRscList* layers = cell != nullptr ? cell->AsList() : nullptr;
        if (name == nullptr || layers == nullptr) {
            Warn(kBadGroupRow, static_cast<int>(row) + 1, nullptr);
            whole = 0;
            continue;
        }
        KhbvVisLayGrp* group = database_.LayerGroups().AddUser(name);
        if (group == nullptr)
            continue;   // a second row of that name
        for (int i = 0; i < layers->Count(); ++i) {
            if (const char* layer = NameOf(layers->At(i)))
                group->AddLayerName(layer);
        }
    }
    return whole;
}

void KhbvRscIO::Warn(int message, int row, const char* detail) const
{
    KcamAppError& log = KcamAppErrorLog();
    if (detail != nullptr)
        log.Warning(message, PathName().c_str(), row, detail);
    else
        log.Warning(message, PathName().c_str(), row);
    log.Flush();
}

void KhbvRscIO::WarnNamingFile(int message) const
{
    KcamAppError& log = KcamAppErrorLog();
    log.Warning(message, PathName().c_str());
    log.Flush();
}

void KhbvRscIO::WarnFileKept() const
{
    WarnNamingFile(kFileKept);
}

bool KhbvRscIO::KeepsFile() const
{
    if (!database_.ParamFileKept())
        return false;
    // A file that cannot be looked at counts as there.
    std::error_code error;
    return std::filesystem::symlink_status(PathName(), error).type() != std::filesystem::file_type::not_found;
}

void KhbvRscIO::WarnSettingsNotSaved() const
{
    WarnNamingFile(kSettingsNotSaved);
}

void KhbvRscIO::WarnGroupsNotSaved() const
{
    WarnNamingFile(kGroupsNotSaved);
}

std::string KhbvRscIO::Text() const
{
    std::string text = kBanner + "\n# Parameter file generated automatically by HB-Viewer.\n# Resource version:1.0\n" +
                       kBanner + "\n";
    KhbvDispLayerList& layers = database_.LayerListA();
    text += std::string(kLayerTable) + " 4 {\n";
    for (int i = 0; i < layers.Count(); ++i) {
        const KhbvDispLayer* layer = layers.At(i);
        const std::string name = (layer->Documentation() == 1 ? "[DOC]" : "") +
                                 std::string(layer->Name().Text() != nullptr ? layer->Name().Text() : "");
        text += "\t" + KhbvQuotedName(name.c_str()) + " " + std::to_string(layer->Visible() != 0 ? 1 : 0) + " " +
                std::to_string(layer->Colour()) + " " + std::to_string(layer->Mode() != 0 ? 1 : 0) + "\n";
    }
    text += "}\n" + std::string(kGroupTable) + " 2 {\n";
    const KhbvVisLayGrpMgr& groups = database_.LayerGroups();
    for (int i = 0; i < groups.UserCount(); ++i) {
        const KhbvVisLayGrp* group = groups.UserAt(i);
        // The reader refuses a line longer than kRscLineMax: a long list goes on over further lines.
        std::string line = "\t" + KhbvQuotedName(group->Name().Text()) + " (";
        for (int k = 0; k < group->LayerNameCount(); ++k) {
            const std::string item = " " + KhbvQuotedName(group->LayerNameAt(k));
            if (line.size() + item.size() + 2 > static_cast<std::size_t>(kRscLineMax)) {
                text += line + "\n";
                line = "\t";
            }
            line += item;
        }
        text += line + " )\n";
    }
    text += "}\n" + kBanner + "\n#  End of File\n" + kBanner + "\n";
    return text;
}

int KhbvRscIO::Write()
{
    // Without a design there is no parameter file (the path would be ".hbvp" in the working folder).
    if (use_ == 0 || dataPath_.empty() || KeepsFile())
        return 0;
    if (KioReplaceFile(PathName(), Text()) == 0)
        return 0;
    // The file now holds these settings: later writes of this open replace it.
    database_.SetParamFileKept(false);
    return 1;
}

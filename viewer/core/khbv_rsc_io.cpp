// The parameter file of a design: see khbv_rsc_io.h.
#include "viewer/core/khbv_rsc_io.h"

#include "foundation/kio_rsc_file.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "foundation/kio_replace_file.h"


namespace {

constexpr const char* kLayerTable = "LayerSettingTable";
constexpr const char* kGroupTable = "VisibleLayerGroups";
constexpr int kLastColour = 151;
constexpr int kBadLayerRow = 55050;
constexpr int kBadGroupRow = 55051;
constexpr int kBadColour = 55052;

const std::string kBanner(54, '#');

const char* StringOf(const KioRscValue* cell, int kind)
{
    return cell != nullptr && cell->Kind() == kind ? cell->StringValue() : nullptr;
}

}  // namespace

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
    if (use_ == 0 || dataPath_.empty())
        return 0;
    if (!reader_)
        reader_ = std::make_unique<KioRscFile>(PathName().c_str());
    return ReadLayerSettings() == 1 && ReadGroups() == 1 ? 1 : 0;
}

int KhbvRscIO::ReadLayerSettings()
{
    const std::unique_ptr<KioRscValue> value = reader_ ? reader_->Lookup(kLayerTable) : nullptr;
    KioRscTable* table = value ? value->AsTable() : nullptr;
    if (table == nullptr)
        return 1;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        const char* name = StringOf(table->At(row, 0), KioRscKindText);
        const KioRscValue* numbers[3] = {table->At(row, 1), table->At(row, 2), table->At(row, 3)};
        bool numeric = true;
        for (const KioRscValue* cell : numbers)
            numeric = numeric && cell != nullptr && cell->Kind() == KioRscKindInteger;
        if (name == nullptr || !numeric) {
            Warn(kBadLayerRow, static_cast<int>(row) + 1, nullptr);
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
        }
        layer->SetColour(colour);
        layer->SetVisible(numbers[0]->IntValue() != 0 ? 1 : 0);
        layer->SetMode(numbers[2]->IntValue() != 0 ? 1 : 0);
    }
    return 1;
}

int KhbvRscIO::ReadGroups()
{
    const std::unique_ptr<KioRscValue> value = reader_ ? reader_->Lookup(kGroupTable) : nullptr;
    KioRscTable* table = value ? value->AsTable() : nullptr;
    if (table == nullptr)
        return 1;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        KioRscValue* name = table->At(row, 0);
        KioRscValue* cell = table->At(row, 1);
        KioRscList* layers = cell != nullptr ? cell->AsList() : nullptr;
        if (name == nullptr || name->StringValue() == nullptr || layers == nullptr) {
            Warn(kBadGroupRow, static_cast<int>(row) + 1, nullptr);
            continue;
        }
        KhbvVisLayGrp* group = database_.LayerGroups().AddUser(name->StringValue());
        if (group == nullptr)
            continue;   // a second row of that name
        for (int i = 0; i < layers->Count(); ++i) {
            if (const char* layer = StringOf(layers->At(i), KioRscKindText))
                group->AddLayerName(layer);
        }
    }
    return 1;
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
        text += "\t" + KhbvQuotedName(group->Name().Text()) + " (";
        for (int k = 0; k < group->LayerNameCount(); ++k)
            text += " " + KhbvQuotedName(group->LayerNameAt(k));
        text += " )\n";
    }
    text += "}\n" + kBanner + "\n#  End of File\n" + kBanner + "\n";
    return text;
}

int KhbvRscIO::Write()
{
    // Without a design there is no parameter file (the path would be ".hbvp" in the working folder).
    if (use_ == 0 || dataPath_.empty())
        return 0;
    return KioReplaceFile(PathName(), Text());
}

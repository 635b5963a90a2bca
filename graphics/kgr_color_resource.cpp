// The colour resource of a colour set.
#include "graphics/kgr_color_resource.h"

#include <cstdio>
#include <unistd.h>

#include "foundation/k_config.h"
#include "foundation/kio_rsc_file.h"
#include "graphics/kgr_color_names.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_user_palette.h"

namespace {

// Row -8 becomes extra_[7], the last one possible; both passes of LoadTable skip anything lower.
constexpr int kMaxExtras = 8;
// The table may not reach 0xFFFE: the indices 0xFFFE and 0xFFFF are white and black with any table.
constexpr int kIndexLimit = 0xFFFE;

// The position in this list is the colour index, so red is 2. Each pair is the colour name, then
// the display name.
constexpr const char* kDefaultMain[24][2] = {
    {"black", "Black"},        {"white", "White"},         {"red", "Red"},           {"green", "Green"},
    {"blue", "Blue"},          {"yellow", "Yellow"},       {"magenta", "Magenta"},   {"cyan", "Cyan"},
    {"Pink", "Pink"},          {"DeepPink", "DeepPink"},   {"Plum", "Plum"},         {"Violet", "Violet"},
    {"MediumPurple1", "MediumPurple1"}, {"SkyBlue", "SkyBlue"}, {"LightBlue", "LightBlue"}, {"honeydew", "honeydew"},
    {"SeaGreen1", "SeaGreen1"}, {"LimeGreen", "LimeGreen"}, {"GreenYellow", "GreenYellow"},
    {"LemonChiffon", "LemonChiffon"}, {"Goldenrod", "Goldenrod"}, {"Gold", "Gold"}, {"DarkOrange", "DarkOrange"},
    {"IndianRed1", "IndianRed1"}};

// Null for a missing cell or one of another kind, so that LoadTable leaves the entry's name as it
// was.
const char* TextOf(const KioRscValue* cell)
{
    return cell != nullptr && cell->Kind() == KioRscKindText ? cell->StringValue() : nullptr;
}

}  // namespace

KgrColorResource::KgrColorResource(const char* path, const char* setName)
{
    Load(path, setName);
}

// Defined here because the header only forward-declares the types that the unique_ptr members
// delete.
KgrColorResource::~KgrColorResource() = default;

// A given path that cannot be read yields an empty string; the default location is tried only when
// no path was given.
std::string KgrColorResource::ResolvePath(const char* path)
{
    std::string resolved;
    if (path != nullptr && *path != 0) {
        resolved = path;
    } else if (const char* root = KGetConfigVar("KLOCALROOT")) {
        resolved = std::string(root) + "/ksys/" + "/info/color.rsc";
    }
    if (!resolved.empty() && access(resolved.c_str(), R_OK) != 0)
        resolved.clear();
    return resolved;
}

void KgrColorResource::UseDefaultSet()
{
    main_.clear();
    for (const auto& names : kDefaultMain)
        main_.push_back({names[0], names[1]});
    extra_ = {{"cyan", "Cyan"}, {"LightGray", "LightGray"}};
}

// Answers 1 on every path. An object whose path never resolved has no file_, and InstallColors
// then answers 0.
int KgrColorResource::Load(const char* path, const char* setName)
{
    if (setName == nullptr)
        return 1;
    path_ = ResolvePath(path);
    if (path_.empty())
        return 1;
    file_ = std::make_unique<KioRscFile>(path_.c_str());
    // file_ stays set even when the table is refused, so the default set can still be installed.
    if (LoadTable(setName) == 0)
        UseDefaultSet();
    setName_ = setName;
    palette_ = std::make_unique<KgrUserPalette>();
    if (palette_->LoadFromSearchPath() == 0)
        palette_->SetDefaultUserColors();
    return 1;
}

int KgrColorResource::LoadTable(const char* setName)
{
    // Held to the end of the function, because table is a plain pointer obtained from it.
    const std::unique_ptr<KioRscValue> value = file_ != nullptr ? file_->Lookup(setName) : nullptr;
    if (value == nullptr) {
        std::fputs("Index is not found.\n", stderr);
        return 0;
    }
    KioRscTable* table = value->AsTable();
    if (table == nullptr) {
        std::fputs("file format error\n", stderr);
        return 0;
    }
    if (table->Columns() != 3) {
        std::fputs("illegal field count\n", stderr);
        return 0;
    }
    // The first pass only finds the sizes: indices 0, 5 and -2 give m = 6 and e = 2.
    int m = 0, e = 0;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        const KioRscValue* cell = table->At(row, 0);
        if (cell == nullptr || cell->Kind() != KioRscKindInteger)
            continue;
        const std::int64_t index = cell->IntValue();
        // A huge index is clamped to 0xFFFE, which the check below then refuses, so the narrowing
        // to int in the second pass never meets it.
        if (index >= 0)
            m = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(m, index + 1), kIndexLimit));
        else if (index >= -kMaxExtras)
            e = std::max(e, static_cast<int>(-index));
    }
    // The user colours are counted before any palette is loaded. With 128 of them and no extras, m
    // may be at most 65405. A refusal comes before main_ and extra_ are touched.
    if (std::int64_t{m} + KgrUserPalette::kUserColors + e >= kIndexLimit) {
        std::fputs("file format error\n", stderr);   // indices past what a colour table can hold
        return 0;
    }
    // Starts from blank entries, so an index without a row keeps empty names.
    main_.assign(static_cast<std::size_t>(m), Entry{});
    extra_.assign(static_cast<std::size_t>(e), Entry{});
    for (unsigned row = 0; row < table->Rows(); ++row) {
        const KioRscValue* cell = table->At(row, 0);
        if (cell == nullptr || cell->Kind() != KioRscKindInteger || cell->IntValue() < -kMaxExtras)
            continue;
        const int index = cell->IntValue();
        // -1 goes to extra_[0] and -2 to extra_[1]. When an index is repeated, the later row's
        // text cells win.
        Entry& entry = index >= 0 ? main_[static_cast<std::size_t>(index)] : extra_[static_cast<std::size_t>(-index - 1)];
        if (const char* colour = TextOf(table->At(row, 1)))
            entry.colourName = colour;
        if (const char* display = TextOf(table->At(row, 2)))
            entry.displayName = display;
    }
    return 1;
}

int KgrColorResource::InstallColors(KgrContext* context)
{
    // Cleared first and set again only at the end, so a failed install leaves the context with no
    // colour resource.
    context->SetColorResource(nullptr);
    if (file_ == nullptr)
        return 0;
    // With the default set and a palette, m = 24, n = 152 and e = 2: user colours take 24..151,
    // extras 152 and 153.
    const int m = MainCount(), e = ExtraCount();
    const int n = m + (palette_ != nullptr ? KgrUserPalette::kUserColors : 0);
    // The extras are the last e entries from the start, so that the plane colours keep their indices even
    // when a name of theirs cannot be resolved.
    auto table = e < 1 ? std::make_unique<KgrXWinColor>(n, 1) : std::make_unique<KgrXWinColor>(setName_.c_str(), n + e, e);
    if (context->SetColorTable(table.get()) == 0)
        return 0;
    table_ = std::move(table);   // after the context took it, so the context never holds a freed table
    table_->SetMode(3);
    // Lives until the function returns, so that rgb.rsc lookups under both loops share one
    // reading.
    const KgrColorNameBatch batch;
    for (int i = 0; i < n; ++i) {
        if (i < m) {
            table_->SetColorByName(i, main_[static_cast<std::size_t>(i)].colourName.c_str());
        } else {
            // palette_ is not null here, since n exceeds m only when a palette exists.
            const int* rgb = palette_->UserColor(i - m);
            table_->SetColorRGB(i, rgb[0], rgb[1], rgb[2]);
        }
    }
    for (int j = 0; j < e; ++j)
        table_->SetColorByName(n + j, extra_[static_cast<std::size_t>(j)].colourName.c_str());
    context->PenBrushSet().Recolour(*table_);
    context->SetColorResource(this);
    return 1;
}

// Extra entries have no name here and answer null. A main entry's pointer refers to its stored
// string, so it must not be kept across another Load.
const char* KgrColorResource::GetColorName(int index) const
{
    const int m = MainCount();
    if (palette_ != nullptr && index >= m && index < m + KgrUserPalette::kUserColors)
        return palette_->UserName(index - m).c_str();
    if (file_ != nullptr && index >= 0 && index < m)
        return main_[static_cast<std::size_t>(index)].displayName.c_str();
    return nullptr;
}

// With m = 24 and a palette, index 5 gets the limit 24 and index 30 gets 152. The index itself is
// never checked or changed.
int KgrColorResource::MapColorIndex(int index, int* limit) const
{
    const int m = MainCount();
    *limit = m;
    if (index >= m)
        *limit = file_ == nullptr ? 0 : palette_ != nullptr ? m + KgrUserPalette::kUserColors : m;
    return index;
}

int KgrColorResource::GetUserColorIndex(int index)
{
    const int m = MainCount();
    if (palette_ == nullptr || index < m || index >= m + KgrUserPalette::kUserColors)
        return index;
    // The palette counts user colours from 0: with m = 24, index 30 is its user colour 6.
    return palette_->NearestBaseColor(index - m, 1);
}

// Without a palette every index answers 0, and the components are left unwritten whenever the
// answer is 0.
int KgrColorResource::GetRGB(int index, int* r, int* g, int* b) const
{
    const int m = MainCount();
    const int limit = palette_ != nullptr ? m + KgrUserPalette::kUserColors : file_ != nullptr ? m : 0;
    if (index < 0 || index >= limit || palette_ == nullptr)
        return 0;
    // Main indices answer the user palette's base colours, of which there are 24.
    if (index < m && index >= KgrUserPalette::kBaseColors)
        return 0;
    // A main index reads the palette's base colour at that position, not the entry's colour name.
    // With m = 40, indices 24..39 were refused above and index 40 is user colour 0.
    const int* rgb = index < m ? palette_->BaseColor(index) : palette_->UserColor(index - m);
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
    return 1;
}

// Built-in property names and propdefs.rsc: see klay_prop_names.h.
#include "model/layout/klay_prop_names.h"

#include "foundation/k_config.h"
#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_text_lines.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Compared by address throughout, so every unused slot must hold this very pointer and not an
// equal text.
const char* const KlayPropPlaceholder = "CAUTION: This property has invalid code!";

namespace {

constexpr std::size_t kMaxLine = 1024;
constexpr std::size_t kSkippedColumns = 4;
// A zero-based index: the first name of the second part sits at index 189 and has id 190.
constexpr int kBuiltinSecondPart = 189;
// Ids are stored as 16-bit numbers, whose lowest value is -32768, so 32768 is the last user index
// that can be negated into one.
constexpr int kMaxUserIndex = 32768;

// The pointers in names refer to literals or into storage, so storage must not grow or change once
// names is filled.
struct PropNameTable {
    std::vector<std::string> storage;   // the loaded names (a file's)
    std::vector<const char*> names;     // one per id - 1; the placeholder where no valid name is
    int secondPart = kBuiltinSecondPart;
};

std::unique_ptr<PropNameTable> g_table;

const char* const kBuiltinNames[] = {
    "pascon", "blockName", "quadLibPath", "quadModel", "voltage", "clockGroup", "cgrpRatio", "pcMacno",
    "genePart", "genePack", "testpadID", "PCMAC1", "PCMAC2", "PCMAC3", "PCMAC4", "PCMAC5", "period", "duty",
    "riseTime", "voltAmplitude", "maxNoise", "decouplingDist", "admission", "originalName", "sortKey",
    "testpointCoordX", "testpointCoordY", "probeID", "tpProbeID", "shieldNetID", "wbondAttachPointX",
    "wbondAttachPointY", "layerColorID", "ploughHealID", "ploughHealNet", "ploughHealParam",
    "ploughHealComment", "drcAllowedNet",
};
const char* const kBuiltinSecondNames[] = {
    "io", "hs_passive_value", "meshShpDiamLmtCircle", "meshShpDiamLmtSquare", "meshShpDiamLmtDiamond",
    "pinpairGrMinLength", "pinpairGrMaxLength ", "enetMinLength", "enetMaxLength", "compAreaBtmHeight",
    "compAreaTopHeight",
};

std::unique_ptr<PropNameTable> BuiltinTable()
{
    auto table = std::make_unique<PropNameTable>();
    table->names.assign(std::begin(kBuiltinNames), std::end(kBuiltinNames));
    // Fills the gap between the parts: the 38 first names take ids 1 to 38, ids 39 to 189 hold the
    // placeholder, and the 11 second names take 190 to 200.
    table->names.resize(kBuiltinSecondPart, KlayPropPlaceholder);
    table->names.insert(table->names.end(), std::begin(kBuiltinSecondNames), std::end(kBuiltinSecondNames));
    return table;
}

bool IsGraphic(char c)
{
    // Bytes from 0x80 on fail whether char is signed or not: they are either negative or above
    // 0x7F.
    return c > ' ' && c < 0x7F;
}

// The name of a record line: the graphic run from the fifth character on; empty when there is none.
std::string RecordName(const std::string& line)
{
    // For "012 voltage V" the run starts at the "v" and ends at the blank, giving "voltage". On a
    // line shorter than four characters the loop does not run and the name is empty.
    std::size_t end = kSkippedColumns;
    while (end < line.size() && IsGraphic(line[end]))
        ++end;
    return end > kSkippedColumns ? line.substr(kSkippedColumns, end - kSkippedColumns) : std::string();
}

// The start of the second part: the first name after the first run of placeholders (the run's last
// placeholder when it reaches the end); `current` when there is no placeholder.
int SecondPartStart(const std::vector<const char*>& names, int current)
{
    const int n = static_cast<int>(names.size());
    int i = 0;
    while (i < n && names[i] != KlayPropPlaceholder)
        ++i;
    if (i == n)
        return current;
    // With two names, two placeholders and a fifth name the result is index 4. With one name and
    // two closing placeholders it is 2, the last index, so the result stays inside the table.
    while (i < n && names[i] == KlayPropPlaceholder)
        ++i;
    return i < n ? i : n - 1;
}

int Refuse(const char* format, const char* path)
{
    std::fprintf(stderr, format, path);
    return KReportError(KlayMsgInternalError);
}

// The project's file takes precedence over the one under KUEROOT. Opening each file tests that it
// can be read, so an unreadable project file falls through to the next place.
std::optional<std::string> PropdefsPath()
{
    const char* project = KGetConfigVar("MT6_PROJECT_ROOT");
    if (project && *project) {
        const std::string path = std::string(project) + "/kue/info/propdefs.rsc";
        if (std::FILE* file = std::fopen(path.c_str(), "r")) {
            std::fclose(file);
            return path;
        }
    }
    if (const char* root = KGetConfigVar("KUEROOT")) {
        const std::string path = std::string(root) + "/info/propdefs.rsc";
        if (std::FILE* file = std::fopen(path.c_str(), "r")) {
            std::fclose(file);
            return path;
        }
    }
    return std::nullopt;
}

// Reads the records of an open propdefs file; 0 after reporting what is wrong.
int ReadTable(std::FILE* file, const char* path, PropNameTable& table)
{
    const std::optional<std::string> first = KlayReadTextLine(file, kMaxLine);
    int count = 0;
    if (!first || std::sscanf(first->c_str(), "%d", &count) != 1 || count < 0)
        return Refuse("ERROR: Invalid format for %s.\n", path);
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string> line = KlayReadTextLine(file, kMaxLine);
        if (!line)
            return Refuse("ERROR: Not enough records in %s.\n", path);
        table.storage.push_back(RecordName(*line));
    }
    // The count has to match exactly: even one further line refuses the file.
    if (KlayReadTextLine(file, kMaxLine))
        return Refuse("ERROR: Too much records in %s.\n", path);
    // Pointers are taken only after the last push_back, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (const std::string& name : table.storage)
        table.names.push_back(name.empty() ? KlayPropPlaceholder : name.c_str());
    return 1;
}

}  // namespace

int KlayLoadPropNames()
{
    // A table already loaded is kept, so repeated calls cost nothing; KlayResetPropNames makes the
    // next call look for the file again.
    if (g_table)
        return 1;
    const std::optional<std::string> path = PropdefsPath();
    if (!path) {
        g_table = BuiltinTable();
        return 1;
    }
    return KlayLoadPropNamesFrom(path->c_str());
}

int KlayLoadPropNamesFrom(const char* path)
{
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return Refuse("ERROR: Invalid format for %s.\n", path);
    // The file is read into a table of its own, and a refused file leaves the current names in
    // force.
    auto table = std::make_unique<PropNameTable>();
    const int read = ReadTable(file, path, *table);
    std::fclose(file);
    if (!read)
        return 0;
    // Without any placeholder in the file, the start of the previous table is carried over, or 189
    // when there was none. This has to happen before the old table is replaced below.
    table->secondPart = SecondPartStart(table->names, g_table ? g_table->secondPart : kBuiltinSecondPart);
    g_table = std::move(table);
    return 1;
}

void KlayResetPropNames()
{
    // Name pointers obtained from a file's table end with it; until the next load, lookups find no
    // built-in names.
    g_table.reset();
}

int KlayBuiltinPropId(const char* text)
{
    if (!g_table || !text)
        return 0;
    const std::vector<const char*>& names = g_table->names;
    const int n = static_cast<int>(names.size());
    for (int i = 0; i < n;) {
        if (names[i] == KlayPropPlaceholder) {
            // Jumps over the gap to the second part: with the built-in table, index 38 leads
            // straight to 189, where "io" gives id 190. A placeholder at or behind that start
            // moves on by one, so the loop always advances.
            i = g_table->secondPart > i ? g_table->secondPart : i + 1;
            continue;
        }
        if (std::strcmp(text, names[i]) == 0)
            return i + 1;
        ++i;
    }
    return 0;
}

const char* KlayBuiltinPropName(int id)
{
    if (!g_table || id < 1 || id > static_cast<int>(g_table->names.size()))
        return nullptr;
    return g_table->names[id - 1];
}

int KlayPropNameId(PkDatabase* database, const char* text)
{
    // Built-in names win over user names. Any other text is looked up in the database's table and
    // added if new, so a mere query can change the database. Index 3 gives id -3; 0 means there is
    // no table or no usable index.
    if (const int id = KlayBuiltinPropId(text))
        return id;
    auto* table = KlayFindRootAs<KlayStringTbl>(database, KlayRootUserPropNames);
    const int index = table ? table->FindOrAdd(text) : 0;
    return index > 0 && index <= kMaxUserIndex ? -index : 0;
}

// Opening keys of a hive file for reading, and the writers: read, edit, and replace the file atomically
// (a temporary file made with mkstemp beside it, then rename) while holding "<hive>.lock".
#include "platform/registry/reg_key.h"

#include "platform/registry/reg_hive_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds the hive file from the environment, reads keys from it and changes it on disk.
// RegKey::Open takes no lock: it parses the whole file and copies out one key, so a RegKey does
// not see later writes. The writers put the path in canonical form, refuse what the file form
// cannot hold, and pass a small edit to editHive. That function locks, reads, parses, edits and
// replaces the file in this order, so two writers using it cannot lose each other's changes. An
// environment variable set to empty text counts as unset.
const char* environmentOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : fallback;
}

// Falls back from HOME to the user's passwd entry, then to the current directory.
std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : ".";
}

enum class ReadResult { Ok, Missing, Failed };

// Missing is kept apart from Failed because a writer may start a new hive in place of a missing
// file, but must not overwrite one it could not read. After Failed, text may hold a partial read.
ReadResult readHiveText(const std::string& fileName, std::string& text)
{
    FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    text.clear();
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
        // Checked after each block, so at most one buffer beyond the limit is held in memory; a
        // file of exactly the limit is accepted.
        if (text.size() > RegHiveFile::kMaxHiveBytes) {
            std::fprintf(stderr, "registry: %s is larger than %zu bytes; ignored\n", fileName.c_str(),
                         RegHiveFile::kMaxHiveBytes);
            std::fclose(file);
            return ReadResult::Failed;
        }
    }
    // fread returns 0 both at the end and on an error, so only ferror tells a complete read from a
    // broken one.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? ReadResult::Failed : ReadResult::Ok;
}

// Returns false so that a caller can report and fail in one statement. The length is passed to the
// format because a view need not end in a NUL.
bool warn(const char* function, const char* what, std::string_view detail)
{
    std::fprintf(stderr, "%s: %s: %.*s\n", function, what, static_cast<int>(detail.size()), detail.data());
    return false;
}

bool holdsLineBreakOrNul(std::string_view text)
{
    // The length 3 is given explicitly; without it the set would end before the NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Refuses names that parseLine would read back differently: "=" would cut the name short, a
// leading "[", ";" or "#" can make the line a header or comment, outer blanks are trimmed, and "@"
// comes back as the empty name.
bool isStorableName(std::string_view name)
{
    if (holdsLineBreakOrNul(name) || name.find('=') != std::string_view::npos || name == "@")
        return false;
    if (name.empty())
        return true;   // the default value
    const char first = name.front();
    const char last = name.back();
    return first != '[' && first != ';' && first != '#' && first != ' ' && first != '\t' && last != ' ' &&
           last != '\t';
}

void makeParentDirectories(const std::string& fileName)
{
    // Starts at 1 to skip the root slash: "/a/b/c.ini" makes "/a" and "/a/b". Results are ignored,
    // as existing directories fail too; a directory that is really absent shows when the lock file
    // cannot be opened.
    for (std::size_t slash = fileName.find('/', 1); slash != std::string::npos;
         slash = fileName.find('/', slash + 1))
        mkdir(fileName.substr(0, slash).c_str(), 0700);
}

bool writeAtomically(const std::string& fileName, const std::string& text)
{
    // Made beside the target because rename replaces a file atomically only within one file
    // system.
    std::string temporary = fileName + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    struct stat old;
    // mkstemp creates the file with mode 0600, so the old file's permission bits are carried over,
    // or 0644 is set for a new hive.
    fchmod(fd, stat(fileName.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // The content is flushed before rename gives it the real name, so that a crash does not leave
    // the hive name on unwritten data.
    const bool ok = written == text.size() && fsync(fd) == 0;
    close(fd);
    if (!ok || std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Runs edit on the parsed hive under the lock and writes the result back when edit reports a change;
// true only when a change was written.
template <typename Edit>
bool editHive(const char* function, RegHive hive, Edit edit)
{
    const std::string fileName = RegHiveFilePath(hive);
    makeParentDirectories(fileName);
    const std::string lockName = fileName + ".lock";
    // The lock sits on a file of its own because rename puts a new file under the hive's name; a
    // lock on the hive would stay with the replaced one.
    const int lock = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        if (lock >= 0)
            close(lock);
        return warn(function, "cannot lock", lockName);
    }
    std::string text;
    const ReadResult read = readHiveText(fileName, text);
    bool ok = read != ReadResult::Failed;
    RegHiveFile file;
    // For a missing hive, file stays empty and undamaged, so a first RegSetValue can create it.
    if (ok && read == ReadResult::Ok)
        file.Parse(text, fileName);
    if (!ok || file.IsDamaged())
        ok = warn(function, "hive file unreadable or damaged, not rewritten", fileName);
    else if (!edit(file))
        ok = false;   // nothing to change (a value or key that is not there)
    else if (!writeAtomically(fileName, file.Serialize()))
        ok = warn(function, "cannot write", fileName);
    // Closing the descriptor releases the lock, so it comes only after the new file is in place.
    close(lock);
    return ok;
}

} // namespace

std::string RegHiveFilePath(RegHive hive)
{
    if (hive == RegHive::LocalMachine)
        return environmentOr("HBV_REGISTRY_MACHINE", "/etc/hbviewer/registry.ini");
    if (const char* user = std::getenv("HBV_REGISTRY_USER"); user && *user)
        return user;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as is an empty one.
    const std::string base = (config && *config == '/') ? config : homeDirectory() + "/.config";
    return base + "/hbviewer/registry.ini";
}

std::optional<RegKey> RegKey::Open(RegHive hive, std::string_view path)
{
    const std::string fileName = RegHiveFilePath(hive);
    std::string text;
    if (readHiveText(fileName, text) != ReadResult::Ok)
        return std::nullopt;
    RegHiveFile file;
    // Damaged lines do not stop reading; they match neither type tested below and are passed over.
    file.Parse(text, fileName);

    RegKey key;
    key.path_ = RegHiveFile::CanonicalKeyPath(path);
    // The root exists whenever the file can be read, even with no sections.
    bool exists = key.path_.empty();
    // Names are matched through their folded forms in hash tables, so that a large hive opens in time
    // proportional to its size; a later definition of a value wins and takes the later place.
    std::unordered_map<std::string, std::size_t> lastDefinition;
    std::unordered_set<std::string> knownSubKeys;
    for (const RegHiveFile::Line& line : file.Lines()) {
        if (line.type == RegHiveFile::LineType::Value && RegHiveFile::NamesEqual(line.keyPath, key.path_)) {
            // The size before the append is the index this value is about to take.
            lastDefinition[RegHiveFile::FoldedName(line.name)] = key.values_.size();
            key.values_.emplace_back(line.name, line.value);
        }
        if (line.type != RegHiveFile::LineType::Key || !RegHiveFile::IsAtOrBelow(line.keyPath, key.path_))
            continue;
        // A header for a deeper key is enough: [A\B] alone makes "A" openable.
        exists = true;
        const std::size_t skip = key.path_.empty() ? 0 : key.path_.size() + 1;
        if (line.keyPath.size() <= skip)
            continue;
        // For key "A" skip is 2, and "A\B\C" has its next backslash at 3, giving "B". With none
        // left, the count stays huge and substr takes the rest.
        const std::string child = line.keyPath.substr(skip, line.keyPath.find('\\', skip) - skip);
        // Only the first sighting is added, so a subkey keeps its first spelling.
        if (knownSubKeys.insert(RegHiveFile::FoldedName(child)).second)
            key.subKeys_.push_back(child);
    }
    std::vector<std::pair<std::string, RegValue>> kept;
    for (std::size_t i = 0; i < key.values_.size(); ++i) {
        // Values a, b, A have indexes 0, 1, 2 and the entry for "a" ends at 2, so b and A are
        // kept.
        if (lastDefinition[RegHiveFile::FoldedName(key.values_[i].first)] == i)
            kept.push_back(std::move(key.values_[i]));
    }
    key.values_ = std::move(kept);
    if (!exists)
        return std::nullopt;
    return key;
}

std::optional<RegValue> RegKey::QueryValue(std::string_view name) const
{
    for (const auto& [valueName, value] : values_) {
        if (RegHiveFile::NamesEqual(valueName, name))
            return value;
    }
    return std::nullopt;
}

std::vector<std::string> RegKey::ValueNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : values_)
        names.push_back(entry.first);
    return names;
}

bool RegSetValue(RegHive hive, std::string_view path, std::string_view name, const RegValue& value)
{
    const std::string key = RegHiveFile::CanonicalKeyPath(path);
    // The root is refused because a value line needs a section header above it. These checks run
    // before editHive, so a refused call touches no file.
    if (key.empty() || holdsLineBreakOrNul(key))
        return warn("RegSetValue", "key path cannot be stored", path);
    if (!isStorableName(name))
        return warn("RegSetValue", "value name cannot be stored", name);
    if (value.kind != RegKind::Dword && holdsLineBreakOrNul(value.text))
        return warn("RegSetValue", "value text holds a line break or NUL", name);
    return editHive("RegSetValue", hive, [&](RegHiveFile& file) {
        file.SetValue(key, name, value);
        return true;
    });
}

bool RegDeleteValue(RegHive hive, std::string_view path, std::string_view name)
{
    const std::string key = RegHiveFile::CanonicalKeyPath(path);
    return editHive("RegDeleteValue", hive, [&](RegHiveFile& file) { return file.DeleteValue(key, name); });
}

bool RegDeleteKey(RegHive hive, std::string_view path)
{
    const std::string key = RegHiveFile::CanonicalKeyPath(path);
    // An empty key counts every path as below it, so the edit would remove every section.
    if (key.empty())
        return warn("RegDeleteKey", "refusing to delete the root of a hive", RegHiveFilePath(hive));
    return editHive("RegDeleteKey", hive, [&](RegHiveFile& file) { return file.DeleteKey(key); });
}

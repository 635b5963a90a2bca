// Resource places and the plotter working file: see kio_plotter_resource.h.
#include "viewer/core/resource/kio_plotter_resource.h"

#include "foundation/k_config.h"
#include "foundation/k_os_helpers.h"
#include "foundation/k_path_name.h"
#include "foundation/k_path_search.h"
#include "viewer/core/resource/kio_private_file.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Locates plotter.rsc and keeps one temporary working copy of it for the process. The search
// result and the working path are held in shared variables, so the search runs once until it is
// forgotten. Preparing creates or empties the working file, then copies the located resource into
// it; removing deletes the file and clears its path. Copying and deleting each get a second try
// after a short pause.
int searchState = -1;
KString locatedPath;
KString workPath;

constexpr long kRetryMicroseconds = 10000;

// Appends one path component after the separator that the text so far uses.
void AppendComponent(KPathName& path, const char* component)
{
    path.AppendChar(path.Separator());
    path += component;
}

bool CopyOnce(const char* from, const char* to) { return KioCopyFile(from, to) == 1; }

}  // namespace

KString KioUserEnvPath(const KioUserEnvPlace& place, const char* file)
{
    const char* root = KGetConfigVar(place.variable);
    if (root == nullptr || *root == '\0')
        return KString();
    KPathName path(root);
    KString below(place.below);
    // The components of `below` between its slashes, each after the root's own separator.
    int start = 1;
    // For "/mt6400/ue/" the slashes at 7 and 10 end the components "mt6400" and "ue". Text after
    // the last slash would be dropped, so `below` must end with one.
    for (int slash = below.FindChar('/', start); slash > 0; slash = below.FindChar('/', start)) {
        AppendComponent(path, below.Mid(start, slash - start).Text());
        start = slash + 1;
    }
    AppendComponent(path, file);
    return path;
}

int KioLocatePlotterResource()
{
    if (searchState != -1)
        return locatedPath.Length() > 0 ? 1 : 0;
    // Set before the loop so that a failed search is remembered too and not repeated.
    searchState = 0;
    for (const KioUserEnvPlace& place : kKioUserEnvPlaces) {
        const KString path = KioUserEnvPath(place, "plotter.rsc");
        if (path.Length() == 0 || !KFileAccessible(path.Text(), 0))
            continue;
        std::FILE* file = std::fopen(path.Text(), "r");
        // A file that exists but cannot be read ends the search; the later places are not tried.
        if (file == nullptr)
            return 0;
        std::fclose(file);
        searchState = place.plotterState;
        locatedPath = path;
        return 1;
    }
    return 0;
}

const KString& KioPlotterResourcePath() { return locatedPath; }
int KioPlotterResourceState() { return searchState; }
const KString& KioPlotterWorkPath() { return workPath; }

int KioCreatePlotterWorkFile()
{
    if (workPath.Length() == 0) {
        std::string made;
        std::FILE* file = KioCreatePrivateFile("MT6PL", &made);
        if (file == nullptr)
            return 0;
        std::fclose(file);
        workPath = made.c_str();
        return 1;
    }
    std::FILE* file = KioOpenPrivateFile(workPath.Text(), true);
    if (file == nullptr) {
        // Dropping the path makes the next call create a file under a fresh name.
        workPath = "";
        return 0;
    }
    std::fclose(file);
    return 1;
}

int KioRefreshPlotterWorkFile(const char* source)
{
    const bool given = source != nullptr && *source != '\0';
    // With no source and nothing located, `from` is empty and both copies below fail.
    const KString from = given ? KString(source) : KioLocatePlotterResource() ? locatedPath : KString();
    if (workPath.Length() == 0)
        return 0;
    if (CopyOnce(from.Text(), workPath.Text()))
        return 1;
    KSleepMicroseconds(kRetryMicroseconds);
    if (CopyOnce(from.Text(), workPath.Text()))
        return 1;
    // A failed copy may leave partial content. Without a given source the file is emptied, and the
    // 1 returned then means empty, not copied.
    return given ? 0 : KioCreatePlotterWorkFile();
}

int KioPreparePlotterWorkFile()
{
    // The result can be ignored: if creation failed, the working path is empty and the refresh
    // returns 0.
    KioCreatePlotterWorkFile();
    return KioRefreshPlotterWorkFile(nullptr);
}

void KioRemovePlotterWorkFile()
{
    if (workPath.Length() == 0 || !KFileAccessible(workPath.Text(), 0))
        return;
    if (unlink(workPath.Text()) != 0) {
        KSleepMicroseconds(kRetryMicroseconds);
        // On a second failure the path is kept, so a later call can try again.
        if (unlink(workPath.Text()) != 0)
            return;
    }
    workPath = "";
}

void KioForgetPlotterResource()
{
    KioRemovePlotterWorkFile();   // nothing would remove it once its path is forgotten
    searchState = -1;
    locatedPath = "";
    workPath = "";
}

int KioCopyFile(const char* from, const char* to)
{
    if (from == nullptr || *from == '\0' || to == nullptr || *to == '\0')
        return 0;
    std::FILE* in = std::fopen(from, "rb");
    if (in == nullptr)
        return 0;
    const int fd = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (out == nullptr) {
        if (fd >= 0)
            close(fd);
        std::fclose(in);
        return 0;
    }
    char buffer[8192];
    bool written = true;
    // After a failed write the input is still read to its end, but nothing more is written.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        written = written && std::fwrite(buffer, 1, n, out) == n;
    std::fclose(in);
    // Closing flushes the buffered bytes, so a full disk may show only here; fclose therefore runs
    // even when a write has failed.
    return std::fclose(out) == 0 && written ? 1 : 0;
}

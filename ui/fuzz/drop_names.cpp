// Fuzz target for outside texts the UI windows take: a list of dropped file names becomes a Scheme list
// through a window's drop action (read back while the action runs), and the same bytes as a file are asked
// whether they are an XPM picture.
#include "ui/kui_action.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class ReadBack : public KuiAction {
public:
    void Perform() override { length = std::string(static_cast<KuiWindow*>(Target())->SchemeValue()).size(); }
    std::size_t length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string names(reinterpret_cast<const char*>(data), size);
    auto* window = new KuiWindow;
    window->AddRef();
    auto* action = new ReadBack;
    window->SetDropAction(action);
    window->RunDropAction(names.c_str());
    window->Release();

    char path[] = "/tmp/hbv_fuzz_xpm_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    if (write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);
    (void)KuiIsXpmFile(path);
    unlink(path);
    return 0;
}

// Fuzz target for the UI layer's style files: the input becomes the home directory's kui.rsc, a session
// reads it, and every declared attribute is resolved through the session's style stack for a class and
// for no class.
#include "foundation/k_config.h"
#include "ui/kui_session.h"
#include "ui/kui_style.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char home[] = "/tmp/hbv_fuzz_kui_XXXXXX";
    if (!mkdtemp(home))
        return 0;
    const std::string folder = std::string(home) + "/ksys";
    const std::string path = folder + "/kui.rsc";
    mkdir(folder.c_str(), 0700);
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    setenv("HOME", home, 1);
    unsetenv("KLOCALROOT");
    unsetenv("KSYSPATH");
    KResetConfigVarCache();

    KuiInitSession();
    KuiStyleStack* stack = KuiGetSession()->GetStyleStack();
    KuiAttribDeclarations().ForEach([&](const KuiNameKey& key, KuiAttribDef*) {
        for (const char* className : {static_cast<const char*>("pushbutton"), static_cast<const char*>(nullptr)}) {
            (void)stack->GetColor(className, key.text);
            (void)stack->GetFont(className, key.text);
            (void)stack->GetString(className, key.text);
            (void)stack->GetBool(className, key.text);
        }
    });
    KuiEndSession();

    unlink(path.c_str());
    rmdir(folder.c_str());
    rmdir(home);
    return 0;
}

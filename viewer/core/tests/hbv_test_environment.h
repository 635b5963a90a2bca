// Test support of the viewer core: a scope that gives a test its own user environment (HOME,
// MT6_PROJECT_ROOT and KUEROOT under a temporary directory, empty registry hives, TMPDIR of its own) and
// fresh process-wide caches (configuration variables, code set, board units, the plotter resource), and
// puts everything back after.
#pragma once

#include "foundation/k_config.h"
#include "foundation/k_mb_code_set.h"
#include "testing/temp_dir.h"
#include "viewer/core/cam/kcam_helpers.h"
#include "viewer/core/resource/kbrd_resource.h"
#include "viewer/core/resource/kio_plotter_resource.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

class HbvTestEnvironment {
public:
    HbvTestEnvironment()
    {
        Set("HBV_REGISTRY_MACHINE", dir_.File("machine.ini").c_str());
        Set("HBV_REGISTRY_USER", dir_.File("user.ini").c_str());
        for (const char* name : {"HOME", "MT6_PROJECT_ROOT", "KUEROOT"})
            Set(name, Root(name).c_str());
        std::filesystem::create_directories(dir_.File("tmp"));
        Set("TMPDIR", dir_.File("tmp").c_str());
        for (const char* name : {"KLANG", "KUE_HIGH_PRECISION", "KLOCALROOT", "KHB_USE_VIRTUAL_PAD", "TMP"})
            Set(name, nullptr);
        ResetCaches();
    }
    ~HbvTestEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        ResetCaches();
    }
    HbvTestEnvironment(const HbvTestEnvironment&) = delete;
    HbvTestEnvironment& operator=(const HbvTestEnvironment&) = delete;

    // Sets (or with null unsets) a variable until the scope ends; caches are reset.
    void Set(const char* name, const char* value)
    {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        ResetCaches();
    }
    // The directory a root variable names in this scope.
    std::string Root(const char* variable) const { return dir_.File(std::string("root-") + variable); }
    // Writes a user-environment file at one of the three places (0 HOME, 1 MT6_PROJECT_ROOT, 2 KUEROOT).
    std::string WriteUserFile(int place, const std::string& name, const std::string& text) const
    {
        const KioUserEnvPlace& p = kKioUserEnvPlaces[place];
        const std::string path = Root(p.variable) + p.below + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const TstTempDir& Dir() const { return dir_; }

    static void ResetCaches()
    {
        KResetConfigVarCache();
        KMbResetCodeSet();
        KbrdForgetBoardUnit();
        KcamForgetBoardUnit();
        KioForgetPlotterResource();
    }

private:
    TstTempDir dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};

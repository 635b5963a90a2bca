// Test support: a scope that gives a test its own registry hives (in a temporary directory), its own
// environment variables and fresh configuration and code-set caches, and puts everything back after.
#pragma once

#include "foundation/k_config.h"
#include "foundation/k_mb_code_set.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

class KTestEnvironment {
public:
    KTestEnvironment()
    {
        char pattern[] = "/tmp/kenvXXXXXX";
        if (mkdtemp(pattern))
            directory_ = pattern;
        Set("HBV_REGISTRY_MACHINE", (directory_ + "/machine.ini").c_str());
        Set("HBV_REGISTRY_USER", (directory_ + "/user.ini").c_str());
        Set("KLANG", nullptr);
        resetCaches();
    }
    ~KTestEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        resetCaches();
        std::system(("rm -rf '" + directory_ + "'").c_str());
    }

    // Sets (or with null unsets) an environment variable until the scope ends.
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
    }
    // Sets KLANG and forgets the cached code set and configuration values.
    void SetLanguage(const char* klang)
    {
        Set("KLANG", klang);
        resetCaches();
    }
    void WriteMachineHive(const std::string& text) { std::ofstream(directory_ + "/machine.ini") << text; }
    const std::string& Directory() const { return directory_; }

private:
    static void resetCaches()
    {
        KResetConfigVarCache();
        KMbResetCodeSet();
    }

    std::string directory_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Test support of the plotter manager: a scope with its own local root (KLOCALROOT) in a temporary
// directory, with ksys/etc, ksys/bin, ksys/info and a colour set "KPCB" whose 24 colours carry the base
// names, its own HOME and temporary directory, its own working directory ("cwd", where plot jobs leave their
// base-name files), and fresh configuration caches; everything goes back after.
#pragma once

#include "foundation/tests/k_test_environment.h"
#include "testing/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

class PlmSetup {
public:
    PlmSetup()
    {
        for (const char* sub : {"ksys/etc", "ksys/bin", "ksys/info", "tmp", "home", "cwd"})
            std::filesystem::create_directories(Path(sub));
        std::string colours = "KPCB 3 {\n";
        const char* names[] = {"white", "red", "green", "blue", "yellow", "magenta", "cyan", "Pink",
                               "DeepPink", "Plum", "Violet", "MediumPurple1", "SkyBlue", "LightBlue", "honeydew",
                               "SeaGreen1", "LimeGreen", "GreenYellow", "LemonChiffon", "Goldenrod", "Gold",
                               "DarkOrange", "IndianRed1", "black"};
        for (int i = 0; i < 24; ++i)
            colours += "\t" + std::to_string(i) + "\t" + names[i] + "\t" + names[i] + "\n";
        Write("ksys/info/color.rsc", colours + "}\n");
        m_env.Set("KLOCALROOT", m_dir.Path().c_str());
        m_env.Set("HOME", Path("home").c_str());
        m_env.Set("TMPDIR", Path("tmp").c_str());
        for (const char* name : {"KSYSROOT", "RMXROOT", "TEMP", "TMP", "KPLOT_DIM_SCALE", "KPLOTMGR_DEBUG", "MTLOCAL"})
            m_env.Set(name, nullptr);
        KResetConfigVarCache();
        m_previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(Path("cwd"));
    }
    ~PlmSetup() { std::filesystem::current_path(m_previousDirectory); }
    PlmSetup(const PlmSetup&) = delete;
    PlmSetup& operator=(const PlmSetup&) = delete;

    // Sets (or unsets) a variable for the scope and forgets the cached configuration.
    void Set(const char* name, const char* value)
    {
        m_env.Set(name, value);
        KResetConfigVarCache();
    }
    std::string Root() const { return m_dir.Path(); }
    std::string Path(const std::string& relative) const { return m_dir.Path() + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const
    {
        std::ofstream(Path(relative), std::ios::binary) << text;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }

private:
    TstTempDir m_dir;
    KTestEnvironment m_env;
    std::filesystem::path m_previousDirectory;
};

// The text an object writes to a stream.
template <typename T>
std::string Written(T& object)
{
    std::ostringstream out;
    object.Write(out);
    return out.str();
}

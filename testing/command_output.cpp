/*
 * Runs a shell command through popen and gathers its standard output until fread returns nothing,
 * dropping the exit status.
 */
#include "testing/command_output.h"

#include <cstdio>
#include <memory>

std::string TstCommandOutput(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    std::size_t n;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        output.append(buffer, n);
    return output;
}

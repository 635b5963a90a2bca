// TstCommandOutput: what a shell command writes to its standard output (empty when it cannot be started), for
// tests that check a file with an outside tool (pdftotext, pdfinfo, pdftoppm).
#pragma once

#include <string>

std::string TstCommandOutput(const std::string& command);

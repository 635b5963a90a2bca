// Where the viewer's own files are: the directory of the library (or program) that holds the core, and its
// resource directory "hbvrsc" (colour tables, fonts, the mesh pattern file).
#pragma once

#include <string>

// The directory of the file that holds this code; "." when it cannot be told.
std::string KhbvLibraryDirectory();
// KhbvLibraryDirectory() + "/hbvrsc".
std::string KhbvResourceDirectory();

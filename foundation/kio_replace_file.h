// Writing a file of the user's whole (a comment file, a parameter file, the settings file) so that no
// reader ever sees it half written and a failed write never loses what the file held: the new bytes go to
// a fresh file beside it (KioFileReplacement, kio_file_replacement.h), which is flushed to disk and then
// renamed over the old one. The new file takes the old one's read, write and execute bits (a new one:
// 0666 less the umask), so that a comment file shared by a group stays shared. A symbolic link is
// followed: its target is replaced, the link stays. A folder, a device or a pipe is not replaced.
#pragma once

#include <string>
#include <string_view>

// 1 when the file holds exactly `bytes`; 0, with the old file untouched and no fresh file left behind,
// when it cannot be written.
int KioReplaceFile(const std::string& path, std::string_view bytes);

// The bytes of a file into *bytes; 0 (bytes emptied) when it cannot be read or is not a regular file (a pipe
// is refused without waiting for a writer).
int KioReadWholeFile(const std::string& path, std::string* bytes);

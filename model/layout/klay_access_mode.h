// The data access mode of the process (1 client, 0 server), read once from "dbconfig.rsc" by its own line
// reader. Candidates, in order (a candidate whose variable is unset is skipped; the first that exists, is
// a valid path name and is not a directory is used):
//
//   $HOME/mt6400/ue/dbconfig.rsc   $MT6_PROJECT_ROOT/kue/info/dbconfig.rsc   $KUEROOT/info/dbconfig.rsc
//
// In the file, each line (up to 4096 characters, a carriage return cut off) loses every blank and tab;
// empty lines and lines starting with "#" are skipped; the first line starting "DataAccessMode:" gives the
// value after the colon: "client" 1, "server" 0, anything else 1. Without a file or the key the mode is 1.
// No operation branches on the mode; it is held for the process.
#pragma once

// The mode, read on the first call.
int KlayReadAccessMode();
// The mode a dbconfig file gives (1 when it does not open).
int KlayAccessModeOfFile(const char* path);

// What the sanitizer's leak check leaves out in these tests: fontconfig keeps the configuration caches
// that Qt's font database loads (the template dialogs, the print preview) for the life of the process; no
// code of ours can free them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

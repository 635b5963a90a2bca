// What the sanitizer's leak check leaves out in these tests: fontconfig keeps its configuration caches for
// the life of the process once Qt's font database has loaded them; no code of ours can free them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

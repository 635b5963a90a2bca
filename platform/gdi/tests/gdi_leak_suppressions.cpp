// What the sanitizer's leak check leaves out in these tests: fontconfig's global configuration, which a
// test initialises as another user of fontconfig would and which nothing in a process may finish.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Linked into the test programs, and the programs the script tests run, of
// the sanitizer build only.
// fontconfig, under the toolkit's font database, keeps its pattern caches
// until the process ends, and the toolkit's X11 platform keeps its session
// bus connection (libdbus) open until then; they are never ours to free, so
// the leak checker leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

// Linked into the test programs, and the programs the script tests run, of
// the sanitizer build only.
// fontconfig, under the toolkit's font database, keeps its pattern caches
// until the process ends, and the toolkit's X11 platform keeps its session
// bus connection (libdbus) open until then; they are never ours to free, so
// the leak checker leaves them out.
// glib keeps per-thread blocks that only the thread's local storage points to.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\n";
}

// The leak checker's walk over the thread-local blocks of libraries opened
// late (the toolkit is loaded on first use) reads a bogus range under this C
// library and kills the checker at exit. Not scanning thread-local storage
// can only report more leaks, never hide one.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

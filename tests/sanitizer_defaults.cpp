// Linked into the test programs, and the programs the script tests run, of
// the sanitizer build only.
// fontconfig, under the toolkit's font database, keeps its pattern caches
// until the process ends, and the toolkit's X11 platform keeps its session
// bus connection (libdbus) open until then; they are never ours to free, so
// the leak checker leaves them out.
// glib keeps per-thread blocks that only the thread's local storage points to.
// The C library's dynamic loader keeps more: opening a library that is
// already loaded (libm, which the sanitizers' own library needs) adds a
// name and a search list to its link map, which the loader made before the
// sanitizers' allocator ran, in memory the checker never scans. (The block
// a failed dlopen or dlsym leaves behind a thread-local pointer is freed by
// the platform's loader, which reads the error away.) CUPS keeps its per-thread globals (and the buffers and
// addresses they hold) behind a thread-specific key, unseen the same way.
// LibreOffice's base library keeps the bootstrap settings it read (and their
// strings) for the process, its type library the type descriptions it made,
// and the loader's resized list of global libraries, made when the office's
// libraries are opened, is its own.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\n"
         "leak:add_name_to_object\nleak:_dl_map_object_deps\n"
         "leak:_cupsGlobals\nleak:libuno_sal.so\nleak:libuno_cppu.so\nleak:add_to_global_resize\n";
}

// The leak checker's walk over the thread-local blocks of libraries opened
// late (the toolkit is loaded on first use) reads a bogus range under this C
// library and kills the checker at exit. Not scanning thread-local storage
// can only report more leaks, never hide one.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

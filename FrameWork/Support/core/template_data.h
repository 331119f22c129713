// Template files: a template's base name turned into the file to use, the
// user's copies before the installed ones, and loading one into a pool.
#pragma once

class xStringPool;

class template_data {
 public:
  static constexpr int PATH_SIZE = 4096;

  // out holds PATH_SIZE bytes. 0 with the file's name, or ERROR_EOD (out
  // empty; message 7121 when show_error). Names that would lead out of the
  // template folders are never found.
  static int get_filename(const char* name, char* out, const char* suffix, int show_error);
  static int load_pool(const char* name, xStringPool* pool, const char* suffix, int show_error);
};

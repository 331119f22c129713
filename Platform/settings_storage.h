// Where settings files live and how they are replaced safely: the user's
// configuration folder, whole-file reads, and atomic whole-file writes under
// an advisory lock, shared by the ini engine and the registry store.
#pragma once
#include <cstddef>
#include <string>

namespace platform {

// $XDG_CONFIG_HOME (default ~/.config), ending in '/'. Tests point it at a
// temporary folder with set_user_config_folder; null goes back to XDG.
std::string user_config_folder();
void set_user_config_folder(const char* folder);

// The folder name with one '/' at its end (an empty name gets "/").
std::string with_slash(std::string folder);

// Creates a folder and every missing folder above it; false with the last
// error set when one cannot be made.
bool create_folders(const std::string& path);

// Reads a whole file of at most max_size bytes. False with the last error:
// 2 for a missing file, 8 for a file past max_size.
bool read_whole_file(const char* name, std::string* text, size_t max_size);

// A text log kept by appending: append_open opens the file at its end (made
// when missing, 0666 less the umask, as stdio's "ab" does), -1 when it
// cannot be opened; append_bytes writes the bytes there in one go where the
// system allows, false when they did not all go in; append_close closes it,
// false when the close reported an error.
int append_open(const char* name);
bool append_bytes(int descriptor, const char* bytes, size_t length);
bool append_close(int descriptor);

// Holds the advisory write lock of a folder while it lives, so that the
// read-modify-write of one settings file is never interleaved with another.
class settings_write_lock {
 public:
  explicit settings_write_lock(const char* file_name);
  ~settings_write_lock();
  settings_write_lock(const settings_write_lock&) = delete;
  settings_write_lock& operator=(const settings_write_lock&) = delete;

 private:
  int descriptor;
};

// Replaces (or creates) a file as a whole through file_save (a regular file
// through a new file renamed over it, so a failure at any step leaves the
// old file as it was). False with the last error set.
bool write_file_atomic(const char* name, const void* data, size_t size);

// Test support: the next `count` atomic writes fail half-way through the
// temporary file, as a full disk would make them.
void fail_next_atomic_writes(int count);

}  // namespace platform

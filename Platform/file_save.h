// Saving a whole file without harm to what the name stands for: a regular
// file is replaced through a new file beside it, a link is followed to the
// file it names, and a device or pipe is written in place, never replaced.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

namespace platform {

// One save, from begin to commit. The bytes go to handle() (through
// file_write or write); commit puts them in place. Every failure sets the
// last error (a Windows number) and answers false; a save that is not
// committed is abandoned, leaving the old file as it was.
//
// What the name stands for decides how it is saved:
// - missing or a regular file: a new file in the same folder (the old
//   file's mode and, where allowed, its owner), flushed and renamed over it,
//   then the folder flushed; a read-only file is refused (5) like a normal
//   open for writing would refuse it;
// - a symbolic link: each link of the chain is followed and the file it
//   finally names is saved as above, so the link stays a link; a dangling
//   link is created through; a loop is refused (1921);
// - a character or block device, or a FIFO: opened in place, never
//   replaced; a FIFO without a reader is refused at once (233);
// - a folder or a socket: refused (5).
class file_save {
 public:
  file_save() = default;
  ~file_save();
  file_save(const file_save&) = delete;
  file_save& operator=(const file_save&) = delete;

  bool begin(const char* name);
  HANDLE handle() const;
  // Writes all of `size` bytes; false at the first failed write.
  bool write(const void* data, size_t size);
  // Flushes, closes and puts the file in place; every step is checked.
  bool commit();
  // Closes and removes the new file; the old one stays as it was.
  void abandon();

  // Whether the file that receives the bytes (links resolved) is written in
  // place.
  bool in_place() const { return temporary.empty() && descriptor >= 0; }

 private:
  bool open_in_place(uint32_t kind);
  bool open_beside(bool replacing, uint32_t mode, uint32_t owner, uint32_t group);
  void release_signal_guard();

  int descriptor = -1;
  std::string final_name;
  std::string temporary;
  // SIGPIPE is held while a FIFO is written (see open_in_place).
  bool guards_broken_pipe = false;
  bool pipe_signal_was_blocked = false;
  bool pipe_signal_was_pending = false;
};

// A whole buffer saved in one call (begin, write, commit).
bool save_whole_file(const char* name, const void* data, size_t size);

// Puts the folder that holds `name` on the disk (fsync of the directory), so
// that renames inside it survive a crash. A folder that cannot be opened for
// reading still took the rename and counts as flushed, and so does one whose
// file system has nothing to flush; any other failure answers false with the
// last error set.
bool flush_folder_of(const char* name);

}  // namespace platform

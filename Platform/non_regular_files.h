// Files that are not regular files (FIFOs, socket files, device nodes) made
// on purpose, and a FIFO reader that never waits: what tests and tools need
// to show how the system treats such names.
#pragma once
#include <string>

namespace platform {

// Each answers false, with the last error set, when the file cannot be made.
bool make_fifo(const char* name);
// A socket file bound at `name` (the socket itself is closed again; the
// file stays, as a server that ended would leave it).
bool make_socket_file(const char* name);
// A character device with the null device's numbers; only root may.
bool make_null_device(const char* name);
// A file system of `bytes` bytes (tmpfs) mounted on an empty folder, for
// tests that fill a disk; needs root. Unmounted (lazily) by the second call.
bool mount_small_file_system(const char* folder, size_t bytes);
bool unmount_file_system(const char* folder);
// Mounts the file `source` over the file `target` (a bind mount; root only),
// so that `target` can be written but never renamed over.
bool bind_file(const char* source, const char* target);

// The reading end of a FIFO, opened without waiting for a writer, so that a
// writer's open finds a reader. drain() takes what the pipe holds now.
class fifo_reader {
 public:
  explicit fifo_reader(const char* name);
  ~fifo_reader();
  fifo_reader(const fifo_reader&) = delete;
  fifo_reader& operator=(const fifo_reader&) = delete;
  bool is_open() const { return descriptor >= 0; }
  std::string drain();

 private:
  int descriptor;
};

}  // namespace platform

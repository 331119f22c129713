// Feeds arbitrary bytes to the descriptor-file readers, then works the
// lists, slots and index arrays of whatever they accepted.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mem.h"
#include "Platform/user_interface.h"

namespace {

// The name comes from the function's own address and is built once, so within a process each input
// overwrites the same file.
const std::string& scratch_path() {
  static const std::string path = [] {
    std::string name = "/tmp/fuzz_descriptor_file_" + std::to_string(reinterpret_cast<uintptr_t>(&scratch_path));
    return name;
  }();
  return path;
}

void exercise(mem_acd_s* acd) {
  int element = -1;
  mem::list_first_item(acd, &element);
  // The step limit ends the walk even when the links read from the file form a ring.
  for (int n = 0; n < 64 && mem::list_next_item(acd, &element) == 0; n++) {
  }
  mem::list_last_item(acd, &element);
  mem::list_get_thread_count(acd, -1);
  mem::list_find_item(acd, 3, &element);
  mem::list_is_empty(acd);
  // An empty list is skipped, since used - 1 would then be the index -1.
  if (acd->used > 0) mem::list_set_index(acd, acd->used - 1);
  if (acd->handle) {
    mem::list_insert_item(acd, -1, &element);
    mem::list_delete_item(acd, -1, &element);
    mem::fill_index_array(acd, 2);
    mem::get_slot(acd, &element);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  {
    // The inner scope closes the stream, so the bytes are written out before the file is opened
    // for reading.
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  int result = 0;
  HANDLE file = file::open(scratch_path().c_str(), 16, &result);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // Several descriptors may follow one another.
  for (int n = 0; n < 4; n++) {
    mem_acd_s acd{};
    int read = mem::read_object_from_file(&acd, file);
    if (read >= 0) exercise(&acd);
    // Release also follows a refused read, which may have filled part of the descriptor; only then
    // does the loop stop.
    mem::release(&acd);
    if (read < 0) break;
  }
  file::close(file);
  mem_acd_s raw{};
  // The same bytes go through the second reader, which takes a path and no open handle.
  mem::read_data_from_file(&raw, scratch_path().c_str());
  mem::release(&raw);
  return 0;
}

// Hostile XML logs: the import must end without a crash or overrun whatever
// the bytes, and a log it built must export and read back to the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Leading white space reads back as that many spaces (it is kept as a count).
std::string normalised(const char* text) {
  std::string out(text);
  for (char& c : out) {
    if (c != 0x08 && c != 0x09 && c != 0x0A && c != 0x0C && c != 0x0D && c != 0x20) break;
    c = ' ';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  class log first;
  first.import_log_xml(text.c_str());
  xStringPool pool;
  if (first.export_log_xml(&pool) < 0) return 0;
  class log second;
  if (second.import_log_xml(pool.get_string_pointer(0)) < 0) std::abort();
  int count = first.get_message_count(0);
  if (second.get_message_count(0) != count) std::abort();
  for (int index = 0; index < count; ++index) {
    if (normalised(first.get_message_pointer(index)) != second.get_message_pointer(index)) { fprintf(stderr, "[%s]\n[%s]\n%s\n", first.get_message_pointer(index), second.get_message_pointer(index), pool.get_string_pointer(0)); std::abort(); }
  }
  return 0;
}

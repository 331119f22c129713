// A parts list of arbitrary bytes: the first byte picks the quick-parts rule,
// the rest up to the first NUL is the list. Building the index never fails
// or reads outside the list; every entry points into the list's text, holds
// no line end, is counted by its rule, comes from a line without "--"; and
// the escapes of a field turn into characters without growing it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size == 0) return 0;
  const int quick = data[0] & 1;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text.resize(std::char_traits<char>::length(text.c_str()));
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  ++lines;
  xStringPool pool;
  if (!text.empty() && pool.append_string(text.c_str()) < 0) std::abort();
  mem_object index;
  const int count = editing::load_parts_index(&pool, &index, quick);
  if (count < 0 || static_cast<size_t>(count) > lines) std::abort();
  if (count == 0) return 0;
  const char* begin = pool.get_string_pointer(0);
  const char* end = begin + text.size();
  const auto* entries = static_cast<const parts_entry_s*>(index.get_pointer());
  for (int i = 0; i < count; ++i) {
    for (const char* field : entries[i].field) {
      if (field == nullptr || field < begin || field > end) std::abort();
      const size_t length = std::strlen(field);
      if (field + length > end) std::abort();
      if (std::strchr(field, '\r') != nullptr || std::strchr(field, '\n') != nullptr) std::abort();
      std::vector<char> copy(field, field + length + 1);
      const int rc = xString::copy_from_escape_characters(copy.data(), nullptr);
      if (rc >= 0 && std::strlen(copy.data()) > length) std::abort();
    }
    // The line the entry came from, in the original text.
    const size_t at = static_cast<size_t>(entries[i].field[0] - begin);
    size_t from = at, to = at;
    while (from > 0 && text[from - 1] != '\r' && text[from - 1] != '\n') --from;
    while (to < text.size() && text[to] != '\r' && text[to] != '\n') ++to;
    if (text.substr(from, to - from).find("--") != std::string::npos) std::abort();
    const bool counted = entries[i].field[0][0] != 0 || (quick && entries[i].field[1][0] != 0);
    if (!counted) std::abort();
  }
  return 0;
}

// Hostile script text through the preprocessor: whatever the bytes, reading
// the lines must end, keep every statement map entry inside its file's text
// and every cleaned line no longer than the line it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

// Directives that reach outside the text (files to read or create) are
// turned into unknown ones.
void defuse(std::string* text, const char* word) {
  size_t length = std::strlen(word);
  for (size_t at = text->find(word); at != std::string::npos; at = text->find(word, at + length))
    (*text)[at + 1] = '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  std::string text(reinterpret_cast<const char*>(data), size);
  defuse(&text, "#include");
  defuse(&text, "DebugTrace");
  defuse(&text, "debugtrace");
  xStringPool source("fuzz");
  if (!text.empty() && source.append_string(text.c_str(), static_cast<int>(text.size())) < 0) return 0;
  script s;
  s.source = &source;
  s.load_include("");
  int pool_size = source.get_pool_size();
  for (int n = 0; n < s.program.epm.count(); n++) {
    const sl_statement_s* entry = s.program.epm.at(n);
    if (entry->file != 0 || entry->position < 0 || entry->position + entry->length > pool_size) std::abort();
  }
  // Every line read with a scan that starts inside a comment ends too.
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  int position = 0;
  script::remove_comments(line.data(), &position, SL_PP_IN_COMMENT);
  if (std::strlen(line.c_str()) > line.size()) std::abort();
  script::set_debug_dump(0);
  return 0;
}

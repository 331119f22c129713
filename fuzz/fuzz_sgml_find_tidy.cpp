// Hostile documents and search texts through the code tools: the search
// text's translation, the find loop against a naive search over the same
// character stream (every match start it reports is the first one the
// naive search finds from there), validation, and the tidy under the
// option bits of the first byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool is_result(int rc) { return rc >= 0 || (static_cast<uint32_t>(rc) & 0x80000000u); }

struct read_char {
  char16_t c;
  char16_t previous;
  int sx, sy;
};

char16_t folded(char16_t c, const sgml_find_s& r) {
  if (r.equivalent) {
    char16_t one[2] = {c, 0};
    sgml_tools::find_normalize_character(one);
    c = one[0];
  }
  if (r.nbsp && c == 160) c = 32;
  if (!r.match_case && c >= 'a' && c <= 'z') c = static_cast<char16_t>(c - 32);
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 32 * 1024) return 0;
  platform::ui_set_quiet(true);
  const uint8_t options = data[0];
  const size_t search_length = data[1] % 12;
  if (size < 2 + search_length) return 0;
  std::string search(reinterpret_cast<const char*>(data + 2), search_length);
  const std::string html(reinterpret_cast<const char*>(data + 2 + search_length), size - 2 - search_length);
  if (html.find('\0') != std::string::npos || search.find('\0') != std::string::npos) return 0;

  sgml_tools translator;
  char16_t wide[SF_TEXT_LIMIT + 2];
  const int translated = translator.find_translate_string(search.c_str(), wide);
  require(translated == 0 || (static_cast<uint32_t>(translated) & 0x80000000u));

  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(html.c_str(), &flags, nullptr) < 0) return 0;
  sgml_access access;
  if (access.setup(&document, -1, -1, -1, -1) < 0) return 0;
  sgml_tools tools;
  tools.flags |= ST_SILENT;
  tools.set_sgml_access(&access);
  sgml_find_s request{};
  request.search = search.data();
  request.match_case = options & 1;
  request.equivalent = (options >> 1) & 1;
  request.nbsp = 0;  // a restart after a match forgets the no-break space before it
  request.flags = SF_NEVER_WRAP;

  // The character stream as the reader delivers it.
  std::vector<read_char> stream;
  access.parse.set_data_range(0, 0, -1, -1);
  sgml_find_char_s state{};
  state.position = -1;
  state.nbsp = request.nbsp;
  while (stream.size() < 100000 && tools.find_get_char(&state) == 0)
    stream.push_back({state.current, state.previous, state.sx, state.sy});
  std::vector<char16_t> pattern;
  if (translated == 0)
    for (int i = 0; wide[i]; ++i) pattern.push_back(folded(wide[i], request));

  // Each match the loop reports is the naive search's next one.
  size_t from = 0;
  int column = 0, line = 0;
  for (int round = 0; round < 50; ++round) {
    const int rc = tools.find_string_loop(&request, column, line);
    require(is_result(rc));
    size_t naive = stream.size();
    if (!pattern.empty()) {
      for (size_t i = from; i + pattern.size() <= stream.size() && naive == stream.size(); ++i) {
        size_t k = 0;
        while (k < pattern.size() && folded(stream[i + k].c, request) == pattern[k]) ++k;
        if (k == pattern.size()) naive = i;
      }
    }
    if (rc != 0) {
      require(naive == stream.size());
      break;
    }
    require(naive < stream.size());
    require(stream[naive].sx == request.match_sx && stream[naive].sy == request.match_sy);
    from = naive + pattern.size();
    column = request.match_ex;
    line = request.match_ey;
    if (from >= stream.size()) break;
    // The next search starts where this match ended: the stream there.
    while (from < stream.size() &&
           (stream[from].sy < line || (stream[from].sy == line && stream[from].sx < column)))
      ++from;
  }

  class log messages;
  tools.set_log(&messages);
  require(is_result(tools.validate(ST_VALIDATE_POSITIONS)));

  sgml_tools tidy;
  tidy.set_log(&messages);
  xStringPool pool;
  const uint32_t tidy_options = static_cast<uint32_t>(options) | (static_cast<uint32_t>(options & 0x30) << 4);
  require(is_result(tidy.code_tidy_html(&document, &pool, tidy_options)));
  return 0;
}

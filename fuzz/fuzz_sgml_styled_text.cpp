// Feeds arbitrary HTML to the styled text block: collected as a paragraph's
// content (add_block) or re-coded as a fragment (normalize_block), then
// written back (get_coded_block) under FONT or SPAN, in either code mode and
// with a narrow or wide line. The output's tags are balanced, the code stack
// is empty afterwards, and coding the same block twice gives the same text.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

std::string pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()))
                                  : std::string();
}

// Every tag is one the coder writes, and they are balanced. Called on a
// coding of the block after its "<" and ">" were masked, so that text runs
// and markup items (copied as read, and free to be anything) hold none.
bool balanced(const std::string& code) {
  static const char* const written[] = {"FONT", "SPAN", "B", "I", "U", "STRIKE", "SUB", "SUP", "DEL", "INS", "R"};
  std::vector<std::string> open;
  for (size_t i = 0; (i = code.find('<', i)) != std::string::npos;) {
    const bool closing = i + 1 < code.size() && code[i + 1] == '/';
    size_t n = i + (closing ? 2 : 1);
    std::string name;
    while (n < code.size() && std::isalpha(static_cast<unsigned char>(code[n])))
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(code[n++])));
    bool known = false;
    for (const char* element : written) known = known || name == element;
    if (!known) return false;
    char quote = 0;  // attribute values may hold ">"
    while (n < code.size() && (quote || code[n] != '>')) {
      if (quote && code[n] == quote) quote = 0;
      else if (!quote && (code[n] == '"' || code[n] == '\'')) quote = code[n];
      ++n;
    }
    if (n >= code.size()) return false;
    i = n + 1;
    if (!closing) {
      open.push_back(name);
    } else {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  const uint8_t options = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find('\0') != std::string::npos) return 0;

  // The DTDs are built once: building one costs far more than a block.
  static dtd* html = [] {
    dtd* made = dtd::create_dtd();
    made->class_init();
    made->default_html(4, nullptr);
    return made;
  }();
  static dtd* xhtml = [] {
    dtd* made = dtd::create_dtd();
    made->class_init();
    made->default_html(6, nullptr);
    return made;
  }();
  // One bundle and block serve every input, as an editor's do; they are
  // never destroyed, so the document registry outlives them at exit.
  static sgml_access& access = *new sgml_access;
  static html_style& style = *new html_style;
  if (access.set_dtd((options & 1) ? xhtml : html) < 0) return 0;
  style.set_sgml_access_class(&access);
  style.flags = HS_QUIET;
  style.code_mode = (options & 2) ? 2 : 0;
  hs_coding_s coding{};
  coding.code_width = (options & 4) ? 20 : 0;
  coding.indent = (options >> 3) & 3;

  xStringPool pool;
  if (options & 0x20) {
    pool.append_string(text.c_str(), static_cast<int>(text.size()));
    if (style.normalize_block(&pool) < 0) return 0;
  } else {
    if (access.set_string(("<p>" + text).c_str()) < 0 || style.reset() < 0) return 0;
    if (style.add_block(nullptr, nullptr, 1, 0) < 0) return 0;
    if (style.get_coded_block(&pool, nullptr, &coding, 1, -1, -1) < 0) return 0;
  }
  require(style.code_depth == 0);
  const std::string first = pool_text(pool);

  // Coding the block again gives the same text.
  hs_coding_s fresh{};
  if (!(options & 0x20)) {
    fresh.code_width = (options & 4) ? 20 : 0;
    fresh.indent = (options >> 3) & 3;
  }
  hs_coding_s second = fresh;
  const int empty = (options & 0x20) ? 0 : 1;
  xStringPool again;
  require(style.get_coded_block(&again, nullptr, &second, empty, -1, -1) >= 0);
  require(pool_text(again) == first);

  // With the text's own "<" and ">" masked, what remains are the coder's
  // tags, and they balance.
  char* chars = style.get_text_buffer();
  for (int i = 0; i < style.get_buffer_size(); ++i)
    if (chars[i] == '<' || chars[i] == '>') chars[i] = '_';
  xStringPool masked;
  hs_coding_s third = fresh;
  require(style.get_coded_block(&masked, nullptr, &third, empty, -1, -1) >= 0);
  require(style.code_depth == 0);
  require(balanced(pool_text(masked)));
  return 0;
}

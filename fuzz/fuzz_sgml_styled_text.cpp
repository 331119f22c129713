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

bool is_void(const std::string& name) { return name == "IMG" || name == "BR" || name == "HR" || name == "INPUT"; }

// The tags the coder wrote around the block's own text are balanced: every
// tag that is not a markup item of the block (those are only copied) opens
// and closes in order. Markup items are skipped by their positions.
bool balanced(const std::string& code, const std::vector<std::string>& copied) {
  std::vector<std::string> open;
  size_t i = 0;
  while ((i = code.find('<', i)) != std::string::npos) {
    bool skipped = false;
    for (const std::string& item : copied)
      if (!item.empty() && code.compare(i, item.size(), item) == 0) {
        i += item.size();
        skipped = true;
        break;
      }
    if (skipped) continue;
    const size_t end = code.find('>', i);
    if (end == std::string::npos) return false;
    const bool closing = code[i + 1] == '/';
    size_t n = i + (closing ? 2 : 1);
    std::string name;
    while (n < end && std::isalnum(static_cast<unsigned char>(code[n])))
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(code[n++])));
    if (name.empty()) {  // a "<" that is text
      ++i;
      continue;
    }
    i = end + 1;
    if (is_void(name) || code[end - 1] == '/') continue;
    if (!closing) {
      open.push_back(name);
    } else {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

// The markup items of the block as the coder copies them.
std::vector<std::string> markup_items(html_style& style) {
  std::vector<std::string> items;
  const char* text = style.get_text_buffer();
  const hs_attribute_s* sets = style.get_attribute_buffer();
  const int length = style.get_buffer_size();
  for (int i = 0; i < length;) {
    if (!(sets[i].flags & HSA_MARKUP)) {
      ++i;
      continue;
    }
    int j = i;
    while (j < length && (sets[j].flags & HSA_MARKUP) && !(j > i && text[j] == '<' && text[j - 1] == '>')) ++j;
    items.emplace_back(text + i, text + j);
    i = j;
  }
  return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 1) return 0;
  const uint8_t options = data[0];
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  if (html.find('\0') != std::string::npos) return 0;

  sgml_access access;
  if (access.set_dtd((options & 1) ? 6 : 4) < 0) return 0;
  html_style style;
  style.set_sgml_access_class(&access);
  style.flags |= HS_QUIET;
  style.code_mode = (options & 2) ? 2 : 0;
  hs_coding_s coding{};
  coding.code_width = (options & 4) ? 20 : 0;
  coding.indent = (options >> 3) & 3;

  xStringPool pool;
  if (options & 0x20) {
    pool.append_string(html.c_str(), static_cast<int>(html.size()));
    if (style.normalize_block(&pool) < 0) return 0;
  } else {
    if (access.set_string(("<p>" + html).c_str()) < 0 || style.reset() < 0) return 0;
    if (style.add_block(nullptr, nullptr, 1, 0) < 0) return 0;
    if (style.get_coded_block(&pool, nullptr, &coding, 1, -1, -1) < 0) return 0;
  }
  require(style.code_depth == 0);
  const std::vector<std::string> items = markup_items(style);
  const std::string first = pool_text(pool);
  require(balanced(first, items));

  xStringPool again;
  hs_coding_s second{};
  if (!(options & 0x20)) {
    second.code_width = coding.code_width;
    second.indent = coding.indent;
  }
  require(style.get_coded_block(&again, nullptr, &second, (options & 0x20) ? 0 : 1, -1, -1) >= 0);
  require(pool_text(again) == first);
  return 0;
}

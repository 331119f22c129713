// SCRIPT elements: their text collected into the compose object's script
// pool, without the comment that old pages wrap scripts in.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Reads a SCRIPT element's items from the parser until its end tag, joins them into one string and
// stores that in the caller's pool. A comment opener ahead of the first text is skipped, and only
// then is a closer cut from the end. Empty content adds nothing to the pool.
constexpr uint32_t SCRIPT_END_TAG = 0x20000000u;
constexpr uint32_t SCRIPT_CODE_MASK = 0x0000FFFFu;

bool script_is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The wrapper's closer: trailing blanks, then "-->" with any number of "-".
void script_cut_closer(std::string* text) {
  size_t end = text->size();
  while (end > 0 && script_is_blank((*text)[end - 1])) --end;
  if (end >= 3 && (*text)[end - 1] == '>' && (*text)[end - 2] == '-' && (*text)[end - 3] == '-') {
    end -= 1;
    while (end > 0 && (*text)[end - 1] == '-') --end;
  }
  text->resize(end);
}

}  // namespace

int compose::read_script_element(xStringPool* pool) {
  if (!pool || !access) return ERROR_CONDITION;
  sgml_parse& parse = access->parse;
  char* buffer = access->get_item_buffer();
  const int size = access->get_item_buffer_size();
  if (!buffer) return ERROR_CONDITION;
  uint32_t token = 0;
  if (access->get_dtd()) access->get_dtd()->element_to_token("SCRIPT", &token);
  // The tag's kind bit joined with the low 16 bits of the element's token, the form in which the
  // parsed end tag is compared.
  const uint32_t script_end = SCRIPT_END_TAG | (token & SCRIPT_CODE_MASK);
  std::string content;
  bool wrapped = false, at_end_tag = false, any_text = false;
  int result = 0;
  while ((result = parse.next_item(buffer, size)) == 0) {
    if (parse.item_type == SPI_TYPE_TAG && access->element.data.element == script_end) {
      at_end_tag = true;
      break;
    }
    const std::string_view item(buffer, static_cast<size_t>(std::max(std::min(parse.item_length, size), 0)));
    // "<!--" (with any further "-") before any text opens the wrapper;
    // the blanks before it go with it.
    if (!any_text && !wrapped && item.substr(0, 4) == "<!--") {
      wrapped = true;
      content.clear();
      size_t skip = 4;
      while (skip < item.size() && item[skip] == '-') ++skip;
      // Reading resumes just behind the opener, so whatever else the item held is read again as
      // script. For "<!---" skip is 5.
      if ((result = parse.set_parse_position(parse.item_start_x + static_cast<int>(skip), parse.item_start_y)) < 0)
        break;
      continue;
    }
    // Blanks do not count as text, so an opener after leading white space is still recognised.
    if (parse.item_type != SPI_TYPE_SPACE) any_text = true;
    try {
      content.append(item);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
  }
  if (IsSevere(result)) return result;
  if (wrapped) script_cut_closer(&content);
  if (!content.empty()) {
    int offset = 0;
    const int put = pool->put_string(content.c_str(), static_cast<int>(content.size()), &offset);
    if (put < 0) return put;
  }
  // ERROR_EOD tells that the data ended before the end tag; the text gathered until then has been
  // stored all the same.
  return at_end_tag ? 0 : ERROR_EOD;
}

// Tags found a line at a time. The tokenizer starts an item of markup at
// every "<" that text, white space or a reference reaches, and no item but
// markup ever holds one, so the next "<" after the end of any item is where
// the next tag starts. A tag of one line is read here by the tokenizer's
// own rules, only far enough to know where it ends and what its attributes
// are called; what cannot be told from the line alone goes to the tokenizer,
// which then says where the following item starts.
#include "FrameWork/SGML/core/sgml_tag_scan.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/SGML/core/sgml_line_runs.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_parse_runs.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

bool sts_space(unsigned char c) { return xString::is_word_space(static_cast<char16_t>(c)) != 0; }

char sts_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool sts_same_blind(const char* a, int length, const char* b) {
  for (int i = 0; i < length; ++i)
    if (b[i] == 0 || sts_lower(a[i]) != sts_lower(b[i])) return false;
  return b[length] == 0;
}

// Whether an attribute name is one asked for (whole, or after its prefix)
// or declares a namespace.
bool sts_wanted_name(const char* name, int length, const char* const* names) {
  if (length >= 5 && sts_same_blind(name, 5, "xmlns")) return true;
  const char* colon = static_cast<const char*>(std::memchr(name, ':', static_cast<size_t>(length)));
  for (const char* const* n = names; *n != nullptr; ++n) {
    if (sts_same_blind(name, length, *n)) return true;
    if (colon != nullptr && sts_same_blind(colon + 1, static_cast<int>(name + length - colon - 1), *n)) return true;
  }
  return false;
}

// The first "<" of text[from, to), or `to`.
int sts_next_tag(const char* text, int from, int to) {
  const void* at = std::memchr(text + from, '<', static_cast<size_t>(to - from));
  return at != nullptr ? static_cast<int>(static_cast<const char*>(at) - text) : to;
}

// The end of a tag that starts at text[at] and ends on its line as the
// tokenizer reads it (an element name after an optional "/", ended by white
// space, ">" or "/"; then attributes, each a name up to white space, "=",
// ">" or "/", and a value quoted to the same quote or bare up to white space
// or ">"; a "<" where an attribute would start leaves the tag unclosed), when
// none of its attribute names is wanted. 0 when the tag is not of that form
// or may hold one of the names.
int sts_plain_tag_end(const char* text, int at, int length, int limit, const char* const* names) {
  int k = at + 1;
  if (k < length && text[k] == '/') ++k;
  if (k >= length || !sgml_runs::is_name_character(static_cast<unsigned char>(text[k]))) return 0;
  while (k < length && sgml_runs::is_name_character(static_cast<unsigned char>(text[k]))) ++k;
  if (k >= length) return 0;
  const unsigned char after = static_cast<unsigned char>(text[k]);
  if (!sts_space(after) && after != '>' && after != '/') return 0;
  for (;;) {
    while (k < length && sts_space(static_cast<unsigned char>(text[k]))) ++k;
    if (k >= length) return 0;
    const char c = text[k];
    if (c == '>') return k + 1 - at < limit ? k + 1 : 0;
    if (c == '<') return 0;
    if (c == '/') {
      ++k;
      continue;
    }
    const int name = k;
    while (k < length && !sts_space(static_cast<unsigned char>(text[k])) && text[k] != '=' && text[k] != '>' &&
           text[k] != '/')
      ++k;
    if (k >= length) return 0;
    if (sts_wanted_name(text + name, k - name, names)) return 0;
    while (k < length && sts_space(static_cast<unsigned char>(text[k]))) ++k;
    if (k >= length) return 0;
    if (text[k] != '=') continue;
    ++k;
    while (k < length && sts_space(static_cast<unsigned char>(text[k]))) ++k;
    if (k >= length) return 0;
    if (text[k] == '"' || text[k] == '\'') {
      const void* close = std::memchr(text + k + 1, text[k], static_cast<size_t>(length - k - 1));
      if (close == nullptr) return 0;
      k = static_cast<int>(static_cast<const char*>(close) - text) + 1;
    } else {
      while (k < length && !sts_space(static_cast<unsigned char>(text[k])) && text[k] != '>') ++k;
    }
  }
}

}  // namespace

int sgml_scan_tags(sgml_parse* parse, int x1, int y1, int x2, int y2, const char* const* names,
                   const std::function<int()>& visit) {
  if (!parse || !names) return ERROR_PARAMETER;
  char* default_buffer = nullptr;
  parse->get_default_item_buffer(&default_buffer);
  if (default_buffer == nullptr || parse->get_default_item_buffer_size() < 3) return ERROR_PARAMETER;
  if (const int rc = parse->set_data_range(x1, y1, x2, y2); rc < 0) return rc;
  mapped_data* document = parse->get_mapped_data();
  int range_x1 = 0, range_y1 = 0;
  parse->get_data_range(&range_x1, &range_y1, &x2, &y2);
  // One item from (x, y) by the tokenizer, visited when a tag; (x, y)
  // becomes where the parser then stands.
  auto by_tokenizer = [&](int* x, int* y) -> int {
    if (const int rc = parse->set_parse_position(*x, *y); rc < 0) return rc;
    const int rc = parse->next_item();
    if (rc != 0) return rc;
    if (parse->item_type == SPI_TYPE_TAG) {
      if (const int answer = visit(); answer != 0) return answer;
    }
    parse->get_parse_position(x, y);
    return 0;
  };
  // Without a bound element markup is read to its first ">", and with text
  // only or injected text there is nothing a line can tell: the tokenizer
  // reads the whole range.
  const bool by_lines = document && parse->get_sgml_element_class() &&
                        !(parse->get_parser_flags() & SPF_TEXT_ONLY) && !parse->get_injection_rest();
  if (!by_lines) {
    int rc = 0;
    while ((rc = parse->next_item()) == 0) {
      if (parse->item_type != SPI_TYPE_TAG) continue;
      if (const int answer = visit(); answer != 0) return answer;
    }
    return rc;
  }
  const int lines = document->get_total_lines();
  // A tag the tokenizer would cut at its buffer's room is left to it.
  const int limit = std::min(parse->get_default_item_buffer_size(), parse->get_item_buffer_size()) - 2;
  int x = range_x1, y = range_y1;
  sgml_line_runs runs(document);
  while (y < lines && (y < y2 || (y == y2 && x < x2))) {
    const int held = runs.hold(y, lines);
    if (held < 0) return held;
    if (held == 0) {
      // A line held otherwise: the tokenizer reads on until it leaves it.
      const int line = y;
      while (y == line && (y < y2 || x < x2))
        if (const int rc = by_tokenizer(&x, &y); rc != 0) return rc;
      runs.drop();
      continue;
    }
    const char* text = runs.text(y);
    const int length = runs.length(y);
    const int stop = y == y2 && x2 < length ? x2 : length;
    if (x >= stop) {
      ++y;
      x = 0;
      continue;
    }
    const int at = sts_next_tag(text, x, stop);
    if (at >= stop) {
      x = stop;
      continue;
    }
    if (const int end = sts_plain_tag_end(text, at, length, limit, names); end > 0) {
      x = end;
      continue;
    }
    x = at;
    if (const int rc = by_tokenizer(&x, &y); rc != 0) return rc;
    runs.drop();
  }
  return ERROR_EOD;
}

int sgml_find_markup_over(sgml_parse* parse, int x1, int y1, int x2, int y2, sgml_item_span_s* over) {
  if (!parse || !over) return ERROR_PARAMETER;
  mapped_data* document = parse->get_mapped_data();
  if (!document) return 0;
  const auto before = [](int ax, int ay, int bx, int by) { return ay < by || (ay == by && ax < bx); };
  if (!before(x1, y1, x2, y2)) return 0;
  if (const int rc = parse->set_data_range(x1, y1, -1, -1); rc < 0) return IsSevere(rc) ? rc : 0;
  static const char* const no_names[] = {nullptr};
  const int lines = document->get_total_lines();
  const bool by_lines = parse->get_sgml_element_class() && !(parse->get_parser_flags() & SPF_TEXT_ONLY) &&
                        !parse->get_injection_rest();
  const int limit = std::min(parse->get_default_item_buffer_size(), parse->get_item_buffer_size()) - 2;
  // One item by the tokenizer from (x, y): 1 when it settles the answer,
  // 0 to go on from where the parser then stands, else its answer.
  auto by_tokenizer = [&](int* x, int* y) -> int {
    if (const int rc = parse->set_parse_position(*x, *y); rc < 0) return IsSevere(rc) ? rc : 2;
    const int rc = parse->next_item();
    if (rc != 0) return IsSevere(rc) ? rc : 2;
    if (parse->item_type == SPI_TYPE_TAG) {
      const char* text = parse->item_buffer;
      const bool element = text == nullptr || text[0] != '<' || (text[1] != '!' && text[1] != '?' && text[1] != '%');
      const bool starts_before = before(parse->item_start_x, parse->item_start_y, x2, y2);
      const bool unclosed = element && parse->item_tag_left_open;
      if (starts_before && (unclosed || before(x2, y2, parse->item_end_x, parse->item_end_y))) {
        *over = {parse->item_start_x, parse->item_start_y, parse->item_end_x, parse->item_end_y, element, unclosed};
        return 1;
      }
    }
    if (!before(parse->item_end_x, parse->item_end_y, x2, y2)) return 2;  // reached the position
    parse->get_parse_position(x, y);
    return 0;
  };
  int x = x1, y = y1;
  sgml_line_runs runs(document);
  while (before(x, y, x2, y2)) {
    const int held = by_lines && limit > 0 ? runs.hold(y, lines) : 0;
    if (held < 0) return IsSevere(held) ? held : 0;
    if (held == 0) {
      // A line held otherwise (or no line scan at all): the tokenizer.
      const int answer = by_tokenizer(&x, &y);
      if (answer != 0) return answer == 2 ? 0 : answer;
      runs.drop();
      continue;
    }
    const char* text = runs.text(y);
    const int length = runs.length(y);
    if (x >= length) {
      ++y;
      x = 0;
      continue;
    }
    // Text holds no markup: the position in it, or the next "<", decides.
    const int stop = y == y2 && x2 < length ? x2 : length;
    const int at = x < stop ? sts_next_tag(text, x, stop) : stop;
    if (at >= stop) {
      if (y == y2 && x2 <= length) return 0;
      ++y;
      x = 0;
      continue;
    }
    if (const int end = sts_plain_tag_end(text, at, length, limit, no_names); end > 0) {
      if (y == y2 && end > x2) {
        *over = {at, y, end, y, true, false};
        return 1;
      }
      x = end;
      continue;
    }
    x = at;
    const int answer = by_tokenizer(&x, &y);
    if (answer != 0) return answer == 2 ? 0 : answer;
    runs.drop();
  }
  return 0;
}

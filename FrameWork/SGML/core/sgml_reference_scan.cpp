// Character references found a line at a time. The tokenizer starts an
// item of markup at every "<" and a reference at every "&" that text or
// white space reaches, and neither kind of item ever holds one of them, so
// the next "<" or "&" after the end of any item is where the next item of
// interest starts. What cannot be told from the line alone goes to the
// tokenizer, which then says where the following item starts.
#include "FrameWork/SGML/core/sgml_reference_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "FrameWork/SGML/core/sgml_line_runs.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_parse_runs.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

bool srs_reference_char(unsigned char c) {
  return c == '#' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool srs_space(unsigned char c) { return xString::is_word_space(static_cast<char16_t>(c)) != 0; }

// The "<" and "&" of text[from, from + 64) that lie before `to`, a bit a
// byte: the marks of a stretch found at once, so that the walk passes from
// one item to the next without looking at the bytes between again. Nothing
// before text[0] or from `to` on is read.
uint64_t srs_mark_bits(const char* text, int from, int to) {
  const int n = std::min(64, to - from);
  uint64_t bits = 0;
  int k = 0;
#if defined(__SSE2__)
  auto marks_at = [&](int at) {
    const sgml_runs::block v = _mm_loadu_si128(reinterpret_cast<const sgml_runs::block*>(text + at));
    return sgml_runs::block_mask(_mm_or_si128(sgml_runs::bytes_equal(v, '<'), sgml_runs::bytes_equal(v, '&')));
  };
  for (; k + 16 <= n; k += 16) bits |= uint64_t(marks_at(from + k)) << k;
  // The last bytes: the sixteen that end at `to`, where the line has them.
  if (k < n && from + n >= 16) {
    const int rest = n - k;
    bits |= uint64_t(marks_at(from + n - 16) >> (16 - rest)) << k;
    return bits;
  }
#endif
  for (; k < n; ++k)
    if (text[from + k] == '<' || text[from + k] == '&') bits |= uint64_t(1) << k;
  return bits;
}

// The end of a tag that starts at text[at] and closes on its line with no
// quote and no other "<" before its first ">", as the tokenizer reads it:
// an element name (after an optional "/") ended by white space, ">" or "/",
// then attributes that can hold none of the characters that change where a
// tag ends. 0 when the tag is not of that form.
int srs_plain_tag_end(const char* text, int at, int length, int limit) {
  int k = at + 1;
  if (k < length && text[k] == '/') ++k;
  if (k >= length || !sgml_runs::is_name_character(static_cast<unsigned char>(text[k]))) return 0;
  while (k < length && sgml_runs::is_name_character(static_cast<unsigned char>(text[k]))) ++k;
  if (k >= length) return 0;
  const unsigned char after = static_cast<unsigned char>(text[k]);
  if (!srs_space(after) && after != '>' && after != '/') return 0;
  for (; k < length; ++k) {
    const char c = text[k];
    if (c == '>') return k + 1 - at < limit ? k + 1 : 0;
    if (c == '"' || c == '\'' || c == '<') return 0;
  }
  return 0;
}

// The end of a reference that starts at text[at] when the line holds the
// character that ends it, else 0.
int srs_reference_end(const char* text, int at, int length, int limit) {
  int j = at + 1;
  while (j < length && srs_reference_char(static_cast<unsigned char>(text[j]))) ++j;
  if (j >= length) return 0;
  if (text[j] == ';') ++j;
  return j - at < limit ? j : 0;
}

// The item the tokenizer has just read into `buffer`.
sgml_reference_s srs_item_read(const sgml_parse* parse, const char* buffer) {
  return {buffer, parse->item_length, parse->item_start_x, parse->item_start_y, parse->item_end_x, parse->item_end_y};
}

}  // namespace

int sgml_scan_references(sgml_parse* parse, char* buffer, int size, int x1, int y1, int x2, int y2,
                         const std::function<int(const sgml_reference_s&)>& visit) {
  if (!parse || !buffer || size < 3) return ERROR_PARAMETER;
  if (const int rc = parse->set_data_range(x1, y1, x2, y2); rc < 0) return rc;
  mapped_data* document = parse->get_mapped_data();
  // One item from (x, y) by the tokenizer; (x, y) becomes the next item's start.
  auto by_tokenizer = [&](int* x, int* y) -> int {
    if (const int rc = parse->set_parse_position(*x, *y); rc < 0) return rc;
    const int rc = parse->next_item(buffer, size);
    if (rc != 0) return rc;
    if (parse->item_type == SPI_TYPE_CHAR) {
      if (const int answer = visit(srs_item_read(parse, buffer)); answer != 0) return answer;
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
    while ((rc = parse->next_item(buffer, size)) == 0) {
      if (parse->item_type != SPI_TYPE_CHAR) continue;
      if (const int answer = visit(srs_item_read(parse, buffer)); answer != 0) return answer;
    }
    return rc;
  }
  const int lines = document->get_total_lines();
  // An item the tokenizer would cut at its buffer's room is left to it.
  const int limit = std::min(size, parse->get_item_buffer_size()) - 2;
  int x = x1, y = y1;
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
    // The line's items a window of 64 bytes at a time, each window's marks
    // found at once: plain tags are passed over, references visited, and
    // the first item of any other kind is left to the tokenizer.
    int handed = -1;
    while (x < stop && handed < 0) {
      const int base = x;
      uint64_t marks = srs_mark_bits(text, base, stop);
      const int window_end = std::min(base + 64, stop);
      while (marks != 0) {
        const int at = base + std::countr_zero(marks);
        int end = 0;
        if (text[at] == '<') {
          end = srs_plain_tag_end(text, at, length, limit);
        } else if ((end = srs_reference_end(text, at, length, limit)) > 0) {
          const sgml_reference_s item{text + at, end - at, at, y, end, y};
          if (const int answer = visit(item); answer != 0) return answer;
        }
        if (end <= 0) {
          handed = at;
          break;
        }
        x = end;
        if (end - base >= 64) break;
        marks &= ~uint64_t(0) << (end - base);
      }
      if (handed < 0 && marks == 0) x = std::max(x, window_end);
    }
    if (handed < 0) {
      // Nothing starts on the rest of this line (a form feed or a split
      // line's end holds no line end either, so no item is lost here).
      ++y;
      x = 0;
      continue;
    }
    x = handed;
    if (const int rc = by_tokenizer(&x, &y); rc != 0) return rc;
    runs.drop();
  }
  return ERROR_EOD;
}

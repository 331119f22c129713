// Print image to HTML: lines read in pieces of bounded size (a line of any
// length passes), joined into paragraphs; a blank line or a form feed ends
// a paragraph and the conversion goes on to the pages after it. Characters
// HTML would read as markup, and all beyond ASCII, go out as entities.
#include "FrameWork/Translate/conversion/print_image_html.h"

#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

// Characters read at a time; a longer line comes in several pieces.
constexpr int PIH_PIECE = 65536;
// Output gathered before it goes to the stream.
constexpr size_t PIH_FLUSH_AT = 60000;

bool pih_word_space(uint32_t c) { return c < 0x10000 && xString::is_word_space(char16_t(c)); }

}  // namespace

int print_image_to_html::stream_to_html_inline() { return convert(false); }
int print_image_to_html::stream_to_html_block() { return convert(true); }

int print_image_to_html::flush() {
  if (pending.empty()) return 0;
  const int result = output->put_string(pending.data(), int(pending.size()));
  pending.clear();
  return result < 0 ? result : 0;
}

int print_image_to_html::put_character(uint32_t value) {
  if (value == '&' || value == '<' || value == '>' || value >= 0x80) {
    char entity[character_entities::CE_MAX_ENTITY_SIZE];
    const int length = character_entities::value_to_entity(value, entity, 0);
    if (length > 0) {
      pending.append(entity, size_t(length));
      column += length;
    }
  } else {
    pending += char(value);
    ++column;
  }
  return pending.size() >= PIH_FLUSH_AT ? flush() : 0;
}

int print_image_to_html::put_separator() {
  if (column > wrap_width) {
    pending += '\r';
    column = 0;
  } else {
    pending += ' ';
    ++column;
  }
  return 0;
}

int print_image_to_html::convert(bool block) {
  if (!input || !output) return ERROR_PARAMETER;
  // 1. The DTD gives the letter case of the tags.
  dtd vocabulary;
  if (vocabulary.default_html(0, nullptr) < 0) return ERROR_CONDITION;
  lower_case = html_dtd::is_dtd_type_lower_case(uint32_t(dtd::get_default_html())) > 0;
  const char* start_tag = lower_case ? "<p>" : "<P>";
  const char* end_tag = lower_case ? "</p>\r\r" : "</P>\r\r";
  // 2. The encoding by its mark.
  const int encoding = input->detect_unicode();
  const bool utf8 = (encoding & IS_UTF_8_MARK) != 0;
  pending.clear();
  column = output->get_column();
  std::vector<char16_t> wide_piece(PIH_PIECE + 1);
  std::vector<char> byte_piece(PIH_PIECE + 1);
  std::vector<uint32_t> values;
  values.reserve(PIH_PIECE + 1);
  bool in_paragraph = false;   // a paragraph is open
  bool written_any = false;    // a paragraph was written (the inline form parts them)
  bool line_has_text = false;  // the line being read holds a non-blank
  bool separator = false;      // a blank is owed before the next character
  bool continues = false;      // the piece read continues the line before it
  char16_t high = 0;           // a high surrogate waiting for its partner
  int result = 0;
  auto end_paragraph = [&]() -> int {
    if (!in_paragraph) return 0;
    in_paragraph = false;
    separator = false;
    if (block) pending += end_tag, column = 0;
    return 0;
  };
  for (;;) {
    // One piece of a line: its characters as code points.
    int size = PIH_PIECE;
    int read = 0;
    values.clear();
    if (utf8) {
      read = input->read_line(byte_piece.data(), &size);
      for (int n = 0; n < size;) {
        const uint8_t b = uint8_t(byte_piece[size_t(n)]);
        uint32_t v = b;
        int at = n;
        if (b >= 0x80 && unicode::decode_utf_8_sequence(byte_piece.data(), &at, &v) == 0 && at > n && at <= size) {
          n = at;
        } else {
          char16_t c = 0;
          if (b >= 0x80) unicode::ansi_char_to_unicode(char(b), &c);
          v = b >= 0x80 ? c : b;
          ++n;
        }
        values.push_back(v);
      }
    } else {
      read = input->read_line(wide_piece.data(), &size);
      for (int n = 0; n < size; ++n) {
        const char16_t c = wide_piece[size_t(n)];
        if (c >= 0xD800 && c <= 0xDBFF) {
          high = c;
          continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
          if (high) values.push_back(0x10000 + ((uint32_t(high) - 0xD800) << 10) + (uint32_t(c) - 0xDC00));
          high = 0;
          continue;
        }
        high = 0;
        values.push_back(c);
      }
    }
    if (read < 0 && read != ERROR_OVERFLOW) {
      if (IsSevere(read) && read != ERROR_EOD) {
        flush();
        return read;
      }
      break;  // the end of the input
    }
    const bool form_feed = read == ERROR_OVERFLOW && size == 1 && values.size() == 1 && values[0] == 0x0C;
    if (form_feed) {
      // A page end: the paragraph ends, the pages after it go on.
      end_paragraph();
      line_has_text = false;
      continues = false;
      if ((result = flush()) < 0) return result;
      continue;
    }
    if (!continues) line_has_text = false;
    for (const uint32_t v : values) {
      if (pih_word_space(v)) {
        if (line_has_text) separator = true;
        continue;
      }
      if (v < 0x20) continue;
      if (!line_has_text) {
        line_has_text = true;
        if (!in_paragraph) {
          in_paragraph = true;
          if (block) {
            pending += start_tag;
            column += 3;
          } else if (written_any) {
            put_separator();
          }
          written_any = true;
          separator = false;
        } else {
          separator = true;  // the line continues the paragraph
        }
      }
      if (separator) {
        put_separator();
        separator = false;
      }
      if ((result = put_character(v)) < 0) return result;
    }
    continues = read == ERROR_OVERFLOW;
    if (!continues) {
      if (!line_has_text) end_paragraph();  // a blank line
      separator = false;
    }
  }
  end_paragraph();
  if ((result = flush()) < 0) return result;
  return 0;
}

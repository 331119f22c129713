// Plain text to HTML: the document frame, the preformatted block with its
// tabs expanded, and the simple form's paragraphs with their indents.
#include "FrameWork/Translate/conversion/text_to_html.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/unicode_tables.h"

namespace {

// Output gathers in `out` until it reaches this size, so that the stream gets few large writes
// instead of one for each tag or character.
constexpr size_t TTH_PIECE = 1 << 15;
// The top four bits of a measure name its unit and the low 28 bits hold hundredths of it; this
// value of the top bits means points.
constexpr uint32_t TTH_POINTS = 0x80000000u;

// Bytes that pass into preformatted text as they are: printable ASCII but
// the three markup characters.
constexpr auto tth_plain_ascii = [] {
  std::array<bool, 256> plain{};
  // Tabs, line ends, other control characters and bytes from 127 up stay false, so they end a fast
  // run and go through next_char.
  for (int b = 32; b < 127; ++b) plain[size_t(b)] = b != '&' && b != '<' && b != '>';
  return plain;
}();

// A packed measure in points ("12pt", "8.5pt"); empty for another unit.
std::string tth_points(uint32_t value) {
  // 0x800004B0 holds 1200 hundredths and gives "12pt"; 0x80000352 holds 850 and gives "8.50pt", as
  // a fraction is written with two digits.
  if ((value & 0xF0000000u) != TTH_POINTS) return std::string();
  const uint32_t hundredths = value & 0x0FFFFFFFu;
  char text[32];
  if (hundredths % 100 == 0) std::snprintf(text, sizeof text, "%upt", hundredths / 100);
  else std::snprintf(text, sizeof text, "%u.%02upt", hundredths / 100, hundredths % 100);
  return text;
}

}  // namespace

text_to_html::text_to_html() = default;
// Defined here because the header only declares dtd, and delete needs the complete type. The two
// streams are not deleted, so they stay the caller's.
text_to_html::~text_to_html() { delete vocabulary; }

// Text below the piece size stays in `out`, so a result of 0 does not mean that it has reached the
// stream. A write error can therefore surface in a later call.
int text_to_html::put(const std::string& text) {
  out += text;
  return out.size() >= TTH_PIECE ? flush() : 0;
}

// One put can add a whole paragraph, so `out` may be far larger than a piece; it is sent in parts
// of at most 1 MB. The buffer is emptied on failure too, so the same text is not sent again by a
// later flush.
int text_to_html::flush() {
  size_t at = 0;
  while (at < out.size()) {
    const size_t n = std::min<size_t>(out.size() - at, 1 << 20);
    const int result = output_stream->put_string(out.data() + at, static_cast<int>(n));
    if (result < 0) {
      out.clear();
      return result | ERROR_DT_DESTINATION;
    }
    at += n;
  }
  out.clear();
  return 0;
}

// Callers pass names in capitals; they are lowered here when the document type asks for it. Lines
// in the output end with '\r' alone.
int text_to_html::write_tag(const char* name, bool end_tag, bool line_end) {
  std::string tag = end_tag ? "</" : "<";
  for (const char* c = name; *c; ++c)
    tag += lower_case ? static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c) : *c;
  tag += '>';
  if (line_end) tag += '\r';
  return put(tag);
}

int text_to_html::write_buffer(const std::string& text, bool line_ends) {
  const int result = put(text);
  return result < 0 || !line_ends ? result : put("\r\r");
}

// The next character of the input, decoded: UTF-16 by its mark, UTF-8 when
// marked or assumed (a broken sequence is read byte by byte as ANSI), ANSI
// otherwise. ERROR_EOD at the end.
int text_to_html::next_char(char32_t* value) {
  // One decoded character can be put back, for callers that look past a '\r' and for a broken
  // surrogate pair. It must come out before any further byte is read.
  if (have_pushed) {
    have_pushed = false;
    *value = pushed;
    return 0;
  }
  auto byte = [this](uint8_t* b) -> int {
    if (span_left <= 0) {
      const int n = input_stream->get_span(&span);
      if (n < 0) return n;
      // The stream is moved past the window at once; from here on span and span_left alone tell
      // which bytes are still to be decoded.
      input_stream->skip(n);
      span_left = n;
    }
    *b = static_cast<uint8_t>(*span++);
    --span_left;
    return 0;
  };
  uint8_t b0 = 0;
  if (const int result = byte(&b0); result < 0) return result;
  if (encoding & (TTH_UTF16_LE | TTH_UTF16_BE)) {
    uint8_t b1 = 0;
    if (byte(&b1) < 0) return ERROR_EOD;  // an odd last byte is dropped
    // The bytes 41 00 give 0x0041 in little-endian input, and 00 41 gives the same in big-endian
    // input.
    char16_t unit = encoding & TTH_UTF16_LE ? static_cast<char16_t>(b0 | (b1 << 8)) : static_cast<char16_t>((b0 << 8) | b1);
    // A high surrogate needs the next unit. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      uint8_t c0 = 0, c1 = 0;
      // The input ends inside the pair: the replacement character stands for it, and the next call
      // meets the end.
      if (byte(&c0) < 0 || byte(&c1) < 0) {
        *value = 0xFFFD;
        return 0;
      }
      const char16_t low = encoding & TTH_UTF16_LE ? static_cast<char16_t>(c0 | (c1 << 8)) : static_cast<char16_t>((c0 << 8) | c1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        *value = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
      } else {
        *value = 0xFFFD;
        // The unit after a lone high surrogate is a character of its own and must not be lost:
        // D83D 0041 gives U+FFFD and then 'A'.
        have_pushed = true;
        pushed = low >= 0xD800 && low <= 0xDFFF ? 0xFFFD : low;
      }
      return 0;
    }
    *value = unit >= 0xDC00 && unit <= 0xDFFF ? 0xFFFD : unit;
    return 0;
  }
  if (b0 < 0x80) {
    *value = b0;
    return 0;
  }
  auto ansi = [](uint8_t b) -> char32_t {
    if (b < 0x80) return b;
    // The table starts at byte 0x80. A zero entry has no mapping, and the byte value itself is
    // used.
    const char16_t mapped = unicode::tables::windows_1252[b - 0x80];
    return mapped ? mapped : b;
  };
  // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and leads
  // above 0xF4 lie beyond Unicode, so none of them can start a sequence.
  if (!options.assume_utf8 || b0 < 0xC2 || b0 > 0xF4) {
    *value = ansi(b0);
    return 0;
  }
  const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
  // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
  char32_t v = b0 & (0x3F >> extra);
  for (int n = 0; n < extra; ++n) {
    // A broken sequence: the lead byte alone, the rest read again.
    if (span_left <= 0) {
      const int got = input_stream->get_span(&span);
      if (got < 0) {
        *value = ansi(b0);
        return 0;
      }
      input_stream->skip(got);
      span_left = got;
    }
    // The byte is looked at before it is taken; one that is no continuation stays in the window
    // for the next call.
    const auto next = static_cast<uint8_t>(*span);
    if ((next & 0xC0) != 0x80) {
      *value = ansi(b0);
      return 0;
    }
    ++span, --span_left;
    v = (v << 6) | (next & 0x3F);
  }
  // Four bytes can encode more than 0x10FFFF and three can encode a surrogate; neither is a
  // character.
  if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
  *value = v;
  return 0;
}

void text_to_html::add_character_data(char32_t value, std::string* text) {
  if (value == '&') *text += "&amp;";
  else if (value == '<') *text += "&lt;";
  else if (value == '>') *text += "&gt;";
  else if (value < 0x80) *text += static_cast<char>(value);
  else if (value < 0x100) {
    // An empty slot means that the entity has not been made yet. The index is the value less 0x80,
    // so 0xE9 uses slot 105.
    std::string& made = latin_entities[value - 0x80];
    if (made.empty()) add_entity(value, &made);
    *text += made;
  } else if (const auto known = entities.find(value); known != entities.end()) *text += known->second;
  else {
    std::string made;
    add_entity(value, &made);
    *text += made;
    // The text was appended first, because the move leaves `made` without dependable content.
    entities.emplace(value, std::move(made));
  }
}

void text_to_html::add_entity(char32_t value, std::string* text) {
  // XML itself defines just five entity names, so numeric references are used there, as they are
  // when no DTD could be loaded: 0x20AC gives "&#8364;".
  if (xml_entities || !vocabulary) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&#%u;", static_cast<unsigned>(value));
    *text += buffer;
  } else {
    char buffer[64] = "";
    // The DTD's answer counts only if it succeeds and is not empty. The '&' and ';' are added
    // where the name comes without them.
    if (vocabulary->value_to_char_entity(value, buffer) == 0 && buffer[0]) {
      if (buffer[0] != '&') *text += '&';
      *text += buffer;
      if (buffer[std::strlen(buffer) - 1] != ';') *text += ';';
    } else {
      std::snprintf(buffer, sizeof buffer, "&#%u;", static_cast<unsigned>(value));
      *text += buffer;
    }
  }
}

// One line as character data, without its end; `ended` false at the end of
// the input. Control characters but the tab are dropped.
int text_to_html::read_line(std::string* line, bool* ended) {
  line->clear();
  *ended = true;
  char32_t c = 0;
  size_t characters = 0;
  int result = next_char(&c);
  if (result < 0) {
    *ended = false;
    return result == ERROR_EOD ? ERROR_EOD : result;
  }
  for (;;) {
    if (c == '\n') return 0;
    if (c == '\r') {
      char32_t after = 0;
      // "\r\n" and a lone '\r' each end one line. After a lone '\r' the character read ahead
      // belongs to the next line and is put back.
      if (next_char(&after) == 0 && after != '\n') have_pushed = true, pushed = after;
      return 0;
    }
    if (c >= 32 || c == '\t') add_character_data(c, line);
    // The limit counts input characters, not the bytes written: '&' counts once though it adds
    // five bytes. Dropped control characters count as well.
    if (++characters >= TTH_SIMPLE_LINE_LIMIT) return 0;
    result = next_char(&c);
    // A last line without a line end is still handed over as a line; the call after it reports
    // ERROR_EOD.
    if (result < 0) return result == ERROR_EOD ? 0 : result;
  }
}

int text_to_html::convert_to_preformat() {
  // Line by line with the tabs expanded, a piece at a time, so that a line
  // of any length passes in bounded memory.
  const int tab = options.tab_size;
  // Counts characters since the line start, not output bytes, so that an entity such as "&lt;"
  // takes one column when tabs are expanded.
  int column = 0;
  std::string& text = out;  // written straight into the output piece
  char32_t c = 0;
  const bool wide = (encoding & (TTH_UTF16_LE | TTH_UTF16_BE)) != 0;
  for (;;) {
    // The run works on raw bytes, so it must not be used on UTF-16, where a byte is half a unit,
    // nor while a put-back character still has to come out first.
    if (!wide && !have_pushed && span_left > 0) {
      // A run of plain printable ASCII goes out as it is.
      int run = 0;
      while (run < span_left && tth_plain_ascii[static_cast<uint8_t>(span[run])]) ++run;
      if (run) {
        text.append(span, static_cast<size_t>(run));
        column += run;
        span += run;
        span_left -= run;
        if (text.size() >= TTH_PIECE) {
          if (const int r = flush(); r < 0) return r;
        }
        // Back to the top: the next byte is not plain or the window is used up, and next_char
        // deals with either case.
        continue;
      }
    }
    const int result = next_char(&c);
    if (result == ERROR_EOD) break;
    if (result < 0) {
      if (!(converter_flags & TTH_SILENT)) mb::internal("text_to_html::convert_to_preformat", 1, result);
      return ERROR_CONDITION;
    }
    if (c == '\n' || c == '\r') {
      if (c == '\r') {
        char32_t after = 0;
        if (next_char(&after) == 0 && after != '\n') have_pushed = true, pushed = after;
      }
      text += '\r';
      column = 0;
    } else if (c == '\t') {
      // Fills up to the next tab stop. With a tab size of 8, column 3 gets 5 spaces and column 8
      // gets 8, so a tab always gives at least one.
      const int spaces = tab - column % tab;
      text.append(static_cast<size_t>(spaces), ' ');
      column += spaces;
    } else if (c >= 32) {
      add_character_data(c, &text);
      ++column;
    }
    if (text.size() >= TTH_PIECE) {
      if (const int r = flush(); r < 0) return r;
    }
  }
  // The last line ends like the others.
  if (column > 0) text += '\r';
  // What is left below the piece size stays in `out`, and the closing tag is added behind it.
  return text.size() >= TTH_PIECE ? flush() : 0;
}

// Returns 0 with a block, 1 when the input holds no further non-blank line, or a negative error.
// The pool receives lines that are already escaped, each followed by '\n'.
int text_to_html::read_block(std::string* pool, tth_block_s* block) {
  pool->clear();
  *block = tth_block_s{};
  std::string line;
  bool ended = false;
  auto trim = [](std::string* s) {
    while (!s->empty() && (s->back() == ' ' || s->back() == '\t')) s->pop_back();
  };
  // Only spaces count towards the indent; a leading tab ends the count.
  auto leading = [](const std::string& s) {
    int n = 0;
    while (n < static_cast<int>(s.size()) && s[static_cast<size_t>(n)] == ' ') ++n;
    return n;
  };
  for (;;) {
    const int result = read_line(&line, &ended);
    if (result == ERROR_EOD) return 1;
    if (result < 0) return result;
    trim(&line);
    if (!line.empty()) break;
  }
  // The first line's indent is kept apart from that of the second, which stands for the rest of
  // the block. write_para turns the difference into a text indent.
  block->first_indent = leading(line);
  for (;;) {
    ++block->line_count;
    *pool += line;
    *pool += '\n';
    const int indent = leading(line);
    if (block->line_count == 2) block->indent = indent;
    else if (block->line_count > 2 && indent != block->indent) block->flags |= 0x1;
    if (!ended) break;
    const int result = read_line(&line, &ended);
    // The end of the input also ends a block. The lines read so far are returned with 0, and the
    // next call gives 1.
    if (result == ERROR_EOD) break;
    if (result < 0) return result;
    trim(&line);
    if (line.empty()) break;
  }
  // A single line has no second line to take the indent from. Using its own gives it a margin and
  // no text indent.
  if (block->line_count == 1) block->indent = block->first_indent;
  return 0;
}

int text_to_html::write_para(const std::string& pool, const tth_block_s& block) {
  std::string style;
  auto add = [&style](const std::string& part) {
    if (!style.empty()) style += "; ";
    style += part;
  };
  if (options.simple_font_name[0]) add(std::string("font-family: ") + options.simple_font_name);
  if (const std::string size = tth_points(options.simple_font_size); !size.empty()) add("font-size: " + size);
  add("margin-top: 0pt");
  add("margin-bottom: 12pt");
  // Each space of indent becomes 3 points. A first line at 0 and the next at 4 give a left margin
  // of 12pt and a text indent of -12pt, a hanging first line.
  if (block.indent) add("margin-left: " + std::to_string(block.indent * 3) + "pt");
  if (block.first_indent != block.indent)
    add("text-indent: " + std::to_string((block.first_indent - block.indent) * 3) + "pt");
  std::string text = lower_case ? "<p style=\"" : "<P STYLE=\"";
  // The attribute is enclosed in double quotes, so one inside a font name would end it early.
  for (char c : style) text += c == '"' ? '\'' : c;
  text += "\">";
  const int width = sgml_code::get_preferred_code_width();
  size_t line_start = 0;
  size_t at = 0;
  bool first = true;
  while (at < pool.size()) {
    while (at < pool.size() && (pool[at] == ' ' || pool[at] == '\n' || pool[at] == '\t')) ++at;
    if (at >= pool.size()) break;
    size_t end = at;
    while (end < pool.size() && pool[end] != ' ' && pool[end] != '\n' && pool[end] != '\t') ++end;
    // Spaces, tabs and line ends between words shrink to one separator, so the source's line
    // breaks do not survive here. The words are already escaped and are copied as they are.
    if (!first) {
      // The length is tested before the word is added, so a line can pass the width by that word.
      // The first line's length includes the opening tag, and a width of 0 or less turns breaking
      // off.
      if (width > 0 && static_cast<int>(text.size() - line_start) > width) {
        text += '\r';
        line_start = text.size();
      } else {
        text += ' ';
      }
    }
    first = false;
    text.append(pool, at, end - at);
    at = end;
  }
  if (const int result = put(text); result < 0) return result;
  return write_tag("P", true, false) < 0 ? ERROR_FILE_IO : put("\r\r");
}

int text_to_html::convert_to_simple_html() {
  std::string pool;
  tth_block_s block{};
  for (;;) {
    const int result = read_block(&pool, &block);
    // A positive result is the normal end of the input; an input of blank lines gives no paragraph
    // and still succeeds.
    if (result > 0) return 0;
    if (result < 0) {
      if (!(converter_flags & TTH_SILENT)) mb::internal("text_to_html::convert_to_preformat", 1, result);
      return ERROR_CONDITION;
    }
    if (const int written = write_para(pool, block); written < 0) return written;
  }
}

int text_to_html::stream_to_html(const char*, uint32_t flags) {
  if (!input_stream || !output_stream) return ERROR_PARAMETER;
  // 1. The tab size and the flags.
  if (options.tab_size < 1 || options.tab_size > 16) options.tab_size = 8;
  // Zero keeps whatever converter_flags already holds, so flags can also be set through the member
  // beforehand.
  if (flags) converter_flags = flags;
  // 2. The byte-order mark.
  encoding = 0;
  input_stream->set_position(0);
  char first = 0, second = 0, third = 0;
  bool marked = false;
  // An input shorter than two bytes cannot hold a mark and is read as unmarked.
  if (input_stream->get_next_char(&first) == 0 && input_stream->get_next_char(&second) == 0) {
    const auto a = static_cast<uint8_t>(first), b = static_cast<uint8_t>(second);
    if (a == 0xFF && b == 0xFE) encoding = TTH_UTF16_LE, marked = true;
    else if (a == 0xFE && b == 0xFF) encoding = TTH_UTF16_BE, marked = true;
    else if (a == 0xEF && b == 0xBB && input_stream->get_next_char(&third) == 0 && static_cast<uint8_t>(third) == 0xBF)
      encoding = TTH_UTF8_MARK, marked = true, options.assume_utf8 = 1;
  }
  // After a mark the stream stays just behind it, so the mark is not converted as text. Otherwise
  // the bytes read for the test must be read again.
  if (!marked) input_stream->set_position(0);
  // Bytes and a character left from an earlier conversion must not run into this one.
  span_left = 0;
  have_pushed = false;
  // 3. The DTD.
  delete vocabulary;
  vocabulary = new dtd();
  entities.clear();
  // If the chosen document type cannot be loaded, type 0 is tried. If that fails too, the
  // conversion goes on without a DTD and add_entity writes numeric references.
  if (vocabulary->default_html(static_cast<uint32_t>(options.dtd_type_code), nullptr) < 0 &&
      vocabulary->default_html(0, nullptr) < 0) {
    delete vocabulary;
    vocabulary = nullptr;
  }
  const uint32_t kind = static_cast<uint32_t>(options.dtd_type_code);
  // A negative answer counts as no, just like 0.
  lower_case = html_dtd::is_dtd_type_lower_case(kind) > 0;
  xml_entities = options.xml_character_entities || html_dtd::is_dtd_type_xhtml(kind) > 0;
  const bool frame = !(converter_flags & TTH_BODY_ONLY);
  int result = 0;
  // 4. The document start.
  if (frame) {
    // The chain stops at the first tag that fails and keeps its error in `result`. The title is
    // left empty.
    if ((result = write_tag("HTML", false, true)) < 0 || (result = write_tag("HEAD", false, true)) < 0 ||
        (result = write_tag("TITLE", false, false)) < 0 || (result = write_tag("TITLE", true, true)) < 0 ||
        (result = write_tag("HEAD", true, true)) < 0 || (result = write_tag("BODY", false, false)) < 0 ||
        (result = put("\r\r")) < 0)
      return result;
  }
  // 5. The content.
  if (options.conversion_mode == 0) {
    std::string style;
    auto add = [&style](const std::string& part) {
      if (!style.empty()) style += "; ";
      style += part;
    };
    if (options.preformatted_font_name[0]) add(std::string("font-family: ") + options.preformatted_font_name);
    const std::pair<const char*, uint32_t> measures[] = {{"font-size: ", options.preformatted_font_size},
                                                         {"margin-top: ", options.preformatted_margin_top},
                                                         {"margin-right: ", options.preformatted_margin_right},
                                                         {"margin-bottom: ", options.preformatted_margin_bottom},
                                                         {"margin-left: ", options.preformatted_margin_left}};
    // A measure in another unit or of zero is left out of the style, so it does not override the
    // reader's default.
    for (const auto& m : measures)
      if (const std::string value = tth_points(m.second); !value.empty() && (m.second & 0x0FFFFFFF))
        add(m.first + value);
    std::string tag = lower_case ? "<pre" : "<PRE";
    if (!style.empty()) {
      tag += lower_case ? " style=\"" : " STYLE=\"";
      for (char c : style) tag += c == '"' ? '\'' : c;
      tag += '"';
    }
    if (options.preformatted_class[0]) {
      tag += lower_case ? " class=\"" : " CLASS=\"";
      for (const char* c = options.preformatted_class; *c; ++c) tag += *c == '"' ? '\'' : *c;
      tag += '"';
    }
    tag += ">\r";
    if ((result = put(tag)) < 0 || (result = convert_to_preformat()) < 0) return result;
    if ((result = write_tag("PRE", true, false)) < 0 || (result = put("\r\r")) < 0) return result;
  } else if (options.conversion_mode == 1) {
    if ((result = convert_to_simple_html()) < 0) return result;
  } else {
    if (!(converter_flags & TTH_SILENT)) mb::internal("text_to_html::stream_to_html", 1, -1);
    // The document start may still be waiting in `out`; it is sent before the range error is
    // returned.
    flush();
    return ERROR_RANGE;
  }
  // 6. The document end.
  if (frame) {
    if ((result = write_tag("BODY", true, true)) < 0 || (result = write_tag("HTML", true, true)) < 0) return result;
  }
  // put keeps text below the piece size back, so without this last flush the end of the document
  // would be missing, or the whole of a short one.
  return flush();
}

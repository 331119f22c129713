// sgml_code's editing and checking of HTML source as text: rewrapping a
// block to the code width with the caret kept on its character, breaking
// long code lines, collapsing blank lines, empty blocks and block ends for
// the editor, and the code check that reports character, nesting and
// comment-field errors into a log.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_strings.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

constexpr uint32_t TOKEN_COMMENT = 0x40000001u;

// Reports the missing bundle under the caller's name and hands back the code to return, so each
// method can check its precondition in one statement.
int missing_bundle(const char* where) {
  mb::internal(where, 1, -1);
  return ERROR_CONDITION;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A text cut to `size` - 1 characters with the trail-off mark.
std::string cut(const char* text, int length, int size) {
  std::string whole(text, static_cast<size_t>(length));
  std::vector<char> out(static_cast<size_t>(size) + 8);
  xString::trail_off(whole.c_str(), out.data(), size);
  return out.data();
}

// Rewrapping breaks a tag that would pass this column (a document's lines
// hold at most 1,048,575 characters).
constexpr int64_t tag_break_column = 1048542;

// The stack token of an element the DTD does not know (its name is kept aside).
constexpr uint32_t unknown_element = 0x10007FFFu;

// The element name of a tag's text: after "<" or "</", up to a blank, "/" or ">".
std::string tag_name(const char* item) {
  // "</Div >" gives "Div" and "<x/>" gives "x", with the letters' case kept; "</>" gives an empty
  // name. The text must begin with "<".
  const char* p = item + 1;
  if (*p == '/') ++p;
  const char* start = p;
  while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '/' && *p != '>') ++p;
  return std::string(start, p);
}

bool same_name(const std::string& a, const std::string& b, bool exact) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (exact ? x != y : xString::ansi_lower(x) != xString::ansi_lower(y)) return false;
  }
  return true;
}

// Word findings are errors under the application's flag 0x1000000, else warnings.
int word_severity() {
  dll_control* application = app_control::get_dll_control_class(0);
  return application && (application->flags & 0x01000000u) ? 4 : 3;
}

// Fields that stand alone and take no part in nesting.
bool is_lone_field(uint32_t field) {
  // The close bit is dropped first, so both forms of a field are treated alike. A name token of 0
  // counts as standing alone too.
  switch (field & ~SGML_FIELD_CLOSE) {
    case 0:
    case SGML_FIELD_NAME_INVALID:
    case SGML_FIELD_NAME_ANNOTATION:
    case SGML_FIELD_NAME_COMMENT:
    case SGML_FIELD_NAME_LINK:
    case SGML_FIELD_NAME_SET:
    case SGML_FIELD_NAME_SPLIT_SEGMENT:
    case SGML_FIELD_NAME_DOC_INFO:
    case SGML_FIELD_NAME_DOC_DEFAULT:
    case SGML_FIELD_NAME_XDATA:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Breaking and rewrapping ----

int sgml_code::add_code_breaks(char* code, int width) {
  // Works in place by turning blanks into "\r", so the text keeps its length and needs no larger
  // buffer. The break comes at the first blank beyond the width: with width 10 and blanks at 8 and
  // 14, the one at 14 is replaced, so a line can be longer than the width.
  if (!code) return 0;
  if (width <= 0) width = get_preferred_code_width();
  int line_start = 0;
  bool in_tag = false;
  for (int i = 0; code[i]; ++i) {
    const char c = code[i];
    if (c == '<') in_tag = true;
    if (c == '>') in_tag = false;
    // A break already in the text starts a new line, so the measure begins again behind it.
    if (c == '\r' || c == '\n') line_start = i + 1;
    if (c == ' ' && !in_tag && i - line_start > width) {
      code[i] = '\r';
      line_start = i + 1;
    }
  }
  return 0;
}

// Reads the block into one string, counts the caret's place, writes the string back with new line
// breaks and then finds the caret again by its count. The base positions are moved along the way
// and end up around the rewritten text.
int sgml_code::rewrap_code(uint32_t rewrap_flags) {
  if (!access) return missing_bundle("sgml_code::rewrap_code");
  if (!document) return ERROR_CONDITION;
  sgml_parse& parse = access->parse;
  sgml_element& element = access->element;
  // 1: the block's range; caret tracking only for a caret at or after its start.
  if (const int rc = access->setup(document, base_start_x, base_start_y, base_end_x, base_end_y); rc < 0) return rc;
  // A caret before the block keeps its place without help, and flag 0x2 turns tracking off
  // altogether.
  bool track = !(rewrap_flags & 0x2);
  if (caret_y < base_start_y || (caret_y == base_start_y && caret_x < base_start_x)) track = false;
  // A copy, because reaching the next block adds 0x4 to it. 0x10000 puts a blank line before the
  // block, 0x4 and 0x20000 put one after it, and 0x8 or 0x10000 keeps the block's own opening tag
  // in the rewritten text.
  uint32_t working = rewrap_flags;
  int end_indent = 0;
  std::string text;
  // 2-6: the items of the block.
  for (int index = 0;; ++index) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    const bool tag = parse.item_type == SPI_TYPE_TAG;
    const int block = tag ? is_block_element(element.data.element) : 0;
    if (index == 0 && block == 1 && !(working & (0x8 | 0x10000))) {
      // The block's own opening tag stays where it is.
      base_start_x = parse.item_end_x;
      base_start_y = parse.item_end_y;
      text.clear();
      continue;
    }
    // A further opening block tag ends the block without a closing tag. The range stops in front
    // of it, so the tag is not rewritten.
    if (index > 0 && block == 1) {
      base_end_x = parse.item_start_x;
      base_end_y = parse.item_start_y;
      working |= 0x4;
      // Its indent: the blanks that begin its line, when it comes first there.
      const char* line = nullptr;
      std::vector<char> buffer(static_cast<size_t>(document->longest_line) + 16);
      int length = 0;
      if (document->read_line(parse.item_start_y, buffer.data(), &length) >= 0) {
        line = buffer.data();
        int blanks = 0;
        while (blanks < length && is_blank(line[blanks])) ++blanks;
        // If the next block does not stand first on its line, the characters before it are no
        // indent and 0 is used.
        end_indent = blanks == parse.item_start_x ? blanks : 0;
      }
      break;
    }
    if (parse.item_type == SPI_TYPE_SPACE)
      text += ' ';
    else
      text.append(access->get_item_buffer(), static_cast<size_t>(parse.item_length));
    // The closing tag has already been added to the text above, so the range must end behind it or
    // the tag would be doubled.
    if (index > 0 && block == 2) {
      base_end_x = parse.item_end_x;
      base_end_y = parse.item_end_y;
      break;
    }
  }
  // 3: the caret as a count of what a reader sees from the block's start.
  int caret_count = 0;
  if (track) {
    // The count has to be taken before the write, while the old code still stands. It sets the
    // parser to another range, so it also has to wait until the item loop is done.
    if (const int rc = find_abs_char_pos(&caret_count, 0, nullptr); rc < 0) return rc;
  }
  // 7-8: the block replaced by its text in lines of the code width.
  std::string out = (working & 0x10000) ? "\r\r" : "";
  int column = (working & 0x10000) ? 0 : base_start_x;
  // The column includes the indent, so the limit does too: a width of 80 and an indent of 2 give
  // 82, and a continued line still has 80 columns for its code.
  const int limit = code_width + continuation_indent;
  for (size_t i = 0; i < text.size();) {
    // Old line breaks count as blanks here, so earlier wrapping does not survive.
    const char c = text[i] == '\r' ? ' ' : text[i];
    if (c == '<') {
      const size_t close = text.find('>', i);
      const size_t stop = close == std::string::npos ? text.size() : close + 1;
      // A tag is copied whole, unless it would pass the longest line a
      // document holds: then it is broken at its last blank.
      size_t blank = std::string::npos;
      if (column + static_cast<int64_t>(stop - i) > tag_break_column) {
        // The search runs backwards from the end of the tag and stops short of the "<", so a break
        // always falls behind the element name's start.
        for (size_t k = stop - 1; k > i && blank == std::string::npos; --k)
          if (text[k] == ' ' || text[k] == '\r') blank = k;
      }
      if (blank == std::string::npos) {
        out.append(text, i, stop - i);
        column += static_cast<int>(stop - i);
      } else {
        out.append(text, i, blank - i);
        out += '\r';
        // The blank itself is replaced by the break and the indent, which is why the copy goes on
        // at blank + 1.
        out.append(static_cast<size_t>(continuation_indent), ' ');
        out.append(text, blank + 1, stop - blank - 1);
        column = continuation_indent + static_cast<int>(stop - blank - 1);
      }
      i = stop;
      continue;
    }
    if (c != ' ') {
      out += c;
      ++column;
      ++i;
      continue;
    }
    size_t next = i;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\r')) ++next;
    if (next >= text.size()) break;  // a blank at the very end ends the text
    // The next word is measured up to a blank outside a tag, so a tag attached to it counts in
    // full, blanks between its attributes included.
    size_t word_end = next;
    while (word_end < text.size() && text[word_end] != ' ' && text[word_end] != '\r') {
      if (text[word_end] == '<') {
        const size_t close = text.find('>', word_end);
        word_end = close == std::string::npos ? text.size() : close + 1;
      } else {
        ++word_end;
      }
    }
    const int word = static_cast<int>(word_end - next);
    // At column 78 with a limit of 82 a word of 3 just fits, since 78 + 1 + 3 is 82, and a word of
    // 4 goes to a new line. A tag that follows a blank stays on the current line whatever its
    // length.
    if (text[next] == '<' || column + 1 + word <= limit) {
      out += ' ';
      ++column;
    } else {
      out += '\r';
      out.append(static_cast<size_t>(continuation_indent), ' ');
      column = continuation_indent;
    }
    // Continues at the word, past the whole run of blanks, so the run leaves one blank or one
    // break.
    i = next;
  }
  // 9: a blank line after the block, the next block keeping its indent.
  if (working & (0x4 | 0x20000)) {
    // The first break ends the block's last line and the second makes the blank one. The indent
    // then stands where the next block's tag will follow.
    out += "\r\r";
    out.append(static_cast<size_t>(end_indent), ' ');
  }
  md_segment_s segment{};
  // The region uses the base positions as the item loop left them, which may be behind the opening
  // tag and in front of the next block.
  segment.region = {base_start_x, base_start_y, base_end_x, base_end_y};
  segment.text = out.data();
  segment.flags = MD_SEGMENT_CR;
  if (const int rc = document->write_segment(&segment); rc < 0) return rc;
  if (working & 0x20000) {
    const int line = segment.end_line_after;
    std::vector<char> buffer(static_cast<size_t>(document->longest_line) + 16);
    int length = 0;
    if (line < document->get_total_lines() && document->read_line(line, buffer.data(), &length) >= 0) {
      // Blanks that followed the old block now stand behind the new text. Counting starts at the
      // end of what was written, so the indent just added is not removed.
      int blanks = segment.end_column_after;
      while (blanks < length && is_blank(buffer[static_cast<size_t>(blanks)])) ++blanks;
      if (blanks > segment.end_column_after) {
        md_segment_s strip{};
        strip.region = {segment.end_column_after, line, blanks, line};
        char empty[1] = "";
        strip.text = empty;
        if (const int rc = document->write_segment(&strip); rc < 0) return rc;
      }
    }
  }
  // The ends reported by the first write still hold, since the second one deleted only blanks
  // behind them.
  base_end_x = segment.end_column_after;
  base_end_y = segment.end_line_after;
  // The blank line put before the block is no part of the count.
  if (working & 0x10000) {
    base_start_x = 0;
    // The two breaks move the block down two lines to column 0, so a start of (5,10) becomes
    // (0,12). find_abs_caret_pos counts from this base, and the old one would make the caret land
    // too early.
    base_start_y += 2;
  }
  // 10: the caret back on its character.
  if (track) return find_abs_caret_pos(caret_count, 0);
  return 0;
}

// Reduces the run of blank lines around the given line to one. The result is 0 when there is
// nothing to remove, a negative code on failure, and otherwise the line on which the write ended.
int sgml_code::normalize_block_space(int line) {
  if (!document) return missing_bundle("sgml_code::normalize_block_space");
  const int blank = document->is_blank_line(line);
  if (blank <= 0) return blank < 0 ? blank : 0;
  int first = line, last = line;
  if (document->move_to_non_blank_line(&first, 1) < 0 || first == line) first = -1;
  if (document->move_to_non_blank_line(&last, 0) < 0) last = document->get_total_lines();
  // Keep the first blank line of the run and drop the others.
  const int keep = first + 1;
  if (last - keep <= 1) return 0;
  md_segment_s segment{};
  segment.region = {0, keep + 1, 0, last};
  if (last >= document->get_total_lines()) {
    // The run reaches the end: the text after the kept line goes.
    md_data_entry_s entry{};
    document->get_entry(keep, &entry);
    segment.region = {static_cast<int>(entry.length & MD_COUNT_MASK), keep, 0, document->get_total_lines()};
  }
  char empty[1] = "";
  segment.text = empty;
  segment.flags = MD_SEGMENT_CR;
  if (const int rc = document->write_segment(&segment); rc < 0) return rc;
  return segment.end_line_after;
}

// ---- Blocks ----

int sgml_code::is_block_empty(int x, int y, edit_area_s* area) {
  if (!access) return missing_bundle("sgml_code::is_block_empty");
  sgml_parse& parse = access->parse;
  sgml_element& element = access->element;
  if (parse.get_tag_at_position(x, y) != 0) return 0;
  // A position on the closing tag is led back to the element just before it. If that is not an
  // opening block tag, as in "<p><b></b></p>", the block has other tags inside and the result is
  // 0.
  if (sgml_element::is_close_tag(element.data.element)) {
    if (parse.previous_element(nullptr, 0, parse.item_start_x, parse.item_start_y) != 0) return 0;
  }
  if (is_block_element(element.data.element) != 1) return 0;
  edit_area_s found{parse.item_start_x, parse.item_start_y, -1, -1};
  // The area receives its start with ends of -1 before the content is known, so it can be changed
  // even when the result is 0.
  if (area) *area = found;
  // The buffer is too large for the stack, and the pointer frees it on each of the returns below.
  std::unique_ptr<char[]> content(new (std::nothrow) char[1048576]);
  if (!content) return ERROR_MEMORY;
  if (parse.find_closing_element(&found, content.get(), 1048576, 0, nullptr) != 0) return 0;
  // White space around the content is ignored. A single non-breaking space in either spelling
  // still counts as empty, two of them do not.
  std::string text = content.get();
  const size_t from = text.find_first_not_of(" \t\r\n");
  const size_t to = text.find_last_not_of(" \t\r\n");
  text = from == std::string::npos ? "" : text.substr(from, to - from + 1);
  if (!text.empty() && text != "&nbsp;" && text != "&#160;") return 0;
  if (area) {
    area->end_x = found.end_x;
    area->end_y = found.end_y;
    // The white space after the closing tag goes with the block.
    if (parse.next_item() == 0 && parse.item_type == SPI_TYPE_SPACE) {
      area->end_x = parse.item_end_x;
      area->end_y = parse.item_end_y;
    }
  }
  return 1;
}

// Binds a temporary object to the document; its bundle is deleted when it goes out of scope.
int sgml_code::is_block_empty(mapped_data* target, int x, int y, edit_area_s* area) {
  sgml_code code;
  if (const int rc = code.set_mapped_data(target); rc < 0) return rc;
  return code.is_block_empty(x, y, area);
}

// A null exchange is passed on as a null document, which set_mapped_data refuses with
// ERROR_CONDITION.
int sgml_code::is_block_empty(edit_data_exchange* exchange, int x, int y, edit_area_s* area) {
  return is_block_empty(exchange ? exchange->document : nullptr, x, y, area);
}

// Goes back element by element until a closing block tag turns up and stores that tag's own
// extent, not the block's. Opening block tags are passed over. When no element is left, the
// negative code from the parser is returned.
int sgml_code::look_back_for_block_end(int x, int y, edit_area_s* area) {
  if (!access) return missing_bundle("sgml_code::look_back_for_block_end");
  sgml_parse& parse = access->parse;
  while (true) {
    const int rc = parse.previous_element(nullptr, 0, x, y);
    if (rc < 0) return rc;
    if (is_block_element(access->element.data.element) == 2) {
      if (area) *area = edit_area_s{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
      return 0;
    }
    // The next search starts at the beginning of the element just seen; without this step the same
    // element would be found again.
    x = parse.item_start_x;
    y = parse.item_start_y;
  }
}

int sgml_code::look_back_for_block_end(mapped_data* target, int x, int y, edit_area_s* area) {
  sgml_code code;
  if (const int rc = code.set_mapped_data(target); rc < 0) return rc;
  return code.look_back_for_block_end(x, y, area);
}

int sgml_code::look_back_for_block_end(edit_data_exchange* exchange, int x, int y, edit_area_s* area) {
  return look_back_for_block_end(exchange ? exchange->document : nullptr, x, y, area);
}

int sgml_code::copy_code(xStringPool* target, const edit_area_s* area, int) {
  if (!access) return missing_bundle("sgml_code::copy_code");
  if (!target || !area) return ERROR_PARAMETER;
  if (const int rc = access->parse.set_data_range(area); rc < 0) return rc;
  while (true) {
    const int rc = access->parse.next_item();
    if (rc == ERROR_EOD) return 0;
    if (rc < 0) return rc;
    const int appended = target->append_string(access->get_item_buffer(), access->parse.item_length);
    if (appended < 0) return appended;
    // A positive result from the pool ends the copy early and is still reported as 0.
    if (appended > 0) return 0;
  }
}

// ---- Checks ----

int sgml_code::check_code_text(const char* word) {
  // Adds an error for each offending character, not for each word: "a&b<c" gives two, at columns 1
  // and 3 from its start. The positions come from the parser, so word must be the text of its
  // current item.
  if (!access) return missing_bundle("sgml_code::check_code_text");
  if (!word) return 0;
  sgml_element& element = access->element;
  if (!element.is_error_reporting()) return 0;
  // The word as shown: cut to 16 characters, control codes removed.
  std::string shown;
  for (const char* p = word; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 32) shown += *p;
  shown = cut(shown.c_str(), static_cast<int>(shown.size()), 17);
  const int severity = word_severity();
  const int x = access->parse.item_start_x, y = access->parse.item_start_y;
  for (int i = 0; word[i]; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    int id = 0;
    char message[512] = "";
    char entity[DTD_NAME_BUFFER + 4] = "";
    // The message number also fixes the arguments below: 1121 and 1123 take the character, the
    // word and a replacement, 1122 and 1124 only the first two. The loaded formats have to agree
    // with this.
    if (c == '&' || c == '<' || c == '>') {
      id = 1121;
    } else if (c < 32) {
      id = 1122;
    } else if (c == 127) {
      id = 1124;
    } else if (c >= 128) {
      id = 1123;
    } else {
      continue;
    }
    const char* format = sgml_strings::load(id);
    if (!format) return ERROR_EOD;
    switch (id) {
      case 1121:
        std::snprintf(message, sizeof message, format, c, shown.c_str(), c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;");
        break;
      case 1122:
      case 1124:
        std::snprintf(message, sizeof message, format, c, shown.c_str());
        break;
      default: {
        // The DTD's entity for the character of this Windows-1252 byte.
        uint32_t code = c;
        // The byte 0x80, for instance, is the euro sign, U+20AC. If the DTD has no name for it,
        // the suggestion is the number &#8364;.
        unicode::ansi_char_to_unicode(static_cast<char>(c), &code);
        char name[DTD_NAME_BUFFER] = "";
        if (element.sgml_dtd && element.sgml_dtd->value_to_char_entity(code, name) >= 0 && name[0])
          std::snprintf(entity, sizeof entity, name[0] == '&' ? "%s" : "&%s;", name);
        else
          std::snprintf(entity, sizeof entity, "&#%u;", code);
        std::snprintf(message, sizeof message, format, c, shown.c_str(), entity);
        break;
      }
    }
    sgml_error_s entry{};
    entry.start_column = x + i;
    entry.start_line = y;
    entry.end_column = entry.end_line = -1;
    entry.parameter = -1;
    entry.severity = static_cast<int16_t>(severity);
    if (const int rc = element.add_error(&entry, message); rc < 0) return rc;
  }
  return 0;
}

// Returns 1 when the field has an error that was added, 0 when there is none and a negative code
// when adding failed. check_code takes a positive result as a reason to leave the field out of its
// nesting.
int sgml_code::check_code_field(sgml_field* field, const char* text) {
  if (!access) return missing_bundle("sgml_code::check_code_field");
  if (!field || !(field->flags & FIELD_RESULT_ERROR_MASK)) return 0;
  const char* label = "Field Syntax Error: ";
  // A field can have several error flags at once, and the first match in this order names the
  // message, with the field name before parameters and properties.
  if (field->flags & FIELD_RESULT_UNKNOWN_FIELD_NAME)
    label = "Invalid Field Name: ";
  else if (field->flags & FIELD_RESULT_PARAMETER_ERROR)
    label = "Field Parameter Error: ";
  else if (field->flags & FIELD_RESULT_UNKNOWN_PROPERTY)
    label = "Field Unknown Property: ";
  const char* comment = text ? text : "";
  const std::string message = label + cut(comment, static_cast<int>(std::strlen(comment)), 65);
  sgml_error_s entry{};
  entry.start_column = field->start_x;
  entry.start_line = field->start_y;
  entry.end_column = entry.end_line = -1;
  entry.parameter = -1;
  entry.severity = 4;
  if (const int rc = access->element.add_error(&entry, message.c_str()); rc < 0) return rc;
  return 1;
}

// Tests the field against every field still open, from the innermost outwards, and skips HTML
// elements. On the first conflict the stack position is combined with the error code, which stays
// negative.
int sgml_code::check_code_field_nest(sgml_stack* stack, uint32_t field) {
  if (!stack) return 0;
  for (int i = stack->get_stack_position() - 1; i >= 0; --i) {
    const uint32_t token = stack->get_token_at_position(i);
    if (!(token & SGML_FIELD_TYPE_MASK)) continue;
    // A closing token on the stack is marked by its kind and is turned into the form with the
    // close bit that is_field_legal_nest is given.
    const uint32_t code = (token & 0xF0000000u) == 0x20000000u ? (token & 0x000FFFFFu) | SGML_FIELD_CLOSE
                                                                : token & 0x000FFFFFu;
    if (!sgml_field::is_field_legal_nest(field, code)) return ERROR_CONTEXT | i;
  }
  return 0;
}

// Checks a string through a bundle of its own, so the object must not be bound yet. It is bound
// afterwards, and a second string needs a new object.
int sgml_code::check_code(const char* code, class log* target, uint32_t check_flags) {
  if (access) {
    mb::internal("sgml_code::check_code", 1, -1);
    return ERROR_CONDITION;
  }
  auto* bundle = new (std::nothrow) sgml_access();
  if (!bundle) return ERROR_MEMORY;
  // The bundle is attached before the string is set, so if that fails the destructor still deletes
  // it.
  access = bundle;
  flags |= SGML_CODE_OWN_ACCESS;
  bundle->set_default_kind(static_cast<int>(check_flags & 0xFF));
  if (const int rc = bundle->set_string(code ? code : ""); rc < 0) return rc;
  document = bundle->parse.get_mapped_data();
  bound_line_count = document ? document->get_total_lines() : 0;
  return check_code(target, check_flags);
}

int sgml_code::check_code(class log* target, uint32_t) {
  if (!access) return missing_bundle("sgml_code::check_code");
  // 1: a log, the element reporting, comments read as fields.
  std::unique_ptr<class log> own_log;
  if (!target) {
    // Without a log from the caller the messages go to a temporary one and are lost; only the
    // final state is returned.
    own_log.reset(new (std::nothrow) class log());
    if (!own_log) return ERROR_MEMORY;
    target = own_log.get();
  }
  if (!access->get_item_buffer()) {
    mb::internal("sgml_code::check_code", 1, -1);
    return ERROR_CONDITION;
  }
  sgml_parse& parse = access->parse;
  sgml_element& element = access->element;
  element.enable_error_reporting();
  parse.set_comment_mode(2);
  sgml_stack open;
  if (const int rc = open.initialize_stack(); rc < 0) return rc;
  // Moves the errors gathered so far into the log and empties the element's list, so that none is
  // written twice.
  auto flush = [&]() {
    if (element.get_error_count() > 0) element.errors_to_log(target, nullptr, 0);
    element.reset_errors();
  };
  auto nesting_error = [&](const char* text, int length) {
    sgml_error_s entry{};
    entry.start_column = parse.item_start_x;
    entry.start_line = parse.item_start_y;
    entry.end_column = entry.end_line = -1;
    entry.parameter = -1;
    entry.severity = 4;
    const std::string message = "Incorrect tag nesting: " + cut(text, length, 65);
    element.add_error(&entry, message.c_str());
    flush();
  };
  sgml_field field;
  field.set_sgml_access(access);
  // Elements the DTD does not know are matched by their names' texts: they
  // stand on the stack as one token with the index of their name here.
  std::vector<std::string> unknown_names;
  auto unknown_name = [&unknown_names](const sgml_stack& stack) {
    // Reads the index stored with the innermost stack entry. The result is an empty name when that
    // index lies outside the list.
    const int index = stack.get_caller_value(-1, 1);
    return index >= 0 && index < static_cast<int>(unknown_names.size()) ? unknown_names[static_cast<size_t>(index)]
                                                                         : std::string();
  };
  // Names are compared with their case only when there is a DTD that asks for it; without one,
  // case is ignored.
  const bool names_exact = element.sgml_dtd && !element.sgml_dtd->is_dtd_tag_case_loose();
  // 2-5: the items.
  while (true) {
    const int rc = parse.next_item();
    if (rc == ERROR_EOD) break;
    if (rc < 0) return rc;
    const char* item = access->get_item_buffer();
    const int length = parse.item_length;
    if (parse.item_type == SPI_TYPE_TEXT) {
      if (const int r = check_code_text(item); r < 0) return r;
      flush();
      continue;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    uint32_t token = element.data.element;
    if (token == TOKEN_COMMENT) {
      // Comments without this word, in exactly this spelling, are ordinary ones and skip the field
      // parsing.
      if (!std::strstr(item, "Field")) {
        flush();
        continue;
      }
      field.sgml_element_to_field(&element);
      const int failed = check_code_field(&field, item);
      const uint32_t name = field.name_token;
      // A field with an error is treated like one that stands alone, so it does not go onto the
      // stack and cannot cause further nesting errors.
      const bool lone = is_lone_field(name) || failed > 0;
      if (check_code_field_nest(&open, name & ~SGML_FIELD_CLOSE) < 0) {
        nesting_error(item, length);
        if (lone) break;
        continue;
      }
      if (lone) {
        flush();
        continue;
      }
      // Fields are brought into the same form as tags, kind 1 to open and kind 2 to close with bit
      // 15 cleared. The push and pop below then handle both alike, and a closing field finds its
      // opening number.
      token = (name & SGML_FIELD_CLOSE) ? (name & 0x000F7FFFu) | 0x20000000u : name | 0x10000000u;
    } else if (sgml_is_heap_string(token) && item[0] == '<') {
      // An element the DTD does not know: an empty one ("<x/>") takes no part.
      const std::string name = tag_name(item);
      if (name.empty() || (element.data.flags & SGML_DATA_EMPTY_TAG)) {
        flush();
        continue;
      }
      if (item[1] != '/') {
        if (const int r = open.push(unknown_element); r < 0) return r;
        // Names are added and never removed, even when their element is popped, so the indexes
        // kept on the stack stay valid.
        unknown_names.push_back(name);
        open.set_caller_value(-1, 1, static_cast<int>(unknown_names.size()) - 1);
      } else {
        // The closing tag must match the innermost open element. In "<foo><bar></foo>" the top is
        // "bar", so the nesting error is logged and the check stops.
        if (open.is_stack_empty() || open.get_token_at_position(open.get_stack_position() - 1) != unknown_element ||
            !same_name(unknown_name(open), name, names_exact)) {
          nesting_error(item, length);
          break;
        }
        open.pop(nullptr);
      }
      flush();
      continue;
    } else if (!sgml_element::is_tag_element(token) || is_self_contained_element(token)) {
      // Declarations, processing instructions and the self-contained
      // elements take no part in nesting.
      flush();
      continue;
    }
    if ((token & 0xF0000000u) == 0x10000000u) {
      if (const int r = open.push(token); r < 0) return r;
    } else if (open.check_and_pop(token, nullptr) < 0) {
      nesting_error(item, length);
      // Once the nesting is broken, later tags could not be matched reliably. The step after the
      // loop still reports the element that was left open.
      break;
    }
    flush();
  }
  // 6: the innermost element still open.
  if (!open.is_stack_empty()) {
    // Only the innermost element is named, even if several are open, so there is one such message
    // for each check.
    const uint32_t token = open.get_token_at_position(open.get_stack_position() - 1);
    char name[DTD_NAME_BUFFER] = "";
    if (token & SGML_FIELD_TYPE_MASK) {
      if (sgml_field::static_token_to_string(sgml_field::sgml_token_to_field_token(token), name) < 0)
        std::strcpy(name, "-field-");
    } else if (token == unknown_element) {
      std::snprintf(name, sizeof name, "%s", unknown_name(open).c_str());
    } else if (element.sgml_dtd) {
      element.sgml_dtd->token_to_element(token, name);
    }
    sgml_error_s entry{};
    // The position is that of the last item read, where the missing close was noticed, and not
    // that of the opening tag.
    entry.start_column = parse.item_start_x;
    entry.start_line = parse.item_start_y;
    entry.end_column = entry.end_line = -1;
    entry.parameter = -1;
    entry.severity = 4;
    char message[DTD_NAME_BUFFER + 40];
    std::snprintf(message, sizeof message, "Failure to close element <%s>", name);
    element.add_error(&entry, message);
    flush();
  }
  // 7: the log's message state.
  return target->has_messages(1);
}

// The section map of financial reports (HTML), the head and tail of an HTML
// document, the open blocks at a boundary and the nesting fix that keeps a
// boundary from cutting a block opened inside its segment.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/structure/html_outline.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/files/file_tools.h"

namespace {

// Finds the places where an HTML document can be cut. split_map_sections turns the document's
// outline into entries, and split_section_map keeps those whose class from split_section_class
// continues the expected sequence. split_html_container and split_read_area supply the head, the
// tail and the text of areas, while split_fix_nesting compares the open blocks at both ends of a
// segment and moves a boundary back where a block would be cut. Positions are a column and a line,
// an end is exclusive, and column 0 of the line after the last means the end of the document.
constexpr uint32_t SECTION_KIND_HEADING = 3;
constexpr uint32_t SECTION_KIND_FINANCIAL_TABLE = 10;
constexpr uint32_t SECTION_OUTLINE_OPTIONS = 0x280000;
constexpr uint32_t SECTION_TOKEN_COMMENT = 0x40000001u;
constexpr uint32_t SECTION_TOKEN_BODY = 0x10000011u;
constexpr uint32_t SECTION_TOKEN_BODY_END = 0x20000011u;
constexpr uint32_t SECTION_TOKEN_HTML_END = 0x20000039u;
// Stack entries of paragraphs and blocks, and the mark of text held directly.
constexpr uint32_t SECTION_BLOCK_KINDS = 0x60000u;
constexpr uint32_t SECTION_HOLDS_TEXT = 0x20000000u;

// Negative codes below this range report lesser conditions, which split_open_blocks accepts.
bool section_severe(int code) { return code < 0 && static_cast<uint32_t>(code) >= 0xC0000000u; }

std::string section_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool section_has(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }
bool section_begins(const std::string& lower, const char* word) { return lower.rfind(word, 0) == 0; }
bool section_digit(char c) { return c >= '0' && c <= '9'; }
bool section_line_end(char c) { return c == '\n' || c == '\r'; }

// "^item [0-9]{1,}.+" over the whole text (case already ignored).
bool section_is_item(const std::string& lower) {
  if (!section_begins(lower, "item ")) return false;
  size_t i = 5;
  if (i >= lower.size() || !section_digit(lower[i])) return false;
  // The digits may give back all but one to ".+", which needs one
  // character that is not a line end, and so does the rest.
  for (size_t k = i + 1; k < lower.size(); ++k)
    if (section_line_end(lower[k])) return false;
  // "item 8" alone fails, as nothing is left after its one digit, while "item 10" passes because
  // its second digit counts as the following character.
  return lower.size() > i + 1;
}

// "^\(?[0-9]{1,2}\)?\.? ?[^0-9].+[^\.]$" over the whole text: every choice
// of the optional parts, then a non-digit, at least one character and a
// last character that is not a period ("." matches no line end).
bool section_is_numbered_heading(const std::string& text) {
  // Tries all 32 choices in turn, since a part taken too early could hide a match. "12. debt"
  // matches with two digits, period and space, leaving "debt". "100 shares" fails because one
  // digit or two leave a rest that begins with a digit, and "1. summary." fails by its last
  // period.
  for (int paren = 0; paren < 2; ++paren)
    for (int digits = 1; digits <= 2; ++digits)
      for (int close = 0; close < 2; ++close)
        for (int dot = 0; dot < 2; ++dot)
          for (int space = 0; space < 2; ++space) {
            size_t i = 0;
            // The index moves even when the character does not match, but the choice is then given
            // up and the next one starts again from 0.
            if (paren && (i >= text.size() || text[i++] != '(')) continue;
            bool ok = true;
            for (int d = 0; d < digits && ok; ++d) ok = i < text.size() && section_digit(text[i++]);
            if (!ok) continue;
            if (close && (i >= text.size() || text[i++] != ')')) continue;
            if (dot && (i >= text.size() || text[i++] != '.')) continue;
            if (space && (i >= text.size() || text[i++] != ' ')) continue;
            const std::string_view rest = std::string_view(text).substr(i);
            if (rest.size() < 3 || section_digit(rest.front()) || section_line_end(rest.front())) continue;
            if (rest.back() == '.' || section_line_end(rest.back())) continue;
            bool clean = true;
            for (size_t k = 1; k + 1 < rest.size() && clean; ++k) clean = !section_line_end(rest[k]);
            if (clean) return true;
          }
  return false;
}

}  // namespace

// Returns 0 for no section, 1 for the financial statements, 2 for a note and 3 for what follows
// the notes. A financial table counts whatever its text, which may then be null; other entries
// need 1 to 31 words. Thus "Item 8. Financial Statements" gives 1, "Note 4 - Debt" gives 2 and
// "Part III" gives 3.
int split_section_class(uint32_t kind, int words, const char* text) {
  if (kind == SECTION_KIND_FINANCIAL_TABLE) return 1;
  if (words <= 0 || words >= 32 || text == nullptr || *text == 0) return 0;
  const std::string lower = section_lower(text);
  // Comes before the other text tests, so that a heading repeated on a later page does not open
  // its section again.
  if (section_has(lower, "(continued)") || section_has(lower, "(cont'd)") || section_has(lower, " \x96 continued"))
    return 0;
  if (section_has(lower, "financial statements") && !section_has(lower, "select") && section_is_item(lower)) return 1;
  // A heading may mention the balance sheet at any accepted length; other entries only with seven
  // words or fewer, which keeps sentences that refer to it from counting.
  if (section_has(lower, "balance sheet") && (kind == SECTION_KIND_HEADING || words <= 7)) return 1;
  if (section_has(lower, "management") && (section_has(lower, "discussion") || section_has(lower, "analysis")) &&
      section_is_item(lower))
    return 3;
  if (section_begins(lower, "note ")) return 2;
  if (section_begins(lower, "part 3") || section_begins(lower, "part iii")) return 3;
  // The numbered form is the loosest test and so comes last, after the specific words have had
  // their chance.
  return section_is_numbered_heading(lower) ? 2 : 0;
}

// Accepts classes only in the order 1, then any number of 2, then 3, and stops after the 3.
// Classes 2, 1, 1, 2, 2, 3 open segments at the first 1, both later 2s and the 3; with the text
// before them that makes five segments. A 3 straight after a 1 is passed over.
void split_section_map(const std::vector<split_outline_entry_s>& entries, int line_count,
                       std::vector<split_segment_s>* map) {
  map->clear();
  map->push_back(split_segment_s{0, 0, 0, 0});
  int previous = 0;
  bool first = true;
  for (const split_outline_entry_s& entry : entries) {
    const int c = split_section_class(entry.kind, entry.words, entry.text);
    if (c == 0 || !((previous == 2 && c == 2) || c == previous + 1)) continue;
    split_segment_s& current = map->back();
    const int position = std::max(entry.start_position, 0);
    const bool after = entry.start_line > current.start_line ||
                       (entry.start_line == current.start_line && position > current.start_position);
    // A boundary never goes back, nor past the end.
    if (!first && !after) continue;
    if (entry.start_line < current.start_line || entry.start_line >= line_count) continue;
    // The first accepted entry may lie at the very start of the document, which leaves an empty
    // leading segment; later ones must lie after the segment they close.
    first = false;
    current.end_line = entry.start_line;
    current.end_position = position;
    map->push_back(split_segment_s{entry.start_line, 0, position, 0});
    previous = c;
    if (c == 3) break;
  }
  split_segment_s& last = map->back();
  // The last segment takes all the rest, so the map covers the document to its end.
  last.end_line = std::max(line_count, last.start_line);
  last.end_position = 0;
}

// The entries hold pointers to the outline's strings, not copies, so the outline must live until
// split_section_map has returned.
int split_map_sections(edit_data_exchange* exchange, std::vector<split_segment_s>* map, int* has_includes) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  html_outline outline;
  if (const int r = outline.set_edit_data_exchange(exchange, -1, -1, -1, -1); r < 0) return r;
  if (const int r = outline.scan_section(SECTION_OUTLINE_OPTIONS); r < 0) return r;
  if (has_includes) *has_includes = outline.has_included_text;
  std::vector<split_outline_entry_s> entries;
  entries.reserve(outline.items.size());
  std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
  int loaded = -1, length = 0;
  for (size_t i = 0; i < outline.items.size(); ++i) {
    const ho_item_s& item = outline.items[i];
    // An entry without text gets a null pointer, which split_section_class accepts.
    const char* text = item.data_offset > 0 ? outline.get_outline_string(static_cast<int>(i)) : nullptr;
    split_outline_entry_s entry{(item.p_type >> 16) & 0xFF, item.word_count, text, item.s_y, 0};
    // Only a class that may open a segment needs the line.
    if (item.s_x > 0 && split_section_class(entry.kind, entry.words, entry.text) != 0) {
      // Several items can start on one line, so the line is read again only when the number
      // changes.
      if (loaded != item.s_y) {
        if (const int r = exchange->document->read_line(item.s_y, buffer.data(), &length); r < 0) return r;
        loaded = item.s_y;
      }
      // When only blanks stand before the element, the start stays at column 0 and the indentation
      // goes with the new segment. An element at column 4 after other text starts at 4, so that
      // text remains in the segment before.
      const int end = std::min(item.s_x, length);
      for (int k = 0; k < end; ++k)
        if (buffer[static_cast<size_t>(k)] != ' ' && buffer[static_cast<size_t>(k)] != '\t') {
          entry.start_position = item.s_x;
          break;
        }
    }
    entries.push_back(entry);
  }
  split_section_map(entries, exchange->document->get_total_lines(), map);
  return 0;
}

int split_read_area(mapped_data* document, int start_position, int start_line, int end_position, int end_line,
                    std::string* text) {
  text->clear();
  const int line_count = document->get_total_lines();
  if (end_line >= line_count) {
    end_line = line_count;
    end_position = 0;
  }
  // One line buffer for every call: a segment is read line by line, and a
  // split reads hundreds of segments.
  thread_local std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
  for (int line = std::max(start_line, 0); line <= end_line && line < line_count; ++line) {
    if (line == end_line && end_position <= 0) break;
    int length = 0;
    if (const int r = document->read_line(line, buffer.data(), &length); r < 0) return r;
    // Columns are held within the line, so a position past its end gives empty text instead of a
    // read beyond the data.
    size_t from = line == start_line ? static_cast<size_t>(std::clamp(start_position, 0, length)) : 0;
    size_t to = line == end_line ? static_cast<size_t>(std::clamp(end_position, 0, length)) : static_cast<size_t>(length);
    if (to > from) text->append(buffer.data() + from, to - from);
    if (line + 1 < line_count && line != end_line) *text += "\r\n";
  }
  return 0;
}

// On success the head runs from the start to the end of the BODY start tag and the tail from the
// BODY end tag onward. The start tag may be absent, the end tag may not: without it the call fails
// and split_file_include writes no segments.
int split_html_container(mapped_data* document, edit_area_s* head, edit_area_s* tail) {
  sgml_access access;
  if (const int r = access.setup(document, -1, -1, -1, -1); r < 0) return r;
  const int line_count = document->get_total_lines();
  int last_x = 0;
  if (line_count > 0) {
    int size = 0, attributes = 0;
    if (const int r = mapped_data_seam::get_native_data_size(document, line_count - 1, &size, &attributes); r < 0)
      return r;
    // The size of the last line is the column of the document's end, from which the backward walk
    // sets out.
    last_x = size;
  }
  const int last_y = std::max(line_count - 1, 0);
  *head = edit_area_s{last_x, last_y, last_x, last_y};
  *tail = *head;
  sgml_parse& parse = access.parse;
  char* buffer = access.get_item_buffer();
  const int size = access.get_item_buffer_size();
  // The head: up to the end of the BODY start tag, or to the first element
  // that belongs to neither head nor comments.
  head->start_x = head->start_y = 0;
  // If the elements run out before BODY or any content, the head's end stays where it was first
  // set, at the end of the document.
  for (int r = parse.next_element(buffer, size); r == 0; r = parse.next_element(buffer, size)) {
    const uint32_t token = access.element.data.element;
    if (token == SECTION_TOKEN_BODY) {
      head->end_x = parse.item_end_x;
      head->end_y = parse.item_end_y;
      break;
    }
    if (token == SECTION_TOKEN_COMMENT || sgml_code::is_head_element(token) != 0) continue;
    // Without a BODY tag the head ends before the first content element, so that element goes into
    // a segment.
    head->end_x = parse.item_start_x;
    head->end_y = parse.item_start_y;
    break;
  }
  // The tail: back from the end to the BODY end tag.
  int x = last_x, y = last_y;
  for (;;) {
    const int r = parse.previous_element(buffer, size, x, y);
    if (r < 0) return r;
    const uint32_t token = access.element.data.element;
    if (token == SECTION_TOKEN_BODY_END) {
      tail->start_x = parse.item_start_x;
      tail->start_y = parse.item_start_y;
      return 0;
    }
    if (token == SECTION_TOKEN_HTML_END) {
      *tail = edit_area_s{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    } else if (token != SECTION_TOKEN_COMMENT) {
      tail->start_x = parse.item_end_x;
      tail->start_y = parse.item_end_y;
    }
    // Always a step back, so that the walk ends.
    if (parse.item_start_y > y || (parse.item_start_y == y && parse.item_start_x >= x)) return ERROR_EOD;
    // The next search starts from this element's start, which the test above has shown to lie
    // strictly before the last one.
    x = parse.item_start_x;
    y = parse.item_start_y;
  }
}

// Fills blocks with the paragraphs and blocks still open at the position and returns their number.
// The caller provides room for SPLIT_BLOCK_LIMIT entries; more open blocks give ERROR_OVERFLOW.
// The stack is walked from its highest index down, and split_fix_nesting relies on this order to
// find the blocks shared by two positions at the front.
int split_open_blocks(mapped_data* document, int position, int line, div_block_s* blocks) {
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  if (const int r = scan.set_mapped_data(document); r < 0) return r;
  const int line_count = document->get_total_lines();
  if (line >= line_count) {
    line = line_count;
    position = 0;
  }
  if (const int r = scan.set_end_point(position, line); r < 0) return r;
  // Only a severe result stops here; after a lesser one the stack is used as the scan left it.
  if (const int r = scan.scan_section(); section_severe(r)) return r;
  int count = 0;
  for (int i = scan.stack_count() - 1; i >= 0; --i) {
    const cfs_stack_s* entry = scan.stack_entry(i);
    if (entry == nullptr || !(entry->e_type & SECTION_BLOCK_KINDS)) continue;
    if (count == SPLIT_BLOCK_LIMIT) return ERROR_OVERFLOW;
    blocks[count++] = div_block_s{entry->s_x, entry->s_y, entry->e_x, entry->e_y, entry->element_token, entry->e_type};
  }
  return count;
}

// Goes forward through the map, since moving one segment's end also moves the start of the next. A
// first index outside the map, as with an empty map, changes nothing and returns 0.
int split_fix_nesting(mapped_data* document, std::vector<split_segment_s>* map, int first) {
  if (first < 0 || first >= static_cast<int>(map->size())) return 0;
  div_block_s start[SPLIT_BLOCK_LIMIT], end[SPLIT_BLOCK_LIMIT];
  const split_segment_s& opening = (*map)[static_cast<size_t>(first)];
  int start_count = split_open_blocks(document, opening.start_position, opening.start_line, start);
  if (start_count < 0) return start_count;
  // Blocks are told apart by where they stand as well as by element, since one of the same kind
  // may have closed and another opened within the segment.
  auto same = [](const div_block_s& a, const div_block_s& b) {
    return a.element == b.element && a.start_position == b.start_position && a.start_line == b.start_line &&
           a.end_position == b.end_position && a.end_line == b.end_line;
  };
  for (size_t k = static_cast<size_t>(first); k < map->size(); ++k) {
    split_segment_s& segment = (*map)[k];
    const int end_count = split_open_blocks(document, segment.end_position, segment.end_line, end);
    if (end_count < 0) return end_count;
    int j = 0;
    while (j < start_count && j < end_count && same(start[j], end[j])) ++j;
    int next_count = end_count;
    // Acts only on blocks opened inside the segment and still open at its end. Blocks that were
    // open at the start and closed inside leave the boundary alone.
    if (!(j == start_count && j == end_count) && end_count > j) {
      bool holds_text = false;
      // If one of these blocks holds text directly, the boundary stays where it is, even though it
      // cuts the block.
      for (int i = j; i < end_count; ++i) holds_text = holds_text || (end[i].flags & SECTION_HOLDS_TEXT) != 0;
      // The first block not shared encloses the others. With A open at the start and A, B, C at
      // the end, j is 1 and the boundary moves back to the start of B, so B goes whole into the
      // next segment.
      const div_block_s& block = end[j];
      // The new end lies inside the segment, so that no segment turns over.
      const bool after_start = block.start_line > segment.start_line ||
                               (block.start_line == segment.start_line && block.start_position > segment.start_position);
      if (!holds_text && after_start) {
        segment.end_line = block.start_line;
        segment.end_position = block.start_position;
        if (k + 1 < map->size()) {
          (*map)[k + 1].start_line = block.start_line;
          (*map)[k + 1].start_position = block.start_position;
        }
        // At the moved boundary only the shared blocks are open, so the next segment starts with j
        // of them.
        next_count = j;
      }
    }
    // The blocks at this end become those at the next start, which saves a second scan of the same
    // position. All are copied, but only the first next_count count.
    std::copy(end, end + end_count, start);
    start_count = next_count;
  }
  return 0;
}

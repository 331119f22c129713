// The page and item maps of the go-to commands.
#include "FrameWork/Editing/navigate/go_to_maps.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/progress.h"

namespace go_to_maps {
namespace {

// Finds page breaks by reading lines and tagged items by running the SGML parser, and keeps one
// map of each in variables shared by the whole program. A map is reused while its key still fits
// the document, its open time, its change counter and the kind; otherwise the next map call
// rebuilds it. Both maps end with an entry whose line is -1. The functions that make list rows or
// choose a row read the maps without looking at the keys, so map_pages or map_items must have
// succeeded first. Nothing here locks the shared state.
struct map_key {
  const mapped_data* document = nullptr;
  uint32_t opened = 0;
  int32_t changes = -1;
  int kind = 0;
  // A null document never matches, so clearing the stored pointer is enough to make a map count as
  // stale.
  bool matches(const mapped_data* d, int k) const {
    return d != nullptr && document == d && opened == d->time_opened && changes == d->change_counter && kind == k;
  }
};

std::vector<gtp_entry_s> pages;
map_key page_key;
std::vector<gti_entry_s> items;
map_key item_key;
// Number of real items. After a successful scan items holds one more, the closing entry.
int items_found = 0;
int kind_chosen = 0;
// Not reset when the map is rebuilt, so readers must check it against item_count.
int index_chosen = -1;

// Other negative codes, with only the top bit set, are not severe; the parser loops below drop
// them and read on.
bool severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

// Case-blind search of `part` (upper case) in a line.
const char* find_blind(const char* text, const char* end, const char* part) {
  // Only the text is raised to upper case, so a lower case letter in the part would never match.
  // The bound at + n keeps a match wholly inside the line, and the cast is needed because toupper
  // is undefined for negative char values.
  const size_t n = std::strlen(part);
  for (const char* at = text; at + n <= end; ++at) {
    size_t i = 0;
    while (i < n && std::toupper(static_cast<unsigned char>(at[i])) == part[i]) ++i;
    if (i == n) return at;
  }
  return nullptr;
}

const char* find_exact(const char* text, const char* end, const char* part) {
  const size_t n = std::strlen(part);
  for (const char* at = text; at + n <= end; ++at)
    if (std::memcmp(at, part, n) == 0) return at;
  return nullptr;
}

bool is_css_break(const char* text, const char* end) {
  const char* at = find_blind(text, end, "PAGE-BREAK-");
  // 11 is the length of "PAGE-BREAK-", so the value is looked for behind the property's start.
  // "page-break-before: always" matches; a value that stands on the next line does not.
  return at != nullptr && find_blind(at + 11, end, "ALWAYS") != nullptr;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A line's text without leading white space, cut into an 80-byte field.
void copy_line(const std::string& line, char* field) {
  size_t from = 0;
  while (from < line.size() && is_blank(line[from])) ++from;
  // Both ends are trimmed before shortening, so blanks use up none of the 80 bytes.
  std::string text = line.substr(from);
  size_t end = text.size();
  while (end > 0 && is_blank(text[end - 1])) --end;
  text.resize(end);
  xString::trail_off(text.c_str(), field, 80);
}

int read_line(mapped_data* document, int line, std::string* text) {
  // Sized from the document's longest line with some room to spare. A negative maximum counts as 0
  // and still gives a valid buffer.
  std::vector<char> buffer(static_cast<size_t>(std::max(document->max_line_length, 0)) + 16);
  int length = 0;
  if (const int rc = document->read_line(line, buffer.data(), &length); rc < 0) return rc;
  text->assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
  return 0;
}

// Appends an entry; a map that cannot grow ends the command with the
// memory error.
template <typename entry_t>
int grow(std::vector<entry_t>* map, const entry_t& entry) {
  try {
    // A push_back that throws leaves the map as it was, so the callers can still clear it in the
    // normal way.
    map->push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

// True for a line of length 0 as well. A form feed is white space here, so a line with nothing but
// a form feed is empty and yet can be a break.
bool trimmed_empty(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return is_blank(c); });
}

}  // namespace

// The order of the tests decides a line that carries two markers: a PAGE tag together with a CSS
// break gives 1. map_pages compares this result with html_break_kind, so both functions must test
// in the same order and use the same numbers.
int line_break_class(const char* text, int length) {
  const char* end = text + std::max(length, 0);
  if (find_blind(text, end, "<PAGE>")) return 1;
  if (is_css_break(text, end)) return 2;
  if (find_exact(text, end, "<!-- Field: Page")) return 0;
  if (find_exact(text, end, "<!-- PAGEBREAK") || find_exact(text, end, "<!-- SEQ")) return 3;
  return -1;
}

int html_break_kind(mapped_data* document) {
  int css_lines = 0;
  std::string line;
  for (int y = 0; y < document->get_total_lines(); ++y) {
    if (const int rc = read_line(document, y, &line); rc < 0) return rc;
    const char* text = line.data();
    const char* end = text + line.size();
    if (find_blind(text, end, "<PAGE>")) return 1;
    if (is_css_break(text, end)) {
      ++css_lines;
      continue;
    }
    if (find_exact(text, end, "<!-- Field: Page")) return 0;
    if (find_exact(text, end, "<!-- PAGEBREAK") || find_exact(text, end, "<!-- SEQ")) return 3;
  }
  return css_lines > 0 ? 2 : -1;
}

int map_pages(mapped_data* document) {
  if (document == nullptr) return ERROR_PARAMETER;
  // Thanks to the closing entry, a document without breaks also has a map that is not empty and is
  // not scanned again.
  if (page_key.matches(document, 0) && !pages.empty()) return 0;
  pages.clear();
  const bool html = document->file_type == GO_TO_FILE_TYPE_HTML || document->file_type == GO_TO_FILE_TYPE_IXBRL;
  int kind = -2;  // text: form feeds and <PAGE>
  if (html) {
    kind = html_break_kind(document);
    // -1 is the regular answer for no breaks; anything lower is an error code from reading a line.
    if (kind < -1) return kind;
  }
  const int lines = document->get_total_lines();
  progress shown;
  shown.create("Mapping Pages", 250, nullptr, nullptr);
  int percent = -1;
  char before[80] = {};
  std::string line;
  int rc = 0;
  // An HTML document without breaks has an empty map.
  for (int y = 0; kind != -1 && y < lines; ++y) {
    // Progress is reported only when the whole percentage changes. The product is taken in 64
    // bits, as y * 100 would overflow an int beyond about 21 million lines.
    if (const int now = static_cast<int>(static_cast<int64_t>(y) * 100 / std::max(lines, 1)); now != percent) {
      percent = now;
      // A negative answer from the progress display ends the scan, and the partial map is thrown
      // away below.
      if (rc = shown.update(percent); rc < 0) break;
      rc = 0;
    }
    if (rc = read_line(document, y, &line); rc < 0) break;
    const bool empty = trimmed_empty(line);
    // Gives the latest break the first line with text that follows it. This runs before the break
    // test, so when two break lines follow each other directly, the second one's own text can fill
    // the field of the first.
    if (!empty && !pages.empty() && pages.back().text_after[0] == 0) copy_line(line, pages.back().text_after);
    bool is_break;
    if (kind == -2)
      is_break = (!line.empty() && line[0] == '\f') ||
                 find_blind(line.data(), line.data() + line.size(), "<PAGE>") != nullptr;
    else
      is_break = line_break_class(line.data(), static_cast<int>(line.size())) == kind;
    if (is_break) {
      gtp_entry_s entry{};
      entry.line = y;
      std::memcpy(entry.text_before, before, sizeof before);
      if (rc = grow(&pages, entry); rc < 0) break;
      // Emptied so that a following break with no text in between does not show this break's text
      // again.
      before[0] = 0;
    } else if (!empty) {
      copy_line(line, before);
    }
  }
  shown.destroy();
  if (rc < 0) {
    // An empty map fails the test at the top of this function, so the old key may stay without
    // being mistaken for a valid one.
    pages.clear();
    return rc;
  }
  gtp_entry_s last{};
  // Marks the end for the loops over the map, which stop at a negative line; the dialog also
  // subtracts this entry when it counts breaks.
  last.line = -1;
  if (const int grown = grow(&pages, last); grown < 0) {
    pages.clear();
    return grown;
  }
  // Written only after everything succeeded, so the key never vouches for a partial map.
  page_key = {document, document->time_opened, document->change_counter, 0};
  return 0;
}

const std::vector<gtp_entry_s>& page_map() { return pages; }

// Row 0 is the top, row n is break n, and the last row is the bottom. page_preselect and the
// dialog's follow() rely on this numbering, so a row added here shifts both.
std::vector<std::string> page_list_lines() {
  std::vector<std::string> out{"(top of file)"};
  int n = 0;
  for (const gtp_entry_s& entry : pages) {
    if (entry.line < 0) break;
    ++n;
    char number[32];
    std::snprintf(number, sizeof number, "[%d]    ", n);
    std::string text = number;
    char cut[40] = {};
    if (entry.text_before[0]) {
      xString::trail_before(entry.text_before, cut, 32);
      text += cut;
    }
    // The divider appears only between two texts; a break with text on one side shows that text
    // alone.
    if (entry.text_before[0] && entry.text_after[0]) text += "    |    ";
    if (entry.text_after[0]) {
      xString::trail_off(entry.text_after, cut, 32);
      text += cut;
    }
    out.push_back(text);
  }
  out.emplace_back("(bottom of file)");
  return out;
}

int page_preselect(int caret_line) {
  int n = 0;
  for (const gtp_entry_s& entry : pages) {
    if (entry.line < 0) break;
    ++n;
    if (entry.line > caret_line) return n;
  }
  return n + 1;
}

void delete_page_map() {
  pages.clear();
  // clear() alone keeps the capacity, so this asks the vector to release its memory too.
  pages.shrink_to_fit();
  page_key = {};
}

// ---- Items ----

int trailing_words(editing& tool, std::string* out) {
  // Collects the text behind the current tag by parsing ahead, across any tags in between, then
  // returns the parser to where it was so that map_items goes on with the next item as if nothing
  // had been read.
  out->clear();
  sgml_parse& parse = tool.parser.parse;
  sgml_parse_state_s saved{};
  parse.save_position(&saved);
  // The state record only serves to carry four numbers here: the item's start goes into the first
  // pair of fields and its end into the second, which is why the end is read back from start_x and
  // start_y below.
  const sgml_parse_state_s item_saved{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y, 0, 0};
  char buffer[1024];
  int rc = 0;
  while (true) {
    rc = parse.next_item(buffer, sizeof buffer);
    // Running out of document is a normal end; the words found so far are kept.
    if (rc == ERROR_EOD) {
      rc = 0;
      break;
    }
    if (severe(rc)) break;
    rc = 0;
    std::string piece;
    const int type = parse.item_type;
    if (type == SPI_TYPE_TAG) continue;
    // Limits the reported length to what fits the buffer, at most 1023 characters, and treats a
    // negative length as 0.
    const int length = std::min(std::max(parse.item_length, 0), static_cast<int>(sizeof buffer) - 1);
    std::string raw(buffer, static_cast<size_t>(length));
    bool space = type == SPI_TYPE_SPACE;
    if (type == SPI_TYPE_CHAR) {
      uint32_t code = 0;
      bool known = false;
      if (raw.size() > 2 && raw[1] == '#') {
        const bool hex = raw[2] == 'x' || raw[2] == 'X';
        // For #x41 behind the ampersand the digits start at offset 3 and are read in base 16, for
        // #65 at offset 2 in base 10; both give 65. strtoul stops at the semicolon.
        code = static_cast<uint32_t>(std::strtoul(raw.c_str() + (hex ? 3 : 2), nullptr, hex ? 16 : 10));
        known = true;
      } else if (raw.size() > 1 && tool.parser.get_dtd() != nullptr) {
        std::string name = raw.substr(1);
        if (!name.empty() && name.back() == ';') name.pop_back();
        dtd* vocabulary = tool.parser.get_dtd();
        // The name is tried bare first and then with its ampersand and semicolon, so either
        // spelling in the vocabulary is found.
        known = vocabulary->char_entity_to_value(name.c_str(), &code) >= 0 ||
                vocabulary->char_entity_to_value(("&" + name + ";").c_str(), &code) >= 0;
      }
      // A line feed reference acts as white space. Codes 32 to 255 become one byte; unknown names
      // and other codes, such as 8364, become a period, so each reference takes one place in the
      // text.
      if (known && code == 10)
        space = true;
      else
        piece = (known && code >= 32 && code <= 255) ? std::string(1, static_cast<char>(code)) : std::string(".");
    } else if (!space) {
      // Runs of white space inside the text become one blank.
      for (char c : raw) {
        if (is_blank(c)) {
          if (!piece.empty() && piece.back() != ' ') piece += ' ';
          else if (piece.empty()) piece += ' ';
        } else {
          piece += c;
        }
      }
    }
    // A blank is dropped next if the result is empty or already ends in one, so "a " followed by "
    // b" is joined as "a b".
    if (space) piece = " ";
    // No blank at the start or after a blank.
    if (!piece.empty() && piece[0] == ' ' && (out->empty() || out->back() == ' ')) piece.erase(0, 1);
    if (piece.empty()) continue;
    // A piece is added whole or ends the search, which keeps the result at 125 characters or
    // fewer.
    if (piece.size() + out->size() + 2 >= 128) break;
    *out += piece;
  }
  parse.restore_position(&saved);
  parse.item_start_x = item_saved.x;
  parse.item_start_y = item_saved.y;
  parse.item_end_x = item_saved.start_x;
  parse.item_end_y = item_saved.start_y;
  return rc;
}

namespace {

std::string lower_name(const char* name) {
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The element token of a name in the parser's DTD (0 when unknown); an XML
// vocabulary knows its names in lower case only.
uint32_t element_token(editing& tool, const char* name) {
  dtd* vocabulary = tool.parser.get_dtd();
  uint32_t token = 0;
  if (vocabulary == nullptr) return 0;
  // Token 0 counts as not found even when the call succeeds, so the lower case spelling gets its
  // turn: "IMG" first, then "img".
  if (vocabulary->element_to_token(name, &token) >= 0 && token != 0) return token;
  if (vocabulary->element_to_token(lower_name(name).c_str(), &token) >= 0) return token;
  return 0;
}

uint32_t attribute_token(editing& tool, const char* name) {
  dtd* vocabulary = tool.parser.get_dtd();
  uint32_t token = 0;
  if (vocabulary == nullptr) return 0;
  if (vocabulary->attribute_to_token(name, &token) >= 0 && token != 0) return token;
  if (vocabulary->attribute_to_token(lower_name(name).c_str(), &token) >= 0) return token;
  return 0;
}

std::string value_of(editing& tool, uint32_t attribute, int limit) {
  // An attribute the vocabulary does not know has token 0. Such an attribute, a missing one and an
  // empty value all come back as an empty string.
  if (attribute == 0) return {};
  std::vector<char> buffer(static_cast<size_t>(limit) + 1, '\0');
  sgml_element& element = tool.parser.element;
  // An element of another vocabulary (an Inline XBRL fact) holds the
  // attribute in its own name space.
  if (element.get_parameter(attribute, buffer.data(), limit) < 0 &&
      (element.data.name_space == 0 ||
       element.get_parameter(attribute, element.data.name_space, buffer.data(), limit) < 0))
    return {};
  // The buffer has one byte more than the limit, so this terminator fits even when the value fills
  // the limit.
  buffer[static_cast<size_t>(limit)] = 0;
  return buffer.data();
}

}  // namespace

int map_items(editing& tool, int kind) {
  if (kind < 1 || kind > 6) return ERROR_PARAMETER;
  mapped_data* document = tool.document;
  if (document == nullptr) return ERROR_PARAMETER;
  // A reused map still has to record the kind, because next and previous item ask for the last
  // kind used.
  if (item_key.matches(document, kind) && !items.empty()) {
    kind_chosen = kind;
    return 0;
  }
  items.clear();
  items_found = 0;
  // Stays 0 for the ID and object kinds, which select their tags in a different way in the loop.
  const uint32_t start_token = (kind == GO_TO_BOOKMARK || kind == GO_TO_HYPERLINK) ? element_token(tool, "A")
                               : kind == GO_TO_IMAGE                              ? element_token(tool, "IMG")
                               : kind == GO_TO_SCRIPT                             ? element_token(tool, "SCRIPT")
                                                                                  : 0;
  const uint32_t object_token = element_token(tool, "OBJECT"), embed_token = element_token(tool, "EMBED");
  const uint32_t attribute = kind == GO_TO_BOOKMARK  ? attribute_token(tool, "NAME")
                             : kind == GO_TO_ID      ? attribute_token(tool, "ID")
                             : kind == GO_TO_HYPERLINK ? attribute_token(tool, "HREF")
                                                     : attribute_token(tool, "SRC");
  const uint32_t classid = attribute_token(tool, "CLASSID"), href = attribute_token(tool, "HREF"),
                 src = attribute_token(tool, "SRC");
  // Kinds 1 to 3 also get the words behind the tag, so their attribute value is held shorter.
  const int limit = kind <= 3 ? 128 : 512;

  progress shown;
  shown.create("Scanning for Items", 250, nullptr, nullptr);
  shown.set_message("Mapping ...");
  int percent = -1, reported = 0;
  const int lines = std::max(document->get_total_lines(), 1);
  sgml_parse& parse = tool.parser.parse;
  parse.set_data_range(-1, -1, -1, -1);
  int rc = 0;
  while (true) {
    rc = parse.next_item();
    if (rc == ERROR_EOD) {
      rc = 0;
      break;
    }
    if (severe(rc)) break;
    rc = 0;
    if (const int now = static_cast<int>(static_cast<int64_t>(parse.item_start_y) * 100 / lines); now != percent) {
      percent = now;
      // The count is refreshed only at a percentage step and only if it has grown since the last
      // one.
      if (items_found != reported) {
        reported = items_found;
        shown.set_submessage("%d items found", items_found);
      }
      if (rc = shown.update(percent); rc < 0) break;
      rc = 0;
    }
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = tool.parser.element.data.element;
    // Closing tags are skipped, so an element with both tags gives one entry.
    if (!sgml_element::is_tag_element(token) || sgml_element::is_close_tag(token)) continue;
    std::string text;
    if (kind == GO_TO_OBJECT) {
      if (token != object_token && token != embed_token) continue;
      // The first value that is not empty wins, in the order CLASSID, HREF, SRC. An object with
      // none of them is still listed, with empty text, whereas the other kinds skip a tag without
      // a value.
      for (uint32_t a : {classid, href, src}) {
        text = value_of(tool, a, limit);
        if (!text.empty()) break;
      }
    } else {
      // For the ID kind any element qualifies, as long as it carries the attribute.
      if (kind != GO_TO_ID && token != start_token) continue;
      text = value_of(tool, attribute, limit);
      if (text.empty()) continue;
    }
    gti_entry_s entry{};
    // The position is taken from the parser before trailing_words reads ahead.
    entry.column = parse.item_start_x;
    entry.line = parse.item_start_y;
    if (kind <= 3) {
      std::string words;
      if (rc = trailing_words(tool, &words); severe(rc)) break;
      rc = 0;
      if (!words.empty()) text += std::string(GO_TO_SEPARATOR) + words;
    }
    xString::trail_off(text.c_str(), entry.text, sizeof entry.text);
    if (rc = grow(&items, entry); rc < 0) break;
    ++items_found;
  }
  shown.destroy();
  if (rc < 0) {
    // A scan that was stopped or failed leaves no map at all, and the cleared key makes the next
    // call start over.
    items.clear();
    items_found = 0;
    item_key = {};
    return rc;
  }
  gti_entry_s last{};
  // The closing entry is not counted in items_found; it keeps the vector from being empty, so a
  // scan without hits is remembered too.
  last.column = last.line = -1;
  if (const int grown = grow(&items, last); grown < 0) {
    items.clear();
    items_found = 0;
    item_key = {};
    return grown;
  }
  item_key = {document, document->time_opened, document->change_counter, kind};
  kind_chosen = kind;
  return 0;
}

const std::vector<gti_entry_s>& item_map() { return items; }
int item_count() { return items_found; }
// This and last_index hand out references, and the commands assign through them to record where
// the user went.
int& last_kind() { return kind_chosen; }
int& last_index() { return index_chosen; }

// Compares the key's kind with itself, so only the document, its open time and its changes are
// tested, not which kind is mapped.
bool item_map_is_current(mapped_data* document) { return item_key.matches(document, item_key.kind); }

void forget_item_document() { item_key.document = nullptr; }

std::string item_list_line(int index) {
  // Indexes outside the real items, the closing entry included, give an empty string. The number
  // shown counts from 1: index 0 is written as [1].
  if (index < 0 || index >= items_found) return {};
  char number[32];
  std::snprintf(number, sizeof number, "[%d]  ", index + 1);
  return std::string(number) + items[static_cast<size_t>(index)].text;
}

int item_preselect(int column, int line) {
  for (int i = 0; i < items_found; ++i) {
    const gti_entry_s& entry = items[static_cast<size_t>(i)];
    if (entry.line > line || (entry.line == line && entry.column < column)) return i;
  }
  // Without a match the first row is chosen, so the list does not open without a selection.
  return 0;
}

}  // namespace go_to_maps

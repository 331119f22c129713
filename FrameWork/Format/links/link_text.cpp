// The hyperlink tool's link commands: reading and checking the text that is
// to become a link, inserting a link over a selection, at the caret or over
// the cells of a table row, editing a link with its text, and removing a
// link while its text stays.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/links/links_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/structure/html_row_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace lt = links_tokens;

namespace {

const element_tool_kind_s linking_kind = {"LAM", "linking", 4, "linking::create_array", 6071, 6021};

// Tokens that end the backward search for an A start tag. A closing A stops it because the caret
// then lies behind a finished link, and the block tags because the search isn't meant to cross
// them. The zero marks the end of the list.
const uint32_t link_stops[] = {
    lt::closing(lt::A),   lt::P,           lt::closing(lt::P),     lt::H1,         lt::closing(lt::H1),
    lt::H2,               lt::closing(lt::H2), lt::H3,             lt::closing(lt::H3), lt::H4,
    lt::closing(lt::H4),  lt::H5,          lt::closing(lt::H5),    lt::H6,         lt::closing(lt::H6),
    lt::DIV,              lt::closing(lt::DIV), lt::CENTER,        lt::closing(lt::CENTER), lt::LI,
    lt::closing(lt::LI),  lt::DT,          lt::closing(lt::DT),    lt::DD,         lt::closing(lt::DD),
    lt::ADDRESS,          lt::closing(lt::ADDRESS), lt::BLOCKQUOTE, lt::closing(lt::BLOCKQUOTE), lt::CAPTION,
    lt::closing(lt::CAPTION), lt::BODY,    lt::HEAD,               lt::closing(lt::HEAD), lt::HTML,
    lt::closing(lt::HTML), lt::TITLE,      lt::closing(lt::TITLE), lt::STYLE,      lt::closing(lt::STYLE),
    lt::META,             lt::closing(lt::LINK), lt::TABLE,        lt::closing(lt::TABLE), lt::TR,
    lt::closing(lt::TR),  lt::TD,          lt::closing(lt::TD),    lt::TH,         lt::closing(lt::TH),
    lt::TBODY,            lt::closing(lt::TBODY), lt::TFOOT,       lt::closing(lt::TFOOT), lt::THEAD,
    lt::closing(lt::THEAD), 0};
const uint32_t link_targets[] = {lt::A, 0};
constexpr int LOOK_BACK_LINES = 100;

// A null note means the caller wants no explanation. Otherwise the buffer must hold 256 bytes and
// the format must contain one %s, which receives the shortened text.
void put_note(char* note, const char* format, const char* text) {
  if (note == nullptr) return;
  char cut[64];
  std::snprintf(cut, sizeof cut, "%s", text != nullptr ? text : "");
  xString::trail_off(cut, 11);
  std::snprintf(note, 256, format, cut);
}

bool has_line_end(const char* text) { return text != nullptr && (std::strchr(text, '\n') || std::strchr(text, '\r')); }

}  // namespace

namespace links_state {
last_link_s& last_link() {
  // Created on the first call and kept until the program ends, so callers share one set of values.
  static last_link_s values;
  return values;
}
}  // namespace links_state

linking::linking() : element_tool(linking_kind) {}
linking::~linking() = default;

int linking::setup_sgml_stuff(edit_data_exchange* given) { return element_tool::setup_sgml_stuff(given); }

int linking::get_link_file_type(const char* name) {
  if (name == nullptr) return 0;
  const char* dot = std::strrchr(name, '.');
  // A slash or backslash after the last dot means that the dot belongs to a folder:
  // "docs.v2/readme" has no extension and gives 0.
  if (dot == nullptr || std::strpbrk(dot, "/\\") != nullptr) return 0;
  std::string extension(dot);
  // Only the letters A to Z are lowered, so "A.HTM" matches ".htm" whatever the locale. The
  // comparison below needs the whole extension to be equal.
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  static const struct {
    const char* extension;
    int kind;
  } classes[] = {{".htm", LINK_FILE_HTML},   {".html", LINK_FILE_HTML}, {".shtm", LINK_FILE_HTML},
                 {".shtml", LINK_FILE_HTML}, {".txt", LINK_FILE_TEXT},  {".pdf", LINK_FILE_PDF},
                 {".jpg", LINK_FILE_IMAGE},  {".jpeg", LINK_FILE_IMAGE}, {".gif", LINK_FILE_IMAGE},
                 {".png", LINK_FILE_IMAGE},  {".mov", LINK_FILE_MEDIA}, {".wav", LINK_FILE_MEDIA},
                 {".ram", LINK_FILE_MEDIA}};
  for (const auto& c : classes)
    if (extension == c.extension) return c.kind;
  return 0;
}

// ---- Reading the link text ----

int linking::load_hyperlink_text(edit_area_s* area, char* text, int capacity, char* note) {
  // The scan returns 0 when the whole range can be linked, 1 when it stopped at a closing A, 2 for
  // a tag that isn't allowed, 3 for an end tag out of order and 4 for an element left open. It
  // changes the area and fills the text only for 0 and 1; severe results and ERROR_OVERFLOW are
  // passed back as they are.
  if (area == nullptr || text == nullptr || capacity < 1) return ERROR_PARAMETER;
  // 1.
  text[0] = 0;
  if (note) note[0] = 0;
  sgml_parse& parse = access.parse;
  // This is a reference, so it shows the token of whichever item the parser read last.
  const uint32_t& token = access.element.data.element;
  // 2.
  if (exchange->select_mode == 4) {
    // In this mode the single item at the caret is the text. It is taken whole, without the tag
    // and nesting checks of the scan below.
    const int found = parse.get_tag_at_position(exchange->caret_column, exchange->caret_line);
    if (lt::severe(found)) return found;
    if (found < 0 || parse.item_buffer == nullptr) {
      mb::internal("linking::load_hyperlink_text", 1, -1);
      return ERROR_CONDITION;
    }
    *area = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    if (static_cast<int>(std::strlen(parse.item_buffer)) >= capacity - 1) return ERROR_OVERFLOW;
    std::snprintf(text, static_cast<size_t>(capacity), "%s", parse.item_buffer);
    return 0;
  }
  // 3, 4.
  parse.set_data_range(area->start_x, area->start_y, area->end_x, area->end_y);
  sgml_stack nest;
  nest.set_sgml_access(&access);
  nest.initialize_stack();
  std::string collected;
  bool first = true, ended = false;
  uint32_t expected = 0;
  // The extent is tracked in locals so that a refused selection leaves the caller's area
  // unchanged.
  int start_x = area->start_x, start_y = area->start_y, end_x = area->end_x, end_y = area->end_y;
  for (;;) {
    const int read = parse.next_item();
    if (lt::severe(read)) return read;
    // A negative result that isn't severe is the normal end of the range.
    if (read < 0) break;
    const bool tag = parse.item_type == SPI_TYPE_TAG;
    const char* item = parse.item_buffer != nullptr ? parse.item_buffer : "";
    const int block = tag ? sgml_code::is_block_element(token) : 0;
    if (first) {
      first = false;
      start_x = parse.item_start_x;
      start_y = parse.item_start_y;
      // A block start tag as the very first item is left outside the link, and its closing tag
      // becomes the one block tag still accepted. Selecting <p>Hello</p> therefore gives the text
      // Hello and an area that covers only that word.
      if (tag && block == 1 && lt::is_start(token)) {
        expected = lt::closing(token);
        start_x = parse.item_end_x;
        start_y = parse.item_end_y;
        continue;
      }
    }
    // This test must come before the block check and the nesting check. The area then ends just in
    // front of the closing tag, which is what link_properties() relies on, whereas link_insert()
    // treats the same result as a refusal.
    if (tag && token == lt::closing(lt::A)) {
      if (note) std::snprintf(note, 256, "Close anchor: </a>");
      *area = {start_x, start_y, parse.item_start_x, parse.item_start_y};
      std::snprintf(text, static_cast<size_t>(capacity), "%s", collected.c_str());
      return 1;
    }
    if (tag && token == lt::A) {
      if (note) std::snprintf(note, 256, "Open anchor: <a ...>");
      return 2;
    }
    // The matching closing tag ends the text in front of itself. Later items are still read, so
    // that an anchor or another block tag is refused, but they add nothing to the text.
    if (tag && expected != 0 && token == expected) {
      if (ended) return 2;
      ended = true;
      end_x = parse.item_start_x;
      end_y = parse.item_start_y;
      continue;
    }
    if (tag && block != 0) {
      put_note(note, "Not allowed: %s", item);
      return 2;
    }
    if (ended) continue;
    end_x = parse.item_end_x;
    end_y = parse.item_end_y;
    // White space that contains a line end becomes one space. Everything else is kept as written,
    // including inline tags, so the text may hold markup.
    if (!tag && parse.item_type == SPI_TYPE_SPACE && has_line_end(item))
      collected += ' ';
    else
      collected += item;
    // Equality is already too long, because the terminating null needs the last byte: a capacity
    // of 10 takes 9 characters.
    if (static_cast<int>(collected.size()) >= capacity) return ERROR_OVERFLOW;
    if (!tag) continue;
    if (lt::is_end(token)) {
      // An end tag has to match the element opened last within the range, so <b><i>x</b></i> is
      // refused at </b>.
      if (nest.check_and_pop(token, nullptr) < 0) {
        put_note(note, "Nesting : %s", item);
        return 3;
      }
    } else if (lt::is_start(token) && !sgml_code::is_self_contained_element(token) && std::strncmp(item, "<!", 2) != 0) {
      const size_t length = std::strlen(item);
      // A tag written with a slash before its final bracket closes itself. Pushing it would leave
      // an element on the stack that no end tag removes, and the result would be 4.
      if (!(length >= 2 && item[length - 2] == '/')) nest.push(token);
    }
  }
  // 5.
  if (!nest.is_stack_empty()) return 4;
  *area = {start_x, start_y, end_x, end_y};
  std::snprintf(text, static_cast<size_t>(capacity), "%s", collected.c_str());
  return 0;
}

// ---- The link at the caret ----

// The A start tag at or before the caret is the current item: 0, or
// ERROR_EOD after message 6071, or a severe result.
int linking::find_link_at_caret() {
  sgml_parse& parse = access.parse;
  const int x = exchange->caret_column, y = exchange->caret_line;
  const int at = parse.get_tag_at_position(x, y);
  if (lt::severe(at)) return at;
  // A caret on the A start tag itself counts as being in the link, so no search is needed.
  if (at == 0 && parse.item_type == SPI_TYPE_TAG && access.element.data.element == lt::A) return 0;
  const int found = parse.look_back_for_element(nullptr, 0, x, y, link_targets, link_stops, LOOK_BACK_LINES);
  if (lt::severe(found)) return found;
  // Only a result with bit 0x10000 set counts as a link found; anything else that isn't severe
  // leads to the message. On success the parser's item is the A tag, and the callers take its
  // position from there before they read anything further.
  if (found >= 0 && (found & 0x10000) != 0) return 0;
  mb::ok(format::instance(), lt::MESSAGE_NO_LINK_TAG);
  return ERROR_EOD;
}

// Replaces the area with the text. An area whose start and end are equal makes it an insertion,
// and an empty text makes it a deletion. Afterwards the exchange's segment holds the position
// behind the change, which callers use for the caret or the next step.
int linking::write_text_at(const edit_area_s& area, const char* text) {
  md_segment_s& segment = exchange->segment;
  // Resetting the segment keeps values from an earlier write out of this one.
  segment = md_segment_s{};
  segment.region = area;
  segment.text = const_cast<char*>(text);
  const int written = exchange->write_segment();
  return written < 0 ? written : 0;
}

namespace {

// The current element's tag text.
int start_tag_text(sgml_access& access, std::string* out) {
  // Writes whichever tag the element currently holds, so link_insert() uses it for the closing tag
  // too. On failure the output string isn't changed.
  std::vector<char> room;
  const int written = sgml_text::element_to_room(access.element, &room);
  if (written < 0) return written;
  *out = room.data();
  return 0;
}

// The A element open at the scanned position.
bool link_open(html_file_scan& scanner) {
  // The whole stack is searched, not just its top, because an inline element may be open inside
  // the link.
  for (int i = 0; i < scanner.stack_count(); ++i) {
    const cfs_stack_s* e = scanner.stack_entry(i);
    if (e != nullptr && e->element_token == lt::A) return true;
  }
  return false;
}

int scan_to(html_file_scan* scanner, sgml_access& access, int x, int y) {
  scanner->set_sgml_access(&access);
  // The scan starts at the beginning of the document, so that the stack holds every element still
  // open at the given position.
  const edit_area_s area{0, 0, x, y};
  return scanner->scan_section(&area);
}

}  // namespace

// ---- Inserting ----

int linking::link_insert(edit_data_exchange* given) {
  // 1.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  link = std::make_unique<html_a>();
  html_row_map row;
  row.set_sgml_access(&access);
  std::vector<char> text(lt::LINK_TEXT_SIZE, 0);
  char note[256] = "";
  // Without a selection the area stays empty at the caret, which turns the final write into a
  // plain insertion.
  edit_area_s area{exchange->caret_column, exchange->caret_line, exchange->caret_column, exchange->caret_line};
  int scan_x = area.start_x, scan_y = area.start_y;
  bool row_link = false, skip_last_cell = false;
  // 2.
  switch (exchange->select_mode) {
    case 0: break;
    case 1: {
      const edx_select_s& range = exchange->selection[0];
      area = {range.start_column, range.start_line, range.end_column, range.end_line};
      // A start before the document is its beginning, as the parser reads it.
      if (area.start_y < 0) area.start_x = area.start_y = 0;
      if (area.start_x < 0) area.start_x = 0;
      // A selection that begins or ends inside a comment cuts its markup.
      int after_x = 0, after_y = 0;
      if (position_after_comment(document, area.start_x, area.start_y, &after_x, &after_y) ||
          position_after_comment(document, area.end_x, area.end_y, &after_x, &after_y)) {
        mb::ok(format::instance(), lt::MESSAGE_TAGGING_ERRORS);
        return lt::ERROR_AUTO_CANCEL;
      }
      // The call may narrow the area, for instance to the inside of a selected paragraph. The
      // narrowed area is what gets replaced later, so the block tags around it survive.
      const int loaded = load_hyperlink_text(&area, text.data(), lt::LINK_TEXT_SIZE, note);
      if (lt::severe(loaded)) return loaded;
      switch (loaded) {
        case 0: break;
        case 1:
        case 2: mb::ok(format::instance(), lt::MESSAGE_INAPPROPRIATE_TAGS, note); return lt::ERROR_AUTO_CANCEL;
        case 3: mb::ok(format::instance(), lt::MESSAGE_NEST_ORDER, note); return lt::ERROR_AUTO_CANCEL;
        case 4: mb::ok(format::instance(), lt::MESSAGE_INCOMPLETE_NEST); return lt::ERROR_AUTO_CANCEL;
        case ERROR_OVERFLOW:
          mb::ok(format::instance(), lt::MESSAGE_AREA_TOO_LARGE, lt::LINK_TEXT_SIZE);
          return lt::ERROR_AUTO_CANCEL;
        case ERROR_SYNTAX: mb::ok(format::instance(), lt::MESSAGE_TAGGING_ERRORS); return lt::ERROR_AUTO_CANCEL;
        default: mb::internal("linking::link_insert", 1, -1); return lt::ERROR_AUTO_CANCEL;
      }
      scan_x = area.start_x, scan_y = area.start_y;
      break;
    }
    case 3:
      // A row link needs exactly one selected row. Other forms of this mode fall through to the
      // message that asks for a selection.
      if (exchange->select_sub_mode == 5 && exchange->select_count == 1 && exchange->selection != nullptr) {
        row_link = true;
        const edx_select_s& range = exchange->selection[0];
        // The row map writes the row's text into this buffer, so both fields must be set before
        // map_cells() runs.
        row.text = text.data();
        row.text_size = lt::LINK_TEXT_SIZE;
        const int mapped = row.map_cells(1, range.start_column, range.start_line);
        if (lt::severe(mapped)) return mapped;
        if (mapped < 0) {
          mb::internal("linking::link_insert", 2, -1);
          return mapped;
        }
        // The flags of all cells are combined, so a single cell with a block element, an anchor or
        // a missing end refuses the whole row before anything is written.
        uint32_t cell_flags = 0;
        for (const hrm_cell_s& cell : row.cells) cell_flags |= cell.flags;
        int message = 0;
        if (row.cells.empty())
          message = lt::MESSAGE_ROW_NO_CELLS;
        else if (cell_flags & (HRM_BLOCK | HRM_ANCHOR))
          message = lt::MESSAGE_ROW_CONFLICTS;
        else if ((row.flags | cell_flags) & HRM_NO_END)
          message = lt::MESSAGE_TAGGING_ERRORS;
        if (message != 0) {
          mb::ok(format::instance(), message);
          return ERROR_EOD;
        }
        if (text[0] == 0) {
          mb::ok(format::instance(), lt::MESSAGE_SELECT_FOR_LINK);
          return ERROR_CANCEL;
        }
        const size_t length = std::strlen(text.data());
        // A row that ends in a digit keeps its last cell out of the link. A text of Introduction,
        // a tab and 12 is cut to Introduction, and the cell with 12 gets no tags.
        if (length > 0 && text[length - 1] >= '0' && text[length - 1] <= '9') {
          char* tab = std::strrchr(text.data(), '\t');
          if (tab != nullptr) *tab = 0;
          skip_last_cell = true;
        }
        scan_x = range.start_column, scan_y = range.start_line;
        break;
      }
      [[fallthrough]];
    default: mb::ok(format::instance(), lt::MESSAGE_SELECT_FOR_LINK); return lt::ERROR_AUTO_CANCEL;
  }
  // 3.
  {
    // Checked before the dialog opens, so the user doesn't fill in a link that would end up inside
    // another one.
    html_file_scan scanner;
    const int scanned = scan_to(&scanner, access, scan_x, scan_y);
    if (lt::severe(scanned)) return scanned;
    if (link_open(scanner)) {
      mb::ok(format::instance(), lt::MESSAGE_LINK_IN_LINK);
      return lt::ERROR_AUTO_CANCEL;
    }
  }
  // 4, 5.
  location = link_location_s{};
  // This flag lets the location page offer path presets, suggest an anchor and drop the file list
  // open.
  location.new_link = true;
  location.row_link = row_link;
  location.text = text.data();
  // The pages change link and location in place. A negative result returns before the transaction
  // is opened, so the document stays as it was.
  const int chosen = link_dialog("Insert Hypertext Link", nullptr);
  if (chosen < 0) return chosen;
  // 6.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  access.element.clear_element(lt::A, 0);
  if (const int merged = link->merge_to_sgml_element(&access.element); merged < 0) {
    exchange->transaction_close();
    return merged;
  }
  std::string start, closing;
  if (const int made = start_tag_text(access, &start); made < 0) {
    exchange->transaction_close();
    return made;
  }
  // The element is reused for the closing tag, so the start tag must already have been copied into
  // its string.
  access.element.clear_element(lt::closing(lt::A), 0);
  start_tag_text(access, &closing);
  int result = 0;
  if (row_link) {
    // Cells are handled from last to first, and in each one the closing tag goes in before the
    // start tag. An insertion shifts what follows it, so this order keeps the mapped positions
    // still to be used valid. With three cells and the last skipped, the loop starts at index 1.
    const int last = static_cast<int>(row.cells.size()) - (skip_last_cell ? 2 : 1);
    for (int i = last; i >= 0 && result >= 0; --i) {
      const hrm_cell_s& cell = row.cells[static_cast<size_t>(i)];
      if (!(cell.flags & HRM_TEXT)) continue;
      result = write_text_at({cell.ex, cell.ey, cell.ex, cell.ey}, closing.c_str());
      if (result >= 0) result = write_text_at({cell.sx, cell.sy, cell.sx, cell.sy}, start.c_str());
    }
  } else {
    // The text comes from the location and not from the selection, because the user may have
    // changed it in the dialog.
    const std::string whole = start + location.text + closing;
    result = write_text_at(area, whole.c_str());
  }
  if (result < 0) return result;
  // 7.
  const int end_x = exchange->segment.end_column_after, end_y = exchange->segment.end_line_after;
  exchange->transaction_close();
  // For a row the last write was the start tag of the first cell with text, so the caret lands
  // behind that tag.
  exchange->set_caret_position(end_x, end_y);
  exchange->update_window_as_required(1);
  return 0;
}

// ---- Editing ----

int linking::link_properties(edit_data_exchange* given) {
  // 1.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  // Besides asking for a plain caret, this keeps load_hyperlink_text() below on its scanning path,
  // since mode 4 would take a single item instead.
  if (exchange->select_mode != 0) {
    mb::ok(format::instance(), lt::MESSAGE_DESELECT_PROPERTIES);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int found = find_link_at_caret(); found < 0) return found;
  sgml_parse& parse = access.parse;
  access.element.normalize_errors();
  // Saved now because reading the link text moves the parser on. The area begins right behind the
  // start tag, and its end is set to the end of the document, since the closing tag hasn't been
  // found yet.
  const int tag_x = parse.item_start_x, tag_y = parse.item_start_y;
  edit_area_s area{parse.item_end_x, parse.item_end_y, 0, 0};
  link = std::make_unique<html_a>();
  if (const int loaded = link->load_from_sgml_element(&access.element); loaded < 0) return loaded;
  // 3.
  document->get_native_end_of_file(&area.end_x, &area.end_y);
  std::vector<char> text(lt::LINK_TEXT_SIZE, 0);
  const int read = load_hyperlink_text(&area, text.data(), lt::LINK_TEXT_SIZE, nullptr);
  if (lt::severe(read)) return read;
  int message = 0;
  switch (read) {
    // Only 1 is a success here: the scan met the closing A. A result of 0 means that it reached
    // the end of the document without one.
    case 1: break;
    case 0:
    case 2: message = lt::MESSAGE_INAPPROPRIATE_LINK_TAGS; break;
    case 3: message = lt::MESSAGE_LINK_NEST_ORDER; break;
    case 4: message = lt::MESSAGE_LINK_INCOMPLETE_NEST; break;
    case ERROR_OVERFLOW: mb::ok(format::instance(), lt::MESSAGE_AREA_TOO_LARGE, lt::LINK_TEXT_SIZE); return ERROR_CANCEL;
    case ERROR_SYNTAX: message = lt::MESSAGE_TAGGING_ERRORS; break;
    default: mb::internal("linking::link_properties", 1, -1); return ERROR_CANCEL;
  }
  if (message != 0) {
    mb::ok(format::instance(), message);
    return ERROR_CANCEL;
  }
  // The scan has moved the area's end to the start of the closing tag, which is therefore never
  // rewritten.
  const int closing_x = area.end_x, closing_y = area.end_y;
  // 4.
  location = link_location_s{};
  // With the flag off, the location page shows stored values and offers no presets or suggestions.
  location.new_link = false;
  location.text = text.data();
  const int chosen = link_dialog("Hypertext Link Properties", nullptr);
  if (chosen < 0) return chosen;
  // 5.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  access.element.clear_element(lt::A, 0);
  // The element was cleared and now takes its attributes from link, which was loaded from the old
  // tag and then edited. Each later step runs only if the one before succeeded, so a failure still
  // reaches the close of the transaction.
  int result = link->merge_to_sgml_element(&access.element);
  std::string start;
  if (result >= 0) result = start_tag_text(access, &start);
  if (result >= 0) {
    // For <a href="a.htm">Old</a> the region runs from the first bracket to the end of Old. The
    // new start tag and text replace it, and the existing </a> completes the link.
    const std::string whole = start + location.text;
    result = write_text_at({tag_x, tag_y, closing_x, closing_y}, whole.c_str());
  }
  const int end_x = exchange->segment.end_column_after, end_y = exchange->segment.end_line_after;
  exchange->transaction_close();
  if (result < 0) return result;
  exchange->set_caret_position(end_x, end_y);
  exchange->update_window_as_required(1);
  return 0;
}

// ---- Removing ----

int linking::link_remove(edit_data_exchange* given) {
  // 1.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  if (exchange->select_mode != 0) {
    mb::ok(format::instance(), lt::MESSAGE_DESELECT_REMOVE);
    return lt::ERROR_AUTO_CANCEL;
  }
  // 2.
  if (const int found = find_link_at_caret(); found < 0) return found;
  sgml_parse& parse = access.parse;
  // The positions are copied because the write and the later reading change the parser's current
  // item.
  const edit_area_s start_tag{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  if (const int written = write_text_at(start_tag, ""); written < 0) {
    exchange->transaction_close();
    return written;
  }
  // This is where the start tag stood. The search for the closing tag starts here in the changed
  // document, as positions taken before the deletion may no longer fit.
  int end_x = exchange->segment.end_column_after, end_y = exchange->segment.end_line_after;
  // 3.
  parse.set_data_range(end_x, end_y, -1, -1);
  bool found = false;
  for (;;) {
    const int read = parse.next_element();
    // Any negative result, whether the end of the document or an error, counts as no closing tag
    // found.
    if (read < 0) break;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == lt::closing(lt::A)) {
      found = true;
      break;
    }
    // Another A start tag or any block tag before a closing A means that this link was never
    // closed. Reading on could remove the closing tag of a different link.
    if (token == lt::A || sgml_code::is_block_element(token) != 0) break;
  }
  if (found) {
    const edit_area_s closing{parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
    if (const int written = write_text_at(closing, ""); written < 0) {
      exchange->transaction_close();
      return written;
    }
    // The caret now goes to where the closing tag was, behind the text that stays.
    end_x = exchange->segment.end_column_after, end_y = exchange->segment.end_line_after;
  } else {
    // The start tag stays removed in this case, the caret is placed where it stood, and the
    // command still returns 0.
    mb::ok(format::instance(), lt::MESSAGE_NO_CLOSING_ANCHOR);
  }
  // 4.
  exchange->transaction_close();
  exchange->set_caret_position(end_x, end_y);
  exchange->update_window_as_required(1);
  return 0;
}

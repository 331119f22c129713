// page_image: the layers and their grids, writing runs into the current
// layer with its overlap and margin messages, and the message list.
#include "FrameWork/Translate/conversion/page_image.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_shorten.h"

namespace {

// Holds a page as layers of paired grids, text and attributes, and writes runs into the pair that
// set_buffer_pointers last selected. That call leaves `layer` alone, yet the line counts and
// clearing go by `layer`, so a caller has to keep the two in step. Problems met while writing
// become messages anchored in the attribute grid: the cell's word is replaced by the message's id,
// and the message links back to the word it replaced.
constexpr int PI_MESSAGE_TEXT_SIZE = 1024;
constexpr int PI_OVERLAP_SIZE = 255;
constexpr int PI_QUOTE_SIZE = 32;

bool pi_is_space_or_empty(char16_t c) { return c == 0 || c == u' '; }

// A run of UTF-16 units as quoted in a message: cut to 32 with "...".
std::string pi_quote(const char16_t* run, int length) {
  // The run need not end after `length` units; the copy supplies the terminating 0.
  std::u16string copy(run, size_t(length));
  char quoted[PI_QUOTE_SIZE + 8] = {};
  xString::trail_off(copy.c_str(), quoted, PI_QUOTE_SIZE);
  return quoted;
}

}  // namespace

page_image::page_image() { messages.object_initialize(0, 0); }

page_image::~page_image() {
  for (int n = 0; n < PI_LAYER_COUNT; ++n) {
    if (text_grids[n].handle) mem::release(&text_grids[n]);
    if (attribute_grids[n].handle) mem::release(&attribute_grids[n]);
  }
  delete translator;
}

// The page size is to be set before this call and left alone afterwards, since grid sizes and row
// offsets are computed from it.
int page_image::initialize() {
  if (page_lines <= 0) page_lines = PI_DEFAULT_LINES;
  if (page_width <= 0) page_width = PI_DEFAULT_WIDTH;
  // Grids are indexed by int: a caller's huge page falls back to the default.
  if (int64_t(page_lines) * page_width > (1 << 26)) {
    // The product is taken in 64 bits so that the test itself cannot overflow: 10000 by 10000 is
    // 100,000,000 cells, above the 67,108,864 allowed, and becomes 300 by 2000.
    page_lines = PI_DEFAULT_LINES;
    page_width = PI_DEFAULT_WIDTH;
  }
  // Only these layers are made up front; another gets its grids when set_buffer_pointers first
  // selects it.
  for (int index : {0, 1, 8}) {
    if (const int result = allocate_layer(index); result < 0) return result;
  }
  page_number = fixed_counter = section_page_number = section_start = 1;
  return 0;
}

int page_image::allocate_layer(int index) {
  if (index < 0 || index >= PI_LAYER_COUNT) return ERROR_PARAMETER;
  if (layer_allocated(index)) return 0;
  int result = mem::alloc(&text_grids[index], 2, "Text", "page_image", cell_count(), 0);
  if (result >= 0) result = mem::alloc(&attribute_grids[index], 4, "Attribute", "page_image", cell_count(), 0);
  return result < 0 ? result : 0;
}

int page_image::set_buffer_pointers(int index) {
  if (index < 0 || index >= PI_LAYER_COUNT) {
    mb::internal("page_image::set_buffer_pointers", 1, ERROR_PARAMETER | 1);
    return ERROR_PARAMETER | 1;
  }
  if (const int result = allocate_layer(index); result < 0) return result;
  text = static_cast<char16_t*>(text_grids[index].pointer);
  attributes = static_cast<uint32_t*>(attribute_grids[index].pointer);
  return 0;
}

int page_image::clear_page() {
  if (layer < 0 || layer >= PI_LAYER_COUNT) {
    mb::internal("page_image::clear_page", 1, ERROR_PARAMETER);
    return ERROR_PARAMETER;
  }
  line_count[layer] = 0;
  if (!layer_allocated(layer)) return 0;
  // A 0 cell means "never written", which layer_section treats differently from a space.
  memset(text_grids[layer].pointer, 0, size_t(cell_count()) * 2);
  memset(attribute_grids[layer].pointer, 0, size_t(cell_count()) * 4);
  return 0;
}

// Writes a run into the current layer at (line, column). The run is consumed:
// every unit and word processed is set to 0.
int page_image::layer_section(char16_t* run, uint32_t* run_attributes, int line, int column) {
  if (line < 0 || line >= page_lines) {
    mb::internal("page_image::layer_section", 1, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (column < 0 || column >= page_width) {
    mb::internal("page_image::layer_section", 2, ERROR_CONDITION);
    return ERROR_CONDITION;
  }
  if (!text || !attributes) return ERROR_CONDITION;
  line_count[layer] = std::max(line_count[layer], line);
  char16_t* row = text + size_t(line) * page_width;
  uint32_t* row_attributes = attributes + size_t(line) * page_width;

  char16_t overlap[PI_OVERLAP_SIZE + 1] = {};
  int overlap_length = 0;
  int overlap_start = -1;
  int anchor = column;  // the cell after the last one written outside an overlap
  // Closes a stretch of overwritten text with one message at its first cell. It runs after the new
  // words are stored there; posted earlier, the message id would be overwritten by the run's own
  // attribute word.
  auto end_overlap = [&] {
    if (overlap_length > 0) {
      add_cell_message(&row_attributes[overlap_start], PI_LEVEL_ERROR, "Overwrite text \"%s\"",
                       pi_quote(overlap, overlap_length).c_str());
    }
    overlap_length = 0;
    overlap_start = -1;
  };

  for (int i = 0; run[i] != 0; ++i) {
    const int at = column + i;
    // The last two columns stay unwritten: at width 2000 the last cell filled is 1997. Text from
    // there on is reported and dropped, but a remainder of spaces goes without a message.
    if (at + 2 >= page_width) {
      int rest = i;
      while (run[rest] == u' ') ++rest;
      if (run[rest] != 0) {
        int end = rest;
        while (run[end] != 0) ++end;
        // The margin message may land on the very cell where the overlap began, so the overlap is
        // reported first and the later message links to it.
        end_overlap();
        add_cell_message(&row_attributes[anchor], PI_LEVEL_ERROR, "Write passed page margin \"%s\"",
                         pi_quote(run + rest, end - rest).c_str());
      }
      for (int n = i; run[n] != 0; ++n) {
        run[n] = 0;
        if (run_attributes) run_attributes[n] = 0;
      }
      break;
    }
    char16_t c = run[i];
    const uint32_t word = run_attributes ? run_attributes[i] : 0;
    // A non-breaking space landing on text is turned into a plain space, which leaves that text
    // standing; on an empty or blank cell it is stored as it is.
    if (!pi_is_space_or_empty(row[at]) && c == 0x00A0) {
      c = u' ';
      add_cell_message(&row_attributes[anchor], PI_LEVEL_WARNING, "Non-breaking space ignored/overwritten");
    }
    if (!pi_is_space_or_empty(row[at]) && !pi_is_space_or_empty(c)) {
      if (overlap_start < 0) overlap_start = at;
      // Saves the old character before it is replaced, as the message quotes the lost text. Past
      // 255 characters cells are still overwritten, just no longer recorded.
      if (overlap_length < PI_OVERLAP_SIZE) overlap[overlap_length++] = row[at];
    } else {
      end_overlap();
      anchor = std::min(at + 1, page_width - 1);
    }
    if (c != u' ') {
      row[at] = c;
      // A space only fills a cell never written, so a run's blanks do not erase text already on
      // the line.
      row_attributes[at] = word;
    } else if (row[at] == 0) {
      row[at] = c;
      row_attributes[at] = word;
    }
    run[i] = 0;
    if (run_attributes) run_attributes[i] = 0;
  }
  end_overlap();

  // Fills the gap left of the run back to the nearest written cell. A run at column 10 of an empty
  // row turns cells 9 down to 0 into plain spaces, so no 0 is left ahead of the text.
  for (int at = column - 1; at >= 0 && row[at] == 0; --at) {
    row[at] = u' ';
    row_attributes[at] = PI_PLAIN;
  }
  return 0;
}

void page_image::count_level(uint32_t level) {
  // Converter marks sit above the low four bits, so 0x200004 still counts as an error.
  const uint32_t kind = level & 0xF;
  if (kind == PI_LEVEL_WARNING) ++warnings;
  else if (kind == 4 || kind == 5) ++errors;
}

// One entry of the message list; its id with bit 31 set, or an error.
int page_image::add_entry(uint32_t level, const char* message_text, uint32_t link) {
  pi_message_s head{};
  const size_t length = strlen(message_text);
  head.header_size = sizeof head;
  head.text_size = uint32_t(length + 1);
  head.kind = XOBJECT_LOG_ENTRY;
  head.level = level;
  head.start[0] = head.start[1] = head.end[0] = head.end[1] = 0xFFFFFFFFu;
  // The record comes back without bit 31; both callers add it when they form the id.
  const int record = messages.add_object(&head, message_text, link);
  if (record < 0) return record;
  count_level(level);
  return record;
}

namespace {

// The indent and the formatted text, cut to the message buffer.
std::string pi_format(int indent, const char* format, va_list arguments) {
  char buffer[PI_MESSAGE_TEXT_SIZE];
  // Leaves at least one byte for the terminator: an indent of 1023 or more gives spaces only, a
  // negative one counts as 0.
  const int spaces = std::clamp(indent, 0, PI_MESSAGE_TEXT_SIZE - 1);
  memset(buffer, ' ', size_t(spaces));
  vsnprintf(buffer + spaces, size_t(PI_MESSAGE_TEXT_SIZE - spaces), format, arguments);
  buffer[PI_MESSAGE_TEXT_SIZE - 1] = 0;
  return buffer;
}

}  // namespace

int page_image::add_message(uint32_t level, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string message_text = pi_format(indent, format, arguments);
  va_end(arguments);
  const int record = add_entry(level, message_text.c_str(), 0);
  if (record < 0) return record;
  const uint32_t id = uint32_t(record) | PI_MESSAGE_REFERENCE;
  // Ids carry bit 31, so even record 0 differs from the 0 that stands for an empty list.
  if (first_message == 0) first_message = id;
  else messages.set_object_link(last_message, id);
  last_message = id;
  return 0;
}

// Cell messages stay out of the first-to-last chain and stack on their cell, newest first. A cell
// holding 0x20 that gets record 7 becomes 0x80000007 with 0x20 as that entry's link; record 8 then
// links to 0x80000007. The original attribute is thus found at the end of the links. A failed
// entry leaves the cell as it was, and a null cell gives an entry with link 0.
int page_image::add_cell_message(uint32_t* cell, uint32_t level, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string message_text = pi_format(indent, format, arguments);
  va_end(arguments);
  const int record = add_entry(level, message_text.c_str(), cell ? *cell : 0);
  if (record < 0) return record;
  if (cell) *cell = uint32_t(record) | PI_MESSAGE_REFERENCE;
  return 0;
}

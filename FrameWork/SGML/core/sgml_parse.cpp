// The tokenizer's frame: binding a document and a range, the character
// reader with its line buffer and progress, the item loop for white space,
// text and character entities, and the reporting of item errors.
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_parse_copies.h"
#include "FrameWork/SGML/core/sgml_parse_names.h"
#include "FrameWork/SGML/core/sgml_parse_runs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Room for any line: a wide line may grow when read as UTF-8.
constexpr int full_line_buffer_size = MD_MAX_LINE_LENGTH + 16;

bool is_letter_or_digit(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

sgml_parse::sgml_parse() = default;

sgml_parse::~sgml_parse() { leave_tag_copies(); }

// ---- Binding and range ----

int sgml_parse::load_line(int y) {
  if (!document || y < 0 || y >= document->get_total_lines()) {
    line_length = 0;
    loaded_line = -1;
    line_data = "";
    return 0;
  }
  // The buffer is sized by the line, so that short documents and single
  // tags do not cost a megabyte.
  md_data_entry_s entry{};
  int need = full_line_buffer_size;
  if ((parser_flags & SPF_KEEP_LOADED_LINE) && loaded_line == y && loaded_document == document && line_buffer &&
      line_data == line_buffer.get())
    return 0;
  loaded_from_run = false;
  if (parser_flags & SPF_READ_IN_PLACE) {
    const int in_place = load_held_line(y);
    if (in_place < 0) {
      line_length = 0;
      loaded_line = -1;
      line_data = "";
      return in_place;
    }
    if (in_place > 0) return 0;
  }
  if (document->get_entry(y, &entry) >= 0 && !(entry.line_flags & MD_LINE_WIDE))
    need = static_cast<int>(entry.length & MD_COUNT_MASK) + 16;
  if (need > line_buffer_size) {
    if (need < 256) need = 256;
    try {
      line_buffer.reset(new char[static_cast<size_t>(need)]);
    } catch (...) {
      line_buffer_size = 0;
      return ERROR_MEMORY;
    }
    line_buffer_size = need;
  }
  int length = 0;
  line_data = line_buffer.get();
  const int rc = document->read_line(y, line_buffer.get(), &length);
  if (rc < 0) {
    line_length = 0;
    loaded_line = -1;
    return rc;
  }
  line_length = length;
  loaded_line = y;
  loaded_document = document;
  return 0;
}

// The lines after the one loaded, as the document held them when the run
// was read. A walk reads a line of a run with one cheap check that the
// document has not been written (or its stores moved) since, instead of
// looking its entry up twice; a run found stale starts short again, one
// read through grows it.
struct sgml_parse::held_run_s {
  static constexpr int most = 256;
  const mapped_data* document = nullptr;
  mapped_data::held_lines_s held;
  int first = 0, count = 0, size = 16;
  const char* texts[most];
  int lengths[most];
  uint16_t flags[most];
};

// Line y as read_line_in_place gives it: 1 when loaded, 0 when the
// document does not hold it that way, or the document's error.
int sgml_parse::load_held_line(int y) {
  if (!held_run) {
    try {
      held_run = std::make_unique<held_run_s>();
    } catch (...) {
      return ERROR_MEMORY;
    }
  }
  held_run_s& run = *held_run;
  bool held = run.document == document && y >= run.first && y < run.first + run.count;
  if (held && !document->lines_still_held(run.held)) {
    held = false;
    run.size = 16;
  }
  if (!held) {
    if (run.document == document && run.count > 0 && y == run.first + run.count && run.size < held_run_s::most)
      run.size *= 2;
    run.document = document;
    run.first = y;
    run.count = 0;
    const int got = document->read_lines_held(y, run.size, run.texts, run.lengths, run.flags, &run.held);
    if (got <= 0) return got;
    run.count = got;
  }
  line_data = run.texts[y - run.first];
  line_length = run.lengths[y - run.first];
  loaded_line = y;
  loaded_document = document;
  loaded_from_run = true;
  return 1;
}

// Whether stored line y goes on in the next without a line end (a long
// line split when it was stored).
bool sgml_parse::line_goes_on(int y) {
  if (loaded_from_run && loaded_line == y && loaded_document == document && held_run &&
      y >= held_run->first && y < held_run->first + held_run->count)
    return (held_run->flags[y - held_run->first] & MD_LINE_OVERFLOW) != 0;
  return document->is_overflow_flag_set(y) > 0;
}

int sgml_parse::set_mapped_data(mapped_data* data) {
  if (parser_flags & SPF_OWN_DATA) {
    mb::internal("sgml_parse::set_mapped_data", 1, -1);
    return ERROR_CONDITION;
  }
  document = data;
  loaded_document = nullptr;
  parser_flags = data ? (parser_flags | SPF_CALLER_DATA) : (parser_flags & ~SPF_CALLER_DATA);
  line_count = data ? data->get_total_lines() : 0;
  return set_data_range(0, 0, -1, -1);
}

int sgml_parse::set_string(const char* text) {
  if (parser_flags & SPF_CALLER_DATA) {
    mb::internal("sgml_parse::set_string", 1, -1);
    return ERROR_CONDITION;
  }
  if (!own_document) {
    try {
      own_document = std::make_unique<mapped_data>();
    } catch (...) {
      return ERROR_MEMORY;
    }
    parser_flags |= SPF_OWN_DATA;
  }
  // Tabs stay as they are: the items give back the text byte for byte.
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (const int rc = own_document->map_string(text ? text : "", &flags, nullptr); rc < 0) return rc;
  document = own_document.get();
  loaded_document = nullptr;
  line_count = document->get_total_lines();
  return set_data_range(0, 0, -1, -1);
}

int sgml_parse::set_data_range(const edx_select_s* select) {
  if (!select) return ERROR_PARAMETER;
  // A selection starting before the text starts at its first character, as
  // a range given by positions does (reading stays inside the lines).
  if (document) line_count = document->get_total_lines();
  range_start_x = select->start_column < 0 ? 0 : select->start_column;
  range_start_y = select->start_line < 0 ? 0 : select->start_line;
  range_end_x = select->end_column;
  range_end_y = select->end_line;
  return next_character_reset(range_start_x, range_start_y);
}

int sgml_parse::set_data_range(const edit_area_s* area) {
  if (!area) return ERROR_PARAMETER;
  return set_data_range(area->start_x, area->start_y, area->end_x, area->end_y);
}

int sgml_parse::set_data_range(int x1, int y1, int x2, int y2) {
  if (document) line_count = document->get_total_lines();
  range_start_x = x1 < 0 ? 0 : x1;
  range_start_y = y1 < 0 ? 0 : y1;
  if (x2 == -1 || y2 == -1) {
    range_end_x = 0;
    range_end_y = line_count;
  } else {
    range_end_x = x2;
    range_end_y = y2;
  }
  return next_character_reset(range_start_x, range_start_y);
}

int sgml_parse::set_data_end_range(int x2, int y2) {
  range_end_x = x2;
  range_end_y = y2;
  return 0;
}

int sgml_parse::get_data_range(int* x1, int* y1, int* x2, int* y2) const {
  if (x1) *x1 = range_start_x;
  if (y1) *y1 = range_start_y;
  if (x2) *x2 = range_end_x;
  if (y2) *y2 = range_end_y;
  return 0;
}

int sgml_parse::set_parse_position(int x, int y) {
  if (!document || y < 0 || y >= document->get_total_lines()) return ERROR_RANGE | 2;
  if (const int rc = next_character_reset(x < 0 ? 0 : x, y); rc < 0) return rc;
  if (x < 0 || x > line_length) return ERROR_RANGE | 1;
  item_start_x = item_end_x = x;
  item_start_y = item_end_y = y;
  return 0;
}

int sgml_parse::set_item_read(int start_x, int end_x, int y) {
  if (!document || y < 0 || y >= document->get_total_lines() || start_x < 0 || end_x <= start_x)
    return ERROR_RANGE;
  previous_item_type = item_type;
  previous_element_token = bound ? bound->data.element : 0;
  line_count = document->get_total_lines();
  range_start_x = start_x;
  range_start_y = y;
  range_end_x = 0;
  range_end_y = line_count;
  read_x = end_x;
  read_y = y;
  pushed = false;
  current = '>';
  current_x = end_x - 1;
  current_y = y;
  // The line held may be the document's own store: the next read loads it.
  loaded_line = -1;
  loaded_document = nullptr;
  line_length = 0;
  line_data = "";
  item_type = SPI_TYPE_TAG;
  item_result = 0;
  item_tag_left_open = false;
  overflow_length = 0;
  line_end_count = 0;
  item_length = 0;
  item_start_x = start_x;
  item_start_y = item_end_y = y;
  item_end_x = end_x;
  return 0;
}

int sgml_parse::get_parse_position(int* x, int* y) const {
  if (x) *x = pushed ? current_x : read_x;
  if (y) *y = pushed ? current_y : read_y;
  return 0;
}

int sgml_parse::save_position(sgml_parse_state_s* state) const {
  if (!state) return ERROR_PARAMETER;
  get_parse_position(&state->x, &state->y);
  state->start_x = range_start_x;
  state->start_y = range_start_y;
  state->end_x = range_end_x;
  state->end_y = range_end_y;
  return 0;
}

int sgml_parse::restore_position(const sgml_parse_state_s* state) {
  if (!state) return ERROR_PARAMETER;
  range_start_x = state->start_x;
  range_start_y = state->start_y;
  range_end_x = state->end_x;
  range_end_y = state->end_y;
  return next_character_reset(state->x, state->y);
}

int sgml_parse::reload_line_buffer() {
  loaded_document = nullptr;  // read the line again whatever it was read from
  return next_character_reset(read_x, read_y);
}

int sgml_parse::next_character_reset(int x, int y) {
  read_x = x;
  read_y = y;
  pushed = false;
  if (document) line_count = document->get_total_lines();
  return load_line(y);
}

// ---- Modes ----

int sgml_parse::set_default_item_buffer(char* buffer, int size) {
  default_buffer = buffer;
  default_buffer_size = buffer ? size : 0;
  return 0;
}

int sgml_parse::get_default_item_buffer(char** buffer) const {
  if (buffer) *buffer = default_buffer;
  return 0;
}

int sgml_parse::get_parse_line_buffer(char** buffer) {
  if (!line_buffer || loaded_line < 0) {
    if (const int rc = load_line(read_y); rc < 0) return rc;
  }
  // A line read in place is copied: the caller may write in the buffer and
  // reads it up to its 0.
  if (loaded_line >= 0 && line_data != line_buffer.get()) {
    if (line_length + 16 > line_buffer_size) {
      const int need = line_length + 16 < 256 ? 256 : line_length + 16;
      try {
        line_buffer.reset(new char[static_cast<size_t>(need)]);
      } catch (...) {
        line_buffer_size = 0;
        return ERROR_MEMORY;
      }
      line_buffer_size = need;
    }
    std::memcpy(line_buffer.get(), line_data, static_cast<size_t>(line_length));
    line_data = line_buffer.get();
  }
  if (buffer) *buffer = line_buffer ? line_buffer.get() : nullptr;
  if (line_buffer) line_buffer[line_length] = 0;
  return 0;
}

int sgml_parse::set_item_buffer_size(int size) {
  if (size < 3) return ERROR_PARAMETER;
  item_buffer_size = size;
  return 0;
}

namespace {

// The number of a list of plain elements still checked, for the kept tag
// reads (which a parser leaves to the next on its thread, and which go with
// a parser to whichever thread uses it next) to tell lists apart in one
// compare: each list met gets a number of its own in the process and keeps
// it, and past the lists remembered each setting gets a new one. The lists
// are few and set once for a walk, so one lock serves every thread.
uint64_t checked_plain_number(const uint32_t* checked, int count) {
  struct list_s {
    int count;
    uint32_t elements[8];
  };
  constexpr size_t remembered = 16;
  struct lists_s {
    std::mutex lock;
    list_s lists[remembered];
    size_t listed = 0;
    uint64_t unremembered = remembered;
  };
  // Made once and never destroyed: a parser may run in a thread's
  // destructors, or in those of the process's objects, after the others
  // are gone.
  static lists_s* const numbers = new lists_s;
  std::lock_guard<std::mutex> hold(numbers->lock);
  for (size_t i = 0; i < numbers->listed; ++i) {
    const list_s& l = numbers->lists[i];
    if (l.count == count && std::equal(checked, checked + count, l.elements)) return i + 1;
  }
  if (numbers->listed == remembered) return ++numbers->unremembered;
  list_s& l = numbers->lists[numbers->listed];
  l.count = count;
  std::copy(checked, checked + count, l.elements);
  return ++numbers->listed;
}

}  // namespace

int sgml_parse::set_plain_values_as_text(int on, const uint32_t* checked, int count) {
  if (!on) {
    parser_flags &= ~SPF_PLAIN_VALUES_AS_TEXT;
    checked_plain_count = 0;
    checked_plain_marks = 0;
    checked_plain_changes = 0;
    return 0;
  }
  if (count < 0 || count > 8 || (count > 0 && !checked)) return ERROR_PARAMETER;
  checked_plain_marks = 0;
  for (int i = 0; i < count; ++i) {
    checked_plain[i] = checked[i];
    checked_plain_marks |= checked_plain_mark(checked[i]);
  }
  checked_plain_count = count;
  checked_plain_changes = checked_plain_number(checked_plain, count);
  parser_flags |= SPF_PLAIN_VALUES_AS_TEXT;
  return 0;
}

int sgml_parse::set_tag_copies(int on) {
  tag_copies_on = on != 0;
  if (!tag_copies_on) tag_copies.reset();
  return 0;
}

int sgml_parse::get_plain_values_checked(uint32_t* checked) const {
  if (!(parser_flags & SPF_PLAIN_VALUES_AS_TEXT)) return -1;
  for (int i = 0; i < checked_plain_count; ++i) checked[i] = checked_plain[i];
  return checked_plain_count;
}

int sgml_parse::set_read_in_place(int on) {
  const uint32_t was = parser_flags & SPF_READ_IN_PLACE;
  if (on) {
    parser_flags |= SPF_READ_IN_PLACE;
  } else {
    parser_flags &= ~SPF_READ_IN_PLACE;
  }
  if ((parser_flags & SPF_READ_IN_PLACE) == was) return 0;
  // The line held so far may be the document's own, which is only safe to
  // read while the flag is on: the next read loads it again.
  loaded_line = -1;
  loaded_document = nullptr;
  line_length = 0;
  line_data = "";
  return 0;
}

int sgml_parse::set_tag_names_only(int on) {
  if (on) {
    parser_flags |= SPF_TAG_NAMES_ONLY;
  } else {
    parser_flags &= ~SPF_TAG_NAMES_ONLY;
  }
  return 0;
}

int sgml_parse::set_keep_loaded_line(int on) {
  if (on) {
    parser_flags |= SPF_KEEP_LOADED_LINE;
  } else {
    parser_flags &= ~SPF_KEEP_LOADED_LINE;
  }
  return 0;
}

int sgml_parse::set_text_runs(int on) {
  if (on) {
    parser_flags |= SPF_TEXT_RUNS;
  } else {
    parser_flags &= ~SPF_TEXT_RUNS;
  }
  return 0;
}

int sgml_parse::set_text_only(int flag) {
  if (flag)
    parser_flags |= SPF_TEXT_ONLY;
  else
    parser_flags &= ~SPF_TEXT_ONLY;
  return 0;
}

int sgml_parse::set_xhtml_strict() {
  if (bound && bound->sgml_dtd && (bound->sgml_dtd->elements.list_flags & TOKEN_LIST_CASE_SENSITIVE))
    return ERROR_CONTEXT;
  parser_flags |= SPF_XHTML_STRICT;
  return 0;
}

int sgml_parse::set_promote_fatal_error_report() {
  parser_flags |= SPF_PROMOTE_FATAL;
  return 0;
}

int sgml_parse::set_comment_mode(int mode) {
  if (mode < 0 || mode > 3) {
    mb::internal("sgml_parse::set_comment_mode", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  comment_mode = mode;
  return 0;
}

int sgml_parse::set_space_mode(int mode, char* buffer, int* length) {
  space_mode = mode;
  space_buffer = buffer;
  space_length = length;
  return 0;
}

int sgml_parse::set_injection_buffer(char* text) {
  injection = text;
  injection_index = 0;
  return 0;
}

int sgml_parse::set_progress_mode(progress* object, const char* format, sgml_parse_progress_callback callback) {
  progress_object = object;
  progress_format = format ? format : "";
  progress_callback = callback;
  progress_last = -1;
  return 0;
}

int sgml_parse::set_progress_sub_phase(int phase, int count) {
  sub_phase = phase;
  if (count != -1) sub_phases = count;
  return 0;
}

// ---- The character reader ----

int sgml_parse::report_progress() {
  if (!progress_object && !progress_callback) return 0;
  const int lines = range_end_y - range_start_y;
  if (lines <= 1) return 0;
  const int done = read_y - range_start_y;
  progress_percent = static_cast<int>(static_cast<long long>(done) * 100 / lines);
  if (progress_percent == progress_last) return 0;
  progress_last = progress_percent;
  if (progress_callback && !progress_format.empty()) {
    // The format takes the percentage, the lines done and the lines in the range.
    std::snprintf(progress_message, sizeof progress_message, progress_format.c_str(), progress_percent, done, lines);
    progress_callback(progress_message);
  }
  if (progress_object) {
    const int rc = progress_object->update(progress_percent);
    if (rc < 0) return rc;
  }
  return 0;
}

int sgml_parse::next_character_slow() {
  if (injection) {
    const char c = injection[injection_index];
    if (c) {
      ++injection_index;
      current = static_cast<unsigned char>(c);
      current_x = read_x;
      current_y = read_y;
      return 0;
    }
    injection[0] = 0;
    injection = nullptr;
  }
  while (true) {
    if (read_y >= line_count || read_y < 0) return ERROR_EOD;
    if (item_type == SPI_TYPE_SPACE || item_type == SPI_TYPE_TEXT) {
      if (read_y > range_end_y || (read_y == range_end_y && read_x >= range_end_x)) return ERROR_EOD;
    }
    if (loaded_line != read_y) {
      if (const int rc = load_line(read_y); rc < 0) return rc;
    }
    current_x = read_x;
    current_y = read_y;
    if (read_x < line_length) {
      current = static_cast<unsigned char>(line_data[read_x++]);
      return 0;
    }
    if (read_y >= line_count - 1) return ERROR_EOD;
    // A stored line split from a long one continues without a line end, and
    // a form feed is a line of its own with no line end before or after it
    // (as the document saves it): no carriage return is read there.
    const bool split = line_goes_on(read_y);
    const bool feed_before = line_length > 0 && line_data[0] == '\f';
    if (const int rc = load_line(read_y + 1); rc < 0) return rc;
    const bool joined = split || feed_before || (line_length > 0 && line_data[0] == '\f');
    current = joined ? 0 : 13;
    ++read_y;
    read_x = 0;
    if (const int rc = report_progress(); rc < 0) return rc;
    if (!joined) return 0;
  }
}

int sgml_parse::skip_spaces(char* buffer, int* length) {
  while (xString::is_word_space(static_cast<char16_t>(current))) {
    if (room(*length)) {
      buffer[(*length)++] = static_cast<char>(current);
    } else {
      item_result |= SPI_RC_OVERFLOW;
      return ERROR_OVERFLOW;
    }
    if (current == 13) ++line_end_count;
    if (const int rc = next_character(); rc < 0) return rc;
  }
  return 0;
}

// ---- Reporting ----

namespace {

struct parse_message_s {
  uint32_t bit;
  const char* text;
};

constexpr parse_message_s parse_messages[] = {
    {SPI_RC_OVERFLOW, "Internal Buffer Overflow"},
    {SPI_RC_ENTITY_ERROR, "Error in character entity"},
    {SPI_RC_TAG_ERROR, "Error in tag structure"},
    {SPI_RC_ELEMENT_ERROR, "Unknown element or syntax error in element"},
    {SPI_RC_ELEMENT_NAMESPACE_ERROR, "Unknown namespace or syntax error in element"},
    {SPI_RC_ATTRIBUTE_ERROR, "Unknown attribute"},
    {SPI_RC_ATTRIBUTE_NAMESPACE_ERROR, "Unknown attribute namespace or syntax error in attribute"},
    {SPI_RC_QUOTE_ERROR, "Failure to close quote in tag"},
    {SPI_RC_NO_CLOSE_ERROR, "Failure to close tag/parse stopped"},
    {SPI_RC_TO_MANY_PARAMETERS, "Internal error, too many attributes"},
    {SPI_RC_ERROR_ELEMENT_NOT_IN_DTD, "Element not in specified DTD"},
    {SPI_RC_ELEMENT_CASE_ERROR, "XHTML element case mismatch (must be lower case)"},
    {SPI_RC_ATTRIBUTE_CASE_ERROR, "XHTML attribute case mismatch (must be lower case)"},
};

}  // namespace

int sgml_parse::add_parse_error(uint32_t bits, int index, const char* text, int parameter, int x, int y) {
  return add_parse_error(bits, index, text, text ? static_cast<int>(std::strlen(text)) : 0, parameter, x, y);
}

int sgml_parse::add_parse_error(uint32_t bits, int index, const char* text, int length, int parameter, int x,
                                int y) {
  item_result |= bits;
  if (!bound || !bound->is_error_reporting()) return 0;
  // The text up to its first NUL, cut with an ellipsis from 129
  // characters on to its first 125 and "...", as xString::trail_off cuts
  // into 132 bytes, without a copy of its own first.
  char detail[132];
  size_t detail_length = 0;
  if (text)
    for (; detail_length < static_cast<size_t>(length > 0 ? length : 0) && text[detail_length] &&
           detail_length + 1 < sizeof detail;
         ++detail_length)
      detail[detail_length] = text[detail_length];
  detail[detail_length] = 0;
  if (detail_length >= sizeof detail - 3) {
    std::memcpy(detail + sizeof detail - 7, "...", 4);
    detail_length = sizeof detail - 4;
  }
  for (const parse_message_s& m : parse_messages) {
    if (!(bits & m.bit)) continue;
    if ((bits & SPI_RC_OVERFLOW) && m.bit != SPI_RC_OVERFLOW) continue;
    sgml_error_s entry{};
    if (x != -1 && y != -1) {
      entry.start_column = entry.end_column = x;
      entry.start_line = entry.end_line = y;
    } else {
      entry.start_column = entry.end_column = parameter;
      entry.start_line = entry.end_line = read_y;
    }
    entry.offset = static_cast<int16_t>(index > 0x7FFF ? 0x7FFF : index);
    entry.parameter = static_cast<int16_t>(parameter);
    entry.code = m.bit;
    const bool severe = m.bit == SPI_RC_ELEMENT_ERROR || m.bit == SPI_RC_ELEMENT_NAMESPACE_ERROR;
    entry.severity = static_cast<int16_t>(severe && (parser_flags & SPF_PROMOTE_FATAL) ? 5 : 4);
    // The message and ": " and the text, in place for the messages' short texts.
    const size_t text_length = std::strlen(m.text);
    const bool with_detail = detail_length > 0 && m.bit != SPI_RC_OVERFLOW;
    char message[256];
    std::string long_message;
    const char* whole = m.text;
    if (with_detail && text_length + 2 + detail_length < sizeof message) {
      std::memcpy(message, m.text, text_length);
      std::memcpy(message + text_length, ": ", 2);
      std::memcpy(message + text_length + 2, detail, detail_length + 1);
      whole = message;
    } else if (with_detail) {
      long_message.assign(m.text).append(": ").append(detail, detail_length);
      whole = long_message.c_str();
    }
    if (const int rc = bound->add_error(&entry, whole); rc < 0) return rc;
  }
  return 0;
}

// ---- Items ----

// Inline in next_item, which calls it for every item.
[[gnu::always_inline]] inline void sgml_parse::clear_element() {
  if (!bound) return;
  // Most items leave the element empty (text, space, references): clearing
  // it again would change nothing.
  const sgml_data_s& record = bound->data;
  const bool empty = !(record.flags & SGML_DATA_PACKED) && record.parameter_count == 0 &&
                     record.heap_last_position == 0 && record.element == 0 && record.name_space == 0 &&
                     (record.flags & ~0x000F) == 0;
  // A tag of its name alone leaves only its element: cleared here as
  // clear_data would clear it.
  if (!empty && !(record.flags & SGML_DATA_PACKED) && record.parameter_count == 0 && record.heap_last_position == 0) {
    bound->data.element = 0;
    bound->data.name_space = 0;
    bound->data.flags &= 0x000F;
  } else if (!empty) {
    sgml_data::clear_data(&bound->data);
  }
  bound->start_column = bound->start_line = bound->end_column = bound->end_line = -1;
  if (bound->is_error_reporting() && bound->get_error_count() > 0) bound->reset_errors();
}

int sgml_parse::read_space(char* buffer, int* length) {
  item_type = SPI_TYPE_SPACE;
  line_end_count = 0;
  while (true) {
    if (!room(*length)) {
      add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
      end_item_here(*length);
      return 0;
    }
    buffer[(*length)++] = static_cast<char>(current);
    if (current == 13) ++line_end_count;
    // The rest of the line's white space up to a carriage return at once.
    take_run<sgml_runs::space>(buffer, length);
    const int rc = next_character();
    if (rc == ERROR_EOD) {
      end_item_at_read(*length);
      return 0;
    }
    if (rc < 0) return rc;
    if (!xString::is_word_space(static_cast<char16_t>(current))) {
      end_item_here(*length);
      return 0;
    }
  }
}

int sgml_parse::read_entity(char* buffer, int* length) {
  item_type = SPI_TYPE_CHAR;
  buffer[(*length)++] = '&';
  if (bound) {
    bound->start_column = item_start_x;
    bound->start_line = item_start_y;
  }
  int rc = 0;
  while (true) {
    rc = next_character();
    if (rc == ERROR_EOD) {
      end_item_at_read(*length);
      rc = 0;
      break;
    }
    if (rc < 0) return rc;
    if (!room(*length)) {
      add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
      end_item_here(*length);
      break;
    }
    if (current == ';') {
      buffer[(*length)++] = ';';
      end_item_at_read(*length);
      break;
    }
    if (current == '#' || is_letter_or_digit(current)) {
      buffer[(*length)++] = static_cast<char>(current);
      continue;
    }
    if (current == '<') item_result |= SPI_RC_BREAK_ELEMENT;
    end_item_here(*length);
    if (const int r = add_parse_error(SPI_RC_ENTITY_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y); r < 0)
      return r;
    break;
  }
  if (bound) {
    bound->end_column = item_end_x;
    bound->end_line = item_end_y;
  }
  return rc;
}

int sgml_parse::read_text(char* buffer, int* length) {
  item_type = SPI_TYPE_TEXT;
  const bool markup = !(parser_flags & SPF_TEXT_ONLY);
  const bool words = space_mode == 0;
  while (true) {
    if (!room(*length)) {
      add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
      end_item_here(*length);
      return 0;
    }
    buffer[(*length)++] = static_cast<char>(current);
    take_run<sgml_runs::text>(buffer, length);
    const int rc = next_character();
    if (rc == ERROR_EOD) {
      end_item_at_read(*length);
      return 0;
    }
    if (rc < 0) return rc;
    if (markup && current == '<') {
      item_result |= SPI_RC_BREAK_ELEMENT;
    } else if (markup && current == '&') {
      item_result |= SPI_RC_BREAK_CHAR;
    } else if (!words || !xString::is_word_space(static_cast<char16_t>(current))) {
      continue;
    } else if (markup && (parser_flags & SPF_TEXT_RUNS)) {
      const int grown = extend_text_run(buffer, length);
      if (grown < 0) return grown;
      // A run ending in blanks ends as they would, with no break marked.
      const bool ends_in_word = *length > 0 && buffer[*length - 1] != ' ' && buffer[*length - 1] != '\t';
      if (grown > 0 && ends_in_word && current == '<') item_result |= SPI_RC_BREAK_ELEMENT;
      if (grown > 0 && ends_in_word && current == '&') item_result |= SPI_RC_BREAK_CHAR;
    }
    end_item_here(*length);
    return 0;
  }
}

// At a blank ending a word of text: takes the blanks and words after it
// that the loaded line holds before the range end, up to the last whole
// word (and the blanks after it where markup or a reference follows them),
// within the room. A word ends at a character that is no word
// character, or at the line's end where the line ends (not where a stored
// line goes on in the next, nor at the last line or the range's line). The
// item then ends at that word's end as the word's own item would, `current`
// the character after it. 1 when the run grew, 0 when no whole word follows
// the blanks (nothing moves), or the reader's error.
int sgml_parse::extend_text_run(char* buffer, int* length) {
  if (current != ' ' && current != '\t') return 0;
  // A run lies in one stored line: a caller that stops at a line sees the
  // same words before it.
  if (injection || pushed || loaded_line != read_y || current_y != read_y || item_start_y != read_y ||
      read_x != current_x + 1 || read_y < 0 || read_y >= line_count || read_y > range_end_y || !room(*length))
    return 0;
  const int had = *length;
  const int blank_x = current_x;
  buffer[(*length)++] = static_cast<char>(current);
  take_run<sgml_runs::text_run>(buffer, length);
  const unsigned char* line = reinterpret_cast<const unsigned char*>(line_data);
  const auto is_blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  int end = read_x;
  const bool at_line_end = end >= line_length;
  const bool line_ends_word = at_line_end && read_y < range_end_y && read_y < line_count - 1 &&
                              !(line_length > 0 && line[0] == '\f') && !line_goes_on(read_y);
  const bool cut = !line_ends_word && (at_line_end || (read_y == range_end_y && end >= range_end_x) ||
                                       !sgml_runs::text_run::stops.stop[line[end]]);
  if (cut)
    while (end > blank_x && !is_blank(line[end - 1])) --end;
  // Blanks before markup or a reference are the run's end (as an item of
  // their own they would end there too); before anything else they go to
  // the item after the run.
  const bool blanks_end_run = !cut && !at_line_end && (line[end] == '<' || line[end] == '&');
  if (!blanks_end_run)
    while (end > blank_x && is_blank(line[end - 1])) --end;
  if (end <= blank_x) {
    *length = had;
    current = line[blank_x];
    current_x = blank_x;
    read_x = blank_x + 1;
    return 0;
  }
  *length = had + (end - blank_x);
  if (end >= line_length) {
    // Over the line end, as the word's own reading steps over it.
    read_x = line_length;
    const int rc = next_character();
    return rc < 0 ? rc : 1;
  }
  current = line[end];
  current_x = end;
  current_y = read_y;
  read_x = end + 1;
  return 1;
}

int sgml_parse::next_item(char* buffer, int size) {
  previous_item_type = item_type;
  previous_element_token = bound ? bound->data.element : 0;
  item_type = SPI_TYPE_SPACE;
  item_result = 0;
  item_tag_left_open = false;
  overflow_length = 0;
  if (!document) {
    mb::internal("sgml_parse::next_item", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  if (!buffer) {
    buffer = default_buffer;
    size = default_buffer_size;
  }
  if (!buffer || size < 3) {
    mb::internal("sgml_parse::next_item", 2, -1);
    return ERROR_PARAMETER | 1;
  }
  capacity = size < item_buffer_size ? size : item_buffer_size;
  item_buffer = buffer;
  buffer[0] = 0;
  int length = 0;
  item_length = 0;
  line_end_count = 0;

  if (pushed) {
    pushed = false;
    // No item starts past the range end.
    if (current_y > range_end_y || (current_y == range_end_y && current_x >= range_end_x)) {
      read_x = current_x;
      read_y = current_y;
      if (loaded_line != read_y) load_line(read_y);
      item_start_x = item_end_x = read_x;
      item_start_y = item_end_y = read_y;
      return ERROR_EOD;
    }
    item_start_x = current_x;
    item_start_y = current_y;
  } else {
    item_start_x = read_x;
    item_start_y = read_y;
    if (const int rc = next_character(); rc < 0) {
      item_end_x = item_start_x;
      item_end_y = item_start_y;
      return rc;
    }
    // A character from an injection buffer stands at the read position.
    item_start_x = current_x;
    item_start_y = current_y;
  }
  clear_element();

  int rc = 0;
  const bool markup = !(parser_flags & SPF_TEXT_ONLY);
  if (xString::is_word_space(static_cast<char16_t>(current)) && space_mode != 0) {
    if (space_mode == 1 && space_buffer) space_buffer[0] = 0;
    if (space_mode == 1 && space_length) *space_length = 0;
    rc = read_text(buffer, &length);
  } else if (xString::is_word_space(static_cast<char16_t>(current))) {
    rc = read_space(buffer, &length);
  } else if (markup && current == '&') {
    rc = read_entity(buffer, &length);
  } else if (markup && current == '<') {
    rc = read_markup(buffer, &length);
  } else {
    rc = read_text(buffer, &length);
  }
  if (length > capacity - 1) length = capacity - 1;
  buffer[length] = 0;
  item_length = length;
  return rc;
}

int sgml_parse::next_element(char* buffer, int size, int x, int y) {
  if (x != -1 || y != -1) {
    const int nx = x == -1 ? range_start_x : x;
    const int ny = y == -1 ? range_start_y : y;
    range_start_x = nx;
    range_start_y = ny;
    if (const int rc = next_character_reset(nx, ny); rc < 0) return rc;
  }
  std::unique_ptr<char[]> temporary;
  if (!buffer && !default_buffer) {
    size = item_buffer_size + 1;
    try {
      temporary.reset(new char[static_cast<size_t>(size)]);
    } catch (...) {
      return ERROR_MEMORY;
    }
    buffer = temporary.get();
  }
  while (true) {
    skip_to_markup();
    const int rc = next_item(buffer, size);
    if (rc != 0) return rc;
    if (item_type == SPI_TYPE_TAG) break;
  }
  // The item text of a temporary buffer does not outlive the call.
  if (temporary) item_buffer = nullptr;
  return 0;
}

void sgml_parse::skip_to_markup() {
  if ((parser_flags & SPF_TEXT_ONLY) || injection || space_mode != 0 || (bound && bound->is_error_reporting()))
    return;
  if (pushed) {
    if (current == '<') return;
    pushed = false;  // text, read again by no one
  }
  while (loaded_line == read_y && read_y >= 0 && read_y < line_count && read_y <= range_end_y) {
    const int end = read_y == range_end_y ? std::min(line_length, std::max(range_end_x, 0)) : line_length;
    if (read_x < end) {
      const void* found = std::memchr(line_data + read_x, '<', static_cast<size_t>(end - read_x));
      if (found != nullptr) {
        read_x = static_cast<int>(static_cast<const char*>(found) - line_data);
        return;
      }
      read_x = end;
    }
    // The range ends on this line: the next item finds its end as before.
    if (read_y == range_end_y || read_x < line_length) return;
    // Over the line end (a character of text) as the reader crosses it.
    item_type = SPI_TYPE_TEXT;
    if (next_character_slow() < 0) return;  // the next item meets the same end
    if (current == '<') {
      pushed = true;
      return;
    }
  }
}

int sgml_parse::next_non_space_item(char* buffer, int size, int x, int y) {
  if (x != -1 || y != -1) {
    const int nx = x == -1 ? range_start_x : x;
    const int ny = y == -1 ? range_start_y : y;
    range_start_x = nx;
    range_start_y = ny;
    if (const int rc = next_character_reset(nx, ny); rc < 0) return rc;
  }
  std::unique_ptr<char[]> temporary;
  if (!buffer && !default_buffer) {
    size = item_buffer_size + 1;
    try {
      temporary.reset(new char[static_cast<size_t>(size)]);
    } catch (...) {
      return ERROR_MEMORY;
    }
    buffer = temporary.get();
  }
  while (true) {
    const int rc = next_item(buffer, size);
    if (rc != 0) return rc;
    if (item_type != SPI_TYPE_SPACE) break;
  }
  if (temporary) item_buffer = nullptr;
  return 0;
}

// The field tool's own state and the operations every field kind shares:
// attaching, the field at the caret, the variable table, resolving a
// field's file name, the error marks written into field content, and the
// field error text with its log.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/progress.h"

using namespace field_tokens;

namespace {

const element_tool_kind_s field_kind = {"FLD", "html_field", 8, "html_field::create_element_array", 4101, 4072};

}  // namespace

html_field::html_field() : element_tool(field_kind), content("html_field") {
  for (fld_seq_group_s& group : groups) group.style = -1;
}

html_field::~html_field() {
  if (owns_log) delete error_log;
  if (owns_progress) delete progress_window;
  if (page_map && page_entries.is_allocated()) page_map->map_release_resources(&page_entries);
}

HINSTANCE html_field::format_module() { return format::instance(); }

bool html_field::quiet() { return parameters.is_no_query() || parameters.is_silent(); }

// Mode 1 of the DTD's tag case is lower case; every other mode writes the
// marks in upper case.
int html_field::lower_case_tags() { return access.element.case_get_tag_case() == 1 ? 1 : 0; }

// ---- Attaching ----

int html_field::setup_sgml_stuff(edit_data_exchange* given) {
  if (!given) given = kept;
  if (!given) {
    mb::internal("html_field::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  if (const int rc = element_tool::setup_sgml_stuff(given); rc < 0) return rc;
  kept = given;
  access.parse.set_comment_mode(2);
  if (const int rc = field.set_sgml_access(&access); rc < 0) return rc;
  field.exchange = given;
  document_file = document->get_filename() ? document->get_filename() : "";
  char folder[file::PATH_BUFFER_SIZE] = {};
  document->get_path(folder);
  document_folder = folder;
  line_total = document->get_total_lines() > 0 ? document->get_total_lines() : 1;
  return 0;
}

int html_field::attach_or_keep(edit_data_exchange* given) {
  if (given || !exchange) return setup_sgml_stuff(given);
  return 0;
}

int html_field::get_field_type(edit_data_exchange* given, int report) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const int rc = field.get_field(exchange->edit_column, exchange->edit_line);
  if (IsSevere(rc)) return rc;
  if (rc == 0) return static_cast<int>(field.name_token);
  if (report) say(MSG_NO_FIELD_HERE);
  return ERROR_EOD;
}

int html_field::field_tools_popup(const win::POINT* point) { return present_popup("FieldToolsPopup", point); }

// ---- Variables ----

int html_field::nvp_find_entry(const char* name) {
  if (!name) return ERROR_EOD;
  const auto found = variable_index.find(std::string(name).substr(0, 128));
  return found == variable_index.end() ? ERROR_EOD : found->second;
}

int html_field::nvp_add_entry(const char* name, const char* value) {
  if (!name) return ERROR_PARAMETER;
  if (!value) value = "";
  const int index = nvp_find_entry(name);
  if (index >= 0) {
    variables[static_cast<size_t>(index)].value = value;
    return 0;
  }
  variable_s entry{std::string(name).substr(0, 128), value};
  variable_index.emplace(entry.name, static_cast<int>(variables.size()));
  variables.push_back(std::move(entry));
  return 0;
}

int html_field::nvp_get_entry(const char* name, char* value, int size) {
  if (value && size > 0) value[0] = 0;
  const int index = nvp_find_entry(name);
  if (index < 0) return ERROR_EOD;
  if (value && size > 0) std::snprintf(value, static_cast<size_t>(size), "%s", variables[static_cast<size_t>(index)].value.c_str());
  return 0;
}

int html_field::get_named_variable(const char* name, char* value, int size) { return nvp_get_entry(name, value, size); }

// ---- File names ----

int html_field::resolve_filename(const char* name, char* full, int size) {
  if (!name || !full || size <= 0) return ERROR_PARAMETER;
  full[0] = 0;
  char given[file::PATH_BUFFER_SIZE];
  std::snprintf(given, sizeof given, "%s", name);
  file::apply_pseudonym(given, document_folder.c_str());
  if (file::is_path_root(given) || file::is_path_windows_qualified(given)) {
    std::snprintf(full, static_cast<size_t>(size), "%s", given);
    return 0;
  }
  const std::string& base = include_base.empty() ? document_folder : include_base;
  if (base.empty()) {
    append_field_error("No base path for filename resolution");
    return ERROR_SYNTAX;
  }
  if (const int rc = file::add_paths(base.c_str(), given, full, size); rc < 0) {
    char part[80];
    const size_t length = std::strlen(given);
    if (length > 64)
      std::snprintf(part, sizeof part, "%.61s...", given);
    else
      std::snprintf(part, sizeof part, "%s", given);
    char text[160];
    std::snprintf(text, sizeof text, "Cannot resolve path for %s (%08X)", part, static_cast<uint32_t>(rc));
    append_field_error(text);
    return ERROR_SYNTAX;
  }
  return 0;
}

// ---- Error marks ----

int html_field::inline_error_open(std::string* out) {
  out->append(lower_case_tags() ? "<b style=\"color: Red\">" : "<B STYLE=\"color: Red\">");
  return 0;
}

int html_field::inline_error_close(std::string* out) {
  out->append(lower_case_tags() ? "</b>" : "</B>");
  return 0;
}

int html_field::block_error_open(std::string* out) {
  out->append(lower_case_tags() ? "<p style=\"margin: 0; font-weight: bold; color: Red\">"
                                : "<P STYLE=\"margin: 0; font-weight: bold; color: Red\">");
  return 0;
}

int html_field::block_error_close(std::string* out) {
  out->append(lower_case_tags() ? "</p>\r\r" : "</P>\r\r");
  return 0;
}

int html_field::set_inline_error(const char* text, std::string* out) {
  out->clear();
  inline_error_open(out);
  out->append(text ? text : "");
  return inline_error_close(out);
}

int html_field::set_inline_error(int code, std::string* out) {
  char text[32];
  std::snprintf(text, sizeof text, "!Error %08X", static_cast<uint32_t>(code));
  return set_inline_error(text, out);
}

int html_field::set_block_error(const char* text, std::string* out) {
  out->clear();
  block_error_open(out);
  out->append(text ? text : "");
  return block_error_close(out);
}

int html_field::set_block_error(const char* text, xStringPool* pool) {
  std::string mark;
  set_block_error(text, &mark);
  if (pool) pool->append_string(mark.c_str(), static_cast<int>(mark.size()));
  return 0;
}

// ---- Field errors ----

int html_field::reset_field_error() {
  field_error[0] = 0;
  return 0;
}

int html_field::append_field_error(const char* message) {
  if (!message) return 0;
  const size_t used = std::strlen(field_error);
  std::snprintf(field_error + used, sizeof field_error - used, "%s%s", used ? ", " : "", message);
  return log_add_field_error(message);
}

int html_field::log_add_field_error(const char* message) {
  ++processing_errors;
  if (!error_log) return 0;
  const int x = access.parse.item_start_x, y = access.parse.item_start_y;
  if (error_log->log_flags & 0x1)
    error_log->add_message(x, y, LOG_ERROR, "%s: %s", document_file.c_str(), message ? message : "");
  else
    error_log->add_message(x, y, LOG_ERROR, "%s", message ? message : "");
  return 0;
}

// ---- Walking and writing ----

namespace {

bool comment_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the comment at `at` (the rest of its line) can be a field of one
// of the kinds. Only what the line shows for certain rules a comment out: a
// comment whose words run past the line is read by the parser.
bool may_be_kind(const char* at, const char* end, const char* const* kinds) {
  const char* p = at + 4;
  if (p >= end) return true;
  if (!comment_blank(*p)) return false;
  while (p < end && comment_blank(*p)) ++p;
  if (end - p < 7) return true;
  if (std::memcmp(p, "Field:", 6) != 0 || !comment_blank(p[6])) return false;
  p += 6;
  while (p < end && comment_blank(*p)) ++p;
  for (const char* const* kind = kinds; *kind; ++kind) {
    const size_t length = std::strlen(*kind);
    if (static_cast<size_t>(end - p) <= length) return true;
    bool same = true;
    for (size_t i = 0; i < length && same; ++i) same = ((p[i] | 0x20) == ((*kind)[i] | 0x20));
    if (same && (comment_blank(p[length]) || p[length] == ';' || p[length] == '-')) return true;
  }
  return false;
}

// The first "<!--" of text[from, length), or null. The search goes by the
// "!", which markup holds far less often than "<".
const char* find_comment_open(const char* text, int from, int length) {
  const char* const start = text + from;
  const char* const end = text + length;
  if (end - start < 4) return nullptr;
  const char* p = start + 1;
  while (end - p >= 3) {
    p = static_cast<const char*>(std::memchr(p, '!', static_cast<size_t>(end - p - 2)));
    if (!p) return nullptr;
    if (p[-1] == '<' && p[1] == '-' && p[2] == '-') return p - 1;
    ++p;
  }
  return nullptr;
}

// A line's text where the document stores it when it can be read there,
// else copied into `copy` (sized for the longest line when first needed).
// Valid until the document is written.
int read_field_line(mapped_data* document, int y, std::vector<char>* copy, const char** text, int* length) {
  const int in_place = document->read_line_in_place(y, text, length);
  if (in_place < 0) return in_place;
  if (in_place > 0) return 0;
  if (copy->size() < static_cast<size_t>(document->max_line_length) + 16)
    copy->resize(static_cast<size_t>(document->max_line_length) + 16);
  if (const int rc = document->read_line(y, copy->data(), length); rc < 0) return rc;
  *text = copy->data();
  return 0;
}

// Whether the comment at `at` is the close of `kind` as the field code
// writes it ("<!-- Field: /Kind -->"): the parser reads that text as the
// close and nothing more, so it need not be asked. Any other spelling of a
// close (other blanks, another case, over two lines) goes to the parser.
bool is_plain_close(const char* at, const char* end, std::string_view kind) {
  constexpr std::string_view head = "<!-- Field: /", tail = " -->";
  const size_t size = head.size() + kind.size() + tail.size();
  if (static_cast<size_t>(end - at) < size) return false;
  return std::memcmp(at, head.data(), head.size()) == 0 &&
         std::memcmp(at + head.size(), kind.data(), kind.size()) == 0 &&
         std::memcmp(at + head.size() + kind.size(), tail.data(), tail.size()) == 0;
}


}  // namespace

// The next field comment from a position (of one of `kinds` when given).
// The lines are searched for "<!--" first and only the comments are read
// through the parser: a walk over a large document would otherwise read
// every word of it.
int html_field::next_field_at(int column, int line, const char* const* kinds) {
  sgml_parse& parse = access.parse;
  const int lines = document->get_total_lines();
  int x = column < 0 ? 0 : column, y = line < 0 ? 0 : line;
  int loaded = -1, length = 0;
  const char* text = "";
  while (y < lines) {
    if (loaded != y) {
      if (read_field_line(document, y, &line_buffer, &text, &length) < 0) return ERROR_EOD;
      loaded = y;
    }
    const char* found = x < length ? find_comment_open(text, x, length) : nullptr;
    if (!found) {
      ++y;
      x = 0;
      continue;
    }
    const int at = static_cast<int>(found - text);
    if (kinds && !may_be_kind(found, text + length, kinds)) {
      x = at + 4;
      continue;
    }
    // A one-line comment the field code wrote is read straight from the
    // line; any other goes through the parser.
    if (const int plain = field.read_plain_comment(text, length, at, y); plain != 0) {
      if (IsSevere(plain)) return plain;
      if (plain < 0) log_add_field_error("Field parameters exceed 4,096 bytes; the field is left as it is");
      if (plain > 0 && field.name_token) return static_cast<int>(field.name_token);
      x = field.end_x;
      continue;
    }
    int rc = 0;
    {
      sgml_parse_reads_in_place in_place(&parse);
      rc = parse.set_data_range(at, y, -1, -1);
      if (rc >= 0) rc = parse.next_item();
    }
    if (rc < 0) return rc;
    if (parse.item_type == SPI_TYPE_TAG && access.element.data.element == T_COMMENT) {
      const int r = field.sgml_element_to_field(&access.element);
      if (IsSevere(r)) return r;
      // A field too large to read is passed over; the walk goes on.
      if (r < 0) log_add_field_error("Field parameters exceed 4,096 bytes; the field is left as it is");
      if (r >= 0 && field.name_token) return static_cast<int>(field.name_token);
    }
    // Past what was read (at least past the "<!--").
    if (parse.item_end_y > y || (parse.item_end_y == y && parse.item_end_x > at)) {
      x = parse.item_end_x;
      y = parse.item_end_y;
    } else {
      x = at + 4;
    }
  }
  return ERROR_EOD;
}

int html_field::next_field(const char* const* kinds) { return next_field_at(field.end_x, field.end_y, kinds); }

int html_field::write_area(const edit_area_s& area, const char* text, int* end_x, int* end_y) {
  md_segment_s segment{};
  segment.region = area;
  segment.text = const_cast<char*>(text ? text : "");
  segment.flags = MD_SEGMENT_CR;
  if (const int rc = exchange->write_segment(&segment); rc < 0) return rc;
  if (end_x) *end_x = segment.end_column_after;
  if (end_y) *end_y = segment.end_line_after;
  return 0;
}

int html_field::write_pool_over(const edit_area_s& area, int* end_x, int* end_y) {
  const int size = content.get_pool_size();
  const char* text = size > 0 ? content.get_string_pointer(0) : nullptr;
  if (!text) return ERROR_CONDITION;
  const std::string copy(text, static_cast<size_t>(size));
  return write_area(area, copy.c_str(), end_x, end_y);
}

void html_field::report_progress(int line, int* shown) {
  if (!progress_window) return;
  const int percent = static_cast<int>(static_cast<int64_t>(line) * 100 / line_total);
  if (percent == *shown) return;
  *shown = percent;
  progress_window->update(percent);
}

int html_field::find_close(edit_area_s* close, const char* kind) {
  // The comments after the field's own, read as next_field_at reads them;
  // a nestable kind counts its own openings, another kind's opening of the
  // same kind first means the close is missing.
  const uint32_t open = field.name_token & ~SGML_FIELD_CLOSE;
  const bool nestable = field.is_field_nestable(open) != 0;
  sgml_parse& parse = access.parse;
  const int lines = document->get_total_lines();
  int x = field.end_x, y = field.end_y, depth = 1;
  while (y >= 0 && y < lines) {
    int length = 0;
    const char* text = "";
    if (read_field_line(document, y, &line_buffer, &text, &length) < 0) break;
    const char* found = x < length ? find_comment_open(text, x, length) : nullptr;
    if (!found) {
      ++y;
      x = 0;
      continue;
    }
    const int at = static_cast<int>(found - text);
    if (is_plain_close(found, text + length, kind)) {
      // The close the field code writes; the parser's item is left on it,
      // as a read would leave it (an error logged later points there).
      const int close_end = at + static_cast<int>(std::strlen(kind)) + 17;
      if (--depth == 0) {
        *close = edit_area_s{at, y, close_end, y};
        parse.item_start_x = at;
        parse.item_start_y = parse.item_end_y = y;
        parse.item_end_x = close_end;
        return 0;
      }
      x = close_end;
      continue;
    }
    bool read = false;
    {
      sgml_parse_reads_in_place in_place(&parse);
      read = parse.set_data_range(at, y, -1, -1) >= 0 && parse.next_item() >= 0;
    }
    if (!read) break;
    if (parse.item_type == SPI_TYPE_TAG && access.element.data.element == T_COMMENT &&
        probe.sgml_element_to_field(&access.element) >= 0) {
      if (probe.name_token == open) {
        if (!nestable) break;
        ++depth;
      } else if (probe.name_token == (open | SGML_FIELD_CLOSE) && --depth == 0) {
        *close = edit_area_s{probe.start_x, probe.start_y, probe.end_x, probe.end_y};
        return 0;
      }
    }
    if (parse.item_end_y > y || (parse.item_end_y == y && parse.item_end_x > at)) {
      x = parse.item_end_x;
      y = parse.item_end_y;
    } else {
      x = at + 4;
    }
  }
  char message[96];
  std::snprintf(message, sizeof message, "Could not locate \"%s\" field end tag", kind);
  append_field_error(message);
  return ERROR_SYNTAX;
}

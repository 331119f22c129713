// Auto-TOC fields: the build request made from a field's parameters, the
// rebuild of a field's table of contents (from the caller's bookmark array,
// or from the document's own headings), a new field's text and the
// properties command.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/fields/field_pages.h"
#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/structure/html_linking.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"

using namespace field_tokens;

namespace {

const char* const placeholder =
    "\r<P STYLE=\"margin: 0\"><SPAN STYLE=\"font-weight: bold; color: red\">!Field Out of Date</SPAN></P>\r";

// The levels text as up to eight numbers from 1 to 8.
int read_levels(const char* text, int* levels, char* error) {
  for (int i = 0; i < 8; ++i) levels[i] = -1;
  std::string all = text ? text : "";
  size_t at = 0;
  int count = 0;
  while (!all.empty() && at <= all.size()) {
    size_t end = all.find(',', at);
    if (end == std::string::npos) end = all.size();
    std::string item = all.substr(at, end - at);
    while (!item.empty() && (item.front() == ' ' || item.front() == '"')) item.erase(item.begin());
    while (!item.empty() && (item.back() == ' ' || item.back() == '"')) item.pop_back();
    at = end + 1;
    if (count == 8) {
      if (error) std::snprintf(error, 256, "too many TOC 'level' values");
      return TOC_BAD_REQUEST;
    }
    int value = 0;
    bool digits = !item.empty() && item.size() < 9;
    for (char c : item) digits = digits && c >= '0' && c <= '9';
    if (digits) value = std::atoi(item.c_str());
    if (!digits || value < 1 || value > 8) {
      if (error) std::snprintf(error, 256, "invalid TOC 'level' value '%d'", digits ? value : 0);
      return TOC_BAD_LEVEL;
    }
    levels[count++] = value;
    if (end == all.size()) break;
  }
  return 0;
}

void collapse_blanks(std::string* text) {
  std::string out;
  bool blank = false;
  for (char c : *text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  *text = out;
}

}  // namespace

// ---- Records ----

int html_field::auto_toc_load(fld_auto_toc_s* record) {
  *record = fld_auto_toc_s{};
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_FILTER), record->filter, sizeof record->filter);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_LEVEL), record->levels, sizeof record->levels);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), record->options, sizeof record->options);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_STYLE), record->style, sizeof record->style);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_TEMPLATE), record->templ, sizeof record->templ);
  return 0;
}

int html_field::auto_toc_set(const fld_auto_toc_s* record) {
  field.reset(SGML_FIELD_NAME_AUTO_TOC);
  const std::pair<uint32_t, const char*> values[] = {{SGML_FIELD_PROP_FILTER, record->filter},
                                                     {SGML_FIELD_PROP_LEVEL, record->levels},
                                                     {SGML_FIELD_PROP_OPTIONS, record->options},
                                                     {SGML_FIELD_PROP_STYLE, record->style},
                                                     {SGML_FIELD_PROP_TEMPLATE, record->templ}};
  for (const auto& [key, text] : values)
    if (text[0]) field.set_parameter(static_cast<int>(key), text);
  return 0;
}

int html_field::auto_toc_load_build_data(const fld_auto_toc_s* record, html_toc_build_s* request, char* error) {
  // 1.
  *request = html_toc_build_s{};
  if (const int rc = read_levels(record->levels, request->levels, error); rc < 0) return rc;
  // 2.
  request->filter = record->filter;
  std::snprintf(request->options, sizeof request->options, "%s", record->options);
  std::snprintf(request->table_style, sizeof request->table_style, "%s", record->style);
  std::snprintf(request->current_file, sizeof request->current_file, "%s", document_file.c_str());
  request->template_name = nullptr;
  if (record->templ[0]) {
    char qualified[4096];
    if (file::is_path_root(record->templ) || file::is_path_windows_qualified(record->templ)) {
      std::snprintf(qualified, sizeof qualified, "%s", record->templ);
    } else {
      int flags = 0;
      qualified[0] = 0;
      if (document) file::qualify_url(document, record->templ, qualified, &flags);
      if (!qualified[0]) std::snprintf(qualified, sizeof qualified, "%s%s", document_folder.c_str(), record->templ);
    }
    toc_template = qualified;
    request->template_name = toc_template.c_str();
  }
  return 0;
}

// The document's headings H1 to H6 as table-of-contents bookmarks: the
// heading's ID (or the name of an anchor inside it) is the link target,
// its words the text. Headings without either cannot be linked and stay out.
int html_field::build_heading_bookmarks(xStringPool* pool) {
  if (!pool->index_is_initialized())
    if (const int rc = pool->index_initialize(sizeof(html_bookmark_s), 64); rc < 0) return rc;
  if (pool->get_pool_size() == 0) pool->put_string("--", -1, static_cast<int*>(nullptr));
  sgml_parse_state guard;
  guard.push(&access.parse);
  sgml_parse& parse = access.parse;
  if (const int rc = parse.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  auto store = [pool](const std::string& text, uint64_t* slot) -> int {
    *slot = 0;
    if (text.empty()) return 0;
    int offset = 0;
    if (const int rc = pool->put_string(text.c_str(), -1, &offset); rc < 0) return rc;
    *slot = static_cast<uint64_t>(offset);
    return 0;
  };
  while (true) {
    const int rc = parse.next_item();
    if (rc < 0) return IsSevere(rc) ? rc : 0;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token < T_H1 || token > T_H6) continue;
    const int level = static_cast<int>(token - T_H1) + 1;
    const int sx = parse.item_start_x, sy = parse.item_start_y;
    char id[1024] = {};
    if (access.element.get_parameter(A_ID, id, sizeof id) < 0 || !id[0]) id[0] = 0;
    std::string text;
    bool pending = false;
    while (parse.next_item() == 0) {
      if (parse.item_type == SPI_TYPE_TAG) {
        const uint32_t inner = access.element.data.element;
        if (inner == ((token & 0x0FFFFFFFu) | 0x20000000u)) break;
        if ((inner & 0xF0000000u) == 0x10000000u && inner >= T_H1 && inner <= T_H6) break;
        if (inner == T_A && !id[0]) {
          if (access.element.get_parameter(A_NAME, id, sizeof id) < 0 || !id[0])
            if (access.element.get_parameter(A_ID, id, sizeof id) < 0) id[0] = 0;
        }
        continue;
      }
      if (parse.item_type == SPI_TYPE_SPACE) {
        pending = !text.empty();
        continue;
      }
      if (pending) text += ' ';
      pending = false;
      text.append(parse.item_buffer ? parse.item_buffer : "", static_cast<size_t>(parse.item_length));
      if (text.size() > 4000) break;
    }
    collapse_blanks(&text);
    if (!id[0]) continue;
    if (const int r = pool->index_test_and_realloc(64); r < 0) return r;
    html_bookmark_s record{};
    record.type = (HL_TOC << 16) | static_cast<uint32_t>(level);
    record.file_no = 0;
    record.s_x = sx;
    record.s_y = sy;
    record.e_x = record.e_y = -1;
    if (const int r = store(id, &record.uri); r < 0) return r;
    if (const int r = store(text, &record.text); r < 0) return r;
    int used = 0;
    auto* records = static_cast<html_bookmark_s*>(pool->index_get_pointer(&used));
    records[used] = record;
    if (const int r = pool->index_set_last_position(used + 1); r < 0) return r;
  }
}

int html_field::build_toc_into_content(const fld_auto_toc_s* record, xStringPool* bookmarks, char* error) {
  html_toc_build_s request;
  if (const int rc = auto_toc_load_build_data(record, &request, error); rc < 0) return TOC_BAD_REQUEST;
  xStringPool own("html_field");
  if (!bookmarks) {
    if (const int rc = build_heading_bookmarks(&own); rc < 0) return rc;
    bookmarks = &own;
  }
  int count = 0;
  html_linking::records(bookmarks, &count);
  if (count == 0) return 0;
  request.bookmarks = bookmarks;
  request.out = &content;
  html_linking linking;
  linking.set_sgml_access(&access);
  return linking.build_toc(&request);
}

// ---- Rebuilding ----

int html_field::update_field_auto_toc(edit_data_exchange* given, int column, int line, xStringPool* pool,
                                      char* error) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (column == -1 || line == -1) {
    column = exchange->edit_column;
    line = exchange->edit_line;
  }
  if (error) error[0] = 0;
  // 2.
  const int found = field.get_field(column, line);
  if (IsSevere(found)) return found;
  if (found != 0 || field.name_token != SGML_FIELD_NAME_AUTO_TOC) {
    if (pool) say(MSG_NO_FIELD_TAG);
    if (error) std::snprintf(error, 256, "could not locate open 'Auto-TOC' field tag");
    return static_cast<int>(0x82000001u);
  }
  // 3.
  fld_auto_toc_s record;
  auto_toc_load(&record);
  const edit_area_s open{field.start_x, field.start_y, field.end_x, field.end_y};
  edit_area_s close{};
  if (field.get_field_close(open.start_x, open.start_y, &close, nullptr, 0) != 0) {
    if (pool) say(MSG_NO_FIELD_TAG);
    if (error) std::snprintf(error, 256, "could not locate close 'Auto-TOC' field tag");
    return static_cast<int>(0x82000002u);
  }
  // 4.
  content.reset();
  content.append_string("\r");
  char reason[256] = {};
  if (const int rc = build_toc_into_content(&record, pool, reason); rc < 0) {
    if (error) std::snprintf(error, 256, "%s", reason);
    return rc == TOC_BAD_LEVEL ? TOC_BAD_REQUEST : rc;
  }
  // 5.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  const int written = write_pool_over({open.end_x, open.end_y, close.start_x, close.start_y}, nullptr, nullptr);
  const int closed = exchange->transaction_close();
  if (written < 0) return written;
  return closed < 0 ? closed : 0;
}

int html_field::update_field_auto_toc(edit_area_s* area) {
  // 1-2.
  fld_auto_toc_s record;
  auto_toc_load(&record);
  edit_area_s close{};
  if (const int rc = find_close(&close, "Auto-TOC"); rc < 0) return rc;
  area->end_x = close.end_x;
  area->end_y = close.end_y;
  // 3.
  char opening[8192];
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) return rc;
  content.append_string(opening);
  content.append_string("\r");
  char reason[256] = {};
  if (const int rc = build_toc_into_content(&record, nullptr, reason); rc < 0) {
    append_field_error(reason[0] ? reason : "could not build the table of contents");
    return rc;
  }
  content.append_string("<!-- Field: /Auto-TOC -->");
  return 0;
}

// ---- New fields and properties ----

int html_field::auto_toc_new(std::string* text, int* update) {
  fld_auto_toc_s record{};
  *update = 0;
  if (const int rc = field_pages::run_auto_toc(this, &record, update, true); rc < 0) return rc;
  auto_toc_set(&record);
  char opening[8192];
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) return rc;
  *text = opening;
  *text += placeholder;
  *text += "<!-- Field: /Auto-TOC -->\r";
  return 0;
}

int html_field::auto_toc_properties(edit_data_exchange* given, int column, int line) {
  if (given && given->select_mode != 0 && given->select_mode != 4) {
    if (setup_sgml_stuff(given) >= 0) say(MSG_DESELECT);
    return ERROR_CANCEL;
  }
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (column == -1 || line == -1) {
    column = exchange->edit_column;
    line = exchange->edit_line;
  }
  load_set_fields(0);
  edit_area_s open{};
  if (field.get_field_open(column, line, &open, SGML_FIELD_NAME_AUTO_TOC) != 0 ||
      field.name_token != SGML_FIELD_NAME_AUTO_TOC) {
    say(MSG_CANNOT_LOCATE, "Auto-TOC");
    return ERROR_CANCEL;
  }
  fld_auto_toc_s record;
  auto_toc_load(&record);
  int update = 0;
  if (!parameters.has_parameters() || parameters.is_query()) {
    if (const int rc = field_pages::run_auto_toc(this, &record, &update, false); rc < 0) return rc;
  }
  auto_toc_set(&record);
  field.start_x = open.start_x;
  field.start_y = open.start_y;
  field.end_x = open.end_x;
  field.end_y = open.end_y;
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  const int written = field.write_field_tag(exchange);
  exchange->transaction_close();
  if (written < 0) return written;
  exchange->set_caret_position(-1, -1);
  exchange->update_window_as_required(1);
  if (update) return update_field(nullptr, open.start_x, open.start_y);
  return 0;
}

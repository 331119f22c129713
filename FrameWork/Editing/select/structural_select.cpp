// The structural select commands of the text edit window: the document
// body, the block or page around the caret, and a table, its cells, rows
// and columns. Each selection carries its kind (the exchange's sub-mode),
// which the table and page commands test before they act.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

bool select_severe(int rc) { return (static_cast<uint32_t>(rc) & 0xC0000000u) == 0xC0000000u; }

constexpr uint32_t closing_token(uint32_t token) { return (token & 0x0FFFFFFFu) | 0x20000000u; }

std::string lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The element tokens of names in a DTD, in the opening or closing form,
// ended by 0.
std::vector<uint32_t> token_list(dtd* vocabulary, const std::vector<const char*>& opening,
                                 const std::vector<const char*>& closing) {
  std::vector<uint32_t> out;
  for (int pass = 0; pass < 2; ++pass)
    for (const char* name : pass == 0 ? opening : closing) {
      uint32_t token = 0;
      if (vocabulary == nullptr) continue;
      // An XML vocabulary knows its names in lower case only.
      if (vocabulary->element_to_token(name, &token) < 0 || token == 0)
        if (vocabulary->element_to_token(lower(name).c_str(), &token) < 0 || token == 0) continue;
      out.push_back(pass == 0 ? token : closing_token(token));
    }
  out.push_back(0);
  return out;
}

const std::vector<const char*> block_names = {"P",  "H1", "H2", "H3",      "H4",         "H5",     "H6",
                                              "DIV", "CENTER", "LI", "DT", "DD", "ADDRESS", "BLOCKQUOTE", "CAPTION"};


bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// A "<page>" line or a CSS break line (tested on the lower-case copy).
bool is_page_marker(const std::string& lowered) {
  return has(lowered, "<page>") || (has(lowered, "style=") && has(lowered, "page-break-"));
}

int read_whole_line(mapped_data* document, int line, std::string* text) {
  std::vector<char> buffer(static_cast<size_t>(std::max(document->max_line_length, 0)) + 16);
  int length = 0;
  if (const int rc = document->read_line(line, buffer.data(), &length); rc < 0) return rc;
  text->assign(buffer.data(), static_cast<size_t>(std::max(length, 0)));
  return 0;
}

const char* unit_name(int kind) {
  return kind == EDITING_SELECT_CELL ? "cell" : kind == EDITING_SELECT_ROW ? "row" : "column";
}

}  // namespace

int editing::select_position(int* x, int* y) {
  if (*y < 0) {
    *y = exchange->caret_line;
    *x = exchange->get_native_position(nullptr, -1);
  } else if (*x < 0) {
    *x = exchange->get_native_position(nullptr, *y);
  }
  return 0;
}

void editing::select_repaint(WPARAM code) {
  if (command_flags & EDITING_QUIET_SELECT) return;
  exchange->update_window(code);
}

int editing::html_select_all(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  html_header header;
  header.set_sgml_access(&parser);
  if (const int rc = header.map_header(document); rc < 0) return rc;
  // 2.
  const bool no_body = header.body_next.line < 0 || (header.body_start.line == 0 && header.body_start.column == 0 &&
                                                      header.body_next.line == 0 && header.body_next.column == 0);
  if (no_body)
    exchange->set_select(0, 0, 0, document->get_total_lines(), 1, EDITING_SELECT_ALL);
  else
    exchange->set_select(header.body_next.column, header.body_next.line, header.footer_start.column,
                         header.footer_start.line, 1, EDITING_SELECT_ALL);
  return 0;
}

int editing::html_select_block(edit_data_exchange* given, int x, int y) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  select_position(&x, &y);
  dtd* vocabulary = parser.get_dtd();
  const std::vector<uint32_t> blocks = token_list(vocabulary, block_names, {});
  const std::vector<uint32_t> stops =
      token_list(vocabulary, {"BODY", "HEAD", "HTML", "TITLE", "STYLE", "META", "TABLE", "TR", "TD", "TH", "TBODY",
                              "TFOOT", "THEAD"},
                 {"P",     "H1",    "H2",   "H3",    "H4",  "H5",      "H6",         "DIV",   "CENTER", "LI",
                  "DT",    "DD",    "ADDRESS", "BLOCKQUOTE", "CAPTION", "HEAD", "HTML", "TITLE", "STYLE", "LINK",
                  "TABLE", "TR",    "TD",   "TH",    "TBODY", "TFOOT", "THEAD"});
  sgml_parse& parse = parser.parse;
  const int found = parse.look_back_for_element(nullptr, 0, x, y, blocks.data(), stops.data(), 100);
  if (select_severe(found)) return found;
  // 2.
  if (found >= 0 && (found & 0x10000)) {
    const int start_x = parse.item_start_x, start_y = parse.item_start_y;
    const uint32_t token = parser.element.data.element;
    edit_area_s inner{};
    const int rc = parse.find_closing_element(start_x, start_y, token, nullptr, &inner);
    if (select_severe(rc)) return rc;
    if (rc == 0) {
      exchange->set_select(start_x, start_y, parse.item_end_x, parse.item_end_y, 1, EDITING_SELECT_BLOCK);
      select_repaint(8);
      return 0;
    }
  }
  // 3.
  say(editing_messages::NO_BLOCK_SEGMENT);
  return ERROR_CANCEL;
}

int editing::html_select_page(edit_data_exchange* given, int, int y) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (y < 0) y = exchange->caret_line;
  const int lines = document->get_total_lines();
  if (y >= lines) y = std::max(lines - 1, 0);
  std::string line;
  // 2.
  int first = 0;
  bool start_found = false, after_field = false;
  for (int at = y; at > 0; --at) {
    if (const int rc = read_whole_line(document, at, &line); rc < 0) return rc;
    if (!line.empty() && line[0] == '\f') {
      first = at;
      start_found = true;
      break;
    }
    if (has(line, "<!-- Field: /Page -->")) {
      first = at + 1;
      start_found = after_field = true;
      break;
    }
    if (has(line, "<!-- Field: Page;")) {
      say(editing_messages::NO_PAGE_FROM_HERE);
      return ERROR_CANCEL;
    }
    if (is_page_marker(lower(line))) {
      first = at;
      start_found = true;
      break;
    }
  }
  // 3.
  int end = -1;
  bool in_field = false;
  for (int at = y; at < lines; ++at) {
    if (const int rc = read_whole_line(document, at, &line); rc < 0) return rc;
    if (!line.empty() && line[0] == '\f' && at > first) {
      end = at;
      break;
    }
    if (has(line, "<!-- Field: /Page -->")) {
      end = at + 1;
      break;
    }
    const std::string lowered = lower(line);
    if (has(lowered, "</body>") || has(lowered, "</html>")) {
      end = at;
      break;
    }
    if (has(line, "<!-- Field: Page;")) {
      in_field = true;
      continue;
    }
    if (!in_field && !after_field && at > first && is_page_marker(lowered)) {
      end = at;
      break;
    }
  }
  if (end < 0) {
    if (!start_found) {
      say(editing_messages::NO_PAGE_MARKER);
      return ERROR_EOD;
    }
    end = lines;
  }
  // 4.
  exchange->set_select(0, first, 0, end, 1, EDITING_SELECT_PAGE);
  select_repaint(8);
  return 0;
}

int editing::html_select_table(edit_data_exchange* given, int x, int y) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  select_position(&x, &y);
  dtd::set_edit_file_dtd(document, 0, 0);
  // 2.
  html_table_map map;
  map.set_mapped_data(document);
  table_context_s context[MAP_CONTEXT_RECORDS];
  const int found = map.get_context(x, y, context);
  if (select_severe(found)) return found;
  if (found <= 0) {
    say(editing_messages::TABLE_NOT_LOCATED, "table");
    return ERROR_CANCEL;
  }
  // 3.
  map.set_caret(x, y);
  if (const int rc = map.map_table(context[0].t_sx, context[0].t_sy, 0); rc < 0) return rc;
  if (!silent) map.report_errors("Errors in Table", "Check selected area carefully.");
  // 4.
  int end_x = map.t_ex, end_y = map.t_ey;
  if (end_y < 0) {
    end_x = 0;
    end_y = document->get_total_lines();
  }
  exchange->set_select(map.t_sx, map.t_sy, end_x, end_y, 1, EDITING_SELECT_TABLE);
  select_repaint(8);
  return 0;
}

int editing::select_cell_or_row(edit_data_exchange* given, int x, int y, int toggle, int kind) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  select_position(&x, &y);
  dtd::set_edit_file_dtd(document, 0, 0);
  html_table_map map;
  map.set_mapped_data(document);
  edit_area_s area{};
  const int found = kind == EDITING_SELECT_CELL ? map.find_cell_end_points(x, y, &area)
                                                : map.find_row_end_points(x, y, &area);
  if (select_severe(found)) return found;
  if (found < 0) {
    say(editing_messages::TABLE_NOT_LOCATED, unit_name(kind));
    return ERROR_CANCEL;
  }
  // 2.
  if (exchange->select_mode == 1 && exchange->select_sub_mode == kind && exchange->select_count > 0) {
    const edx_select_s kept = exchange->selection[0];
    exchange->release_working_select_array();
    exchange->set_select(kept.start_column, kept.start_line, kept.end_column, kept.end_line, 3, kind);
  }
  if (exchange->select_mode == 3 && exchange->select_sub_mode == kind) {
    if (exchange->working_block.empty())
      if (const int rc = exchange->set_working_select_array(exchange->select_count + 1); rc < 0) return rc;
    const int index = exchange->find_select_entry(area.start_x, area.start_y);
    if (index < 0) {
      if (const int rc = exchange->add_select_entry(area.start_x, area.start_y, area.end_x, area.end_y); rc < 0)
        return rc;
      exchange->sort_select_array();
    } else if (toggle) {
      exchange->delete_select_entry(index);
    } else {
      return 0;
    }
    select_repaint(8);
    return 0;
  }
  if (exchange->select_mode != 0) exchange->reset_select(0);
  // 3.
  exchange->release_working_select_array();
  exchange->set_select(&area, 3, kind);
  select_repaint(8);
  return 0;
}

int editing::html_select_table_cell(edit_data_exchange* given, int x, int y, int toggle) {
  return select_cell_or_row(given, x, y, toggle, EDITING_SELECT_CELL);
}

int editing::html_select_table_row(edit_data_exchange* given, int x, int y, int toggle) {
  return select_cell_or_row(given, x, y, toggle, EDITING_SELECT_ROW);
}

int editing::html_select_table_column(edit_data_exchange* given, int x, int y) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  select_position(&x, &y);
  dtd::set_edit_file_dtd(document, 0, 0);
  progress shown;
  shown.create("Select Column", 250, nullptr, nullptr);
  shown.set_message("Mapping...");
  // 2.
  html_table_map map;
  map.set_mapped_data(document);
  table_context_s context[MAP_CONTEXT_RECORDS];
  const int found = map.get_context(x, y, context);
  if (select_severe(found)) return found;
  if (found <= 0) {
    shown.destroy();
    say(editing_messages::TABLE_NOT_LOCATED, "column");
    return ERROR_CANCEL;
  }
  map.set_caret(x, y);
  map.set_progress(&shown);
  const int mapped = map.map_table(context[0].t_sx, context[0].t_sy, 0);
  map.set_progress(nullptr);
  shown.destroy();
  if (mapped < 0) return mapped;
  const map_entry_s* caret_cell = map.entry(map.caret_cell_entry);
  if (caret_cell == nullptr) {
    say(editing_messages::TABLE_NOT_LOCATED, "column");
    return ERROR_CANCEL;
  }
  // 3.
  std::vector<edx_select_s> entries;
  entries.reserve(static_cast<size_t>(map.entry_count()));
  bool open = false, coding_error = false;
  const int32_t position = caret_cell->cell.c_p, span = caret_cell->cell.c_s;
  for (int i = 0; i < map.entry_count(); ++i) {
    const map_entry_s& e = *map.entry(i);
    if ((e.flags & ME_TYPE_MASK) != ME_TYPE_CELL) continue;
    if (e.cell.c_p != position || e.cell.c_s != span) continue;
    if (!(e.flags & ME_TYPE_CLOSE_FLAG)) {
      if (open) {
        entries.back().end_column = e.tag_sx;
        entries.back().end_line = e.tag_sy;
      }
      const uint64_t where = (static_cast<uint64_t>(static_cast<uint32_t>(e.y)) << 32) | static_cast<uint32_t>(e.x);
      entries.push_back(edx_select_s{e.tag_sy, e.tag_sx, e.tag_sy, e.tag_sx, where});
      open = true;
    } else if (open) {
      entries.back().end_column = e.tag_ex;
      entries.back().end_line = e.tag_ey;
      open = false;
    } else {
      coding_error = true;
    }
  }
  // 4.
  if (open || coding_error) say(editing_messages::TABLE_CODING_ERRORS);
  // 5.
  if (exchange->select_sub_mode != EDITING_SELECT_COLUMN) exchange->reset_select(0);
  exchange->select_count = 0;
  exchange->release_working_select_array();
  if (entries.empty()) return 0;
  if (const int rc = exchange->set_working_select_array(static_cast<int>(entries.size())); rc < 0) return rc;
  exchange->select_count = 0;
  for (const edx_select_s& entry : entries) {
    if (const int rc = exchange->add_select_entry(entry.start_column, entry.start_line, entry.end_column, entry.end_line);
        rc < 0)
      return rc;
    exchange->selection[exchange->select_count - 1].word = entry.word;
  }
  exchange->sort_select_array();
  exchange->set_select(3, EDITING_SELECT_COLUMN);
  return 0;
}

int editing::html_select_sentence(edit_data_exchange*, int, int) { return not_complete(); }
int editing::html_select_division(edit_data_exchange*, int, int) { return not_complete(); }
int editing::html_select_form(edit_data_exchange*, int, int) { return not_complete(); }

int editing::not_complete() {
  if (!silent) mb::ok("Not complete", "I");
  return 0;
}

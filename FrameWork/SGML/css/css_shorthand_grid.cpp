// The grid shorthands: grid, grid-template (with its areas form),
// grid-area, grid-column and grid-row, each storing its longhands through
// the dispatcher.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_shorthand.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"

using namespace css_detail;

namespace {

constexpr uint32_t GRID_FROM_GRID = 0x02000000u;
constexpr uint32_t token_grid = 0x70000086u, token_grid_area = 0x70000087u, token_grid_column = 0x7000008Bu,
                   token_grid_row = 0x70000090u, token_grid_template = 0x70000094u;
// The areas form keeps this many row entries (tracks, inserted autos and
// line-name lists); its count check allows 60.
constexpr int ROW_ROOM = 60;
constexpr int AREA_ROOM = 20;
constexpr int JOIN_TERMS = 16;

uint32_t token_of(const char* name) { return css_property_token(name); }

int store(sgml_element* e, const char* name, const char* text, int* slot) {
  char copy[2048];
  std::snprintf(copy, sizeof copy, "%s", text);
  return css_validate::validate_value(e, token_of(name), copy, slot, nullptr, 0);
}

// The first live slot of the token counts as removed from now on.
void remove_first(sgml_element* e, uint32_t token) {
  for (int i = 0; i < e->data.parameter_count; ++i) {
    sgml_parameter_s& p = e->data.parameters[i];
    if (p.token == token && !(p.flags & 0x10)) {
      p.flags |= 0x10;
      return;
    }
  }
}

int line_code(const char* text, uint32_t* word, char* detail) {
  char copy[2048], message[256] = "";
  std::snprintf(copy, sizeof copy, "%s", text);
  const int rc = css_validate::grid_parse_grid_line_value(copy, word, message);
  if (rc < 0 && message[0]) css_validate::shorthand_append_es(detail, message);
  return rc;
}

int expand_column_or_row(sgml_element* e, uint32_t token, char* value, int* slot, char* detail) {
  const bool column = token == token_grid_column;
  const char* start = column ? "Grid-Column-Start" : "Grid-Row-Start";
  const char* end = column ? "Grid-Column-End" : "Grid-Row-End";
  char* slash = std::strchr(value, '/');
  if (!slash) {
    uint32_t w = 0;
    const int rc = line_code(value, &w, detail);
    if (rc < 0) return rc;
    if ((w & 0xFFC00000u) != 0xC8400000u) {
      css_validate::shorthand_append_es(detail, "incorrect context");
      return fail(KIND_RANGE);
    }
    store(e, start, value, slot);
    return 0;
  }
  if (slash - value > 128) return fail(KIND_SYNTAX);
  char first[128], second[128];
  std::snprintf(first, sizeof first, "%.*s", static_cast<int>(slash - value), value);
  const char* after = slash + 1;
  while (is_blank(*after)) ++after;
  std::snprintf(second, sizeof second, "%s", after);
  uint32_t w = 0;
  int rc = line_code(first, &w, detail);
  if (rc < 0) return rc;
  rc = line_code(second, &w, detail);
  if (rc < 0) return rc;
  remove_first(e, token);
  store(e, start, first, slot);
  store(e, end, second, slot);
  return 0;
}

int expand_area(sgml_element* e, char* value, int* slot, char* detail) {
  if (sass(e, value)) return 0;
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[16];
  const int count = css_validate::shorthand_split_on_slash(copy, parts);
  if (count == 1) {
    char message[256] = "";
    const int rc = css_validate::validate_name(parts[0], message);
    if (rc < 0) {
      if (message[0]) css_validate::shorthand_append_es(detail, message);
      return rc;
    }
    return 1;
  }
  if (count != 4) return fail(KIND_SYNTAX);
  for (int i = 0; i < 4; ++i) {
    uint32_t w = 0;
    const int rc = line_code(parts[i], &w, detail);
    if (rc < 0) return rc;
  }
  remove_first(e, token_grid_area);
  store(e, "Grid-Row-Start", parts[0], slot);
  store(e, "Grid-Column-Start", parts[1], slot);
  store(e, "Grid-Row-End", parts[2], slot);
  store(e, "Grid-Column-End", parts[3], slot);
  return 0;
}

// The first "auto-flow" that is not inside an area string or line names.
const char* real_auto_flow(const char* value) {
  for (const char* p = std::strstr(value, "auto-flow"); p; p = std::strstr(p + 1, "auto-flow")) {
    const char* after = p + 9;
    while (*after == ' ') ++after;
    if (*after != '\'' && *after != ']') return p;
  }
  return nullptr;
}

}  // namespace

int css_validate::combine_terms_put_string(sgml_element* e, char** terms, char* buffer, int size, uint32_t* word,
                                           const char* separator) {
  int count = 0;
  size_t total = 0;
  while (count < 64 && terms[count]) ++count;
  // More terms than a join takes are refused rather than dropped.
  if (count > JOIN_TERMS) return fail(KIND_TOO_LARGE);
  for (int i = 0; i < count; ++i) total += std::strlen(terms[i]) + (i + 1 < count ? std::strlen(separator) : 0);
  if (total > 2048) return fail(KIND_TOO_LARGE);
  if (!count) return 0;
  if (total >= static_cast<size_t>(size)) return fail(KIND_TOO_LARGE);
  buffer[0] = 0;
  for (int i = 0; i < count; ++i) {
    std::strcat(buffer, terms[i]);
    if (i + 1 < count) std::strcat(buffer, separator);
  }
  const int rc = sgml_data::put_string(&e->data, buffer, word);
  buffer[0] = 0;
  return rc < 0 ? HEAP_FULL : 0;
}

int css_validate::shorthand_get_grid_template_values(sgml_element* e, char* value, char* rows, char* columns,
                                                     char* areas, char* detail) {
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* halves[2];
  const int halves_count = split_on_char(copy, halves, 2, '/');
  if (halves_count < 1) return fail(KIND_SYNTAX);
  char* words[80];
  const int count = split_on_spaces(trim_both(halves[0]), words, 80);
  if (count < 1) return fail(KIND_SYNTAX);
  char names[ROW_ROOM][512];
  char* row_entries[ROW_ROOM + 1] = {};
  char* area_entries[AREA_ROOM + 1] = {};
  int row_count = 0, area_count = 0, names_in_row = 0;
  bool pending_area = false, track_before = false;
  char auto_text[] = "auto";
  auto add_row = [&](char* entry) {
    if (row_count >= ROW_ROOM) return false;
    row_entries[row_count++] = entry;
    return true;
  };
  for (int i = 0; i < count; ++i) {
    char* word = trim_both(words[i]);
    char scratch[2048];
    std::snprintf(scratch, sizeof scratch, "%s", word);
    if (word[0] == '[' && line_names(e, scratch, nullptr, nullptr) >= 0) {
      if (pending_area && !add_row(auto_text)) return fail(KIND_TOO_LARGE);
      pending_area = false;
      track_before = false;
      if (names_in_row == 2) return fail(KIND_SYNTAX);
      if (names_in_row == 1) {
        // Merged with the list before it: "[a] [b]" becomes "[a b]".
        char* previous = row_entries[row_count - 1];
        const size_t length = std::strlen(previous);
        char merged[512];
        std::snprintf(merged, sizeof merged, "%.*s %s", static_cast<int>(length - 1), previous, word + 1);
        std::snprintf(previous, 512, "%s", merged);
      } else {
        if (row_count >= ROW_ROOM) return fail(KIND_TOO_LARGE);
        std::snprintf(names[row_count], sizeof names[0], "%s", word);
        if (!add_row(names[row_count])) return fail(KIND_TOO_LARGE);
      }
      ++names_in_row;
      continue;
    }
    names_in_row = 0;
    if (word[0] == '\'') {
      if (pending_area && !add_row(auto_text)) return fail(KIND_TOO_LARGE);
      if (area_count >= AREA_ROOM) return fail(KIND_SYNTAX);
      area_entries[area_count++] = word;
      pending_area = true;
      track_before = false;
      continue;
    }
    std::snprintf(scratch, sizeof scratch, "%s", word);
    if (track_size(e, scratch, nullptr, nullptr) >= 0) {
      if (track_before) return fail(KIND_SYNTAX);
      if (!add_row(word)) return fail(KIND_TOO_LARGE);
      track_before = true;
      pending_area = false;
    }
  }
  if (pending_area && !add_row(auto_text)) return fail(KIND_TOO_LARGE);
  if (!row_count || !area_count) return fail(KIND_SYNTAX);
  char buffer[2049];
  uint32_t word = 0;
  int rc = combine_terms_put_string(e, row_entries, buffer, sizeof buffer, &word, " ");
  if (rc < 0) return rc;
  std::snprintf(rows, 2048, "%s", sgml_data::get_string_pointer(&e->data, word));
  rc = combine_terms_put_string(e, area_entries, buffer, sizeof buffer, &word, " ");
  if (rc < 0) return rc;
  std::snprintf(areas, 2048, "%s", sgml_data::get_string_pointer(&e->data, word));
  std::snprintf(columns, 2048, "%s", halves_count == 2 ? trim_both(halves[1]) : "none");
  if (!columns[0]) return fail(KIND_SYNTAX);
  (void)detail;
  return 0;
}

namespace {

int expand_template(sgml_element* e, char* value, int* slot, char* detail) {
  const bool from_grid = (e->element_flags & GRID_FROM_GRID) != 0;
  if (!from_grid) {
    if (css_validate::is_inherit(value) >= 0) {
      store(e, "Grid-Template-Areas", value, slot);
      store(e, "Grid-Template-Rows", value, slot);
      store(e, "Grid-Template-Columns", value, slot);
      return 0;
    }
    if (sass(e, value)) return 0;
    if (std::strstr(value, "repeat(")) return fail(KIND_SYNTAX);
  }
  if (equal_nc(trim_both(value), "none")) {
    store(e, "Grid-Template-Columns", "none", slot);
    store(e, "Grid-Template-Rows", "none", slot);
    store(e, "Grid-Template-Areas", "none", slot);
    return 0;
  }
  if (std::strchr(value, '\'')) {
    char rows[2048], columns[2048], areas[2048];
    const int rc = css_validate::shorthand_get_grid_template_values(e, value, rows, columns, areas, detail);
    if (rc < 0) return rc;
    store(e, "Grid-Template-Columns", columns, slot);
    store(e, "Grid-Template-Rows", rows, slot);
    store(e, "Grid-Template-Areas", areas, slot);
    return 0;
  }
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* parts[2];
  const int count = css_validate::split_on_char(copy, parts, 2, '/');
  if (count < 1) return fail(KIND_SYNTAX);
  char* rows = trim_both(parts[0]);
  char* columns = count == 2 ? trim_both(parts[1]) : rows;
  store(e, "Grid-Template-Rows", rows, slot);
  store(e, "Grid-Template-Columns", columns, slot);
  store(e, "Grid-Template-Areas", "none", slot);
  return 0;
}

}  // namespace

int css_validate::shorthand_get_grid_values(sgml_element* e, char* value, css_grid_s* r, char* detail) {
  *r = {};
  char copy[2048];
  if (!copy_fits(value, copy, sizeof copy)) return fail(KIND_TOO_LARGE);
  char* halves[16];
  const int count = shorthand_split_on_slash(copy, halves);
  if (count != 2) return fail(KIND_SYNTAX);
  const bool first_flow = starts_nc(halves[0], "auto-flow");
  if (!first_flow && !starts_nc(halves[1], "auto-flow")) return fail(KIND_SYNTAX);
  char* flow_part = first_flow ? halves[0] : halves[1];
  char* words[16];
  const int n = split_on_spaces(flow_part, words, 16);
  const bool dense = n >= 2 && equal_nc(trim_both(words[1]), "dense");
  const char* size = dense ? (n >= 3 ? trim_both(words[2]) : nullptr) : (n >= 2 ? trim_both(words[1]) : nullptr);
  auto keep = [&](const char* text, const char** field) {
    uint32_t word = 0;
    if (sgml_data::put_string(&e->data, text, &word) < 0) return false;
    *field = sgml_data::get_string_pointer(&e->data, word);
    return true;
  };
  bool ok = true;
  if (first_flow) {
    ok = keep(dense ? "row dense" : "row", &r->auto_flow) && keep(size ? size : "auto", &r->auto_rows) &&
         keep("auto", &r->auto_columns) && keep(halves[1][0] ? halves[1] : "none", &r->template_columns) &&
         keep("none", &r->template_rows);
  } else {
    ok = keep(dense ? "column dense" : "column", &r->auto_flow) && keep(size ? size : "auto", &r->auto_columns) &&
         keep("auto", &r->auto_rows) && keep(halves[0][0] ? halves[0] : "none", &r->template_rows) &&
         keep("none", &r->template_columns);
  }
  (void)detail;
  return ok ? 0 : HEAP_FULL;
}

int expand_grid_shorthand(sgml_element* e, uint32_t token, char* value, int* slot, char* detail) {
  trim(value);
  switch (token) {
    case token_grid_column: case token_grid_row: return expand_column_or_row(e, token, value, slot, detail);
    case token_grid_area: return expand_area(e, value, slot, detail);
    case token_grid_template: {
      const int rc = expand_template(e, value, slot, detail);
      e->element_flags &= ~GRID_FROM_GRID;
      return rc;
    }
    case token_grid: {
      if (css_validate::is_inherit(value) >= 0) {
        for (const char* name : {"Grid-Template", "Grid-Template-Rows", "Grid-Template-Columns", "Grid-Auto-Flow",
                                 "Grid-Auto-Columns", "Grid-Auto-Rows"})
          store(e, name, value, slot);
        return 0;
      }
      if (sass(e, value)) return 0;
      if (real_auto_flow(value)) {
        css_grid_s r;
        const int rc = css_validate::shorthand_get_grid_values(e, value, &r, detail);
        if (rc < 0) return rc;
        store(e, "Grid-Auto-Columns", r.auto_columns, slot);
        store(e, "Grid-Auto-Rows", r.auto_rows, slot);
        store(e, "Grid-Auto-Flow", r.auto_flow, slot);
        store(e, "Grid-Template-Columns", r.template_columns, slot);
        store(e, "Grid-Template-Rows", r.template_rows, slot);
        css_validate::shorthand_not_specified(e, token_of("Grid-Template-Areas"), slot);
        return 0;
      }
      e->element_flags |= GRID_FROM_GRID;
      char copy[2048];
      std::snprintf(copy, sizeof copy, "%s", value);
      const int rc = css_validate::validate_value(e, token_grid_template, copy, slot, nullptr, 0);
      e->element_flags &= ~GRID_FROM_GRID;
      if (rc < 0) return rc;
      for (const char* name : {"Grid-Auto-Columns", "Grid-Auto-Rows", "Grid-Auto-Flow"})
        css_validate::shorthand_not_specified(e, token_of(name), slot);
      return 0;
    }
    default:
      return 0;
  }
}

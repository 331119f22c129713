// The document property pages: the Meta Data page, which keeps the head's
// META entries in a grid and has them edited one at a time, and the Links,
// Background, Style and Web pages, which carry their templates only.
#include "FrameWork/Format/head/doc_props_pages.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/head/meta_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

// Deletes a page for the sheet that shows it: a factory makes the page with new, prepare_page
// gives it its template, module and release routine, and that routine ends here. The Meta Data
// page reads the META entries into header->meta_table and shows a grid row for each. A row's data
// is the entry's index in that table, so moving and removing touch the rows alone, while new
// entries are appended and edits overwrite in place. The indexes therefore stay good until
// validate rebuilds the table in row order.
int doc_props_delete_page(dialog_page* page) {
  delete page;
  return 0;
}

namespace {

enum : int {
  MD_GRID = 201, MD_UP = 202, MD_DOWN = 203, MD_IMPORT = 204, MD_NEW = 205, MD_EDIT = 206, MD_REMOVE = 207,
  MD_FIRST_CELL = 208, MD_SECOND_CELL = 209
};

// The page must come from new, since the release routine set here deletes it. A template name
// longer than its field is cut to fit.
void prepare_page(dialog_page* page, const char* template_name) {
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  page->module = format::instance();
  page->release = [](dialog_page* self) { doc_props_delete_page(self); };
}

void not_complete() { mb::ok("Not complete", "I"); }

// Lets a null text of an entry be stored in the editors' record as an empty one.
const char* or_empty(const char* text) { return text ? text : ""; }

// "a :: b" of the present ones.
std::string joined_present(std::initializer_list<const char*> texts) {
  // Null and empty texts add neither text nor separator: "a", null and "b" give "a :: b", and null
  // with "author" gives just "author".
  std::string out;
  for (const char* text : texts) {
    if (!text || !*text) continue;
    if (!out.empty()) out += " :: ";
    out += text;
  }
  return out;
}

}  // namespace

// ---- Meta Data ----

doc_props_page_b::doc_props_page_b(mapped_data* given) : document(given) { prepare_page(this, "DocProps01bDlg"); }

doc_props_page_b* doc_props_page_b::create_page(const char*, mapped_data* document) {
  return new doc_props_page_b(document);
}

doc_props_page_b::~doc_props_page_b() = default;

int doc_props_page_b::load() {
  if (!document) return ERROR_PARAMETER;
  dtd::set_edit_file_dtd(document, 0, 0);
  header = std::make_unique<html_header>();
  // The document has to be given before the table is read from it. A failure in either step
  // returns before the grid has columns or rows.
  if (const int rc = header->set_mapped_data(document); rc < 0) return rc;
  if (const int rc = header->load_meta_table(); rc < 0) return rc;
  static const int positions[] = {80, 400, 0};
  const bool edgar = format::is_edgar_mode();
  const char* const headings[] = {edgar ? "Name" : "Name/HTTP-Equiv", edgar ? "Content" : "Content/Scheme", nullptr};
  dc_ctrl::set_column_flags(hw_page, MD_GRID, nullptr);
  dc_ctrl::set_column_positions(hw_page, MD_GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, MD_GRID, headings);
  for (size_t index = 0; index < header->meta_table.size(); ++index) {
    std::string row;
    load_create_row(static_cast<int>(index), &row);
    const int at = dc_ctrl::add_string(hw_page, MD_GRID, row.c_str(), 0);
    // The row keeps the entry's index because its place in the grid changes when rows are moved,
    // inserted or removed.
    if (at >= 0) dc_ctrl::set_row_data(hw_page, MD_GRID, at, static_cast<unsigned long>(index));
  }
  set_state();
  return 1;
}

// An index outside the table leaves *out untouched. A name "author" with content "Text" gives
// "author", a tab and "Text"; the tab parts the two grid columns.
int doc_props_page_b::load_create_row(int index, std::string* out) {
  if (!header || index < 0 || static_cast<size_t>(index) >= header->meta_table.size()) return ERROR_PARAMETER;
  const hh_meta_entry_s& e = header->meta_table[static_cast<size_t>(index)];
  *out = joined_present({e.http_equiv, e.name, e.property}) + "\t" + joined_present({e.content, e.scheme});
  return 0;
}

// Sets *row even when the result is -1, so a caller must test the result before it uses the row.
int doc_props_page_b::selected_entry(int* row) {
  *row = dc_ctrl::get_row_selection(hw_page, MD_GRID);
  if (*row < 0 || *row >= dc_ctrl::get_row_count(hw_page, MD_GRID)) return -1;
  uint32_t data = 0;
  if (dc_ctrl::get_row_data(hw_page, MD_GRID, *row, &data) < 0) return -1;
  return static_cast<int>(data);
}

// Brings the buttons and the two text fields into line with the selection, so it has to run after
// a change to the rows. Of three rows, the first can only move down, the second both ways and the
// third only up.
int doc_props_page_b::set_state() {
  const int rows = dc_ctrl::get_row_count(hw_page, MD_GRID);
  const int row = dc_ctrl::get_row_selection(hw_page, MD_GRID);
  if (row < 0 || row >= rows) {
    for (int control : {MD_UP, MD_DOWN, MD_EDIT, MD_REMOVE}) ctrl_disable(control);
    tc_set(MD_FIRST_CELL, "");
    tc_set(MD_SECOND_CELL, "");
    return 0;
  }
  ctrl_enable(MD_EDIT);
  ctrl_enable(MD_REMOVE);
  row > 0 ? ctrl_enable(MD_UP) : ctrl_disable(MD_UP);
  row < rows - 1 ? ctrl_enable(MD_DOWN) : ctrl_disable(MD_DOWN);
  for (int column = 0; column < 2; ++column) {
    // The grid writes a cell whole: the buffer is made to its size.
    const int length = dc_ctrl::get_cell_size(hw_page, MD_GRID, row, column);
    // A negative size counts as zero, so the cast cannot ask for a huge buffer. The 16 spare zero
    // bytes leave room for the end of the text.
    std::vector<char> cell(static_cast<size_t>(length > 0 ? length : 0) + 16, 0);
    dc_ctrl::get_cell_text(hw_page, MD_GRID, row, column, cell.data());
    tc_set(column == 0 ? MD_FIRST_CELL : MD_SECOND_CELL, cell.data());
  }
  return 0;
}

// The record's five texts copied into the map's pool as entry `index`.
int doc_props_page_b::copy_item_into(int index, const meta_item_s& item) {
  const char* const texts[] = {item.http_equiv, item.name, item.property, item.content, item.scheme};
  char* copied[5] = {};
  for (int i = 0; i < 5; ++i) {
    // An empty text stays a null pointer in the entry, which joined_present then skips.
    if (!texts[i] || !*texts[i]) continue;
    // The entry has not been touched yet, so a failure here leaves it with its earlier texts.
    if (const int rc = header->add_string_to_pool(texts[i], -1, &copied[i]); rc < 0) return rc;
  }
  // The pool may have moved: the entry is taken only now.
  hh_meta_entry_s& e = header->meta_table[static_cast<size_t>(index)];
  e.http_equiv = copied[0];
  e.name = copied[1];
  e.property = copied[2];
  e.content = copied[3];
  e.scheme = copied[4];
  return 0;
}

int doc_props_page_b::new_entry() {
  meta_item_s item;
  // A negative result returns before the table or the grid has changed.
  if (const int rc = show_new_meta_item(&item); rc < 0) return rc;
  try {
    // Appending keeps the indexes held by the existing rows right. If the copy below fails, the
    // new entry has no row, and validate leaves it out of the saved table.
    header->meta_table.push_back(hh_meta_entry_s{});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  const int index = static_cast<int>(header->meta_table.size()) - 1;
  if (const int rc = copy_item_into(index, item); rc < 0) return rc;
  std::string text;
  load_create_row(index, &text);
  const int selected = dc_ctrl::get_row_selection(hw_page, MD_GRID);
  const int rows = dc_ctrl::get_row_count(hw_page, MD_GRID);
  // The new row goes before the selected one, or to the top when none is selected. With five
  // entries and row 2 selected, the new row stands at 2 and holds index 5.
  const int before = selected >= 0 && selected < rows ? selected : 0;
  const int row = dc_ctrl::insert_string(hw_page, MD_GRID, before, text.c_str());
  dc_ctrl::set_row_data(hw_page, MD_GRID, row >= 0 ? row : before, static_cast<unsigned long>(index));
  ctrl_focus(MD_GRID);
  return set_state();
}

int doc_props_page_b::edit_entry() {
  int row = -1;
  const int index = selected_entry(&row);
  if (index < 0 || static_cast<size_t>(index) >= header->meta_table.size()) return 0;
  const hh_meta_entry_s& e = header->meta_table[static_cast<size_t>(index)];
  meta_item_s item;
  // The editors hold the entry's texts in the record's area: an entry too
  // large for it is not opened, so that OK cannot write it back cut.
  const bool fits = item.store(&item.http_equiv, or_empty(e.http_equiv)) &&
                    item.store(&item.name, or_empty(e.name)) && item.store(&item.property, or_empty(e.property)) &&
                    item.store(&item.content, or_empty(e.content)) && item.store(&item.scheme, or_empty(e.scheme));
  if (!fits) {
    mb::ok("This meta entry is too large to be edited here; edit its META tag in the document.", "X");
    return 0;
  }
  // The name picks the editor, and http_equiv does so when the name is empty. The property takes
  // no part in this lookup.
  const char* keyword = item.name[0] ? item.name : item.http_equiv;
  const int known = meta_keyword_index(keyword);
  int rc = 0;
  // The keywords entry has an editor of its own. Other known entries share one editor that takes
  // its caption, help and kind from the keyword table, and an unknown entry opens it with a null
  // caption.
  if (known == META_KEYWORD_KEYWORDS) {
    rc = show_meta_keywords(&item);
  } else if (known >= 0) {
    const meta_keyword_s& k = meta_keyword(known);
    rc = show_general_meta_entry(&item, k.caption, k.help_id, k.kind);
  } else {
    rc = show_general_meta_entry(&item, nullptr, META_HELP_UNKNOWN, item.property[0] ? 4 : 0);
  }
  // A negative result leaves both the entry and its row as they were.
  if (rc < 0) return rc;
  if ((rc = copy_item_into(index, item)) < 0) return rc;
  std::string text;
  load_create_row(index, &text);
  dc_ctrl::replace_string(hw_page, MD_GRID, row, text.c_str());
  // The index is set again so that the row still names its entry, whatever replacing the text does
  // to the row's data.
  dc_ctrl::set_row_data(hw_page, MD_GRID, row, static_cast<unsigned long>(index));
  return set_state();
}

int doc_props_page_b::action() {
  const int rows = dc_ctrl::get_row_count(hw_page, MD_GRID);
  const int row = dc_ctrl::get_row_selection(hw_page, MD_GRID);
  switch (c_id) {
    case MD_GRID:
      if (c_ac == DCN_SELECT_CHANGE) return set_state();
      if (c_ac == DCN_DOUBLE_CLICK || c_ac == DCN_DOUBLE_CLICK_SELECT) return edit_entry();
      return 0;
    case MD_UP:
    case MD_DOWN: {
      // With row 2 selected, Up pairs it with row 1 and Down with row 3. A partner outside the
      // grid leaves the rows alone.
      const int other = c_id == MD_UP ? row - 1 : row + 1;
      if (row >= 0 && row < rows && other >= 0 && other < rows) {
        // Both indexes are read before the swap and written crosswise after it, so that text and
        // index move together. If they parted, validate would save an order other than the one
        // shown.
        uint32_t mine = 0, theirs = 0;
        dc_ctrl::get_row_data(hw_page, MD_GRID, row, &mine);
        dc_ctrl::get_row_data(hw_page, MD_GRID, other, &theirs);
        dc_ctrl::swap_rows(hw_page, MD_GRID, row, other);
        dc_ctrl::set_row_data(hw_page, MD_GRID, other, mine);
        dc_ctrl::set_row_data(hw_page, MD_GRID, row, theirs);
        dc_ctrl::set_row_selection(hw_page, MD_GRID, other);
      }
      return set_state();
    }
    case MD_IMPORT:
      not_complete();
      return 0;
    case MD_NEW:
      return new_entry();
    case MD_EDIT:
      return edit_entry();
    case MD_REMOVE:
      if (row >= 0 && row < rows) {
        // The entry stays in meta_table, because taking it out would shift the indexes that other
        // rows hold.
        dc_ctrl::delete_row(hw_page, MD_GRID, row);
        // Selects the row that moved into the gap, or the new last one. Removing row 1 of three
        // selects 1 again, and removing row 2 of three also selects 1.
        if (rows > 1) dc_ctrl::set_row_selection(hw_page, MD_GRID, row < rows - 1 ? row : row - 1);
      }
      return set_state();
    default:
      return 0;
  }
}

// Rebuilds the table in grid order: two rows holding 2 and 0 over a table of three give entries 2
// and 0, and entry 1, whose row was removed, is dropped. This changes the table in memory and
// writes nothing to the document. Without a loaded header there is nothing to order and the result
// is 0.
int doc_props_page_b::validate() {
  if (!header) return 0;
  const std::vector<hh_meta_entry_s> aside = header->meta_table;
  const int rows = dc_ctrl::get_row_count(hw_page, MD_GRID);
  std::vector<hh_meta_entry_s> ordered;
  ordered.reserve(static_cast<size_t>(rows > 0 ? rows : 0));
  for (int row = 0; row < rows; ++row) {
    uint32_t data = 0;
    // A row without a usable index stops the work before the table is replaced, and the result
    // carries the grid's id along with the error.
    if (dc_ctrl::get_row_data(hw_page, MD_GRID, row, &data) < 0 || data >= aside.size()) {
      mb::internal("doc_props_page_b::validate", 1, -1);
      return static_cast<int>(ERROR_SOFT | MD_GRID);
    }
    ordered.push_back(aside[data]);
  }
  header->meta_table = std::move(ordered);
  return 0;
}

// ---- Links, Background, Style, Web ----

doc_props_page_c::doc_props_page_c(mapped_data* given) : document(given) { prepare_page(this, "DocProps01cDlg"); }
doc_props_page_c* doc_props_page_c::create_page(const char*, mapped_data* document) {
  return new doc_props_page_c(document);
}
doc_props_page_c::~doc_props_page_c() = default;

int doc_props_page_c::action() {
  // A double click in the grid gets the same notice as the controls 202 to 207; other events, such
  // as a change of selection, do nothing.
  const bool grid_double_click = c_id == 201 && (c_ac == DCN_DOUBLE_CLICK || c_ac == DCN_DOUBLE_CLICK_SELECT);
  if (grid_double_click || (c_id >= 202 && c_id <= 207)) not_complete();
  return 0;
}

// This page and the two after it override neither load nor action, so the base class answers for
// them.
doc_props_page_d::doc_props_page_d(mapped_data* given) : document(given) { prepare_page(this, "DocProps01dDlg"); }
doc_props_page_d* doc_props_page_d::create_page(const char*, mapped_data* document) {
  return new doc_props_page_d(document);
}
doc_props_page_d::~doc_props_page_d() = default;

doc_props_page_e::doc_props_page_e(mapped_data* given) : document(given) { prepare_page(this, "DocProps01eDlg"); }
doc_props_page_e* doc_props_page_e::create_page(const char*, mapped_data* document) {
  return new doc_props_page_e(document);
}
doc_props_page_e::~doc_props_page_e() = default;

doc_props_page_f::doc_props_page_f(mapped_data* given) : document(given) { prepare_page(this, "DocProps01fDlg"); }
doc_props_page_f* doc_props_page_f::create_page(const char*, mapped_data* document) {
  return new doc_props_page_f(document);
}
doc_props_page_f::~doc_props_page_f() = default;

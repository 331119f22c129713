// The Columns page of "Table Properties": every discrete column in a grid,
// several selected at once; their width and alignment edited together and
// kept in the map's column records; their cells highlighted in the document.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/tables/column_widths.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace table_tokens;

namespace {

// Several loops run over these numbers, so their order matters. COL_DEFAULT to COL_LAST_ALIGN is
// the button group, of which one is pressed at a time, with the twelve alignments at 203 to 214;
// COL_WIDTH_LABEL to COL_CLASS are enabled and disabled as a range. A new control numbered inside
// either range would be swept along.
constexpr int COL_DEFAULT = 201, COL_MIXED = 202, COL_FIRST_ALIGN = 203, COL_LAST_ALIGN = 214, COL_ALIGN_LABEL = 215,
              COL_WIDTH_LABEL = 216, COL_WIDTH = 217, COL_BACKGROUND_LABEL = 218, COL_BACKGROUND = 219,
              COL_CLASS_LABEL = 220, COL_CLASS = 221, COL_SUMMARY = 222, COL_MESSAGE = 223, COL_POSITIONS = 224,
              COL_PREVIOUS = 225, COL_NEXT = 226, COL_TOOLS = 231;

// The tools of the Tools menu.
constexpr int TOOL_CLEAR_SPAN = 14072, TOOL_CLEAR_WIDTHS = 14073, TOOL_FIXED_TO_PCT = 14075, TOOL_MEASURE = 14076,
              TOOL_REAPPORTION = 14077, TOOL_SELECT_ALL = 14080, TOOL_SELECT_RESET = 14081;

// The slash is part of the text because row_text puts the horizontal name straight after it, as in
// "Top/Left". An unset word, or one not listed, reads as the default.
const char* column_vertical_text(uint32_t word) {
  switch (word) {
    case 0x38000001u: return "Top/";
    case 0x38000002u: return "Middle/";
    case 0x38000003u: return "Bottom/";
    case PV_MIXED_WORD: return "(mixed)/";
    default: return "(default)/";
  }
}

const char* column_horizontal_text(uint32_t word) {
  switch (word) {
    case 0x38000001u: return "Left";
    case 0x38000002u: return "Right";
    case 0x38000003u: return "Center";
    case 0x38000004u: return "Justify";
    case PV_MIXED_WORD: return "(mixed)";
    default: return "(default)";
  }
}

std::string column_width_text(dtd* vocabulary, uint32_t word) {
  // The two marker words are named here, before the conversion, because they stand for a state of
  // the column and not for a measure.
  if (word == PV_NOT_SET) return "(default)";
  if (word == PV_MIXED_WORD) return "(mixed)";
  sgml_element element;
  element.set_dtd(vocabulary);
  char text[128] = "";
  element.pv_to_string(word, text, sizeof text, P_WIDTH);
  return text;
}

// The common word of several: the first, or mixed where they differ.
void column_fold(uint32_t* common, uint32_t word, bool first) {
  // The first word must replace the starting value, not be compared with it: folding a set width
  // into an initial PV_NOT_SET would report a single column as mixed. Once the result is mixed,
  // later words leave it so.
  if (first)
    *common = word;
  else if (*common != word)
    *common = PV_MIXED_WORD;
}

}  // namespace

// The page owns none of these objects. Edits go straight into the map's column records, and the
// width tools can also change the table width in the model, so both must outlive the page.
tp_page_01c::tp_page_01c(table* tool, html_table_map* table_map, table_properties_s* values)
    : table_page("TableProperties01cDlg"), owner(tool), map(table_map), model(values) {}

// Builds the tab-separated fields in the order of load's headings. Positions are stored from 0 and
// shown from 1, so c_p 0 with a span of 2 reads "01-2". fill_grid and store_pending both use it,
// which keeps a replaced row in the same form as a new one.
std::string tp_page_01c::row_text(int record) {
  const table_cell_s* c = map->column(record);
  if (c == nullptr) return "";
  char position[32];
  std::snprintf(position, sizeof position, "%02d-%d", c->c_p + 1, c->c_s);
  const char* background = map->cell_string(c->background_color);
  const char* class_name = map->cell_string(c->class_name);
  std::string text = position;
  text += "\t" + column_width_text(map->get_access()->get_dtd(), c->width);
  text += std::string("\t") + column_vertical_text(c->vertical_align) + column_horizontal_text(c->text_align);
  text += std::string("\t") + (background && *background ? background : "(default)");
  // A null class name has to become an empty string here, because adding a null pointer to a
  // std::string is undefined.
  text += std::string("\t") + (class_name ? class_name : "");
  return text;
}

// Rebuilds three things that belong together: the grid's rows, the row-to-record list in discrete,
// and summary_flags. Row n of the grid is record discrete[n], and read_selection depends on that
// match, so neither may be reordered without the other.
int tp_page_01c::fill_grid() {
  dc_ctrl::reset_content(hw_page, GRID, 0);
  discrete.clear();
  summary_flags = 0;
  for (int i = 0; i < map->column_count(); ++i) discrete.push_back(i);
  // Sorts record numbers, not the records, so the map keeps its own order and the dcx links of its
  // entries stay valid. Columns at position 0 with spans 1 and 2 come before the one at position
  // 1.
  std::stable_sort(discrete.begin(), discrete.end(), [this](int a, int b) {
    const table_cell_s* x = map->column(a);
    const table_cell_s* y = map->column(b);
    return x->c_p != y->c_p ? x->c_p < y->c_p : x->c_s < y->c_s;
  });
  if (discrete.empty()) {
    // This placeholder is a grid row with no record behind it, which is why read_selection also
    // tests discrete for being empty.
    dc_ctrl::add_string(hw_page, GRID, "\t\t(No Columns)", 0);
    ctrl_disable(GRID);
    return ERROR_EOD;
  }
  ctrl_enable(GRID);
  uint32_t first_width = 0;
  const char* first_class = nullptr;
  for (size_t i = 0; i < discrete.size(); ++i) {
    const table_cell_s* c = map->column(discrete[i]);
    const int row = dc_ctrl::add_string(hw_page, GRID, row_text(discrete[i]).c_str(), 0);
    // Position in the high 16 bits, span in the low 16: position 2 with span 3 is stored as
    // 0x20003.
    dc_ctrl::set_row_data(hw_page, GRID, row >= 0 ? row : static_cast<int>(i),
                          static_cast<unsigned long>((c->c_p << 16) | (c->c_s & 0xFFFF)));
    const char* class_name = map->cell_string(c->class_name);
    if (i == 0) {
      first_width = c->width;
      first_class = class_name;
    } else {
      // Each later row is compared with the first, which is enough to tell whether they all agree.
      // The bits are 0x10 for differing widths, 0x2000 for backgrounds and 0x20000 for classes; a
      // missing string differs from an empty one.
      if (c->width != first_width) summary_flags |= 0x10;
      const char* background = map->cell_string(c->background_color);
      const char* first_background = map->cell_string(map->column(discrete[0])->background_color);
      if ((background == nullptr) != (first_background == nullptr) ||
          (background && first_background && std::strcmp(background, first_background) != 0))
        summary_flags |= 0x2000;
      if ((class_name == nullptr) != (first_class == nullptr) ||
          (class_name && first_class && std::strcmp(class_name, first_class) != 0))
        summary_flags |= 0x20000;
    }
    // Outside the comparison so that the first row counts too: 0x10000 means at least one column
    // has a class, and load uses it to decide whether the class controls are shown.
    if (class_name && *class_name) summary_flags |= 0x10000;
  }
  return 0;
}

void tp_page_01c::show_summary() {
  std::vector<uint32_t> widths;
  bool spanned_width = false;
  for (int record : discrete) {
    const table_cell_s* c = map->column(record);
    // Only single columns go into the list. A spanned column covers the same ground as the single
    // ones, so its width is merely reported as present.
    if (c->c_s == 1)
      widths.push_back(c->width);
    else if (c->width != PV_NOT_SET)
      spanned_width = true;
  }
  sgml_element element;
  element.set_dtd(map->get_access()->get_dtd());
  tc_set(COL_SUMMARY, column_widths::summary(element, widths, spanned_width).c_str());
}

// Turns the grid's selected rows into records. Until this runs again, selection still describes
// the earlier choice, and store_pending uses that to write edits to the columns they were made
// for.
void tp_page_01c::read_selection() {
  selection.clear();
  const int count = dc_ctrl::get_row_multiselect_count(hw_page, GRID);
  if (count <= 0 || discrete.empty()) return;
  std::vector<int> rows(static_cast<size_t>(count));
  const int got = dc_ctrl::get_row_multiselect_list(hw_page, GRID, count, rows.data());
  // The list may come back shorter than the count asked for, or fail; the surplus zeros would
  // otherwise be read as row 0.
  rows.resize(got > 0 ? static_cast<size_t>(got) : 0);
  std::sort(rows.begin(), rows.end());
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(discrete.size())) continue;
    const table_cell_s* c = map->column(discrete[static_cast<size_t>(row)]);
    selection.push_back({row, discrete[static_cast<size_t>(row)], c->c_p, c->c_s});
  }
}

// Changes the grid and current but not selection or the controls; callers follow it with
// show_selection.
void tp_page_01c::select_only(int row) {
  const int rows = static_cast<int>(discrete.size());
  for (int i = 0; i < rows; ++i) dc_ctrl::set_row_multiselect_state(hw_page, GRID, i, i == row ? 1 : 0);
  current = row;
}

void tp_page_01c::disable_controls() {
  controls_disabled = true;
  tc_set(COL_WIDTH, "");
  tc_set(COL_ALIGN_LABEL, "");
  tc_set(COL_POSITIONS, "");
  for (int id = COL_DEFAULT; id <= COL_LAST_ALIGN; ++id) {
    bc_set(id, 0);
    ctrl_disable(id);
  }
  for (int id = COL_WIDTH_LABEL; id <= COL_CLASS; ++id) ctrl_disable(id);
  ctrl_disable(COL_PREVIOUS);
  ctrl_disable(COL_NEXT);
  // The tools stay available while there are columns, because Select All has to be reachable when
  // nothing is selected.
  if (discrete.empty()) ctrl_disable(COL_TOOLS);
  // An empty list takes the place of the regions sent for the last selection.
  table_pages::send_select(edit_window, {});
}

// Collects the document range of each cell whose discrete column is selected, running from its
// start tag to its end tag.
std::vector<table_pages::edit_region_s> tp_page_01c::regions() {
  std::vector<table_pages::edit_region_s> out;
  const int count = map->entry_count();
  for (int i = 0; i < count; ++i) {
    const map_entry_s* e = map->entry(i);
    if ((e->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) != ME_TYPE_CELL) continue;
    bool wanted = false;
    for (const selected_s& s : selection)
      if (e->dcx == s.record) wanted = true;
    if (!wanted) continue;
    const map_entry_s* next = map->entry(i + 1);
    // Begins with the start tag alone, which is what remains if no map entry follows.
    table_pages::edit_region_s region{e->tag_sy, e->tag_sx, e->tag_ey, e->tag_ex, 0};
    if (next != nullptr) {
      // A cell's end tag may be omitted in HTML. With "<td>5</td>" the range ends after the end
      // tag; with "<td>5<td>6" the next entry is another cell, and the range ends where that one
      // starts.
      const bool end_tag = (next->flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG)) == (ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG);
      region.end_line = end_tag ? next->tag_ey : next->tag_sy;
      region.end_column = end_tag ? next->tag_ex : next->tag_sx;
    }
    out.push_back(region);
  }
  return out;
}

// Reads the selection from the grid and loads the controls from its records. Unsaved edits are
// overwritten, so callers that may have some run store_pending first. No selection, or too many
// columns, leaves the controls disabled and the highlight empty.
void tp_page_01c::show_selection() {
  read_selection();
  message.clear();
  if (static_cast<int>(selection.size()) > column_widths::MAX_SELECTED_COLUMNS) {
    // The rows are taken from selection, so they must be deselected before it is cleared.
    for (const selected_s& s : selection) dc_ctrl::set_row_multiselect_state(hw_page, GRID, s.row, 0);
    selection.clear();
    disable_controls();
    message = "Too many columns selected";
    tc_set(COL_MESSAGE, message.c_str());
    return;
  }
  if (selection.empty()) {
    disable_controls();
    message = "(no selection)";
    tc_set(COL_MESSAGE, message.c_str());
    return;
  }
  controls_disabled = false;
  char text[300];
  if (selection.size() == 1) {
    // Set only for a single column. Previous and Next start from it, and they are disabled while
    // several are selected.
    current = selection[0].row;
    std::snprintf(text, sizeof text, "%d of %d discrete columns", current + 1, static_cast<int>(discrete.size()));
    message = text;
    tc_set(COL_MESSAGE, text);
    std::snprintf(text, sizeof text, "Position %d - Span %d", selection[0].position + 1, selection[0].span);
    tc_set(COL_POSITIONS, text);
    if (current > 0)
      ctrl_enable(COL_PREVIOUS);
    else
      ctrl_disable(COL_PREVIOUS);
    if (current + 1 < static_cast<int>(discrete.size()))
      ctrl_enable(COL_NEXT);
    else
      ctrl_disable(COL_NEXT);
  } else {
    message = "Multiple Columns Selected:";
    tc_set(COL_MESSAGE, message.c_str());
    std::string positions = "    ";
    for (const selected_s& s : selection) {
      std::snprintf(text, sizeof text, " %d-%d", s.position + 1, s.span);
      // The list stops before an entry that would take it past 256 characters, so no entry is cut
      // in half.
      if (positions.size() + std::strlen(text) > 256) break;
      positions += text;
    }
    tc_set(COL_POSITIONS, positions.c_str());
    ctrl_disable(COL_PREVIOUS);
    ctrl_disable(COL_NEXT);
  }
  for (int id = COL_DEFAULT; id <= COL_LAST_ALIGN; ++id) ctrl_enable(id);
  for (int id = COL_WIDTH_LABEL; id <= COL_BACKGROUND; ++id) ctrl_enable(id);
  if (!class_hidden) {
    ctrl_enable(COL_CLASS_LABEL);
    ctrl_enable(COL_CLASS);
  }
  ctrl_enable(COL_TOOLS);
  uint32_t width = PV_NOT_SET;
  bool first = true;
  for (const selected_s& s : selection) {
    const table_cell_s* c = map->column(s.record);
    // Equal values show as themselves and differing ones as mixed. Left and Right give a mixed
    // horizontal word, which store_pending later takes as "leave each column's own".
    column_fold(&width, c->width, first);
    column_fold(&horizontal, c->text_align, first);
    column_fold(&vertical, c->vertical_align, first);
    first = false;
  }
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.settings |= SD_SETTING_NO_UNITS | SD_SETTING_MIXED_VALID;
  cb_reset(COL_WIDTH);
  values.cb_set_control_l(COL_WIDTH, table_messages::LIST_COLUMN_WIDTH, width, 0);
  const bool mixed = horizontal == PV_MIXED_WORD || vertical == PV_MIXED_WORD;
  if (mixed)
    ctrl_show(COL_MIXED);
  else
    ctrl_hide(COL_MIXED);
  // The later tests override the earlier: two unset words press the default button, and a mixed
  // word on either axis presses the mixed one whatever the other axis holds.
  int pressed = table_pages::align_button(COL_FIRST_ALIGN, horizontal, vertical);
  if (horizontal == PV_NOT_SET && vertical == PV_NOT_SET) pressed = COL_DEFAULT;
  if (mixed) pressed = COL_MIXED;
  for (int id = COL_DEFAULT; id <= COL_LAST_ALIGN; ++id) bc_set(id, id == pressed ? 1 : 0);
  tc_set(COL_ALIGN_LABEL, table_properties::alignment_label(horizontal, vertical));
  // Cleared after the controls are filled, so a change noted during the filling does not count as
  // the user's edit.
  pending = false;
  std::vector<table_pages::edit_region_s> shown = regions();
  table_pages::realize(map->get_mapped_data(), &shown);
  table_pages::send_select(edit_window, shown);
}

// Writes the edited values to the columns in selection. Returns 0 when there was nothing to store,
// 1 when records changed, and a negative code when the width cannot be read; action relies on
// telling these three apart.
int tp_page_01c::store_pending() {
  if (!pending || selection.empty()) return 0;
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  values.settings |= SD_SETTING_NO_UNITS | SD_SETTING_MIXED_VALID;
  uint32_t width = PV_NOT_SET;
  // The width is read before any record is touched, so a bad entry leaves the whole selection as
  // it was and puts the focus back on the field.
  if (values.cb_get_control(COL_WIDTH, P_WIDTH, &width, nullptr, 0, "Table Width") != 0) {
    ctrl_focus(COL_WIDTH);
    return static_cast<int>(ERROR_SOFT | COL_WIDTH);
  }
  for (const selected_s& s : selection) {
    table_cell_s* c = map->column(s.record);
    // A mixed word is skipped, so typing one width for a Left and a Right column changes both
    // widths and neither alignment.
    if (horizontal != PV_MIXED_WORD) c->text_align = horizontal;
    if (vertical != PV_MIXED_WORD) c->vertical_align = vertical;
    if (width != PV_MIXED_WORD) c->width = width;
    c->flags |= CELL_WIDTH_SET;
    // Replaced in place, so the row numbers held in selection stay right.
    dc_ctrl::replace_string(hw_page, GRID, s.row, row_text(s.record).c_str());
  }
  pending = false;
  show_summary();
  return 1;
}

int tp_page_01c::load() {
  set_button_bitmap(COL_DEFAULT, "ALIGN_DEFAULT");
  set_button_bitmap(COL_MIXED, "ALIGN_MIXED");
  for (int i = 0; i < 12; ++i) set_button_bitmap(COL_FIRST_ALIGN + i, table_pages::align_bitmap(i));
  const bool edgar = format::is_edgar_mode();
  static const char* const headings[] = {"Pos", "Width", "Alignment", "Background Color", "Class", nullptr};
  static const char* const edgar_headings[] = {"Pos", "Width", "Alignment", "Background Color", " ", nullptr};
  static const int positions[] = {25, 60, 145, 230, 350, 0};
  static const int edgar_positions[] = {35, 70, 175, 330, 350, 0};
  dc_ctrl::set_column_positions(hw_page, GRID, edgar ? edgar_positions : positions, 0);
  dc_ctrl::set_column_headings(hw_page, GRID, edgar ? edgar_headings : headings);
  dc_ctrl::set_select_mode(hw_page, GRID, 0x3000);
  // Has to come before the class and mixed-state decisions below, which read the summary_flags it
  // computes.
  fill_grid();
  // In this mode the class controls are hidden only if no column has a class; an existing one
  // stays visible.
  class_hidden = edgar && !(summary_flags & 0x10000);
  if (class_hidden) {
    ctrl_hide(COL_CLASS_LABEL);
    ctrl_hide(COL_CLASS);
  }
  cb_reset(COL_CLASS);
  cb_add_string(COL_CLASS, "(default)");
  if (summary_flags & 0x20000) cb_add_string(COL_CLASS, "(mixed)");
  cc_ctrl::set_auto_state(hw_page, COL_BACKGROUND, 3, CSC_TRANSPARENT);
  if (summary_flags & 0x2000) cc_ctrl::enable_mixed_state(hw_page, COL_BACKGROUND);
  show_summary();
  // The first row is selected before the controls are loaded. With no columns, show_selection
  // takes its empty path and disables them.
  if (!discrete.empty()) select_only(0);
  show_selection();
  return 1;
}

int tp_page_01c::run_tool(int function) {
  // Stored first so that the tools work on the widths as edited; an unreadable width stops the
  // tool.
  const int stored = store_pending();
  if (stored < 0) return stored;
  std::vector<uint32_t> widths;
  std::vector<table_cell_s*> unspanned;
  for (int record : discrete) {
    table_cell_s* c = map->column(record);
    if (c->c_s == 1) {
      // The two lists grow together: widths[i] belongs to unspanned[i], and the results are copied
      // back by that index.
      widths.push_back(c->width);
      unspanned.push_back(c);
    }
  }
  auto clear_spanned = [this] {
    for (int record : discrete) {
      table_cell_s* c = map->column(record);
      if (c->c_s > 1 && c->width != PV_NOT_SET) {
        c->width = PV_NOT_SET;
        c->flags |= CELL_WIDTH_SET;
      }
    }
  };
  int result = 0;
  switch (function) {
    case TOOL_SELECT_ALL:
      for (size_t i = 0; i < discrete.size(); ++i)
        dc_ctrl::set_row_multiselect_state(hw_page, GRID, static_cast<int>(i), 1);
      show_selection();
      return 0;
    case TOOL_SELECT_RESET:
      for (size_t i = 0; i < discrete.size(); ++i)
        dc_ctrl::set_row_multiselect_state(hw_page, GRID, static_cast<int>(i), 0);
      show_selection();
      return 0;
    case TOOL_CLEAR_SPAN:
      clear_spanned();
      break;
    case TOOL_CLEAR_WIDTHS:
      for (int record : discrete) {
        map->column(record)->width = PV_NOT_SET;
        map->column(record)->flags |= CELL_WIDTH_SET;
      }
      break;
    case TOOL_FIXED_TO_PCT:
    case TOOL_REAPPORTION: {
      bool changed_width = false;
      // The calculation works on copies. When it returns a message number, the records and the
      // table width are still unchanged.
      uint32_t table_width = model->width;
      const int id = function == TOOL_FIXED_TO_PCT
                         ? column_widths::convert_to_percent(widths, &table_width, &changed_width)
                         : column_widths::reapportion(widths, &table_width, &changed_width);
      if (id != 0) {
        mb::ok(format::instance(), id);
        return ERROR_CANCEL;
      }
      for (size_t i = 0; i < unspanned.size(); ++i) {
        unspanned[i]->width = widths[i];
        unspanned[i]->flags |= CELL_WIDTH_SET;
      }
      // The single columns now carry recalculated widths, so the older widths on spanned columns
      // are dropped.
      clear_spanned();
      if (changed_width) {
        model->width = table_width;
        // The Layout page shows the new width when it is shown again.
        if (HWND layout = dialog != nullptr ? get_page_handle(0) : nullptr)
          win::SetDlgItemTextA(layout, 201, "100%");
        mb::ok(format::instance(), table_messages::WIDTH_TO_100);
      }
      break;
    }
    case TOOL_MEASURE:
      mb::ok("Not complete", "I");
      return static_cast<int>(ERROR_SOFT);
    default:
      return static_cast<int>(ERROR_SOFT);
  }
  (void)result;
  // The tool changed the records directly, so the rows, flags and summary are made again from
  // them.
  fill_grid();
  show_summary();
  show_selection();
  return 0;
}

int tp_page_01c::action() {
  if (c_id == GRID) {
    if (c_ac != DCN_SELECT_CHANGE) return 0;
    // Copied because read_selection replaces the list, and both the restore and the comparison
    // below need the earlier rows.
    const std::vector<selected_s> before = selection;
    const int stored = store_pending();
    // The grid has already moved on. Going back to the old rows without calling show_selection
    // keeps the unreadable width on screen with the columns it was typed for.
    if (stored < 0) {
      // The previous selection again.
      for (size_t i = 0; i < discrete.size(); ++i)
        dc_ctrl::set_row_multiselect_state(hw_page, GRID, static_cast<int>(i), 0);
      for (const selected_s& s : before) dc_ctrl::set_row_multiselect_state(hw_page, GRID, s.row, 1);
      return 0;
    }
    if (stored > 0) {
      read_selection();
      for (const selected_s& s : selection) {
        // After a store, the first newly selected row becomes the only one. If row 2 was edited
        // and row 5 is then added, only row 5 stays selected, so the next edit does not reach row
        // 2.
        const bool was = std::any_of(before.begin(), before.end(), [&s](const selected_s& b) { return b.row == s.row; });
        if (!was) {
          select_only(s.row);
          break;
        }
      }
    }
    show_selection();
    return 0;
  }
  if (c_id == COL_DEFAULT || c_id == COL_MIXED) {
    horizontal = vertical = c_id == COL_DEFAULT ? PV_NOT_SET : PV_MIXED_WORD;
    for (int id = COL_DEFAULT; id <= COL_LAST_ALIGN; ++id) bc_set(id, id == c_id ? 1 : 0);
    tc_set(COL_ALIGN_LABEL, table_properties::alignment_label(horizontal, vertical));
    pending = true;
    return 0;
  }
  if (c_id >= COL_FIRST_ALIGN && c_id <= COL_LAST_ALIGN) {
    table_pages::align_words(COL_FIRST_ALIGN, c_id, &horizontal, &vertical);
    for (int id = COL_DEFAULT; id <= COL_LAST_ALIGN; ++id) bc_set(id, id == c_id ? 1 : 0);
    tc_set(COL_ALIGN_LABEL, table_properties::alignment_label(horizontal, vertical));
    pending = true;
    return 0;
  }
  if (c_id == COL_WIDTH || c_id == COL_CLASS) {
    if (c_ac == win::CBN_EDITCHANGE || c_ac == win::CBN_SELCHANGE) pending = true;
    return 0;
  }
  if (c_id == COL_PREVIOUS || c_id == COL_NEXT) {
    // An unreadable width keeps the page on the present column.
    if (store_pending() < 0) return 0;
    const int next = current + (c_id == COL_NEXT ? 1 : -1);
    if (next >= 0 && next < static_cast<int>(discrete.size())) select_only(next);
    show_selection();
    return 0;
  }
  if (c_id == COL_TOOLS) {
    if (store_pending() < 0) return 0;
    win::HMENU menu = win::LoadMenuA(module, "FormatTableColToolsPopup");
    if (menu == nullptr) {
      mb::internal("tp_page_01c::tools", 1, -1);
      return static_cast<int>(ERROR_WINDOWS_API);
    }
    // A menu resource loads as a menu bar, and the popup that can be tracked is its first submenu.
    // It belongs to the bar, so destroying the bar frees both, and that must wait until tracking
    // ends.
    win::HMENU items = win::GetSubMenu(menu, 0);
    if (items == nullptr) {
      win::DestroyMenu(menu);
      mb::internal("tp_page_01c::tools", 2, -1);
      return static_cast<int>(ERROR_WINDOWS_API);
    }
    win::RECT place{};
    win::GetWindowRect(win::GetDlgItem(hw_page, COL_TOOLS), &place);
    // With TPM_RETURNCMD the chosen item comes back as the result, and 0 means the menu was
    // dismissed.
    const int chosen = win::TrackPopupMenu(items, win::TPM_RETURNCMD | win::TPM_LEFTBUTTON, place.left, place.bottom, 0,
                                           hw_page, nullptr);
    win::DestroyMenu(menu);
    if (chosen > 0) run_tool(chosen);
    show_selection();
    return 0;
  }
  return 0;
}

int tp_page_01c::validate() {
  if (hw_page == nullptr) return 0;  // never shown: nothing to read
  // Stores an edit still waiting when the page is validated. A store gives 1, which becomes 0
  // here; only a failure is passed on.
  const int stored = store_pending();
  return stored < 0 ? stored : 0;
}

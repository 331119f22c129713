// The style palette dialog: the document's style rules (its style blocks,
// linked and imported sheets) loaded into the SGML library's palette, shown
// on two pages, a rule's declaration edited in the rule dialog, and the
// palette written back when the dialog is accepted.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/css_palette_messages.h"
#include "FrameWork/Format/css/css_palette_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/dialog.h"

namespace {

// Loads the document's rules into a css object, shows them in a two-page property sheet and writes
// them back if a rule was edited. css_palette::manager drives the run: it attaches a document if
// none is attached, loads the palette, opens the sheet and reads the rules page's edited flag
// afterwards. Both pages work on the same css object by raw pointer, so it must outlive them. On
// the rules page a grid row leads to a rule number, the rule to its declaration bytes, and those
// through a temporary element to text or to the rule dialog. Stored edits stay in the palette's
// heap until write_palette runs.
constexpr uint32_t CSS_FILE_TYPE = 6405;
constexpr uint32_t SOURCE_IMPORTED = 0x20000;
constexpr uint32_t SOURCE_READ_ONLY = 0x200000;
constexpr uint32_t PALETTE_COLUMN_FLAGS = 0x20410;
constexpr int SORT_OFF = -2;

// A document with no lines counts as blank. A zero or negative answer from is_blank_line ends the
// scan with false, so a line that can't be examined is treated as content.
bool is_blank_document(mapped_data* document) {
  for (int line = 0; line < document->get_total_lines(); ++line)
    if (document->is_blank_line(line) <= 0) return false;
  return true;
}

std::string file_name_of(const char* path) {
  // The buffer starts as an empty string, so the result is empty rather than undefined if nothing
  // is written into it.
  char name[4096] = "";
  file::get_filename(path, name, sizeof name);
  return name;
}

std::string folder_of(const char* path) {
  char folder[4096] = "";
  file::get_path(path, folder, sizeof folder);
  return folder;
}

// Step 3's one attempt to give a document without rules its style table.
int give_style_table(edit_data_exchange* exchange, mapped_data* document) {
  md_change_s change{};
  // If the transaction doesn't open there is nothing to close, and the negative result goes
  // straight back to manager.
  int result = document->transaction_open_with_edx(exchange, &change);
  if (result < 0) return result;
  html_header head;
  head.set_mapped_data(document);
  // The head is read for its flags; the style table writer of this system
  // (skipped when the head's bit 0x400 is set) writes nothing.
  result = head.map_header(static_cast<mapped_data*>(nullptr));
  // Closed before the result is looked at, so a failed header mapping can't leave the transaction
  // open.
  document->transaction_close();
  // Lesser negative results become 0, which lets manager go on to its second load; a severe one
  // stops it.
  return IsSevere(result) ? result : 0;
}

}  // namespace

int css_palette::manager(edit_data_exchange* given) {
  // 1.
  if (exchange == nullptr) {
    // The argument is checked and used only when no exchange is attached yet; on an attached
    // palette it is ignored, even if it is null.
    if (!edit_data_exchange::is_valid_class(given)) {
      mb::internal("css_palette::manager", 1, -1);
      return static_cast<int>(0xC8000001u);
    }
    const int attached = setup_sgml_stuff(given);
    if (attached < 0) return attached;
  }
  // 2.
  if (document->get_filename()[0] == 0 && document->file_type != CSS_FILE_TYPE && is_blank_document(document)) {
    // Reached for a document with no name, of another type than CSS_FILE_TYPE and with nothing but
    // blank lines. The line scan comes last in the condition, so named documents skip it. Any
    // answer but OK ends the run before the palette is touched.
    if (mb::ok_cancel(format::instance(), css_palette_messages::UNTITLED_WINDOW) != win::IDOK) return ERROR_CANCEL;
  }
  // 3.
  if (!styles) styles = std::make_unique<css>();
  // The css object is made once and kept for later calls, so its access class and document are set
  // again on each run, before load_palette.
  styles->set_sgml_access_class(&access);
  styles->set_mapped_data(document);
  int result = styles->load_palette(document, 0);
  if (IsSevere(result)) return result;
  if (result < 0) {
    if ((result = give_style_table(exchange, document)) < 0) return result;
    // The second load is the last. Only a severe result stops here; a lesser negative one, such as
    // a document still without rules, goes on to open the dialog with what the palette holds.
    result = styles->load_palette(document, 0);
    if (IsSevere(result)) return result;
  }
  // 4.
  char base[4096] = "";
  std::snprintf(base, sizeof base, "%s", document->get_filename());
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "CSS Style Palette");
  // The pointer is kept besides the one in sheet.pages because the edited flag is read once the
  // sheet has closed, so the page has to exist until then.
  auto* rules = new cp_dialog_a(styles.get(), base);
  sheet.pages[0] = rules;
  sheet.pages[1] = new cp_dialog_b(styles.get());
  sheet.page_count = 2;
  // 5. A palette whose rules were not edited is not written: the writer
  // lays every sheet out afresh, and an unchanged palette leaves the
  // document and its sheets as they were.
  result = sheet.open();
  // A negative dialog result wins over the edited flag: rules stored during the session are then
  // not written to the document.
  if (result < 0 || !rules->edited) return result < 0 ? result : 0;
  const int written = styles->write_palette();
  return written < 0 ? written : 0;
}

// ---- The rules page ----

cp_dialog_a::cp_dialog_a(css* given, const char* base) : palette(given), base_location(base ? base : "") {
  std::snprintf(template_name, sizeof template_name, "%s", "CSSPalette01aDlg");
  std::snprintf(page_text, sizeof page_text, "%s", "CSS Rules");
  module = format::instance();
}

// Turns a rule's stored declaration into text by way of a temporary element, so the access
// bundle's own element is left alone. A missing bundle, an offset outside the declarations buffer
// or a failed step gives an empty string, which the grid shows as an empty cell.
std::string cp_dialog_a::declaration_text(int rule) {
  css_rule_s& record = palette->get_rules()[rule];
  sgml_access* bundle = palette->get_sgml_access();
  if (bundle == nullptr || record.dd_offset < 0 || static_cast<size_t>(record.dd_offset) >= palette->declarations.size())
    return std::string();
  sgml_element copy;
  copy.set_dtd(bundle->get_dtd());
  copy.clear_element(0, 0);
  // dd_offset is a byte offset into the declarations buffer, so the pointer holds only while that
  // buffer isn't resized. It is worked out afresh on each call and not kept.
  auto* declaration = reinterpret_cast<sgml_data_s*>(palette->declarations.data() + record.dd_offset);
  if (palette->apply_rule_to_element(declaration, &copy) < 0) return std::string();
  // The room is allocated on the first call and reused. The next call overwrites it, which is why
  // the text is returned as a string of its own.
  if (text_room.empty()) text_room.resize(CSS_DECLARATION_STRING_SIZE);
  if (copy.css_declaration_to_string(text_room.data(), static_cast<int>(text_room.size())) < 0) return std::string();
  return text_room.data();
}

std::string cp_dialog_a::rule_row(int rule) {
  if (rule < 0 || rule >= palette->get_rule_count()) return std::string();
  const css_rule_s& record = palette->get_rules()[rule];
  const css_source_s* source = palette->get_source(record.lx);
  // Stays in place when the rule's source isn't found or its kind is none of those in the switch.
  std::string location = "(error)";
  if (source != nullptr) {
    switch (source->flags & CSS_SOURCE_KIND_MASK) {
      case CSS_SOURCE_STYLE_BLOCK: location = "(embedded)"; break;
      case CSS_SOURCE_LINKED:
      case SOURCE_IMPORTED: location = file_name_of(source->file_name); break;
      case CSS_SOURCE_DOCUMENT: location = "(sheet)"; break;
      default: break;
    }
  }
  char position[32];
  // Rules count from 0 but are shown from 1, padded to four places: rule 0 gives "   1" and rule
  // 11 gives "  12".
  std::snprintf(position, sizeof position, "%4d\t", rule + 1);
  return position + location + "\t(all)\t" + palette->get_text(record.s_offset) + "\t" + declaration_text(rule);
}

int cp_dialog_a::load() {
  // The position, flag and heading arrays run in parallel, five columns and an end entry. A new
  // column needs an entry in all three and a further tab-separated field in rule_row.
  static const int positions[] = {25, 70, 100, 190, 300, 0};
  static const uint32_t flags[] = {PALETTE_COLUMN_FLAGS, PALETTE_COLUMN_FLAGS, PALETTE_COLUMN_FLAGS,
                                   PALETTE_COLUMN_FLAGS, PALETTE_COLUMN_FLAGS, 0};
  static const char* const headings[] = {"Pos", "Location", "Media", "Selector/Name", "Declaration/Style", nullptr};
  dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, GRID, headings);
  dc_ctrl::set_column_flags(hw_page, GRID, flags);
  dc_ctrl::set_select_mode(hw_page, GRID, DCC_SELECT_MODE_ROW);
  // Set before the rows are added: the loop below uses the rule number as the row number when it
  // attaches the row data, which needs rows in rule order.
  dc_ctrl::sort_set_state(hw_page, GRID, -1, SORT_OFF);
  for (int rule = 0; rule < palette->get_rule_count(); ++rule) {
    dc_ctrl::add_string(hw_page, GRID, rule_row(rule).c_str(), 0);
    dc_ctrl::set_row_data(hw_page, GRID, rule, static_cast<unsigned long>(rule));
  }
  update_buttons();
  update_info();
  return 1;
}

// Gives the rule through the row's data and hands the row itself back through the pointer. Callers
// test the row first, as a negative one means no selection and the return value is then an error
// code.
int cp_dialog_a::selected_rule(int* row) {
  *row = dc_ctrl::get_row_selection(hw_page, GRID);
  if (*row < 0) return ERROR_EOD;
  return dc_ctrl::get_row_data(hw_page, GRID, *row);
}

int cp_dialog_a::update_buttons() {
  const int row = dc_ctrl::get_row_selection(hw_page, GRID);
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  ctrl_enable(ADD);
  ctrl_enable(TOOLS);
  const bool selected = row >= 0;
  if (selected) {
    ctrl_enable(EDIT);
    ctrl_enable(REMOVE);
  } else {
    ctrl_disable(EDIT);
    ctrl_disable(REMOVE);
  }
  // With three rows, row 0 can only move down, row 2 only up and row 1 both ways; a single row can
  // do neither.
  if (selected && row > 0) ctrl_enable(MOVE_UP); else ctrl_disable(MOVE_UP);
  if (selected && row < rows - 1) ctrl_enable(MOVE_DOWN); else ctrl_disable(MOVE_DOWN);
  return 0;
}

int cp_dialog_a::update_info() {
  int row = -1;
  const int rule = selected_rule(&row);
  tc_set(INFO_EXTRA, "");
  if (row < 0) {
    tc_set(INFO_SELECTOR, "");
    tc_set(INFO_DECLARATION, "");
    return 0;
  }
  // A row is selected but its data names no rule in the list, so grid and palette disagree; this
  // is reported as an internal error rather than used as an index.
  if (rule < 0 || rule >= palette->get_rule_count()) {
    mb::internal("cp_dialog_a::update_info", 1, -1);
    return ERROR_CONDITION;
  }
  tc_set(INFO_SELECTOR, palette->get_text(palette->get_rules()[rule].s_offset));
  tc_set(INFO_DECLARATION, declaration_text(rule).c_str());
  return 0;
}

int cp_dialog_a::action() {
  if (c_id == GRID) {
    if (c_ac == DCN_SELECT_CHANGE) {
      update_buttons();
      update_info();
    } else if (c_ac == DCN_DOUBLE_CLICK) {
      edit_rule();
    }
    return 0;
  }
  switch (c_id) {
    case EDIT: edit_rule(); return 0;
    case ADD:
    case REMOVE:
    case TOOLS:
    case MOVE_UP:
    case MOVE_DOWN: mb::ok("to be completed"); return 0;
    default: return 0;
  }
}

// Carries one rule through a round trip: declaration bytes to the working element, to the property
// object, through the dialog pages and back the same way. Until write_declaration_to_heap succeeds
// the palette is unchanged, so an early return leaves the rule as it was.
int cp_dialog_a::edit_rule() {
  int row = -1;
  const int rule = selected_rule(&row);
  if (row < 0) return ERROR_SOFT;
  if (rule < 0 || rule >= palette->get_rule_count()) {
    mb::internal("cp_dialog_a::edit_rule", 1, -1);
    return ERROR_CONDITION;
  }
  sgml_access* bundle = palette->get_sgml_access();
  if (bundle == nullptr) {
    mb::internal("cp_dialog_a::edit_rule", 2, -1);
    return ERROR_CONDITION;
  }
  // The declaration into a working element and the property object.
  css_rule_s& record = palette->get_rules()[rule];
  sgml_element working;
  working.set_dtd(bundle->get_dtd());
  working.clear_element(0, 0);
  // A rule without a stored declaration isn't an error here: the element stays empty and the
  // dialog opens with nothing set.
  if (record.dd_offset >= 0 && static_cast<size_t>(record.dd_offset) < palette->declarations.size()) {
    auto* declaration = reinterpret_cast<sgml_data_s*>(palette->declarations.data() + record.dd_offset);
    const int applied = palette->apply_rule_to_element(declaration, &working);
    if (applied < 0) return applied;
  }
  html_element values;
  int result = values.load_from_sgml_element(&working);
  if (result < 0) return result;
  // Must come before the pages are made, because create_page fills them from these values.
  css_palette::reconcile_gaps(&values);
  // The rule dialog and its pages in their order.
  ::dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "CSS Rule Declaration");
  css_page* const pages[] = {new css_selector_page,
                             css_font_page::create_page(&values),
                             css_spacing_page::create_page(&values),
                             css_format_page::create_page(&values, 0),
                             css_border_page::create_page(&values),
                             css_backgnd_page::create_page(&values, base_location.c_str()),
                             css_flex_page::create_page(&values),
                             css_grid_box_page::create_page(&values),
                             css_grid_item_page::create_page(&values),
                             css_box_page::create_page(&values),
                             css_position_page::create_page(&values)};
  int made = 0;
  bool failed = false;
  for (css_page* page : pages) {
    if (page == nullptr) {
      failed = true;
      continue;
    }
    sheet.pages[made++] = page;
  }
  sheet.page_count = made;
  // Tested before the cast below, which needs pages[4] to exist. The dialog opens only with all
  // eleven pages made.
  if (failed) return ERROR_CONDITION;
  // Index 4 is the border page: selector 0, font 1, spacing 2, format 3. Adding or moving a page
  // ahead of it means changing this index, since the static_cast checks nothing.
  static_cast<css_border_page*>(pages[4])->flags |= css_border_page::ALL_PRESETS;
  result = sheet.open();
  if (result < 0) return result;
  // The pages are used after the dialog has closed, so they must still exist here. They all write
  // into the same property object.
  for (css_page* page : pages) page->page_to_element_data(&values);
  // Emptied before the merge so that a property the user removed doesn't survive from the old
  // declaration.
  working.clear_element(0, 0);
  if ((result = values.merge_to_sgml_element(&working)) < 0) return result;
  if ((result = palette->write_declaration_to_heap(rule, &working)) < 0) return result;
  // Set only after the store succeeded, since manager decides by it whether to write the palette.
  edited = true;
  dc_ctrl::replace_string(hw_page, GRID, row, rule_row(rule).c_str());
  // selected_rule depends on this number, so it is set again along with the new text.
  dc_ctrl::set_row_data(hw_page, GRID, row, static_cast<unsigned long>(rule));
  update_info();
  return 0;
}

// ---- The links page ----

cp_dialog_b::cp_dialog_b(css* given) : palette(given) {
  std::snprintf(template_name, sizeof template_name, "%s", "CSSPalette01bDlg");
  std::snprintf(page_text, sizeof page_text, "%s", "Style Links");
  module = format::instance();
}

std::string cp_dialog_b::source_row(int index) {
  const css_source_s* source = palette->get_source(index);
  if (source == nullptr) return std::string();
  std::string row;
  // The type and name columns come from one string, so each case must supply exactly one tab; a
  // missing tab would shift the folder and status to the left.
  switch (source->flags & CSS_SOURCE_KIND_MASK) {
    case CSS_SOURCE_STYLE_BLOCK: row = "(embedded)\t(local)"; break;
    case CSS_SOURCE_LINKED: row = "LINK\t" + file_name_of(source->file_name); break;
    case SOURCE_IMPORTED: row = "@import\t" + file_name_of(source->file_name); break;
    default: row = "(error)\t--"; break;
  }
  row += "\t" + folder_of(source->file_name) + "\t";
  // The failed open is tested first, so a source with both flags shows "Error" and not
  // "Read-Only".
  if (source->flags & CSS_SOURCE_OPEN_FAILED)
    row += "Error";
  else if (source->flags & SOURCE_READ_ONLY)
    row += "Read-Only";
  else
    row += "OK";
  return row;
}

int cp_dialog_b::load() {
  static const int positions[] = {45, 190, 320, 400, 0};
  static const char* const headings[] = {"Type", "Name", "Path", "Status", nullptr};
  dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
  dc_ctrl::set_column_headings(hw_page, GRID, headings);
  dc_ctrl::set_select_mode(hw_page, GRID, DCC_SELECT_MODE_ROW);
  // Rows are added in source order, without row data, so a row is tied to its source by position
  // alone.
  for (int source = 0; source < palette->get_source_count(); ++source)
    dc_ctrl::add_string(hw_page, GRID, source_row(source).c_str(), 0);
  return 1;
}

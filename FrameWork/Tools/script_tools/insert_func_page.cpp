// The function dialog "ScriptFunctionSelect01Dlg": a search box over the
// function index and a walk from category to sub-category to function in
// the lookup sheet; Select hands back the function's name, with its
// parameters when asked. Its three switches live for the process and in
// the settings file.
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Tools/script_tools/insert_func_page.h"
#include "Platform/win/controls.h"

namespace {

namespace insert_func_control {
// Runs the dialog in two modes over one sheet: text in the search box shows a single grid of
// matches, an empty box shows three grids walked one after the other. Each grid is filled in the
// order of a vector of numbers, and that vector turns a grid position back into a sheet row. load
// sets the page up, action refills the grids as the user types or selects, and validate turns the
// chosen row into the output text. The sheet and the index are borrowed pointers and must outlive
// the page.
constexpr int SEARCH = 201, CLEAR = 202, ADD_PARAMETERS = 203, DISPLAY_HELP = 204, CATEGORIES = 205,
              SUB_CATEGORIES = 206, FUNCTIONS = 207, FOUND = 208, DESCRIPTION = 301, AUTO_FILL = 302;
}  // namespace insert_func_control

constexpr char INSERT_FUNC_SECTION[] = "Function Select Options";
constexpr char INSERT_FUNC_AUTO_FILL[] = "Enable Search Auto-Fill";
constexpr char INSERT_FUNC_PARAMETERS[] = "Add Parameters";
constexpr char INSERT_FUNC_HELP[] = "Display Help";

// The buffer starts empty, so a read that writes nothing gives an empty string.
std::string insert_func_cell(const data_sheet* sheet, int row, int column) {
  char text[4096] = "";
  sheet->get_cell_text(row, column, text, static_cast<int>(sizeof text));
  return text;
}

}  // namespace

insert_func_options_s& insert_func_page::options() {
  static insert_func_options_s kept;
  return kept;
}

// The loaded flag is set before the file is opened, so a failed read is not tried again in this
// process and the defaults stand.
void insert_func_page::read_options() {
  insert_func_options_s& o = options();
  if (o.loaded) return;
  o.loaded = true;
  ini settings;
  if (settings.set_filename(SL_SETTINGS_FILE, nullptr) < 0) return;
  settings.set_section(INSERT_FUNC_SECTION);
  int value = 0;
  // Without the first key all three stay off.
  if (settings.read(INSERT_FUNC_AUTO_FILL, &value) != 0) return;
  o.auto_fill = value != 0;
  // From here on a key that cannot be read leaves only its own switch at the default.
  if (settings.read(INSERT_FUNC_PARAMETERS, &value) == 0) o.add_parameters = value != 0;
  if (settings.read(INSERT_FUNC_HELP, &value) == 0) o.display_help = value != 0;
}

// The auto-fill key must stay among those written: read_options ignores the other two without it.
void insert_func_page::write_options() {
  const insert_func_options_s& o = options();
  ini settings;
  if (settings.set_filename(SL_SETTINGS_FILE, nullptr) < 0) return;
  settings.set_section(INSERT_FUNC_SECTION);
  settings.write(INSERT_FUNC_AUTO_FILL, o.auto_fill ? 1 : 0);
  settings.write(INSERT_FUNC_PARAMETERS, o.add_parameters ? 1 : 0);
  settings.write(INSERT_FUNC_HELP, o.display_help ? 1 : 0);
}

insert_func_page::insert_func_page(const data_sheet* table, const script_function_index* functions,
                                   std::string help, std::string seed_text)
    : sheet(table), index(functions), help_file(std::move(help)), seed(std::move(seed_text)) {
  std::snprintf(template_name, sizeof template_name, "%s", "ScriptFunctionSelect01Dlg");
  module = script_tools::instance();
}

insert_func_page::~insert_func_page() = default;

int insert_func_page::load() {
  using namespace insert_func_control;
  read_options();
  static const int found_positions[] = {100, 600, 0};
  dc_ctrl::set_column_positions(hw_page, FOUND, found_positions, 0);
  // The categories after the "Level A" row.
  const int level_a = script_tools::find_level_a(sheet);
  if (level_a < 0) {
    mb::internal("insert_func_page::load", 1, -1);
    return 1;
  }
  category_rows = script_tools::list_categories(sheet, level_a);
  fill_rows(CATEGORIES, category_rows, SCRIPT_COLUMN_CATEGORY);
  bc_set(ADD_PARAMETERS, options().add_parameters ? 1 : 0);
  bc_set(DISPLAY_HELP, options().display_help ? 1 : 0);
  bc_set(AUTO_FILL, options().auto_fill ? 1 : 0);
  // The pairing of search box and result grid is made once and starts switched off; search turns
  // it on and off with the mode.
  auto_fill.make_companions(hw_page, SEARCH, FOUND);
  auto_fill.set_enable_state(0);
  // The seed has to be in the box before the search below, which reads its text from there.
  if (options().auto_fill && !seed.empty()) tc_set(SEARCH, seed.c_str());
  search(seed_searched());
  // search enables the grids only when it ends in the walk. This call also sets their state after
  // a seeded start, while they are hidden.
  enable_grids();
  return 1;
}

bool insert_func_page::seed_searched() const { return options().auto_fill && !seed.empty(); }

// Grid position n shows rows[n]. chosen_row and action rely on this, so the grid must be refilled
// whenever its vector changes.
void insert_func_page::fill_rows(int id, const std::vector<int>& rows, int column) {
  dc_ctrl::reset_content(hw_page, id, 0);
  for (const int row : rows) dc_ctrl::add_string(hw_page, id, insert_func_cell(sheet, row, column).c_str(), 0);
}

// Fills the result grid and sets the mode. With from_text false the text stays empty, which leads
// back to the walk. The walk's own vectors are not touched, so its lists are still there when its
// grids show again.
void insert_func_page::search(bool from_text) {
  using namespace insert_func_control;
  char text[256] = "";
  if (from_text) tc_get(SEARCH, text, static_cast<int>(sizeof text));
  bool mode = false;
  // These are positions in the index's entries, not sheet rows.
  found = script_tools::search_functions(*index, text, &mode);
  dc_ctrl::reset_content(hw_page, FOUND, 0);
  for (const int i : found) {
    const script_function_entry_s& e = index->entries[static_cast<size_t>(i)];
    const std::string row = std::string(e.name) + "\t" + (e.description ? e.description : "");
    dc_ctrl::add_string(hw_page, FOUND, row.c_str(), 0);
  }
  search_mode = mode;
  auto_fill.set_enable_state(search_mode ? 1 : 0);
  for (const int id : {CATEGORIES, SUB_CATEGORIES, FUNCTIONS}) search_mode ? ctrl_hide(id) : ctrl_show(id);
  search_mode ? ctrl_show(FOUND) : ctrl_hide(FOUND);
  // Showing a grid enables it: the walk's own enabling comes after.
  if (!search_mode) enable_grids();
}

void insert_func_page::enable_grids() {
  using namespace insert_func_control;
  // A grid shows a caret row from the start: only a row the user chose
  // counts as chosen.
  const bool category = !sub_rows.empty();
  // The filled lists stand for the choices: action fills sub_rows when a category is chosen and
  // function_rows when a sub-category is. With sub_rows filled and function_rows empty, the second
  // grid is enabled and the third is not.
  const bool sub_category = category && !function_rows.empty();
  category ? ctrl_enable(SUB_CATEGORIES) : ctrl_disable(SUB_CATEGORIES);
  sub_category ? ctrl_enable(FUNCTIONS) : ctrl_disable(FUNCTIONS);
}

// Gives the sheet row of the chosen function, or -1 without one. In a search the way is position,
// index entry, row: with found holding 4 and 9, position 1 gives the row of entry 9.
int insert_func_page::chosen_row() {
  using namespace insert_func_control;
  if (search_mode) {
    const int at = dc_ctrl::get_row_selection(hw_page, FOUND);
    if (at < 0 || at >= static_cast<int>(found.size())) return -1;
    return index->entries[static_cast<size_t>(found[static_cast<size_t>(at)])].row;
  }
  // A caret row in an empty functions grid does not count, because the position is checked against
  // function_rows.
  const int at = dc_ctrl::get_row_selection(hw_page, FUNCTIONS);
  return at >= 0 && at < static_cast<int>(function_rows.size()) ? function_rows[static_cast<size_t>(at)] : -1;
}

// Reads the help switch from its box, not from the options, so a change counts at once, before
// Select stores it.
void insert_func_page::show_function(int row) {
  using namespace insert_func_control;
  const std::string text = insert_func_cell(sheet, row, SCRIPT_COLUMN_SYNTAX) + "\r\n" +
                           insert_func_cell(sheet, row, SCRIPT_COLUMN_DESCRIPTION);
  tc_set(DESCRIPTION, text.c_str());
  if (bc_get(DISPLAY_HELP))
    script_tools::open_function_help(help_file.c_str(), insert_func_cell(sheet, row, SCRIPT_COLUMN_FUNCTION).c_str());
}

int insert_func_page::action() {
  using namespace insert_func_control;
  const int id = c_id;
  if (id == SEARCH && c_ac == win::EN_CHANGE) {
    search(true);
    return 0;
  }
  if (id == CLEAR && c_ac == win::BN_CLICKED) {
    tc_set(SEARCH, "");
    search(false);
    return 0;
  }
  if (id == CATEGORIES && c_ac == DCN_SELECT_CHANGE) {
    const int at = dc_ctrl::get_row_selection(hw_page, CATEGORIES);
    // Both lower lists go first. Functions kept from the former sub-category would still be
    // returned by chosen_row although their category is no longer chosen.
    sub_rows.clear();
    function_rows.clear();
    if (at >= 0 && at < static_cast<int>(category_rows.size())) {
      const int row = category_rows[static_cast<size_t>(at)];
      tc_set(DESCRIPTION, insert_func_cell(sheet, row, SCRIPT_COLUMN_DESCRIPTION).c_str());
      sub_rows = script_tools::list_sub_categories(sheet, row);
    } else {
      tc_set(DESCRIPTION, "");
    }
    fill_rows(SUB_CATEGORIES, sub_rows, SCRIPT_COLUMN_SUB_CATEGORY);
    fill_rows(FUNCTIONS, function_rows, SCRIPT_COLUMN_FUNCTION);
    enable_grids();
    return 0;
  }
  if (id == SUB_CATEGORIES && c_ac == DCN_SELECT_CHANGE) {
    const int at = dc_ctrl::get_row_selection(hw_page, SUB_CATEGORIES);
    // sub_rows stays, since the category has not changed; only the functions depend on this
    // choice.
    function_rows.clear();
    if (at >= 0 && at < static_cast<int>(sub_rows.size())) {
      const int row = sub_rows[static_cast<size_t>(at)];
      tc_set(DESCRIPTION, insert_func_cell(sheet, row, SCRIPT_COLUMN_DESCRIPTION).c_str());
      function_rows = script_tools::list_functions(sheet, row);
    }
    fill_rows(FUNCTIONS, function_rows, SCRIPT_COLUMN_FUNCTION);
    enable_grids();
    return 0;
  }
  if ((id == FUNCTIONS || id == FOUND) && (c_ac == DCN_SELECT_CHANGE || c_ac == DCN_DOUBLE_CLICK)) {
    const int row = chosen_row();
    if (row >= 0) show_function(row);
    // A double click shows the function like a single one and then confirms the dialog, but only
    // when it lands on a valid row.
    if (c_ac == DCN_DOUBLE_CLICK && row >= 0) post_ok();
    return 0;
  }
  return 0;
}

// Accepts the dialog only with a function chosen. The switches are stored from here alone, so
// leaving without a successful Select keeps the former ones.
int insert_func_page::validate() {
  using namespace insert_func_control;
  const int row = chosen_row();
  if (row < 0) {
    mb::ok(script_tools::instance(), script_tools_messages::SELECT_FUNCTION);
    // The high bit makes the result negative and the low bits name a control: 207 is 0xCF, so the
    // value is 0x800000CF.
    return static_cast<int>(0x80000000u | static_cast<uint32_t>(FUNCTIONS));
  }
  insert_func_options_s& o = options();
  o.add_parameters = bc_get(ADD_PARAMETERS) != 0;
  o.display_help = bc_get(DISPLAY_HELP) != 0;
  o.auto_fill = bc_get(AUTO_FILL) != 0;
  write_options();
  output = script_tools::function_output(sheet, row, o.add_parameters);
  return 0;
}

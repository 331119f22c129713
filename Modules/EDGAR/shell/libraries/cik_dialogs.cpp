#include "Modules/EDGAR/shell/libraries/cik_dialogs.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/submission/edgar_strings.h"

namespace {

constexpr int CIK_GRID = 301, CIK_SROS_LIST = 302, CIK_TYPE_COMBO = 303, CIK_INV_COMBO = 219, CIK_ACC_COMBO = 220,
              CIK_GROUP_COMBO = 225;
constexpr int CIK_GRID_SELECTION_CHANGED = 1, CIK_GRID_DOUBLE_CLICK = 2;

const char* const CIK_TYPE_ITEMS[] = {"Unknown", "Company", "Individual", "Agent"};
const char CIK_TYPE_LETTERS[] = "UCIA";
constexpr int CIK_INV_ITEMS = 9;  // the filer descriptions, "Not an Investment Company" left out

struct cik_text_control_s {
  int id;
  int32_t cik_entry_s::*field;
};
const cik_text_control_s CIK_TEXT_CONTROLS[] = {
    {209, &cik_entry_s::name},    {201, &cik_entry_s::cik},      {210, &cik_entry_s::file_num},
    {202, &cik_entry_s::ccc},     {211, &cik_entry_s::irs},      {217, &cik_entry_s::emails},
    {218, &cik_entry_s::ticker},  {226, &cik_entry_s::fye},      {203, &cik_entry_s::contact},
    {204, &cik_entry_s::phone},   {212, &cik_entry_s::street1},  {213, &cik_entry_s::street2},
    {214, &cik_entry_s::city},    {215, &cik_entry_s::state},    {216, &cik_entry_s::zip},
    {205, &cik_entry_s::comments}};
struct cik_flag_control_s {
  int id;
  uint8_t cik_entry_s::*field;
};
const cik_flag_control_s CIK_FLAG_CONTROLS[] = {{221, &cik_entry_s::flag_well},     {222, &cik_entry_s::flag_voluntary},
                                                {223, &cik_entry_s::flag_shell},    {224, &cik_entry_s::flag_smaller},
                                                {227, &cik_entry_s::flag_emerging}, {228, &cik_entry_s::flag_extended}};

const edgar_strings::code_list* cik_list(int first_id) { return edgar_strings::find_code_list(first_id); }

}  // namespace

namespace cik_dialogs {

sort_state_s& sort_state() {
  static sort_state_s state;
  return state;
}

void fill_grid(dialog_page* page, cik_library* library) {
  HWND d = page->hw_page;
  static const char* const headings[] = {"Entry Name", "CIK", "CCC", "Contact Name", "Type", "Group", nullptr};
  static const int positions[] = {100, 150, 190, 270, 300, 400, 0};
  static const uint32_t flags[] = {0x20410, 0x20410, 0x20410, 0x20410, 0x20410, 0x20410, 0};
  dc_ctrl::reset_content(d, CIK_GRID, 0);
  dc_ctrl::set_column_headings(d, CIK_GRID, headings);
  dc_ctrl::set_column_positions(d, CIK_GRID, positions, 0);
  dc_ctrl::set_column_flags(d, CIK_GRID, flags);
  std::string row;
  for (size_t i = 0; i < library->entries.size(); ++i) {
    const cik_entry_s& e = library->entries[i];
    if (e.deleted) continue;
    const cik_text_pool& s = library->strings;
    row.clear();
    row.append(s.get(e.name)).append("\t").append(s.get(e.cik)).append("\t").append(s.get(e.ccc)).append("\t");
    row.append(s.get(e.contact)).append("\t").push_back(CIK_TYPE_LETTERS[e.type <= 3 ? e.type : 0]);
    row.append("\t").append(s.get(e.group));
    const int at = dc_ctrl::add_string(d, CIK_GRID, row.c_str(), 0);
    if (at >= 0) dc_ctrl::set_row_data(d, CIK_GRID, at, static_cast<unsigned long>(i));
  }
  const sort_state_s& sort = sort_state();
  dc_ctrl::sort_set_state(d, CIK_GRID, sort.column, sort.direction);
}

void load_lists(dialog_page* page) {
  page->lb_reset(CIK_SROS_LIST);
  if (const auto* sros = cik_list(edgar_strings::sro))
    for (int i = 0; i < sros->count; ++i) page->lb_add_string(CIK_SROS_LIST, sros->texts[i]);
  page->cb_reset(CIK_TYPE_COMBO);
  for (const char* item : CIK_TYPE_ITEMS) page->cb_add_string(CIK_TYPE_COMBO, item);
  page->cb_reset(CIK_INV_COMBO);
  page->cb_add_string(CIK_INV_COMBO, "");
  if (const auto* labels = cik_list(edgar_strings::investment_type_label))
    for (int i = 0; i < labels->count && i < CIK_INV_ITEMS; ++i) page->cb_add_string(CIK_INV_COMBO, labels->texts[i]);
  page->cb_reset(CIK_ACC_COMBO);
  page->cb_add_string(CIK_ACC_COMBO, "");
  if (const auto* statuses = cik_list(edgar_strings::accelerated_status))
    for (int i = 0; i < statuses->count; ++i) page->cb_add_string(CIK_ACC_COMBO, statuses->texts[i]);
}

void fill_controls(dialog_page* page, cik_library* library, const cik_entry_s* entry) {
  const cik_entry_s blank = cik_entry_s::blank();
  const cik_entry_s& e = entry != nullptr ? *entry : blank;
  const cik_text_pool& s = library->strings;
  for (const auto& c : CIK_TEXT_CONTROLS) page->tc_set(c.id, s.get(e.*c.field));
  page->cb_select_lb_item(CIK_TYPE_COMBO, e.type <= 3 ? e.type : 0);
  page->cb_select_lb_item(CIK_INV_COMBO, e.inv_type >= 0 && e.inv_type < CIK_INV_ITEMS ? e.inv_type + 1 : 0);
  page->cb_select_lb_item(CIK_ACC_COMBO, e.acc_status + 1);
  for (const auto& f : CIK_FLAG_CONTROLS) page->bc_set(f.id, e.*f.field ? 1 : 0);
  page->cb_set_edit_text(CIK_GROUP_COMBO, s.get(e.group));
  const int count = page->lb_get_item_count(CIK_SROS_LIST);
  for (int i = 0; i < count; ++i) page->lb_multi_select_set_state(CIK_SROS_LIST, 0, i);
  for (int n = 0; n < CIK_SROS_SLOTS && e.sros[n] != -1; ++n)
    if (e.sros[n] >= 0 && e.sros[n] < count) page->lb_multi_select_set_state(CIK_SROS_LIST, 1, e.sros[n]);
}

const cik_entry_s* selected_entry(dialog_page* page, cik_library* library) {
  const int row = dc_ctrl::get_row_selection(page->hw_page, CIK_GRID);
  if (row < 0) return nullptr;
  const int index = dc_ctrl::get_row_data(page->hw_page, CIK_GRID, row);
  if (index < 0 || static_cast<size_t>(index) >= library->entries.size()) return nullptr;
  return &library->entries[static_cast<size_t>(index)];
}

}  // namespace cik_dialogs

cik_rdr_dlg::cik_rdr_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "CIKReaderDlg");
}

int cik_rdr_dlg::load() {
  cik_dialogs::fill_grid(this, library);
  cik_dialogs::load_lists(this);
  const cik_entry_s* entry = cik_dialogs::selected_entry(this, library);
  cik_dialogs::fill_controls(this, library, entry);
  if (entry == nullptr)
    button_ok_disable();
  else
    button_ok_enable();
  return 1;
}

int cik_rdr_dlg::action() {
  if (c_id != CIK_GRID) return 0;
  if (c_ac == CIK_GRID_SELECTION_CHANGED) {
    const cik_entry_s* entry = cik_dialogs::selected_entry(this, library);
    cik_dialogs::fill_controls(this, library, entry);
    if (entry == nullptr)
      button_ok_disable();
    else
      button_ok_enable();
  } else if (c_ac == CIK_GRID_DOUBLE_CLICK) {
    post_ok();
  }
  return 0;
}

int cik_rdr_dlg::validate() {
  const int state = dc_ctrl::sort_get_state(hw_page, CIK_GRID);
  if (state >= 0) {
    cik_dialogs::sort_state().column = state & 0xFFFF;
    cik_dialogs::sort_state().direction = (state >> 16) & 0xFFFF;
  }
  return 0;
}

int cik_rdr_dlg::ok() {
  if (const cik_entry_s* entry = cik_dialogs::selected_entry(this, library)) library->last = *entry;
  return 0;
}

int cik_rdr_dlg::cancel() {
  library->close();
  return 0;
}

int cik_library::run_reader() {
  if (const int code = open(0, 0); code < 0) return code;
  cik_rdr_dlg page;
  page.library = this;
  ::dialog box;
  box.hinstance = library_dialogs::module();
  box.mode = ::dialog::MODAL;
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  close();
  return result < 0 ? result : 0;
}

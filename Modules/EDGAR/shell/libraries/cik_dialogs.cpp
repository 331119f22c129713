#include "Modules/EDGAR/shell/libraries/cik_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/file_save.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/sec_data_dlg.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"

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

bool check_value(uint32_t token, const char* label, std::string* value, int cut) {
  auto check = std::make_unique<qvxedgar_validate_s>();
  std::memset(check.get(), 0, sizeof *check);
  for (int& sel : check->selection) sel = -1;
  check->token = token;
  check->truncate = cut;
  std::snprintf(check->label, sizeof check->label, "%s", label);
  const size_t length = std::min<size_t>(value->size(), qvxedgar_validate_s::VALUE_LIMIT);
  std::memcpy(check->value, value->data(), length);
  check->value[length] = 0;
  if (qvxedgar::validate_by_token(check.get()) < 0) return false;
  *value = check->value;
  return true;
}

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
  const int result = library_dialogs::run_modal(&page);
  close();
  return result < 0 ? result : 0;
}

// ---- The manager ----

namespace {

constexpr int CIK_ADD = 101, CIK_REMOVE = 102, CIK_APPLY = 103, CIK_TOOLS = 104, CIK_CLEAR = 105;
constexpr int CIK_TEXT_LIMIT_SHORT = 512, CIK_TEXT_LIMIT_LONG = 1 << 20;
constexpr int CIK_SROS_NONE = 0;

struct cik_checked_control_s {
  int id;
  int32_t cik_entry_s::*field;
  uint32_t token;  // 0: not checked
  const char* label;
  int limit;
};
// In the order the fields are taken.
const cik_checked_control_s CIK_MANAGER_TEXTS[] = {
    {209, &cik_entry_s::name, 0x100000b7, "Entry Name", CIK_TEXT_LIMIT_SHORT},
    {203, &cik_entry_s::contact, 0x100000e3, "Contact Name", CIK_TEXT_LIMIT_SHORT},
    {204, &cik_entry_s::phone, 0x100000f6, "Phone Number", CIK_TEXT_LIMIT_SHORT},
    {212, &cik_entry_s::street1, 0, nullptr, CIK_TEXT_LIMIT_SHORT},
    {213, &cik_entry_s::street2, 0, nullptr, CIK_TEXT_LIMIT_SHORT},
    {214, &cik_entry_s::city, 0, nullptr, CIK_TEXT_LIMIT_SHORT},
    {215, &cik_entry_s::state, 0, nullptr, CIK_TEXT_LIMIT_SHORT},
    {216, &cik_entry_s::zip, 0, nullptr, CIK_TEXT_LIMIT_SHORT},
    {201, &cik_entry_s::cik, 0x100000b5, "CIK", CIK_TEXT_LIMIT_SHORT},
    {210, &cik_entry_s::file_num, 0x100000b0, "File Number", CIK_TEXT_LIMIT_SHORT},
    {202, &cik_entry_s::ccc, 0x100000b3, "CCC", CIK_TEXT_LIMIT_SHORT},
    {211, &cik_entry_s::irs, 0x100000ca, "IRS Number", CIK_TEXT_LIMIT_SHORT},
    {218, &cik_entry_s::ticker, 0, nullptr, CIK_TEXT_LIMIT_SHORT},
    {205, &cik_entry_s::comments, 0, nullptr, CIK_TEXT_LIMIT_LONG},
    {226, &cik_entry_s::fye, 0x100000bc, "FYE", CIK_TEXT_LIMIT_SHORT},
};

bool cik_dialog_check(uint32_t token, const char* label, std::string* value) {
  return cik_dialogs::check_value(token, label, value, 0);
}

std::string cik_control_text(dialog_page* page, int id, int limit) {
  std::string text(static_cast<size_t>(limit), '\0');
  page->tc_get(id, text.data(), limit);
  text.resize(std::strlen(text.c_str()));
  return text;
}

const char* cik_or_blank(const char* text) { return text[0] != 0 ? text : "(blank)"; }

}  // namespace

cik_man_dlg::cik_man_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "LibraryManDlg");
  for (int32_t& slot : previous_sros) slot = -1;
}

void cik_man_dlg::set_buttons() {
  const bool selected = cik_dialogs::selected_entry(this, library) != nullptr;
  for (int id : {CIK_ADD, CIK_APPLY, CIK_REMOVE, CIK_TOOLS}) ctrl_enable(id);
  if (!selected) {
    ctrl_disable(CIK_APPLY);
    ctrl_disable(CIK_REMOVE);
  }
  if (library->read_only)
    for (int id : {CIK_ADD, CIK_APPLY, CIK_REMOVE, CIK_TOOLS}) ctrl_disable(id);
}

int cik_man_dlg::load() {
  cik_dialogs::fill_grid(this, library);
  cik_dialogs::load_lists(this);
  cb_reset(CIK_GROUP_COMBO);
  for (int32_t group : library->groups) cb_add_string(CIK_GROUP_COMBO, library->strings.get(group));
  set_buttons();
  return 1;
}

void cik_man_dlg::clear_controls() {
  dc_ctrl::set_row_selection(hw_page, CIK_GRID, -1);
  cik_dialogs::fill_controls(this, library, nullptr);
  for (int32_t& slot : previous_sros) slot = -1;
}

int cik_man_dlg::entry_from_controls(cik_entry_s* entry) {
  *entry = cik_entry_s::blank();
  cik_text_pool& strings = library->strings;
  const size_t mark = strings.size();
  bool any_text = false;
  for (const auto& c : CIK_MANAGER_TEXTS) {
    std::string text = cik_control_text(this, c.id, c.limit);
    if (text.empty()) continue;
    any_text = true;
    if (c.token != 0 && !cik_dialog_check(c.token, c.label, &text)) {
      ctrl_focus(c.id);
      strings.truncate(mark);
      return ERROR_CANCEL;
    }
    entry->*c.field = strings.add(text);
  }
  entry->type = static_cast<uint8_t>(std::max(0, cb_get_lb_current_selection(CIK_TYPE_COMBO)));
  // The e-mail addresses, each checked, the whole text stored as typed.
  const std::string emails = cik_control_text(this, 217, CIK_TEXT_LIMIT_LONG);
  if (!emails.empty()) {
    any_text = true;
    size_t at = 0;
    int position = 0;
    while (at <= emails.size()) {
      size_t end = emails.find_first_of(";,", at);
      if (end == std::string::npos) end = emails.size();
      std::string address = emails.substr(at, end - at);
      address.erase(0, address.find_first_not_of(" \t"));
      char label[32];
      std::snprintf(label, sizeof label, "Email %d", ++position);
      if (!address.empty() && !cik_dialog_check(0x100000c5, label, &address)) {
        ctrl_focus(217);
        strings.truncate(mark);
        return ERROR_CANCEL;
      }
      at = end + 1;
    }
    entry->emails = strings.add(emails);
  }
  entry->inv_type = cb_get_lb_current_selection(CIK_INV_COMBO) - 1;
  entry->acc_status = cb_get_lb_current_selection(CIK_ACC_COMBO) - 1;
  if (entry->inv_type < -1) entry->inv_type = -1;
  if (entry->acc_status < -1) entry->acc_status = -1;
  for (const auto& f : CIK_FLAG_CONTROLS) entry->*f.field = bc_get(f.id) == 1 ? 1 : 0;
  const std::string group = cik_control_text(this, CIK_GROUP_COMBO, CIK_TEXT_LIMIT_LONG);
  if (!group.empty()) {
    any_text = true;
    entry->group = strings.add(group);
  }
  int selected[CIK_SROS_SLOTS + 1];
  const int count = std::min(lb_multi_get_select_list(CIK_SROS_LIST, CIK_SROS_SLOTS, selected), CIK_SROS_SLOTS);
  for (int n = 0; n < count; ++n) entry->sros[n] = selected[n];
  if (!any_text) {
    strings.truncate(mark);
    return 1;
  }
  return 0;
}

int cik_man_dlg::duplicate_of(const cik_entry_s& entry, int except) {
  const cik_text_pool& s = library->strings;
  for (size_t i = 0; i < library->entries.size(); ++i) {
    const cik_entry_s& other = library->entries[i];
    if (other.deleted || static_cast<int>(i) == except) continue;
    if (strcasecmp(s.get(other.cik), s.get(entry.cik)) == 0 && strcasecmp(s.get(other.file_num), s.get(entry.file_num)) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

int cik_man_dlg::add_entry() {
  const size_t mark = library->strings.size();
  cik_entry_s entry;
  const int built = entry_from_controls(&entry);
  if (built < 0) return built;
  if (built == 1) return 0;
  const int other = duplicate_of(entry, -1);
  if (other >= 0) {
    const cik_text_pool& s = library->strings;
    const cik_entry_s& old = library->entries[static_cast<size_t>(other)];
    const int answer = mb::query_yes_no(edgar_strings::instance(), 6107, cik_or_blank(s.get(old.cik)),
                                        cik_or_blank(s.get(old.file_num)));
    if (answer != mb::IDYES) {
      library->strings.truncate(mark);
      return ERROR_CANCEL;
    }
    library->entries[static_cast<size_t>(other)] = entry;
  } else {
    library->entries.push_back(entry);
  }
  if (!library->strings.empty_at(entry.group) && library->find_group(entry.group) < 0) {
    library->groups.push_back(entry.group);
    cb_add_string(CIK_GROUP_COMBO, library->strings.get(entry.group));
  }
  cik_dialogs::fill_grid(this, library);
  return 0;
}

int cik_man_dlg::apply_entry() {
  const cik_entry_s* selected = cik_dialogs::selected_entry(this, library);
  if (selected == nullptr) return 0;
  const int index = static_cast<int>(selected - library->entries.data());
  const size_t mark = library->strings.size();
  cik_entry_s entry;
  const int built = entry_from_controls(&entry);
  if (built < 0) return built;
  if (built == 1) return 0;
  const int other = duplicate_of(entry, index);
  int target = index;
  if (other >= 0) {
    const cik_text_pool& s = library->strings;
    const cik_entry_s& old = library->entries[static_cast<size_t>(other)];
    const int answer = mb::query_yes_no(edgar_strings::instance(), 6107, cik_or_blank(s.get(old.cik)),
                                        cik_or_blank(s.get(old.file_num)));
    if (answer != mb::IDYES) {
      library->strings.truncate(mark);
      return 0;
    }
    target = other;
  }
  library->entries[static_cast<size_t>(target)] = entry;
  if (!library->strings.empty_at(entry.group) && library->find_group(entry.group) < 0) {
    library->groups.push_back(entry.group);
    cb_add_string(CIK_GROUP_COMBO, library->strings.get(entry.group));
  }
  const int row = dc_ctrl::get_row_selection(hw_page, CIK_GRID);
  cik_dialogs::fill_grid(this, library);
  dc_ctrl::set_row_selection(hw_page, CIK_GRID, row);
  return 0;
}

void cik_man_dlg::sros_changed() {
  if (cik_dialogs::selected_entry(this, library) == nullptr) return;
  int selected[CIK_SROS_SLOTS + 1];
  const int count = std::min(lb_multi_get_select_list(CIK_SROS_LIST, CIK_SROS_SLOTS, selected), CIK_SROS_SLOTS);
  bool none = false, exchange = false;
  for (int n = 0; n < count; ++n) (selected[n] == CIK_SROS_NONE ? none : exchange) = true;
  if (none && exchange) {
    const int items = lb_get_item_count(CIK_SROS_LIST);
    if (previous_sros[0] != CIK_SROS_NONE) {
      for (int i = 0; i < items; ++i) lb_multi_select_set_state(CIK_SROS_LIST, i == CIK_SROS_NONE ? 1 : 0, i);
    } else {
      lb_multi_select_set_state(CIK_SROS_LIST, 0, CIK_SROS_NONE);
    }
  }
  for (int32_t& slot : previous_sros) slot = -1;
  const int now = std::min(lb_multi_get_select_list(CIK_SROS_LIST, CIK_SROS_SLOTS, selected), CIK_SROS_SLOTS);
  for (int n = 0; n < now; ++n) previous_sros[n] = selected[n];
}

int cik_man_dlg::action() {
  switch (c_id) {
    case CIK_ADD:
      if (add_entry() == 0) {
        changed = 1;
        clear_controls();
      }
      break;
    case CIK_CLEAR:
      clear_controls();
      break;
    case CIK_REMOVE:
      if (const cik_entry_s* selected = cik_dialogs::selected_entry(this, library)) {
        const int rows = dc_ctrl::get_row_count(hw_page, CIK_GRID);
        library->entries[static_cast<size_t>(selected - library->entries.data())].deleted = 1;
        dc_ctrl::delete_row(hw_page, CIK_GRID, dc_ctrl::get_row_selection(hw_page, CIK_GRID));
        changed = 1;
        dc_ctrl::set_row_selection(hw_page, CIK_GRID, rows - 1);
        cik_dialogs::fill_controls(this, library, cik_dialogs::selected_entry(this, library));
      }
      break;
    case CIK_APPLY:
      if (apply_entry() == 0) {
        changed = 1;
        cik_dialogs::fill_controls(this, library, cik_dialogs::selected_entry(this, library));
      }
      break;
    case CIK_TOOLS:
      tools();
      break;
    case 10831:
    case 10832:
    case 10833:
    case 10834:
    case 10835:
    case 10836:
    case 10837:
    case 10838:
    case 10839:
    case 10840:
      run_tool(c_id);
      break;
    case CIK_GRID:
      if (c_ac == CIK_GRID_SELECTION_CHANGED) {
        const cik_entry_s* entry = cik_dialogs::selected_entry(this, library);
        cik_dialogs::fill_controls(this, library, entry);
        for (int32_t& slot : previous_sros) slot = -1;
        if (entry != nullptr) std::memcpy(previous_sros, entry->sros, sizeof previous_sros);
      }
      break;
    case CIK_SROS_LIST:
      if (c_ac == 1) sros_changed();
      break;
    default:
      break;
  }
  set_buttons();
  return 0;
}

int cik_man_dlg::tools() {
  win::HMENU menu = nullptr, popup = nullptr;
  if (const int code = library_dialogs::load_popup("CIKLibToolsMnu", "cik_lib_dlg::tools", &menu, &popup); code < 0)
    return code;
  const win::POINT corner = library_dialogs::below(hw_page, CIK_TOOLS);
  const int command = static_cast<int>(win::TrackPopupMenu(
      popup, win::TPM_LEFTALIGN | win::TPM_TOPALIGN | win::TPM_RETURNCMD, corner.x, corner.y, 0, hw_page, nullptr));
  win::DestroyMenu(menu);
  return command > 0 ? run_tool(command) : 0;
}

int cik_man_dlg::run_tool(int command) {
  int code = 0;
  bool imported = false;
  switch (command) {
    case 10831:
      return password_dlg::change_password(library);
    case 10832:
    case 10833: {
      std::string text;
      library->export_csv(&text, 1);
      return library->put_csv(hw_page, text, command == 10832);
    }
    case 10834:
    case 10835:
    case 10838:
    case 10839: {
      const int replace = command == 10834 || command == 10835 ? 1 : 0;
      code = library->take_csv(command == 10834 || command == 10838,
                               [&](HANDLE file) { return library->import_csv_file(file, replace); });
      imported = code >= 0;
      break;
    }
    case 10837:
    case 10840:
      code = library->import_xml(command == 10837 ? 1 : 0);
      imported = code >= 0;
      break;
    case 10836:
      return retrieve_sec_data();
    default:
      return 0;
  }
  if (imported) {
    library->modified = 1;
    changed = 1;
    cik_dialogs::fill_grid(this, library);
  }
  return code;
}

int cik_man_dlg::retrieve_sec_data() {
  cik_text_pool& strings = library->strings;
  const size_t mark = strings.size();
  cik_entry_s found = cik_entry_s::blank();
  for (const auto& c : CIK_TEXT_CONTROLS) found.*c.field = -1;
  found.type = 0;
  const int code = sec_data::run(&strings, &found);
  if (code >= 0) {
    static const int filled[] = {201, 202, 209, 212, 213, 214, 215, 216, 203, 204, 211, 210, 218};
    for (const auto& c : CIK_TEXT_CONTROLS)
      for (int id : filled)
        if (c.id == id) tc_set(id, strings.get(found.*c.field));
    cb_select_lb_item(CIK_TYPE_COMBO, found.type <= 3 ? found.type : 0);
  }
  strings.truncate(mark);
  return code < 0 ? code : 0;
}

int cik_man_dlg::validate() {
  const int state = dc_ctrl::sort_get_state(hw_page, CIK_GRID);
  if (state >= 0) {
    cik_dialogs::sort_state().column = state & 0xFFFF;
    cik_dialogs::sort_state().direction = (state >> 16) & 0xFFFF;
  }
  return 0;
}

int cik_man_dlg::ok() {
  if (changed == 1) library->modified = 1;
  if (const cik_entry_s* entry = cik_dialogs::selected_entry(this, library)) library->last = *entry;
  return 0;
}

int cik_man_dlg::cancel() {
  if (changed == 1) library->modified = 1;
  const int code = library->check_close(this);
  if (code < 0) return code;
  library->header_dirty = 0;
  library->modified = 0;
  library->close();
  library->data_time = 0;
  return 0;
}

int cik_library::run_editor() {
  if (const int code = open_for_editing(password_dlg::prompt); code < 0) return code;
  cik_man_dlg page;
  page.library = this;
  const int result = library_dialogs::run_modal(&page);
  const int closed = close();
  if (result < 0) return result;
  return closed < 0 ? closed : 0;
}

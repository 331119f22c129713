// The reporting-owner library's manager: the owners in a grid, the current
// owner's fields with Add, Apply, Clear and Remove, its relations through
// the relations dialog, copying and pasting relations as CSV, and the
// Tools menu (password, SEC data, the CIK library, export, the imports).
#include <cstring>
#include <string>
#include <strings.h>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/xstring_names.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Modules/EDGAR/shell/libraries/cik_dialogs.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/ro_dialogs.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/shell/libraries/ro_section16_import.h"
#include "Modules/EDGAR/shell/libraries/sec_data_dlg.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_save.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

// `action` dispatches on these ids and set_buttons switches the buttons by them.
constexpr int MAN_ADD = 101, MAN_REMOVE = 102, MAN_APPLY = 103, MAN_CLEAR = 104, MAN_TOOLS = 105, MAN_RELATIONS = 106,
              MAN_COPY = 107, MAN_PASTE = 108, MAN_GRID = 301;
constexpr int MAN_TEXT_LIMIT = 512;
constexpr uint32_t MAN_TOKEN_CIK = 0x100000B5, MAN_TOKEN_CCC = 0x100000B3, MAN_TOKEN_NAME = 0x100000B7;

// One row ties an edit control to an owner field through a member pointer. show_owner and
// owner_from_fields both walk the table, so a field added here is shown and stored by both.
struct man_field_s {
  int id;
  int32_t ro_owner_s::*field;
  uint32_t token;  // 0: not checked
  const char* label;
};
// In the order the fields are taken.
const man_field_s MAN_FIELDS[] = {
    {204, &ro_owner_s::name, MAN_TOKEN_NAME, "Entry Name"}, {212, &ro_owner_s::street1, 0, nullptr},
    {213, &ro_owner_s::street2, 0, nullptr},                {214, &ro_owner_s::city, 0, nullptr},
    {215, &ro_owner_s::state, 0, nullptr},                  {216, &ro_owner_s::zip, 0, nullptr},
    {201, &ro_owner_s::cik, MAN_TOKEN_CIK, "CIK"},          {203, &ro_owner_s::ccc, MAN_TOKEN_CCC, "CCC"},
};

// The buffer starts as all NULs and is cut at the first one left after the read, so the result
// holds just the typed text.
std::string man_control_text(dialog_page* page, int id) {
  std::string text(MAN_TEXT_LIMIT, '\0');
  page->tc_get(id, text.data(), MAN_TEXT_LIMIT);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Used in the question about a duplicate CIK, where the CIK may be missing: two owners without one
// count as duplicates.
const char* man_or_blank(const char* text) { return text[0] != 0 ? text : "(blank)"; }

}  // namespace

namespace ro_dialogs {

// Lives as long as the program, so the order chosen in one run of the dialog is there in the next:
// validate stores it and fill_grid applies it.
sort_state_s& sort_state() {
  static sort_state_s state;
  return state;
}

// Returns the chosen command, 0 when nothing was chosen, or the negative code of a menu that
// couldn't be loaded.
int track_tools(HWND page, int button_id, const char* menu_name, const char* failing) {
  win::HMENU menu = nullptr, popup = nullptr;
  if (const int code = library_dialogs::load_popup(menu_name, failing, &menu, &popup); code < 0) return code;
  const win::POINT corner = library_dialogs::below(page, button_id);
  int command = 0;
  auto* support = static_cast<menu_support*>(support::app()->menu);
  // The application's menu support is used only when it exists and there is a frame window;
  // otherwise the menu is tracked directly. TPM_RETURNCMD makes TrackPopupMenu return the command
  // instead of posting it to the page.
  if (support != nullptr && support::app()->hwFrame != nullptr) {
    support->set_menu_state(popup);
    command = support->track_popup_return_code(popup, &corner);
  } else {
    command = static_cast<int>(win::TrackPopupMenu(popup, win::TPM_LEFTALIGN | win::TPM_TOPALIGN | win::TPM_RETURNCMD,
                                                   corner.x, corner.y, 0, page, nullptr));
  }
  win::DestroyMenu(menu);
  return command > 0 ? command : 0;
}

int retrieve_sec_data(HWND owner_window, const char* cik, std::string fields[9]) {
  (void)owner_window;  // the dialog is modal to the active window
  sec_data::found_s found;
  if (const int code = sec_data::run(&found, cik); code < 0) return code;
  // Callers index the result by this order: CIK, CCC, name, the five address parts, ticker. On an
  // error the caller's array is left untouched.
  const std::string* texts[9] = {&found.cik,             &found.ccc,           &found.name,
                                 &found.address.street1, &found.address.street2, &found.address.city,
                                 &found.address.state,   &found.address.zip,   &found.ticker};
  for (int i = 0; i < 9; ++i) fields[i] = *texts[i];
  return 0;
}

}  // namespace ro_dialogs

ro_man_dlg::ro_man_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "RoLibraryManDlg");
}

// Builds the five tab-separated columns in the order of the headings in fill_grid.
std::string ro_man_dlg::row_text(int position) {
  const ro_owner_s& o = library->owners[static_cast<size_t>(position)];
  char first[1024] = {}, last[1024] = {};
  const char* name = library->text(o.name);
  // The length test keeps both parts within the 1024-byte buffers. A name that is too long or
  // can't be split leaves the two name columns empty.
  if (std::strlen(name) >= 1024 || xString::split_person_name(name, first, last) < 0) first[0] = last[0] = 0;
  std::string row = std::string(last) + "\t" + first + "\t" + library->text(o.cik) + "\t" + library->text(o.ccc) + "\t";
  if (o.relation_count <= 0) return row + "None";
  // Issuer CIKs are joined in table order, so relations to 11 and 22 show as "11, 22".
  for (int k = 0; k < o.relation_count && k < RO_MAX_RELATIONS; ++k) {
    if (k > 0) row += ", ";
    row += library->text(o.relations[k].issuer_cik);
  }
  return row;
}

// Rebuilds the grid from the table, so callers that want a row selected afterwards must select it
// again.
void ro_man_dlg::fill_grid() {
  HWND d = hw_page;
  static const char* const headings[] = {"Last Name", "First Name", "CIK", "CCC", "Relations", nullptr};
  static const int positions[] = {50, 100, 150, 190, 200, 0};
  static const uint32_t flags[] = {0x20410, 0x20410, 0x20410, 0x20410, 0x20410, 0};
  dc_ctrl::reset_content(d, MAN_GRID, 0);
  dc_ctrl::set_column_headings(d, MAN_GRID, headings);
  dc_ctrl::set_column_positions(d, MAN_GRID, positions, 0);
  dc_ctrl::set_column_flags(d, MAN_GRID, flags);
  for (size_t i = 0; i < library->owners.size(); ++i) {
    if (library->owners[i].deleted) continue;
    const int at = dc_ctrl::add_string(d, MAN_GRID, row_text(static_cast<int>(i)).c_str(), 0);
    // Row numbers differ from owner positions once an owner is deleted or the grid is sorted, so
    // each row carries its position. With owner 1 of 0, 1, 2 deleted, the second row added carries
    // 2.
    if (at >= 0) dc_ctrl::set_row_data(d, MAN_GRID, at, static_cast<unsigned long>(i));
  }
  const ro_dialogs::sort_state_s& sort = ro_dialogs::sort_state();
  dc_ctrl::sort_set_state(d, MAN_GRID, sort.column, sort.direction);
}

// Gives the position in `owners`, not the grid row. No selection, a position outside the table and
// a deleted owner all give -1, so a result of 0 or more can be used as an index directly.
int ro_man_dlg::selected_owner() {
  const int row = dc_ctrl::get_row_selection(hw_page, MAN_GRID);
  if (row < 0) return -1;
  const int position = dc_ctrl::get_row_data(hw_page, MAN_GRID, row);
  if (position < 0 || static_cast<size_t>(position) >= library->owners.size()) return -1;
  return library->owners[static_cast<size_t>(position)].deleted ? -1 : position;
}

// Finds the row by the position it carries; a negative position clears the selection.
void ro_man_dlg::select_owner(int position) {
  const int row = position >= 0 ? dc_ctrl::find_row_data(hw_page, MAN_GRID, static_cast<unsigned long>(position), 0) : -1;
  dc_ctrl::set_row_selection(hw_page, MAN_GRID, row);
}

// A negative position empties all the fields.
void ro_man_dlg::show_owner(int position) {
  const ro_owner_s* o = position >= 0 ? &library->owners[static_cast<size_t>(position)] : nullptr;
  for (const man_field_s& f : MAN_FIELDS) tc_set(f.id, o != nullptr ? library->text(o->*f.field) : "");
  // Must follow the loop: setting an edit control's text raises EN_CHANGE too, and `action` turns
  // that into edited = 1.
  edited = 0;
}

// Later steps overrule earlier ones: everything is enabled first, then what needs a selection is
// switched off, then what would change a read-only library. Paste thus needs CSV on the clipboard,
// a selected owner and a writable library, while Relations and Copy stay available when read-only.
void ro_man_dlg::set_buttons() {
  const bool selected = selected_owner() >= 0;
  for (int id : {MAN_ADD, MAN_APPLY, MAN_REMOVE, MAN_RELATIONS, MAN_COPY, MAN_TOOLS}) ctrl_enable(id);
  if (clipboard::csv_available() > 0) ctrl_enable(MAN_PASTE);
  else ctrl_disable(MAN_PASTE);
  if (!selected)
    for (int id : {MAN_APPLY, MAN_REMOVE, MAN_RELATIONS, MAN_COPY, MAN_PASTE}) ctrl_disable(id);
  if (library->read_only)
    for (int id : {MAN_ADD, MAN_APPLY, MAN_REMOVE, MAN_TOOLS, MAN_PASTE}) ctrl_disable(id);
}

int ro_man_dlg::load() {
  fill_grid();
  set_buttons();
  return 1;
}

// Returns 0 when the owner is filled, 1 when all fields are blank and ERROR_CANCEL when a check
// refuses a value. Only the eight text fields are written, so the caller must set up the rest of
// the record first.
int ro_man_dlg::owner_from_fields(ro_owner_s* owner) {
  cik_text_pool& strings = library->strings;
  const size_t mark = strings.size();
  bool any = false;
  for (const man_field_s& f : MAN_FIELDS) {
    std::string text = man_control_text(this, f.id);
    if (text.empty()) {
      owner->*f.field = -1;
      continue;
    }
    any = true;
    // The check gets the text by pointer, and what it leaves there is what is stored. Blank fields
    // never get this far.
    if (f.token != 0 && !cik_dialogs::check_value(f.token, f.label, &text, 1)) {
      ctrl_focus(f.id);
      // Drops the texts added for earlier fields. *owner may still hold their offsets, so callers
      // must discard it on any result but 0.
      strings.truncate(mark);
      return ERROR_CANCEL;
    }
    owner->*f.field = strings.add(text);
  }
  if (!any) {
    strings.truncate(mark);
    return 1;
  }
  return 0;
}

// Another live owner (not `except`) whose CIK equals `cik` without case;
// two missing CIKs are equal. -1 when none.
static int man_duplicate_of(const ro_library& lib, const char* cik, int except) {
  for (size_t i = 0; i < lib.owners.size(); ++i) {
    const ro_owner_s& other = lib.owners[i];
    if (other.deleted || static_cast<int>(i) == except) continue;
    if (strcasecmp(lib.text(other.cik), cik) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Returns 0 when the table changed, 1 when there was nothing to add and a negative code when
// refused. `action` acts only on 0; validate keeps the dialog open on a negative code.
int ro_man_dlg::add_owner() {
  const size_t mark = library->strings.size();
  ro_owner_s fresh;
  std::memset(&fresh, 0, sizeof fresh);
  const int built = owner_from_fields(&fresh);
  if (built < 0) return built;
  if (built == 1) return 1;
  const char* cik = library->text(fresh.cik);
  const int other = man_duplicate_of(*library, cik, -1);
  int position;
  if (other >= 0) {
    if (mb::query_yes_no(edgar_strings::instance(), 6105, man_or_blank(cik)) != mb::IDYES) {
      // The new texts are still the last in the pool, so cutting back to the mark removes exactly
      // those.
      library->strings.truncate(mark);
      return ERROR_CANCEL;
    }
    // Replaces the whole record, relations included, since `fresh` has a relation_count of 0. The
    // position stays the same.
    library->owners[static_cast<size_t>(other)] = fresh;
    position = other;
  } else {
    library->owners.push_back(fresh);
    position = static_cast<int>(library->owners.size() - 1);
  }
  fill_grid();
  select_owner(position);
  return 0;
}

int ro_man_dlg::apply_owner() {
  const int selected = selected_owner();
  if (selected < 0) return 1;
  const size_t mark = library->strings.size();
  // Starts from a copy so that the relations survive; owner_from_fields overwrites only the eight
  // texts. The table itself is untouched until all checks and the question have passed.
  ro_owner_s work = library->owners[static_cast<size_t>(selected)];
  const int built = owner_from_fields(&work);
  if (built != 0) return built;
  // The selected owner is excluded, as it would otherwise match itself whenever the CIK is
  // unchanged.
  const int other = man_duplicate_of(*library, library->text(work.cik), selected);
  int target = selected;
  if (other >= 0) {
    if (mb::query_yes_no(edgar_strings::instance(), 6105, man_or_blank(library->text(work.cik))) != mb::IDYES) {
      library->strings.truncate(mark);
      return 1;
    }
    target = other;
  }
  library->owners[static_cast<size_t>(target)] = work;
  fill_grid();
  select_owner(selected);
  return 0;
}

void ro_man_dlg::relations() {
  const int position = selected_owner();
  if (position < 0) return;
  ro_rel_dlg page;
  page.library = library;
  // Points into the `owners` vector, so nothing may add an owner while the dialog runs. Afterwards
  // only the position is used.
  page.owner = &library->owners[static_cast<size_t>(position)];
  const int result = library_dialogs::run_modal(&page, hw_page);
  if (result >= 0 && page.changed == 1) changed = 1;
  // Refreshed whatever the result, because the Relations column lists the issuer CIKs.
  fill_grid();
  select_owner(position);
}

void ro_man_dlg::copy_relations() {
  const int position = selected_owner();
  if (position < 0) return;
  std::string text = std::string(ro_library::EXPORT_HEADER) + "\r\n";
  library->export_csv_entry(&text, 1, position);
  // export_csv_entry leaves off the last line end, so it is added here. With the header, an owner
  // with two relations gives three full lines.
  text += "\r\n";
  library->put_csv(hw_page, text, 1);
}

void ro_man_dlg::paste_relations() {
  const int position = selected_owner();
  if (position < 0) return;
  const int code =
      library->take_csv(1, [&](HANDLE file) { return library->import_csv_relation(file, position); });
  if (code < 0) return;
  // Marks the library at once, while Add, Apply and Remove only set `changed`, which ok passes on.
  library->modified = 1;
  fill_grid();
  select_owner(position);
}

// `edited` means typed text that isn't in the table yet; `changed` means the table itself differs.
// Typing sets the first, and a successful Add, Apply or Remove sets the second.
int ro_man_dlg::action() {
  switch (c_id) {
    case MAN_ADD:
      if (add_owner() == 0) {
        changed = 1;
        select_owner(-1);
        show_owner(-1);
      }
      break;
    case MAN_REMOVE:
      if (const int position = selected_owner(); position >= 0) {
        // The owner is flagged, not erased: erasing would shift the later owners and make the
        // positions carried by the grid rows wrong. That is also why removing the one row is
        // enough here.
        library->owners[static_cast<size_t>(position)].deleted = 1;
        dc_ctrl::delete_row(hw_page, MAN_GRID, dc_ctrl::get_row_selection(hw_page, MAN_GRID));
        changed = 1;
        select_owner(-1);
        show_owner(-1);
      }
      break;
    case MAN_APPLY:
      if (apply_owner() == 0) {
        changed = 1;
        show_owner(selected_owner());
      }
      break;
    case MAN_CLEAR:
      // Emptying the fields also resets `edited`, so text typed but not added is dropped without a
      // question.
      select_owner(-1);
      show_owner(-1);
      break;
    case MAN_TOOLS:
      tools();
      break;
    case MAN_RELATIONS:
      relations();
      break;
    case MAN_COPY:
      copy_relations();
      break;
    case MAN_PASTE:
      paste_relations();
      break;
    // Tool commands can arrive here directly as well as through the popup in tools; both ways end
    // in run_tool.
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
    case 10841:
      run_tool(c_id);
      break;
    case 201:
    case 203:
    case 204:
    case 212:
    case 213:
    case 214:
    case 215:
    case 216:
      if (c_ac == win::EN_CHANGE) edited = 1;
      break;
    case MAN_GRID:
      if (c_ac == 1) show_owner(selected_owner());
      break;
    default:
      break;
  }
  // Runs after every event, since the selection, the clipboard or the table may have changed.
  set_buttons();
  return 0;
}

int ro_man_dlg::tools() {
  const int command = ro_dialogs::track_tools(hw_page, MAN_TOOLS, "ROLibToolsMnu", "ro_man_dlg::tools");
  return command > 0 ? run_tool(command) : command;
}

int ro_man_dlg::retrieve_sec_data() {
  std::string fields[9];
  const int code = ro_dialogs::retrieve_sec_data(hw_page, man_control_text(this, 201).c_str(), fields);
  if (code < 0) return code;
  // In the order of the first eight results: fields[2], the name, goes to control 204. The ninth,
  // the ticker, has no control here.
  const int ids[] = {201, 203, 204, 212, 213, 214, 215, 216};
  for (int i = 0; i < 8; ++i) tc_set(ids[i], fields[i].c_str());
  // The values are only in the controls so far; Add or Apply stores them, and validate asks about
  // them if neither was used.
  edited = 1;
  return 0;
}

// Commands that import break out to the shared end, which marks the library and rebuilds the grid.
// The others return from their case, as they don't change the owner table.
int ro_man_dlg::run_tool(int command) {
  int code = 0;
  switch (command) {
    case 10831:
      return password_dlg::change_password(library);
    case 10836:
      return retrieve_sec_data();
    case 10841: {
      cik_library& ciks = cik_library::module_library();
      if ((code = ciks.run_reader()) < 0) return code;
      const cik_entry_s& e = ciks.last;
      const struct {
        int id;
        int32_t text;
      } filled[] = {{201, e.cik},     {203, e.ccc},  {204, e.name},  {212, e.street1},
                    {213, e.street2}, {214, e.city}, {215, e.state}, {216, e.zip}};
      // These offsets belong to the CIK library's pool and mean nothing in this library's, so the
      // texts are read there and pass through the controls.
      for (const auto& f : filled) tc_set(f.id, ciks.strings.get(f.text));
      edited = 1;
      return 0;
    }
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
      // 10834 and 10835 replace the owners, 10838 and 10839 merge into them; the first of each
      // pair passes true to take_csv.
      const int replace = command == 10834 || command == 10835 ? 1 : 0;
      code = library->take_csv(command == 10834 || command == 10838,
                               [&](HANDLE file) { return library->import_csv(file, replace); });
      if (code < 0) return code;
      break;
    }
    case 10837:
    case 10840:
      code = ro_section16::import_files(library, command == 10837 ? 1 : 0);
      break;
    default:
      return 0;
  }
  library->modified = 1;
  fill_grid();
  // Clears the fields, as they may show an owner the import has replaced.
  show_owner(-1);
  return code;
}

// Yes stores the typed fields through add_owner, so an existing CIK brings up its duplicate
// question. Refusing that, or a failed check, keeps the dialog open; all-blank fields let it go
// on. No goes on without storing.
int ro_man_dlg::validate() {
  if (edited == 1) {
    const int answer = mb::query_yes_no_cancel(edgar_strings::instance(), 6106);
    if (answer == mb::IDCANCEL) return ERROR_CANCEL;
    if (answer == mb::IDYES) {
      const int code = add_owner();
      if (code < 0) return ERROR_CANCEL;
      if (code == 0) changed = 1;
    }
  }
  const int state = dc_ctrl::sort_get_state(hw_page, MAN_GRID);
  if (state >= 0) {
    // The state packs the column in the low 16 bits and the direction in the next 16: 0x00010002
    // means column 2, direction 1. A negative state leaves the stored order alone.
    ro_dialogs::sort_state().column = state & 0xFFFF;
    ro_dialogs::sort_state().direction = (state >> 16) & 0xFFFF;
  }
  return 0;
}

int ro_man_dlg::ok() {
  if (changed == 1) library->modified = 1;
  // Without a selection, `last` keeps its former owner.
  if (const int position = selected_owner(); position >= 0) library->last = library->owners[static_cast<size_t>(position)];
  return 0;
}

int ro_library::run_editor() {
  if (const int code = open_for_editing(password_dlg::prompt); code < 0) return code;
  ro_man_dlg page;
  page.library = this;
  const int result = library_dialogs::run_modal(&page);
  // Runs after a failed dialog too, to match the open above. The dialog's error takes precedence
  // over one from the close.
  const int closed = close();
  if (result < 0) return result;
  return closed < 0 ? closed : 0;
}

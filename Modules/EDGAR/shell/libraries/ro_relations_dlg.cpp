// The relations dialog of the reporting-owner manager: the up to 20
// relations of one owner to its issuers, edited in place in the owner's
// record, with the issuer CIKs the library knows offered in a combo box.
#include <cstring>
#include <string>
#include <strings.h>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/shell/libraries/cik_dialogs.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/ro_dialogs.h"
#include "Modules/EDGAR/shell/libraries/ro_library.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/win/controls.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

constexpr int REL_ADD = 101, REL_REMOVE = 102, REL_APPLY = 103, REL_CLEAR = 104, REL_TOOLS = 105, REL_LIST = 301,
              REL_ISSUER_CIK = 201, REL_ISSUER_NAME = 204, REL_TICKER = 208;
constexpr int REL_TEXT_LIMIT = 512;
constexpr uint32_t REL_TOKEN_CIK = 0x100000B5;

// Ties a text control to the relation member that holds its text position, so that showing and
// reading the fields share one table. The limit is in characters without the closing zero, and
// each must stay below REL_TEXT_LIMIT.
struct rel_limited_s {
  int id;
  int32_t ro_relation_s::*field;
  int limit;
  const char* label;
};
const rel_limited_s REL_LIMITED[] = {{206, &ro_relation_s::officer_title, 30, "Officer Title"},
                                     {205, &ro_relation_s::other_text, 30, "Other Text"},
                                     {207, &ro_relation_s::signature, 254, "Signature"},
                                     {REL_TICKER, &ro_relation_s::ticker, 31, "Trading Symbol"}};
// Ties a check box to its flag member, which relation_from_fields stores strictly as 0 or 1.
struct rel_flag_s {
  int id;
  int32_t ro_relation_s::*field;
};
const rel_flag_s REL_FLAGS[] = {{401, &ro_relation_s::is_ten_percent},
                                {402, &ro_relation_s::is_director},
                                {403, &ro_relation_s::is_officer},
                                {404, &ro_relation_s::is_other}};

// Gives the replace question something to name when the duplicate relation has no issuer CIK.
const char* rel_or_blank(const char* text) { return text[0] != 0 ? text : "(blank)"; }

}  // namespace

ro_rel_dlg::ro_rel_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "RoRelationManDlg");
}

std::string ro_rel_dlg::row_text(int k) {
  const ro_relation_s& r = owner->relations[k];
  std::string row = library->text(r.issuer_cik);
  if (library->text(r.issuer_name)[0] != 0) row += std::string(" - ") + library->text(r.issuer_name);
  return row;
}

// Rows are added in the order of the relations, so a row number is also the relation's index.
// selected_relation() and Remove depend on this.
void ro_rel_dlg::fill_list() {
  lb_reset(REL_LIST);
  for (int k = 0; k < owner->relation_count && k < RO_MAX_RELATIONS; ++k) lb_add_string(REL_LIST, row_text(k).c_str());
}

void ro_rel_dlg::fill_issuers() {
  char typed[REL_TEXT_LIMIT] = {};
  // Resetting the combo box also wipes its edit text, so what was typed is saved first and put
  // back after the refill.
  cb_get_edit_text(REL_ISSUER_CIK, typed, sizeof typed);
  cb_reset(REL_ISSUER_CIK);
  for (int32_t cik : library->issuers)
    if (library->text(cik)[0] != 0) cb_add_string(REL_ISSUER_CIK, library->text(cik));
  cb_set_edit_text(REL_ISSUER_CIK, typed);
}

int ro_rel_dlg::selected_relation() {
  const int k = lb_get_current_selection(REL_LIST);
  // No selection, or a row beyond the relation count, becomes -1, the value the other methods take
  // as none.
  return k >= 0 && k < owner->relation_count ? k : -1;
}

void ro_rel_dlg::set_buttons() {
  // Everything is enabled first and then taken away case by case; the read-only test comes last so
  // that it overrides the rest.
  for (int id : {REL_ADD, REL_APPLY, REL_REMOVE}) ctrl_enable(id);
  if (selected_relation() < 0) {
    ctrl_disable(REL_APPLY);
    ctrl_disable(REL_REMOVE);
  }
  if (owner->relation_count >= RO_MAX_RELATIONS) ctrl_disable(REL_ADD);
  if (library->read_only)
    for (int id : {REL_ADD, REL_APPLY, REL_REMOVE}) ctrl_disable(id);
}

// A negative k blanks all the fields. Otherwise k must be a valid relation index, as it is not
// checked here.
void ro_rel_dlg::show_relation(int k) {
  const ro_relation_s* r = k >= 0 ? &owner->relations[k] : nullptr;
  cb_set_edit_text(REL_ISSUER_CIK, r != nullptr ? library->text(r->issuer_cik) : "");
  tc_set(REL_ISSUER_NAME, r != nullptr ? library->text(r->issuer_name) : "");
  for (const rel_limited_s& l : REL_LIMITED) tc_set(l.id, r != nullptr ? library->text(r->*l.field) : "");
  for (const rel_flag_s& f : REL_FLAGS) bc_set(f.id, r != nullptr && r->*f.field == 1 ? 1 : 0);
  // This has to come last: setting the texts above raises EN_CHANGE, which action() would
  // otherwise leave recorded as a user's edit.
  edited = 0;
}

int ro_rel_dlg::load() {
  fill_list();
  fill_issuers();
  set_buttons();
  return 1;
}

// Returns 0 when a relation was built, 1 when every field is blank, and ERROR_CANCEL when a field
// is refused, with the focus moved to it. Texts go into the library's pool as they are read, and
// the mark lets them be dropped again.
int ro_rel_dlg::relation_from_fields(ro_relation_s* relation) {
  cik_text_pool& strings = library->strings;
  const size_t mark = strings.size();
  // Blank fields are never added to the pool, so their members keep the zero set here.
  std::memset(relation, 0, sizeof *relation);
  bool any = false;
  char buffer[REL_TEXT_LIMIT] = {};
  cb_get_edit_text(REL_ISSUER_CIK, buffer, sizeof buffer);
  std::string cik = buffer;
  if (!cik.empty()) {
    if (!cik_dialogs::check_value(REL_TOKEN_CIK, "Issuer CIK", &cik, 1)) {
      ctrl_focus(REL_ISSUER_CIK);
      return ERROR_CANCEL;
    }
    library->okay_to_add_issuer(cik.c_str());
    relation->issuer_cik = strings.add(cik);
    any = true;
  }
  buffer[0] = 0;
  tc_get(REL_ISSUER_NAME, buffer, sizeof buffer);
  if (buffer[0] != 0) {
    relation->issuer_name = strings.add(buffer);
    any = true;
  }
  for (const rel_flag_s& f : REL_FLAGS) {
    relation->*f.field = bc_get(f.id) == 1 ? 1 : 0;
    // One ticked flag is enough to make a relation, even with every text blank.
    any = any || relation->*f.field == 1;
  }
  for (const rel_limited_s& l : REL_LIMITED) {
    char text[REL_TEXT_LIMIT] = {};
    // A text field (type 4) of at most the buffer's size less one.
    if (tc_get_field(l.id, l.label, text, l.limit + 1, 4 << 24, nullptr) < 0) {
      ctrl_focus(l.id);
      strings.truncate(mark);
      return ERROR_CANCEL;
    }
    if (text[0] != 0) {
      relation->*l.field = strings.add(text);
      any = true;
    }
  }
  if (!any) {
    strings.truncate(mark);
    return 1;
  }
  return 0;
}

// The first relation of the owner (not `except`) whose issuer CIK equals
// `cik` without case, or -1.
static int rel_duplicate_of(const ro_library& lib, const ro_owner_s& owner, const char* cik, int except) {
  // Passing -1 as the exception matches no index, so every relation is compared. Two relations
  // without an issuer CIK count as duplicates of each other.
  for (int k = 0; k < owner.relation_count && k < RO_MAX_RELATIONS; ++k)
    if (k != except && strcasecmp(lib.text(owner.relations[k].issuer_cik), cik) == 0) return k;
  return -1;
}

// Returns 0 when the owner was changed, 1 when the fields were blank or the user declined to
// replace, and ERROR_CANCEL when a field was refused or the list is full. action() and validate()
// rely on these three outcomes.
int ro_rel_dlg::add_relation() {
  const size_t mark = library->strings.size();
  ro_relation_s fresh;
  const int built = relation_from_fields(&fresh);
  if (built != 0) return built;
  const char* cik = library->text(fresh.issuer_cik);
  // Duplicates are looked for before the count is tested, so an owner already holding 20 relations
  // can still have one replaced.
  const int other = rel_duplicate_of(*library, *owner, cik, -1);
  if (other >= 0) {
    if (mb::query_yes_no(edgar_strings::instance(), 6105, rel_or_blank(cik)) != mb::IDYES) {
      // Declining drops the texts just read, which no stored relation refers to.
      library->strings.truncate(mark);
      return 1;
    }
    owner->relations[other] = fresh;
    fill_list();
    lb_select(REL_LIST, other);
    return 0;
  }
  if (owner->relation_count >= RO_MAX_RELATIONS) {
    // The list is full (Add is disabled then; the question on OK comes here).
    library->strings.truncate(mark);
    mb::ok("An owner can hold at most 20 relations.", "X");
    return ERROR_CANCEL;
  }
  // With three relations the new one goes to index 3, the count becomes 4 and row 3 is selected.
  owner->relations[owner->relation_count++] = fresh;
  fill_list();
  lb_select(REL_LIST, owner->relation_count - 1);
  return 0;
}

int ro_rel_dlg::apply_relation() {
  const int selected = selected_relation();
  if (selected < 0) return 1;
  const size_t mark = library->strings.size();
  ro_relation_s fresh;
  const int built = relation_from_fields(&fresh);
  if (built != 0) return built;
  // The selected relation is left out of the search, so applying changes under an unchanged CIK
  // raises no question.
  const int other = rel_duplicate_of(*library, *owner, library->text(fresh.issuer_cik), selected);
  int target = selected;
  if (other >= 0) {
    if (mb::query_yes_no(edgar_strings::instance(), 6105, rel_or_blank(library->text(fresh.issuer_cik))) != mb::IDYES) {
      library->strings.truncate(mark);
      return 1;
    }
    target = other;
  }
  owner->relations[target] = fresh;
  fill_list();
  lb_select(REL_LIST, selected);
  return 0;
}

int ro_rel_dlg::action() {
  switch (c_id) {
    case REL_ADD:
      if (add_relation() == 0) {
        fill_issuers();
        changed = 1;
        lb_select(REL_LIST, -1);
        show_relation(-1);
      }
      break;
    case REL_REMOVE:
      if (const int k = selected_relation(); k >= 0) {
        // Closes the gap and keeps the order: removing index 1 of four moves 2 to 1 and 3 to 2.
        // The bound stops the loop before it reads past the last relation.
        for (int i = k; i + 1 < owner->relation_count; ++i) owner->relations[i] = owner->relations[i + 1];
        --owner->relation_count;
        lb_delete_string(REL_LIST, k);
        fill_issuers();
        changed = 1;
        show_relation(-1);
      }
      break;
    case REL_APPLY:
      if (apply_relation() == 0) {
        fill_issuers();
        changed = 1;
        show_relation(selected_relation());
      }
      break;
    case REL_CLEAR:
      lb_select(REL_LIST, -1);
      show_relation(-1);
      break;
    case REL_TOOLS:
      tools();
      break;
    case 10836:
    case 10841:
      run_tool(c_id);
      break;
    case REL_ISSUER_CIK:
      if (c_ac == win::CBN_SELCHANGE) {
        char chosen[REL_TEXT_LIMIT] = {};
        // At CBN_SELCHANGE the edit text may still be the old one, so the choice is read from the
        // list part.
        cb_get_lb_current_selection(REL_ISSUER_CIK, chosen);
        // The first relation of any owner with this CIK supplies the symbol and name. If none
        // matches, both fields keep what they had.
        for (const ro_owner_s& o : library->owners)
          for (int k = 0; k < o.relation_count && k < RO_MAX_RELATIONS; ++k)
            if (std::strcmp(library->text(o.relations[k].issuer_cik), chosen) == 0) {
              tc_set(REL_TICKER, library->text(o.relations[k].ticker));
              tc_set(REL_ISSUER_NAME, library->text(o.relations[k].issuer_name));
              goto found;
            }
      found:;
      }
      break;
    case 204:
    case 205:
    case 206:
    case 207:
    case 208:
      if (c_ac == win::EN_CHANGE) edited = 1;
      break;
    case 401:
    case 402:
    case 403:
    case 404:
      if (c_ac == win::BN_CLICKED) edited = 1;
      break;
    case REL_LIST:
      if (c_ac == win::LBN_SELCHANGE) show_relation(selected_relation());
      break;
    default:
      break;
  }
  // Each command can change the selection or the count, so the buttons are refreshed after all of
  // them.
  set_buttons();
  return 0;
}

int ro_rel_dlg::tools() {
  const int command = ro_dialogs::track_tools(hw_page, REL_TOOLS, "ROLibRelToolsMnu", "ro_rel_dlg::tools");
  // A positive value is the chosen menu command; zero or a negative code is returned as it is.
  return command > 0 ? run_tool(command) : command;
}

// Both commands only fill the dialog's fields and mark them edited; the owner's record changes
// later, through Add, Apply or the question on OK. A negative code returns before any field is
// touched.
int ro_rel_dlg::run_tool(int command) {
  if (command == 10836) {
    char typed[REL_TEXT_LIMIT] = {};
    cb_get_edit_text(REL_ISSUER_CIK, typed, sizeof typed);
    std::string fields[9];
    if (const int code = ro_dialogs::retrieve_sec_data(hw_page, typed, fields); code < 0) return code;
    cb_set_edit_text(REL_ISSUER_CIK, fields[0].c_str());
    tc_set(REL_ISSUER_NAME, fields[2].c_str());
    tc_set(REL_TICKER, fields[8].c_str());
    edited = 1;
    return 0;
  }
  if (command == 10841) {
    cik_library& ciks = cik_library::module_library();
    if (const int code = ciks.run_reader(); code < 0) return code;
    cb_set_edit_text(REL_ISSUER_CIK, ciks.strings.get(ciks.last.cik));
    tc_set(REL_ISSUER_NAME, ciks.strings.get(ciks.last.name));
    tc_set(REL_TICKER, ciks.strings.get(ciks.last.ticker));
    edited = 1;
  }
  return 0;
}

// Pending edits are offered as an addition. If they were made to an existing relation, its
// unchanged CIK makes add_relation() ask whether to replace it.
int ro_rel_dlg::validate() {
  if (edited != 1) return 0;
  const int answer = mb::query_yes_no_cancel(edgar_strings::instance(), 6106);
  if (answer == mb::IDCANCEL) return ERROR_CANCEL;
  if (answer == mb::IDYES) {
    const int code = add_relation();
    // A refused field or a full list keeps the dialog open. A result of 1, from blank fields or a
    // declined replacement, lets it close without setting changed.
    if (code < 0) return ERROR_CANCEL;
    if (code == 0) changed = 1;
  }
  return 0;
}

int ro_rel_dlg::cancel() {
  changed = 0;
  return 0;
}

/*
 * Runs two modal dialogs over the series and class library: a reader that marks classes as
 * selected, and a manager that edits, adds, removes and imports entries. Two smaller dialogs ask
 * for a new entry and a search text. Both pages show a tree whose items carry a tag made of a kind
 * and an index into the library's vectors, and helpers turn that tag back into a record. Selecting
 * an item fills the fields from the record and its owners; the manager's Apply checks the fields
 * and writes them back. The library is opened before a page runs and closed after it.
 */
#include "Modules/EDGAR/shell/libraries/sc_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Modules/EDGAR/access/series_class.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/sc_library.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/validation.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using win::HTREEITEM;

namespace {

// SCD_NAME to SCD_TICKER must stay consecutive, because scd_show_fields clears the text fields by
// counting from one to the other. SCD_SROS lies outside that range since it is a list box.
constexpr int SCD_NAME = 201, SCD_CIK = 202, SCD_CCC = 203, SCD_ID = 204, SCD_FYE = 205, SCD_TICKER = 206,
              SCD_SROS = 207;
constexpr int SCD_TREE = 301, SCD_FILTER = 302, SCD_SORT = 303, SCD_RULE_1 = 901, SCD_RULE_2 = 902,
              SCD_SORT_LABEL = 903, SCD_FILTER_LABEL = 904;
constexpr int SCD_ADD = 101, SCD_REMOVE = 102, SCD_APPLY = 103, SCD_TOOLS = 104;
// The reader's action() tests these four as one range, so they must stay consecutive, with
// SCD_EXPAND first and SCD_COLLAPSE_ALL last.
constexpr int SCD_EXPAND = 14731, SCD_COLLAPSE = 14732, SCD_EXPAND_ALL = 14733, SCD_COLLAPSE_ALL = 14734;
constexpr int SCD_NEW_TRUST = 10891, SCD_NEW_SERIES = 10892, SCD_NEW_CLASS = 10893, SCD_LOCATE = 10898;
constexpr int SCD_PASSWORD = 10831, SCD_IMPORT_CLIP = 10834, SCD_IMPORT_FILE = 10835, SCD_RETRIEVE = 10836,
              SCD_MERGE_CLIP = 10838, SCD_MERGE_FILE = 10839;
// The first ids handed to cb_load_list for the entries of the filter and sort boxes.
constexpr int SCD_FILTER_FIRST = 7185, SCD_SORT_FIRST = 7191;
// The row of "NONE" in the SROS list. Being 0, it is a real selection, which is why unused slots
// hold -1 and not 0.
constexpr int SCD_SROS_NONE = 0;
constexpr int SCD_TREE_ACTION = 1, SCD_LIST_SELECTION = 1, SCD_COMBO_SELECTION = 1;  // LBN_SELCHANGE, CBN_SELCHANGE
constexpr DWORD SCD_NO_DRAG = 0x10;
constexpr int SCD_MIN_TRACK_HEIGHT = 35;  // the system's smallest tracking height

// Wraps the tree's relation query; the result is null when there is no such item, which the walks
// below use as their end.
HTREEITEM scd_next(HWND tree, UINT relation, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(
      win::SendMessageA(tree, win::TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM scd_caret(HWND tree) { return scd_next(tree, win::TVGN_CARET, nullptr); }

// A tag joins a kind and a vector index in one number: the item for the trust at index 12 carries
// KIND_TRUST | 12. The masks take the two apart again.
uint32_t scd_kind(uint32_t tag) { return tag & sc_tree::KIND_MASK; }
size_t scd_index(uint32_t tag) { return tag & sc_tree::INDEX_MASK; }

// The entry a tag names, or null when it names none.
sc_trust_s* scd_trust(sc_library* lib, uint32_t tag) {
  // The pointer leads into the vector, so it must not be kept across anything that can grow the
  // vector. Entries marked deleted are still returned; callers that care test the flag.
  return scd_kind(tag) == sc_tree::KIND_TRUST && scd_index(tag) < lib->trusts.size() ? &lib->trusts[scd_index(tag)]
                                                                                      : nullptr;
}
sc_series_s* scd_series(sc_library* lib, uint32_t tag) {
  return scd_kind(tag) == sc_tree::KIND_SERIES && scd_index(tag) < lib->series.size() ? &lib->series[scd_index(tag)]
                                                                                       : nullptr;
}
sc_class_s* scd_class(sc_library* lib, uint32_t tag) {
  return scd_kind(tag) == sc_tree::KIND_CLASS && scd_index(tag) < lib->classes.size() ? &lib->classes[scd_index(tag)]
                                                                                       : nullptr;
}

// The tree's style (no dragging) and its pictures; the state pictures are
// the theme's check-box strip (none, unchecked, checked, mixed).
HWND scd_prepare_tree(dialog_page* page, win::HIMAGELIST* images, win::HIMAGELIST* states) {
  // A page without the tree control gives null, and both image list pointers are then left
  // untouched.
  HWND tree = win::GetDlgItem(page->hw_page, SCD_TREE);
  if (tree == nullptr) return nullptr;
  wfc::set_window_style_a(tree, wfc::get_window_style_a(tree) | SCD_NO_DRAG);
  *images = win::ImageList_Create(17, 16, win::ILC_COLOR24, 3, 1);
  if (auto bitmap = static_cast<win::HBITMAP>(
          win::LoadImageA(library_dialogs::module(), "SERIES_ICONS", win::IMAGE_BITMAP, 0, 0, 0))) {
    // The image list takes its own copy of the picture, so the bitmap can be deleted right after.
    win::ImageList_Add(*images, bitmap, nullptr);
    win::DeleteObject(bitmap);
  }
  // The tree does not take ownership of an image list set this way; the dialog that receives the
  // handle destroys it in its destructor.
  win::SendMessageA(tree, win::TVM_SETIMAGELIST, win::TVSIL_NORMAL, reinterpret_cast<LPARAM>(*images));
  // The manager passes null here because its tree has no check boxes.
  if (states != nullptr) {
    // One theme object serves every call, and the strip obtained from it is not deleted here,
    // unlike the bitmap above.
    static theme scd_theme;
    *states = win::ImageList_Create(15, 15, win::ILC_COLOR24, 4, 1);
    if (win::HBITMAP strip = scd_theme.getcheckboximage()) win::ImageList_Add(*states, strip, nullptr);
    win::SendMessageA(tree, win::TVM_SETIMAGELIST, win::TVSIL_STATE, reinterpret_cast<LPARAM>(*states));
  }
  return tree;
}

void scd_load_sros(dialog_page* page) {
  // The rows follow the order of the code list. A record's sros slots hold row numbers of this
  // list, so a different order would change what stored records mean.
  page->lb_reset(SCD_SROS);
  if (const auto* sros = edgar_strings::find_code_list(edgar_strings::sro))
    for (int i = 0; i < sros->count; ++i) page->lb_add_string(SCD_SROS, sros->texts[i]);
}

void scd_select_sros(dialog_page* page, const int32_t* sros) {
  // Clears every row before selecting, so nothing of the previous entry remains. A null pointer
  // just clears; a -1 slot ends the list, and an index beyond the loaded rows is passed over.
  const int count = page->lb_get_item_count(SCD_SROS);
  for (int i = 0; i < count; ++i) page->lb_multi_select_set_state(SCD_SROS, 0, i);
  for (int n = 0; sros != nullptr && n < SC_SRO_SLOTS && sros[n] != -1; ++n)
    if (sros[n] >= 0 && sros[n] < count) page->lb_multi_select_set_state(SCD_SROS, 1, sros[n]);
}

// The list's selection: up to thirteen indexes, -1 after them.
void scd_read_sros(dialog_page* page, int32_t* sros) {
  int selected[SC_SRO_SLOTS + 1];
  // The clamp turns a negative return into an empty selection and keeps the copy below within the
  // slots.
  const int count = std::clamp(page->lb_multi_get_select_list(SCD_SROS, SC_SRO_SLOTS, selected), 0, SC_SRO_SLOTS);
  for (int n = 0; n < SC_SRO_SLOTS; ++n) sros[n] = n < count ? selected[n] : -1;
}

// "NONE" stays alone in the SROS list: picked beside other entries it
// clears them, another entry picked beside it clears it.
void scd_sros_exclusive(dialog_page* page, int32_t* previous) {
  // Decides by comparing with the previous selection. From {3} to {0, 3}, NONE is the newcomer, so
  // row 3 is cleared; from {0} to {0, 3}, NONE was there first, so row 0 is cleared and {3} stays.
  int32_t now[SC_SRO_SLOTS];
  scd_read_sros(page, now);
  bool none = false, other = false;
  // The conditional picks which of the two flags is set to true, so after the loop each tells
  // whether its sort of row was seen.
  for (int n = 0; n < SC_SRO_SLOTS && now[n] != -1; ++n) (now[n] == SCD_SROS_NONE ? none : other) = true;
  if (none && other) {
    // Slot 0 is enough to look at: the list box reports rows in ascending order, and NONE is the
    // lowest row.
    if (previous[0] != SCD_SROS_NONE) {
      const int count = page->lb_get_item_count(SCD_SROS);
      for (int i = 0; i < count; ++i) page->lb_multi_select_set_state(SCD_SROS, i == SCD_SROS_NONE ? 1 : 0, i);
    } else {
      page->lb_multi_select_set_state(SCD_SROS, 0, SCD_SROS_NONE);
    }
    // Read again after the rows were changed, so that the remembered selection matches the list
    // when the next change comes.
    scd_read_sros(page, now);
  }
  std::memcpy(previous, now, sizeof now);
}

// The disabling runs second, so an id named in both lists ends up disabled.
void scd_enable(dialog_page* page, std::initializer_list<int> on, std::initializer_list<int> off) {
  for (int id : on) page->ctrl_enable(id);
  for (int id : off) page->ctrl_disable(id);
}

// The data fields for the caret item. `manager`: only live entries are
// shown and the SROS list is editable for a series. Gives the SRO indexes
// shown (all -1 when none).
void scd_show_fields(dialog_page* page, HWND tree, sc_library* lib, bool manager, int32_t* shown_sros) {
  // Everything is blanked first, so the early returns below, for no caret item or a deleted entry
  // in the manager, leave an empty page.
  for (int id = SCD_NAME; id <= SCD_TICKER; ++id) page->tc_set(id, "");
  scd_select_sros(page, nullptr);
  for (int n = 0; n < SC_SRO_SLOTS; ++n) shown_sros[n] = -1;
  HTREEITEM item = scd_caret(tree);
  if (item == nullptr) return;
  const uint32_t tag = sc_tree::tag_of(tree, item);
  HTREEITEM parent = scd_next(tree, win::TVGN_PARENT, item);
  // The lookups double as the test of the kind: a tag of another kind, or one whose index is out
  // of range, gives null and falls to the next branch.
  if (sc_trust_s* t = scd_trust(lib, tag)) {
    if (manager && t->deleted) return;
    page->tc_set(SCD_NAME, t->name);
    page->tc_set(SCD_CIK, t->cik);
    page->tc_set(SCD_CCC, t->ccc);
    scd_enable(page, {SCD_CIK, SCD_CCC}, {SCD_ID, SCD_FYE, SCD_TICKER, SCD_SROS});
  } else if (sc_series_s* s = scd_series(lib, tag)) {
    if (manager && s->deleted) return;
    page->tc_set(SCD_NAME, s->name);
    page->tc_set(SCD_ID, s->id);
    page->tc_set(SCD_FYE, s->fye);
    scd_select_sros(page, s->sros);
    // Copies all slots, so the caller's array must have SC_SRO_SLOTS elements. The manager passes
    // its remembered selection, which makes the NONE rule start from what the record holds.
    std::memcpy(shown_sros, s->sros, sizeof s->sros);
    // The owner is found through the parent item in the tree, not by matching names.
    if (const sc_trust_s* owner = parent ? scd_trust(lib, sc_tree::tag_of(tree, parent)) : nullptr) {
      page->tc_set(SCD_CIK, owner->cik);
      page->tc_set(SCD_CCC, owner->ccc);
    }
    // CIK and CCC are shown for information but belong to the trust, so they are disabled while a
    // series is selected.
    scd_enable(page, {SCD_ID, SCD_FYE}, {SCD_CIK, SCD_CCC, SCD_TICKER});
    if (manager)
      page->ctrl_enable(SCD_SROS);
    else
      page->ctrl_disable(SCD_SROS);
  } else if (sc_class_s* c = scd_class(lib, tag)) {
    if (manager && c->deleted) return;
    page->tc_set(SCD_NAME, c->name);
    page->tc_set(SCD_ID, c->id);
    page->tc_set(SCD_TICKER, c->ticker);
    // A class borrows its fiscal year end and SROS from the series one level up, and CIK and CCC
    // from the trust two levels up. These borrowed controls are disabled below.
    if (const sc_series_s* owner = parent ? scd_series(lib, sc_tree::tag_of(tree, parent)) : nullptr) {
      page->tc_set(SCD_FYE, owner->fye);
      scd_select_sros(page, owner->sros);
      std::memcpy(shown_sros, owner->sros, sizeof owner->sros);
      HTREEITEM top = scd_next(tree, win::TVGN_PARENT, parent);
      if (const sc_trust_s* trust = top ? scd_trust(lib, sc_tree::tag_of(tree, top)) : nullptr) {
        page->tc_set(SCD_CIK, trust->cik);
        page->tc_set(SCD_CCC, trust->ccc);
      }
    }
    scd_enable(page, {SCD_ID, SCD_TICKER}, {SCD_CIK, SCD_CCC, SCD_FYE, SCD_SROS});
  }
}

// Shows a popup menu (a menu resource's first popup) at `at`, through the
// application's menu support when there is one: the chosen id or 0.
int scd_track(HWND owner, win::HMENU popup, const win::POINT& at) {
  // With the application's menu support present, the owner window is not used; it matters for the
  // plain system menu below.
  if (auto* menus = static_cast<menu_support*>(support::app()->menu)) {
    const int chosen = menus->track_popup_return_code(popup, &at);
    return chosen > 0 ? chosen : 0;
  }
  // TPM_RETURNCMD hands the chosen id back as the return value and no WM_COMMAND is relied on, so
  // the callers must carry out the command themselves. Zero means nothing was chosen.
  const int chosen = static_cast<int>(win::TrackPopupMenu(
      popup, win::TPM_LEFTALIGN | win::TPM_TOPALIGN | win::TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
  return chosen > 0 ? chosen : 0;
}

// The loop goes along the siblings and the recursion goes down to the children, so a call with the
// first root item reaches the whole tree.
void scd_expand_all(HWND tree, HTREEITEM item, UINT action) {
  for (; item != nullptr; item = scd_next(tree, win::TVGN_NEXT, item)) {
    win::SendMessageA(tree, win::TVM_EXPAND, action, reinterpret_cast<LPARAM>(item));
    scd_expand_all(tree, scd_next(tree, win::TVGN_CHILD, item), action);
  }
}

// The search: the text asked for, then the first item holding it selected.
void scd_locate(HWND tree, sc_library* lib) {
  // The dialog writes into this buffer when it is accepted, so the buffer has to outlive the modal
  // run. A negative result leaves the tree's selection as it was.
  char text[scdb_locate_dlg::TEXT_SIZE] = {};
  scdb_locate_dlg ask(text);
  if (library_dialogs::run_modal(&ask) < 0) return;
  sc_tree::locate(tree, *lib, text);
}

// One command of the tree's popup menu; `hit` the item clicked (or null).
void scd_popup_command(HWND tree, sc_library* lib, int command, HTREEITEM hit) {
  // Expand and Collapse do nothing without an item; the other commands do not look at `hit`.
  switch (command) {
    case SCD_EXPAND:
    case SCD_COLLAPSE:
      if (hit != nullptr)
        win::SendMessageA(tree, win::TVM_EXPAND, command == SCD_EXPAND ? win::TVE_EXPAND : win::TVE_COLLAPSE,
                          reinterpret_cast<LPARAM>(hit));
      break;
    case SCD_EXPAND_ALL:
    case SCD_COLLAPSE_ALL:
      scd_expand_all(tree, scd_next(tree, win::TVGN_ROOT, nullptr),
                     command == SCD_EXPAND_ALL ? win::TVE_EXPAND : win::TVE_COLLAPSE);
      break;
    case SCD_LOCATE:
      scd_locate(tree, lib);
      break;
    default:
      break;
  }
}

// The item under the pointer and where on it the pointer is.
HTREEITEM scd_hit(HWND tree, UINT* where) {
  // Uses the pointer's position at the time of the call and converts it, since the hit test
  // expects coordinates of the tree's client area.
  win::TVHITTESTINFO hit{};
  win::GetCursorPos(&hit.pt);
  win::ScreenToClient(tree, &hit.pt);
  win::SendMessageA(tree, win::TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  *where = hit.flags;
  return hit.hItem;
}

// The popup menu at the pointer; Expand and Collapse only for an item hit
// on its picture, label or check box.
void scd_popup(HWND page, HWND tree, sc_library* lib) {
  UINT where = 0;
  HTREEITEM hit = scd_hit(tree, &where);
  // The hit test can also name an item for a point beside its label or on its expand button; those
  // count as no item here.
  if ((where & (win::TVHT_ONITEMICON | win::TVHT_ONITEMLABEL | win::TVHT_ONITEMSTATEICON)) == 0) hit = nullptr;
  win::HMENU menu = nullptr, popup = nullptr;
  if (library_dialogs::load_popup("SCDBPopupMnu", "sc_lib_dlg::popup", &menu, &popup) < 0) return;
  // Both commands need an item, so they are grayed when the pointer is on none.
  if (hit == nullptr) {
    win::EnableMenuItem(popup, SCD_EXPAND, win::MF_BYCOMMAND | win::MF_GRAYED);
    win::EnableMenuItem(popup, SCD_COLLAPSE, win::MF_BYCOMMAND | win::MF_GRAYED);
  }
  win::POINT at{};
  win::GetCursorPos(&at);
  const int command = scd_track(page, popup, at);
  // The chosen id is all that is needed from the menu, so it is destroyed before the command runs,
  // whichever command that is.
  win::DestroyMenu(menu);
  if (command != 0) scd_popup_command(tree, lib, command, hit);
}

std::string scd_text(dialog_page* page, int id, int limit) {
  // One extra character leaves room for the NUL; the string is then cut back to the text actually
  // read.
  std::string text(static_cast<size_t>(limit) + 1, '\0');
  page->tc_get(id, text.data(), limit + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// One field through the submission model's check, without a log: an
// invalid value asks whether to go on. False when the value is refused;
// `value` as the check leaves it.
bool scd_check(uint32_t token, const char* label, bool required, std::string* value, const int32_t* sros = nullptr) {
  // Built on the heap and zeroed, then the selection slots are set to -1, because a zero there
  // would mean the first SRO row.
  auto check = std::make_unique<qvxedgar_validate_s>();
  std::memset(check.get(), 0, sizeof *check);
  for (int32_t& sel : check->selection) sel = -1;
  for (int n = 0; sros != nullptr && n < SC_SRO_SLOTS && sros[n] != -1; ++n) check->selection[n] = sros[n];
  check->token = token;
  check->required = required ? 1 : 0;
  check->truncate = 1;
  std::snprintf(check->label, sizeof check->label, "%s", label);
  // A longer value is cut to VALUE_LIMIT characters, which keeps the NUL written below inside the
  // buffer's limit.
  const size_t length = std::min<size_t>(value->size(), qvxedgar_validate_s::VALUE_LIMIT);
  std::memcpy(check->value, value->data(), length);
  check->value[length] = 0;
  // On refusal the caller's value stays as it was passed in.
  if (qvxedgar::validate_by_token(check.get()) < 0) return false;
  *value = check->value;
  return true;
}

// A checked text field into a record's field: 0, or the control's id
// when the value is refused (the page's focus goes there).
template <size_t N>
int scd_take(dialog_page* page, int id, uint32_t token, const char* label, bool required, char (&field)[N]) {
  // Returning the control id, which is never 0 for these controls, lets callers write "if (int id
  // = scd_take(...)) return id;". A refused value leaves the field unchanged, since storing comes
  // last.
  std::string value = scd_text(page, id, 511);
  if (!scd_check(token, label, required, &value)) {
    page->ctrl_focus(id);
    return id;
  }
  sc_records::set_text(field, value);
  return 0;
}

template <size_t N>
void scd_take_plain(dialog_page* page, int id, size_t limit, char (&field)[N]) {
  // Stores the text without the submission check, so this cannot refuse; text beyond `limit`
  // characters is cut off.
  std::string value = scd_text(page, id, static_cast<int>(limit));
  if (value.size() > limit) value.resize(limit);
  sc_records::set_text(field, value);
}

int scd_take_sros(dialog_page* page, int32_t* sros) {
  int32_t chosen[SC_SRO_SLOTS];
  // The choice goes into the check as row numbers, and the text that comes back is not used. The
  // record's slots are overwritten after the check has accepted the choice.
  scd_read_sros(page, chosen);
  std::string value;
  if (!scd_check(0x10000132, "SROS", false, &value, chosen)) {
    page->ctrl_focus(SCD_SROS);
    return SCD_SROS;
  }
  std::memcpy(sros, chosen, sizeof chosen);
  return 0;
}

}  // namespace

// ---- The reader ----

sc_rdr_dlg::sc_rdr_dlg() {
  // The module and the template name tell the dialog layer which resource to build the page from,
  // so they are set before run_modal.
  module = library_dialogs::module();
  std::strcpy(template_name, "SCReaderDlg");
}

sc_rdr_dlg::~sc_rdr_dlg() {
  // The image lists belong to this object, not to the tree. They are destroyed here after the
  // modal run, when the tree no longer draws with them.
  if (images) win::ImageList_Destroy(images);
  if (states) win::ImageList_Destroy(states);
}

sc_tree::filter_s sc_rdr_dlg::filter() const {
  sc_tree::filter_s f;
  // A null CIK leaves the filter's own default in place, and the co-registrants are walked when
  // their list has a usable element size.
  f.choice = filter_choice;
  if (filer_cik) f.filer = filer_cik;
  if (subject_cik) f.subject = subject_cik;
  if (co_registrants != nullptr && co_registrants->acd.element_size > 0) {
    // Each element begins with a CIK text; the walk is bounded by the count.
    const size_t size = static_cast<size_t>(co_registrants->acd.element_size);
    // The extra zero byte ends the text even when an element fills its whole size without a NUL.
    std::vector<char> element(size + 1, '\0');
    int steps = 0;
    for (int got = co_registrants->list_first_item(static_cast<void*>(element.data()));
         got >= 0 && steps <= co_registrants->acd.used;
         got = co_registrants->list_next_item(static_cast<void*>(element.data())), ++steps)
      f.co_registrants.emplace_back(element.data(), strnlen(element.data(), size));
  }
  return f;
}

void sc_rdr_dlg::fill_tree() {
  // The tree is filled before the fields are shown, because the fields depend on the caret item of
  // the new tree. The local SROS copy is dropped, as the reader does not let the list be edited.
  sc_tree::fill(tree, *library, filter(), sc_tree::BOX_UNCHECKED);
  int32_t sros[SC_SRO_SLOTS];
  scd_show_fields(this, tree, library, false, sros);
}

int sc_rdr_dlg::load() {
  // The tree and the SROS rows must exist before fill_tree() below, which shows a selection in
  // both.
  tree = scd_prepare_tree(this, &images, &states);
  scd_load_sros(this);
  // Filtering is offered when all three inputs were given. If one is missing, the choice falls
  // back to 0 and the box is disabled, though it still shows that entry.
  const bool all_inputs = filer_cik != nullptr && subject_cik != nullptr && co_registrants != nullptr;
  if (!all_inputs) filter_choice = 0;
  cb_reset(SCD_FILTER);
  cb_load_list(library_dialogs::module(), SCD_FILTER, SCD_FILTER_FIRST);
  cb_select_lb_item(SCD_FILTER, filter_choice);
  if (!all_inputs) ctrl_disable(SCD_FILTER);
  // A sort setting of -1 means the caller offers no sorting. The box is hidden, and ok() takes the
  // hidden box as a sign to leave the setting alone.
  if (sort_setting == -1) {
    ctrl_hide(SCD_SORT);
    ctrl_hide(SCD_SORT_LABEL);
  } else {
    cb_reset(SCD_SORT);
    cb_load_list(library_dialogs::module(), SCD_SORT, SCD_SORT_FIRST);
    cb_select_lb_item(SCD_SORT, sort_setting);
  }
  fill_tree();
  // The window layer gives a dialog its size before the page sees any
  // sizing: the size it opens with is its first.
  dialog_sized();
  return 1;
}

int sc_rdr_dlg::action() {
  // A box without a current selection returns a negative number; the former choice is then kept
  // for the refill.
  if (c_id == SCD_FILTER && c_ac == SCD_COMBO_SELECTION) {
    const int chosen = cb_get_lb_current_selection(SCD_FILTER);
    if (chosen >= 0) filter_choice = chosen;
    fill_tree();
  } else if (c_id == SCD_TREE && c_ac == SCD_TREE_ACTION) {
    int32_t sros[SC_SRO_SLOTS];
    scd_show_fields(this, tree, library, false, sros);
  } else if (c_id >= SCD_EXPAND && c_id <= SCD_COLLAPSE_ALL) {
    // A command that arrives without a pointer position works on the caret item instead of an item
    // under the mouse.
    scd_popup_command(tree, library, c_id, scd_caret(tree));
  } else if (c_id == SCD_LOCATE) {
    scd_popup_command(tree, library, c_id, nullptr);
  }
  return 0;
}

int sc_rdr_dlg::notify() {
  // Notifications from other controls, or without a header, are ignored before the header is read.
  if (c_id != SCD_TREE || c_hdr == nullptr) return 0;
  const UINT code = c_hdr->code;
  if (code == win::TVN_SELCHANGEDA) {
    int32_t sros[SC_SRO_SLOTS];
    scd_show_fields(this, tree, library, false, sros);
  } else if (code == win::NM_CLICK) {
    UINT where = 0;
    HTREEITEM hit = scd_hit(tree, &where);
    // The box changes when the click lands on the state picture itself; a click on the label just
    // selects the item.
    if (hit != nullptr && (where & win::TVHT_ONITEMSTATEICON)) sc_tree::toggle_box(tree, hit);
  } else if (code == win::NM_RCLICK) {
    scd_popup(hw_page, tree, library);
  }
  return 0;
}

namespace {

// Carries the boxes of the class items into the records. Trust and series items are walked through
// but have no flag set, and a class that the filter kept out of the tree keeps the flag it had.
void scd_set_ticks(HWND tree, sc_library* lib, HTREEITEM item) {
  for (; item != nullptr; item = scd_next(tree, win::TVGN_NEXT, item)) {
    if (sc_class_s* c = scd_class(lib, sc_tree::tag_of(tree, item)))
      c->selected = sc_tree::box_of(tree, item) == sc_tree::BOX_CHECKED ? 1 : 0;
    scd_set_ticks(tree, lib, scd_next(tree, win::TVGN_CHILD, item));
  }
}

}  // namespace

int sc_rdr_dlg::ok() {
  // Sorting is read back when its box is on view, so a setting of -1 survives a run in which it
  // was hidden.
  if (win::IsWindowVisible(win::GetDlgItem(hw_page, SCD_SORT))) {
    const int chosen = cb_get_lb_current_selection(SCD_SORT);
    if (chosen >= 0) sort_setting = chosen;
  }
  // Ticks reach the library here, on acceptance; until then they exist as box states in the tree.
  scd_set_ticks(tree, library, scd_next(tree, win::TVGN_ROOT, nullptr));
  return 0;
}

int sc_rdr_dlg::dialog_get_min_max_size(MINMAXINFO* info) {
  // Until dialog_sized() has recorded the opening size there is no minimum to give, and the
  // structure is left as it came.
  if (first_width < 0 || info == nullptr) return 1;
  // The recorded width is that of the client area, so both side frames are added: 600 with a frame
  // of 4 gives a minimum of 608.
  info->ptMinTrackSize.x = first_width + 2 * win::GetSystemMetrics(win::SM_CXFRAME);
  info->ptMinTrackSize.y = first_height + win::GetSystemMetrics(SCD_MIN_TRACK_HEIGHT);
  return 0;
}

namespace {

// Window rectangles come in screen coordinates, while MoveWindow places a child by its parent's
// client coordinates, so both corners are converted.
win::RECT scd_client_rect_of(HWND page, HWND control) {
  win::RECT r{};
  win::GetWindowRect(control, &r);
  win::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  win::ScreenToClient(page, &corners[0]);
  win::ScreenToClient(page, &corners[1]);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

int sc_rdr_dlg::dialog_sized() {
  win::RECT client{};
  win::GetClientRect(hw_page, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // A minimized window has an empty client area. Ignoring it keeps it from being recorded as the
  // opening size or squeezing the controls.
  if (width <= 0 || height <= 0) return 1;
  // The first real size is the reference: the positions of the children are recorded and nothing
  // is moved. Later calls go on to size_controls().
  if (first_width < 0) {
    first_width = width;
    first_height = height;
    bool lower = false;
    // The children are walked in window order, and from the filter label onward all of them are
    // marked to move down. The order of controls in the dialog template therefore decides what
    // follows the lower edge.
    for (HWND child = win::GetWindow(hw_page, win::GW_CHILD); child != nullptr;
         child = win::GetWindow(child, win::GW_HWNDNEXT)) {
      const int id = win::GetDlgCtrlID(child);
      if (id == SCD_FILTER_LABEL) lower = true;
      placed_s p{child, scd_client_rect_of(hw_page, child), false, false, false, lower};
      // The tree takes up growth in both directions, the name field and the rules grow in width,
      // and the OK and Cancel buttons keep their distance to the right edge.
      if (id == SCD_TREE) p.stretch_right = p.stretch_down = true;
      if (id == SCD_NAME || id == SCD_RULE_1 || id == SCD_RULE_2) p.stretch_right = true;
      if (id == win::IDOK || id == win::IDCANCEL) p.move_right = true;
      layout.push_back(p);
    }
    return 1;
  }
  size_controls();
  return 1;
}

void sc_rdr_dlg::size_controls() {
  win::RECT client{};
  win::GetClientRect(hw_page, &client);
  // Differences are measured from the opening size and applied to the recorded rectangles, so
  // repeated resizing adds up no errors. Opened 600 wide and now 700, dx is 100: the tree is 100
  // wider and OK sits 100 further right.
  const int dx = client.right - client.left - first_width, dy = client.bottom - client.top - first_height;
  for (const placed_s& p : layout) {
    int x = p.at.left, y = p.at.top, w = p.at.right - p.at.left, h = p.at.bottom - p.at.top;
    if (p.stretch_right) w += dx;
    if (p.stretch_down) h += dy;
    if (p.move_right) x += dx;
    if (p.move_down) y += dy;
    // Width and height stay at least 1 when the window is smaller than at opening. Repainting is
    // held back here and done once for the page after the loop.
    win::MoveWindow(p.control, x, y, std::max(w, 1), std::max(h, 1), FALSE);
  }
  win::InvalidateRect(hw_page, nullptr, TRUE);
}

// Without the three inputs the page opens with its filter disabled and the first choice in force.
int sc_library::run_reader() { return run_reader(nullptr, nullptr, nullptr); }

int sc_library::run_reader(const char* filer_cik, const char* subject_cik, mem_object* co_registrants) {
  // If opening fails, nothing has been shown and close() is not called; after success close() runs
  // whatever the dialog returns.
  if (const int code = open(0, 0); code < 0) return code;
  sc_rdr_dlg page;
  page.library = this;
  // These pointers are borrowed for the modal run, so the caller's texts and list must stay alive
  // until this method returns.
  page.filer_cik = filer_cik;
  page.subject_cik = subject_cik;
  page.co_registrants = co_registrants;
  page.sort_setting = reader_sort;
  const int result = library_dialogs::run_modal(&page);
  // The sort choice is kept in the library for the next run, unless the dialog ended with a
  // negative result.
  if (result >= 0) reader_sort = page.sort_setting;
  close();
  return result < 0 ? result : 0;
}

// ---- The manager ----

sc_man_dlg::sc_man_dlg() {
  module = library_dialogs::module();
  std::strcpy(template_name, "SCDatabaseDlg");
  // -1 marks the slots as unused; zeros would say that NONE had been picked.
  for (int32_t& slot : previous_sros) slot = -1;
}

sc_man_dlg::~sc_man_dlg() {
  if (images) win::ImageList_Destroy(images);
}

void sc_man_dlg::set_buttons() {
  const bool selected = scd_caret(tree) != nullptr;
  // The order matters: all buttons are enabled first, then those needing a selection are disabled,
  // and a read-only library finally disables all four regardless of the selection.
  scd_enable(this, {SCD_ADD, SCD_APPLY, SCD_REMOVE, SCD_TOOLS}, {});
  if (!selected) scd_enable(this, {}, {SCD_APPLY, SCD_REMOVE});
  if (library->read_only) scd_enable(this, {}, {SCD_ADD, SCD_APPLY, SCD_REMOVE, SCD_TOOLS});
}

void sc_man_dlg::set_fields_and_buttons() {
  // Also renews the remembered SROS selection, which must match the entry now shown before the
  // user changes the list.
  scd_show_fields(this, tree, library, true, previous_sros);
  set_buttons();
}

int sc_man_dlg::load() {
  // Null is passed for the state pictures and BOX_NONE for the items, as nothing is ticked in the
  // manager.
  tree = scd_prepare_tree(this, &images, nullptr);
  scd_load_sros(this);
  sc_tree::fill(tree, *library, sc_tree::filter_s{}, sc_tree::BOX_NONE);
  set_fields_and_buttons();
  return 1;
}

int sc_man_dlg::add_menu() {
  win::HMENU menu = nullptr, popup = nullptr;
  if (const int code = library_dialogs::load_popup("SCDBAddMnu", "sc_lib_dlg::add", &menu, &popup); code < 0)
    return code;
  // What can be added depends on the selection: a trust alone with nothing selected, a trust or a
  // series on a trust, and all three kinds on a series or a class.
  HTREEITEM item = scd_caret(tree);
  if (item == nullptr) {
    win::EnableMenuItem(popup, SCD_NEW_SERIES, win::MF_BYCOMMAND | win::MF_GRAYED);
    win::EnableMenuItem(popup, SCD_NEW_CLASS, win::MF_BYCOMMAND | win::MF_GRAYED);
  } else if (scd_kind(sc_tree::tag_of(tree, item)) == sc_tree::KIND_TRUST) {
    win::EnableMenuItem(popup, SCD_NEW_CLASS, win::MF_BYCOMMAND | win::MF_GRAYED);
  }
  const int command = scd_track(hw_page, popup, library_dialogs::below(hw_page, SCD_ADD));
  win::DestroyMenu(menu);
  if (command == SCD_NEW_TRUST) return add_entry(sc_tree::KIND_TRUST);
  if (command == SCD_NEW_SERIES) return add_entry(sc_tree::KIND_SERIES);
  if (command == SCD_NEW_CLASS) return add_entry(sc_tree::KIND_CLASS);
  // Leaving the menu without a choice returns a nonzero code, so action() does not count it as a
  // change.
  return ERROR_CANCEL;
}

// A new entry of `kind` under the owners the selection gives: 0 when a
// kind was chosen (its dialog may still have been cancelled), else a
// negative code (the kind not possible here, a table that cannot grow).
int sc_man_dlg::add_entry(uint32_t kind) {
  HTREEITEM item = scd_caret(tree);
  // Finds the owners by climbing from the selected item. With a class selected, the parent is its
  // series and the grandparent its trust, so a new class becomes its sibling.
  HTREEITEM trust_item = nullptr, series_item = nullptr;
  if (item != nullptr) {
    const uint32_t k = scd_kind(sc_tree::tag_of(tree, item));
    if (k == sc_tree::KIND_TRUST) {
      trust_item = item;
    } else if (k == sc_tree::KIND_SERIES) {
      series_item = item;
      trust_item = scd_next(tree, win::TVGN_PARENT, item);
    } else {
      series_item = scd_next(tree, win::TVGN_PARENT, item);
      trust_item = series_item ? scd_next(tree, win::TVGN_PARENT, series_item) : nullptr;
    }
  }
  // The menu offers a series only with a trust and a class only with a series.
  if (kind == sc_tree::KIND_SERIES && trust_item == nullptr) return ERROR_CANCEL;
  if (kind == sc_tree::KIND_CLASS && series_item == nullptr) return ERROR_CANCEL;
  scdb_new_dlg ask(kind);
  ask.library = library;
  // Owner positions are vector indexes taken from the tags, with -1 where the selection gives no
  // such owner.
  ask.position.trust = trust_item ? static_cast<int32_t>(scd_index(sc_tree::tag_of(tree, trust_item))) : -1;
  ask.position.series = series_item ? static_cast<int32_t>(scd_index(sc_tree::tag_of(tree, series_item))) : -1;
  size_t slot = 0;
  // Room for one more entry is reserved before the dialog opens, so a lack of memory shows up
  // before the user types and the later push_back need not grow the vector. Growing may move the
  // records, so earlier pointers to them are void.
  try {
    if (kind == sc_tree::KIND_TRUST) {
      slot = library->trusts.size();
      library->trusts.reserve(slot + 1);
    } else if (kind == sc_tree::KIND_SERIES) {
      slot = library->series.size();
      library->series.reserve(slot + 1);
    } else {
      slot = library->classes.size();
      library->classes.reserve(slot + 1);
    }
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // For its own kind the position is that of the new entry: with 12 trusts present, indexes 0 to
  // 11 are taken and the new one gets 12.
  if (kind == sc_tree::KIND_TRUST)
    ask.position.trust = static_cast<int32_t>(slot);
  else if (kind == sc_tree::KIND_SERIES)
    ask.position.series = static_cast<int32_t>(slot);
  else
    ask.position.klass = static_cast<int32_t>(slot);
  if (library_dialogs::run_modal(&ask) < 0) return 0;
  HTREEITEM parent = win::TVI_ROOT;
  if (kind == sc_tree::KIND_TRUST) {
    library->trusts.push_back(ask.trust);
  } else if (kind == sc_tree::KIND_SERIES) {
    library->series.push_back(ask.series);
    parent = trust_item;
  } else {
    library->classes.push_back(ask.klass);
    parent = series_item;
  }
  // The tag is built from the slot noted before the dialog. It fits the record just pushed because
  // that slot was the vector's size.
  HTREEITEM added = sc_tree::add_entry(tree, *library, parent, kind | static_cast<uint32_t>(slot), sc_tree::BOX_NONE);
  if (added != nullptr) {
    win::SendMessageA(tree, win::TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(added));
    // Selecting the new item makes the tree send a selection change, through which notify() shows
    // the entry's fields.
    win::SendMessageA(tree, win::TVM_SELECTITEM, win::TVGN_CARET, reinterpret_cast<LPARAM>(added));
  }
  win::SetFocus(tree);
  return 0;
}

// Entries are marked deleted and stay in their vectors. Erasing them would shift the indexes that
// the tags of the remaining tree items hold.
void sc_man_dlg::remove_entry() {
  HTREEITEM item = scd_caret(tree);
  if (item == nullptr) return;
  const uint32_t tag = sc_tree::tag_of(tree, item);
  // Classes are tied to their series by the text of the series id, not by an index.
  auto remove_classes_of = [this](const char* series_id) {
    for (sc_class_s& c : library->classes)
      if (std::strcmp(c.series_id, series_id) == 0) c.deleted = 1;
  };
  if (sc_trust_s* t = scd_trust(library, tag)) {
    // Works down from the trust: series are matched by trust name, and the classes of each match
    // by its id, so the whole branch is marked.
    for (sc_series_s& s : library->series)
      if (std::strcmp(s.trust_name, t->name) == 0) {
        s.deleted = 1;
        remove_classes_of(s.id);
      }
    t->deleted = 1;
  } else if (sc_series_s* s = scd_series(library, tag)) {
    remove_classes_of(s->id);
    s->deleted = 1;
  } else if (sc_class_s* c = scd_class(library, tag)) {
    c->deleted = 1;
  } else {
    return;
  }
  // Deleting the item also takes its children out of the tree, in step with the records marked
  // above.
  win::SendMessageA(tree, win::TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
  changed = 1;
}

// The data fields into the selected entry: 0 when every field was taken,
// else the refused control's id (the fields before it stay stored).
int sc_man_dlg::apply_entry() {
  HTREEITEM item = scd_caret(tree);
  if (item == nullptr) return ERROR_CANCEL;
  const uint32_t tag = sc_tree::tag_of(tree, item);
  const char* shown = nullptr;
  if (sc_trust_s* t = scd_trust(library, tag)) {
    // CCC and CIK are checked before the name is looked at, so a refusal returns with the trust's
    // name and its series links untouched.
    if (int id = scd_take(this, SCD_CCC, 0x100000B3, "CCC", false, t->ccc)) return id;
    if (int id = scd_take(this, SCD_CIK, 0x100000B5, "CIK", false, t->cik)) return id;
    // The new name is held apart because the old one is still needed to find the series that refer
    // to this trust.
    sc_trust_s renamed{};
    scd_take_plain(this, SCD_NAME, 150, renamed.name);
    if (std::strcmp(renamed.name, t->name) != 0) {
      // Changing "Alpha Trust" to "Beta Trust" rewrites that text in each series naming "Alpha
      // Trust"; the trust itself is changed last. Done the other way round, the comparison would
      // no longer find them.
      for (sc_series_s& s : library->series)
        if (std::strcmp(s.trust_name, t->name) == 0) sc_records::set_text(s.trust_name, renamed.name);
      std::memcpy(t->name, renamed.name, sizeof t->name);
    }
    shown = t->name;
  } else if (sc_series_s* s = scd_series(library, tag)) {
    scd_take_plain(this, SCD_NAME, 150, s->name);
    if (int id = scd_take(this, SCD_FYE, 0x100000BC, "FYE", false, s->fye)) return id;
    if (int id = scd_take_sros(this, s->sros)) return id;
    // The id is the key its classes refer to, so it is checked in a spare record first and the
    // classes are changed over before the series takes it.
    sc_series_s changed_id{};
    if (int id = scd_take(this, SCD_ID, 0x1000012C, "ID", true, changed_id.id)) return id;
    if (std::strcmp(changed_id.id, s->id) != 0) {
      for (sc_class_s& c : library->classes)
        if (std::strcmp(c.series_id, s->id) == 0) sc_records::set_text(c.series_id, changed_id.id);
      std::memcpy(s->id, changed_id.id, sizeof s->id);
    }
    shown = s->name;
  } else if (sc_class_s* c = scd_class(library, tag)) {
    // Nothing refers to a class by its id here, so the field is written directly.
    if (int id = scd_take(this, SCD_ID, 0x1000007E, "ID", true, c->id)) return id;
    scd_take_plain(this, SCD_TICKER, 31, c->ticker);
    scd_take_plain(this, SCD_NAME, 150, c->name);
    shown = c->name;
  } else {
    return ERROR_CANCEL;
  }
  // Just the item's label is changed, which spares a refill of the tree and keeps the item
  // selected.
  win::TVITEMA info{};
  info.mask = win::TVIF_TEXT;
  info.hItem = item;
  info.pszText = const_cast<char*>(shown);
  win::SendMessageA(tree, win::TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&info));
  return 0;
}

// Passes the remembered selection along, which is needed to tell whether NONE or another row was
// picked last.
void sc_man_dlg::sros_changed() { scd_sros_exclusive(this, previous_sros); }

int sc_man_dlg::action() {
  switch (c_id) {
    case SCD_ADD:
      // Zero means a kind was chosen; a closed menu or an error leaves the changed mark as it is.
      if (add_menu() == 0) changed = 1;
      set_fields_and_buttons();
      break;
    case SCD_NEW_TRUST:
    case SCD_NEW_SERIES:
    case SCD_NEW_CLASS:
      // A kind of the add menu sent as a command.
      if (!library->read_only &&
          add_entry(c_id == SCD_NEW_TRUST    ? sc_tree::KIND_TRUST
                    : c_id == SCD_NEW_SERIES ? sc_tree::KIND_SERIES
                                             : sc_tree::KIND_CLASS) == 0)
        changed = 1;
      set_fields_and_buttons();
      break;
    case SCD_REMOVE:
      // The disabled buttons do not stop a command that is sent directly, so the read-only state
      // is tested again here and in the neighbouring cases.
      if (!library->read_only) remove_entry();
      set_fields_and_buttons();
      break;
    case SCD_APPLY:
      if (!library->read_only && apply_entry() == 0) changed = 1;
      // Runs after a refusal too, so the fields then show again what the record holds.
      set_fields_and_buttons();
      break;
    case SCD_TOOLS:
      tools();
      // Renewing the buttons is enough here, because the imports refill the tree and the fields
      // themselves.
      set_buttons();
      break;
    case SCD_PASSWORD:
    case SCD_IMPORT_CLIP:
    case SCD_IMPORT_FILE:
    case SCD_RETRIEVE:
    case SCD_MERGE_CLIP:
    case SCD_MERGE_FILE:
      if (!library->read_only) run_tool(c_id);
      set_buttons();
      break;
    case SCD_LOCATE:
    case SCD_EXPAND:
    case SCD_COLLAPSE:
    case SCD_EXPAND_ALL:
    case SCD_COLLAPSE_ALL:
      scd_popup_command(tree, library, c_id, scd_caret(tree));
      break;
    case SCD_SROS:
      if (c_ac == SCD_LIST_SELECTION) sros_changed();
      break;
    case SCD_TREE:
      if (c_ac == SCD_TREE_ACTION) set_fields_and_buttons();
      break;
    default:
      break;
  }
  return 0;
}

int sc_man_dlg::notify() {
  if (c_id != SCD_TREE || c_hdr == nullptr) return 0;
  // Both a mouse and a keyboard selection arrive as this notification, so the fields follow the
  // caret either way.
  if (c_hdr->code == win::TVN_SELCHANGEDA)
    set_fields_and_buttons();
  else if (c_hdr->code == win::NM_RCLICK)
    scd_popup(hw_page, tree, library);
  return 0;
}

int sc_man_dlg::tools() {
  win::HMENU menu = nullptr, popup = nullptr;
  if (const int code = library_dialogs::load_popup("SCDBToolsMnu", "sc_lib_dlg::tools", &menu, &popup); code < 0)
    return code;
  const int command = scd_track(hw_page, popup, library_dialogs::below(hw_page, SCD_TOOLS));
  // The menu is released before the tool runs, since a tool may open dialogs and take long.
  win::DestroyMenu(menu);
  return command > 0 ? run_tool(command) : 0;
}

int sc_man_dlg::import_from(void* handle, int replace, int summary_off) {
  // The tree is disabled while the import works with it through the follower, and enabled again
  // before the result is tested, so a failed import does not leave it dead.
  win::EnableWindow(tree, FALSE);
  sc_tree::import_follower follower(tree, *library);
  const int code = library->import_csv(static_cast<HANDLE>(handle), &follower, replace, summary_off);
  win::EnableWindow(tree, TRUE);
  if (code < 0) return code;
  // Marks the library directly instead of the page's changed mark. The refill is needed because
  // the import may have added or altered records whose items and tags the tree lacks.
  library->modified = 1;
  sc_tree::fill(tree, *library, sc_tree::filter_s{}, sc_tree::BOX_NONE);
  set_fields_and_buttons();
  return 0;
}

int sc_man_dlg::retrieve_from_sec() {
  series_class source;
  // A negative code is passed on, and a positive one ends the retrieval quietly with 0; the export
  // runs after a 0.
  if (const int code = source.select_series_class("", "Import From SEC", 0); code != 0) return code < 0 ? code : 0;
  xStringPool pool;
  if (const int code = source.export_to_csv(&pool, 1); code < 0) return code;
  const int size = pool.get_pool_size();
  // The pool's size is taken as 0 if negative, and one more character is kept for the NUL. The
  // text is then cut at its first NUL before it goes to the import.
  std::string text(static_cast<size_t>(std::max(size, 0)) + 1, '\0');
  if (size > 0) pool.get_string(0, text.data(), size + 1);
  text.resize(std::strlen(text.c_str()));
  win::EnableWindow(tree, FALSE);
  sc_tree::import_follower follower(tree, *library);
  // The 0 asks for a merge, so entries already in the library are not replaced as a whole, and the
  // 1 turns the summary off.
  const int code = library->import_csv(text.c_str(), &follower, 0, 1);
  win::EnableWindow(tree, TRUE);
  if (code < 0) return code;
  library->modified = 1;
  sc_tree::fill(tree, *library, sc_tree::filter_s{}, sc_tree::BOX_NONE);
  set_fields_and_buttons();
  return 0;
}

int sc_man_dlg::run_tool(int command) {
  switch (command) {
    case SCD_PASSWORD:
      return password_dlg::change_password(library);
    case SCD_IMPORT_CLIP:
    case SCD_IMPORT_FILE:
    case SCD_MERGE_CLIP:
    case SCD_MERGE_FILE: {
      // Import and merge share one path and differ in this flag: 1 for the two import commands, 0
      // for the two merge commands.
      const int replace = command == SCD_IMPORT_CLIP || command == SCD_IMPORT_FILE ? 1 : 0;
      // The first argument chooses the clipboard over a file; take_csv supplies the handle that
      // the callback hands to import_from().
      return library->take_csv(command == SCD_IMPORT_CLIP || command == SCD_MERGE_CLIP,
                               [&](HANDLE file) { return import_from(file, replace, 0); });
    }
    case SCD_RETRIEVE:
      return retrieve_from_sec();
    case SCD_LOCATE:
      scd_locate(tree, library);
      return 0;
    default:
      return 0;
  }
}

int sc_man_dlg::ok() {
  // Passes the page's mark on to the library; run_editor() closes the library once the dialog has
  // ended.
  if (changed == 1) library->modified = 1;
  return 0;
}

int sc_man_dlg::cancel() {
  // Edits have already been written to the library's records, so check_close() has to see the
  // library as modified before it decides.
  if (changed == 1) library->modified = 1;
  // A negative answer returns before the marks are cleared, so the pending changes are still
  // known.
  if (const int code = library->check_close(this); code < 0) return code;
  // Both marks are cleared before close(), which therefore finds no change pending.
  library->header_dirty = 0;
  library->modified = 0;
  library->close();
  library->data_time = 0;
  return 0;
}

int sc_library::run_editor() {
  if (const int code = open_for_editing(password_dlg::prompt); code < 0) return code;
  sc_man_dlg page;
  page.library = this;
  const int result = library_dialogs::run_modal(&page);
  // Runs for each outcome of the dialog. After a completed cancel() it is the second close, as
  // that method has closed the library already. A dialog error takes precedence over an error from
  // closing.
  const int closed = close();
  if (result < 0) return result;
  return closed < 0 ? closed : 0;
}

// ---- New entries ----

scdb_new_dlg::scdb_new_dlg(uint32_t new_kind) : kind(new_kind) {
  module = library_dialogs::module();
  // The kind picks the template, and the same kind later decides in validate() which fields are
  // read; the two have to agree.
  std::strcpy(template_name, kind == sc_tree::KIND_TRUST    ? "SCDTrustDlg"
                             : kind == sc_tree::KIND_SERIES ? "SCDSeriesDlg"
                                                            : "SCDClassDlg");
  for (int32_t& slot : previous_sros) slot = -1;
  // Unused slots must be -1, since a zeroed record would claim row 0, which is NONE.
  for (int32_t& slot : series.sros) slot = -1;
}

int scdb_new_dlg::load() {
  // Rows are loaded for a new series alone; the other two kinds do not read an SROS list.
  if (kind == sc_tree::KIND_SERIES) scd_load_sros(this);
  return 1;
}

int scdb_new_dlg::action() {
  if (c_id == SCD_SROS && c_ac == SCD_LIST_SELECTION) scd_sros_exclusive(this, previous_sros);
  return 0;
}

int scdb_new_dlg::validate() {
  if (kind == sc_tree::KIND_TRUST) {
    // Starts from an empty record on each attempt, so nothing from a refused attempt is carried
    // over. A refused field returns its control id, a nonzero result, with the focus on that
    // control.
    trust = sc_trust_s{};
    if (int id = scd_take(this, SCD_CCC, 0x100000B3, "CCC", false, trust.ccc)) return id;
    if (int id = scd_take(this, SCD_CIK, 0x100000B5, "CIK", false, trust.cik)) return id;
    scd_take_plain(this, SCD_NAME, 255, trust.name);
  } else if (kind == sc_tree::KIND_SERIES) {
    series = sc_series_s{};
    // Value initialization has just set these slots to 0, so they are put back to -1 before the
    // list is read.
    for (int32_t& slot : series.sros) slot = -1;
    if (int id = scd_take(this, SCD_NAME, 0x1000012D, "Name", false, series.name)) return id;
    if (int id = scd_take(this, SCD_FYE, 0x100000BC, "FYE", false, series.fye)) return id;
    if (int id = scd_take_sros(this, series.sros)) return id;
    if (int id = scd_take(this, SCD_ID, 0x1000012C, "ID", true, series.id)) return id;
    // Ties the series to its trust by copying the trust's name, the text that renaming and removal
    // compare later. Without a valid position the name stays empty.
    if (position.trust >= 0 && static_cast<size_t>(position.trust) < library->trusts.size())
      std::memcpy(series.trust_name, library->trusts[static_cast<size_t>(position.trust)].name, sizeof series.trust_name);
  } else {
    klass = sc_class_s{};
    if (int id = scd_take(this, SCD_ID, 0x1000007E, "ID", true, klass.id)) return id;
    scd_take_plain(this, SCD_TICKER, 31, klass.ticker);
    if (int id = scd_take(this, SCD_NAME, 0x1000007F, "Name", false, klass.name)) return id;
    // The class gets the id of its series as its link. The range test also covers the -1 that
    // stands for no series.
    if (position.series >= 0 && static_cast<size_t>(position.series) < library->series.size())
      sc_records::set_text(klass.series_id, library->series[static_cast<size_t>(position.series)].id);
  }
  return 0;
}

// ---- The search text ----

scdb_locate_dlg::scdb_locate_dlg(char* buffer) : text(buffer) {
  module = library_dialogs::module();
  std::strcpy(template_name, "SCDLocateDlg");
}

int scdb_locate_dlg::ok() {
  // The text is copied on acceptance, so after a cancel the caller's buffer is as it was.
  if (text != nullptr) tc_get(SCD_NAME, text, TEXT_SIZE);
  return 0;
}

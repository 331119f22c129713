// The "Find Text" and "Find and Replace Text" dialogs: one page class for
// both, whose buttons search, replace and mark on the view while the
// dialog stays open, over the shared find state and its histories.
#include "FrameWork/TextEdit/commands/tv_find_dialog.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/TextEdit/commands/tv_go_to.h"
#include "FrameWork/TextEdit/commands/tv_view_strings.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/controls.h"

namespace {

// Length limit for a combo box text; the buffers that receive one are a byte larger for the
// terminator.
constexpr int FIND_TEXT_LIMIT = 1024;

// True only for a linear selection that covers something: one whose start and end coincide counts
// as none. The null test has to come before areas() is read.
bool has_linear_selection(text_view* view) {
  if (view->select_mode != EDO_LINEAR_SELECT || view->select_area == nullptr) return false;
  const edx_select_s& s = view->areas()[0];
  return !(s.start_line == s.end_line && s.start_column == s.end_column);
}

}  // namespace

// REPLACE_FORM, set here once, is what the other methods test to tell the two dialogs apart; it
// has to agree with the template chosen below.
find_text_page::find_text_page(text_view* v, find_state* s, bool replace, std::string proposal)
    : view(v), state(s), proposed(std::move(proposal)) {
  if (replace) page_flags |= REPLACE_FORM;
  std::snprintf(template_name, sizeof template_name, "%s", replace ? "FindReplaceText01Dlg" : "FindText01Dlg");
  module = textview::instance();
}

int find_text_page::load() {
  state->replaced_count = 0;
  for (const std::string& text : tv_search_history().most_recent_first()) cb_add_string(SEARCH, text.c_str());
  // A proposal wins over the history; without one the most recent search is offered again.
  if (!proposed.empty()) {
    cb_set_edit_text(SEARCH, proposed.c_str());
  } else {
    const std::vector<std::string> recent = tv_search_history().most_recent_first();
    if (!recent.empty()) cb_set_edit_text(SEARCH, recent[0].c_str());
  }
  bc_set(MATCH_CASE, state->match_case ? 1 : 0);
  bc_set(WHOLE_WORD, state->whole_word ? 1 : 0);
  bc_set(SPACE_FOLDING, state->space_folding ? 1 : 0);
  int scope = state->scope;
  // Only the local copy falls back, so a stored scope of 2 without a selection checks From Caret
  // while state->scope stays 2 until validate() reads the buttons.
  if (scope == FIND_SELECTED_AREA && !has_linear_selection(view)) scope = FIND_FROM_CARET;
  bc_set(FROM_TOP, scope == FIND_FROM_TOP);
  bc_set(FROM_CARET, scope == FIND_FROM_CARET);
  bc_set(SELECTED_AREA, scope == FIND_SELECTED_AREA);
  if (page_flags & REPLACE_FORM) {
    const std::vector<std::string> recent = tv_replace_history().most_recent_first();
    for (const std::string& text : recent) cb_add_string(REPLACEMENT, text.c_str());
    if (!recent.empty()) cb_set_edit_text(REPLACEMENT, recent[0].c_str());
  }
  // Comes last because it reads the search field filled above.
  enable_controls();
  return 1;
}

// Brings the buttons in line with the selection, the search text and MATCH_SELECTED; called again
// after whatever may change one of these.
void find_text_page::enable_controls() {
  if (has_linear_selection(view)) ctrl_enable(SELECTED_AREA);
  else ctrl_disable(SELECTED_AREA);
  char text[FIND_TEXT_LIMIT + 1] = "";
  cb_get_edit_text(SEARCH, text, sizeof text);
  const bool empty = text[0] == 0;
  const bool replace = page_flags & REPLACE_FORM;
  const int buttons[3] = {replace ? REPLACE_FIND : win::IDOK, replace ? REPLACE : FIND_NEXT,
                          replace ? REPLACE_ALL : MARK_ALL};
  for (int id : buttons) {
    // Replace acts on the current selection, so besides a search text it needs a match that this
    // dialog has just selected.
    const bool on = !empty && (id != REPLACE || (page_flags & MATCH_SELECTED));
    if (on) ctrl_enable(id);
    else ctrl_disable(id);
  }
  if (!replace) {
    if (empty) ctrl_disable(FIND_NEXT);
    else ctrl_enable(FIND_NEXT);
  }
}

// Answers 0 when the text is usable, else the control's id after a message. The history and `out`
// get the text as typed; decoding serves only to check the escapes.
int find_text_page::read_to_history(int id, find_history* history, std::string* out, bool empty_allowed) {
  char text[FIND_TEXT_LIMIT + 1] = "";
  cb_get_edit_text(id, text, sizeof text);
  out->assign(text);
  if (out->empty()) {
    if (empty_allowed) return 0;
    mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_EMPTY);
    return id;
  }
  std::string decoded;
  if (const int r = decode_search_escapes(text, &decoded); r < 0) {
    // The low 16 bits carry the 0-based position of the bad escape. For ab\x that is 2, so the
    // message gets 3 and the rest of the text from the backslash on.
    const int position = r & 0xFFFF;
    mb::ok(tv_strings::view_strings_module(), tv_strings::FIND_BAD_ESCAPE, position + 1, text + position);
    return id;
  }
  history->use(*out);
  return 0;
}

// Copies the controls to the shared state, but only once both texts have passed. A bad replacement
// leaves the state untouched, though the search text has already entered its history by then.
int find_text_page::validate() {
  std::string search, replacement;
  if (const int r = read_to_history(SEARCH, &tv_search_history(), &search, false); r != 0) return r;
  if (page_flags & REPLACE_FORM)
    if (const int r = read_to_history(REPLACEMENT, &tv_replace_history(), &replacement, true); r != 0) return r;
  state->search = search;
  if (page_flags & REPLACE_FORM) {
    state->replace = replacement;
    state->has_replace = !replacement.empty();
  }
  state->match_case = bc_get(MATCH_CASE) == 1;
  state->whole_word = bc_get(WHOLE_WORD) == 1;
  state->space_folding = bc_get(SPACE_FOLDING) == 1;
  state->scope = bc_get(FROM_TOP) == 1 ? FIND_FROM_TOP : bc_get(SELECTED_AREA) == 1 ? FIND_SELECTED_AREA
                                                                                      : FIND_FROM_CARET;
  return 0;
}

int find_text_page::find_pressed() {
  if (validate() != 0) return 0;
  // Dropped before the search, so that a failed one leaves Replace disabled.
  page_flags &= ~MATCH_SELECTED;
  // Has to precede the reset below: on the first press after opening it sets the position itself
  // and would overwrite the zeros.
  find_state_initialize(view, state);
  if (page_flags & FROM_TOP_CLICKED) {
    // Further presses continue from the match.
    state->position_line = state->position_column = 0;
    bc_set(FROM_CARET, 1);
    bc_set(FROM_TOP, 0);
    state->scope = FIND_FROM_CARET;
    page_flags &= ~FROM_TOP_CLICKED;
  }
  const int r = find_next(view, state);
  if (r == 0 && (page_flags & REPLACE_FORM)) page_flags |= MATCH_SELECTED;
  enable_controls();
  return 0;
}

int find_text_page::action() {
  const bool clicked = c_ac == win::BN_CLICKED;
  switch (c_id) {
    case SEARCH:
      if (c_ac == win::CBN_EDITCHANGE) {
        // The selected match belongs to the old search text, so Replace must wait for a new find.
        page_flags &= ~MATCH_SELECTED;
        enable_controls();
      }
      return 0;
    case FROM_TOP:
      // The click is remembered until a search uses it up or another scope is clicked.
      if (clicked) page_flags |= FROM_TOP_CLICKED;
      return 0;
    case FROM_CARET:
    case SELECTED_AREA:
      if (clicked) page_flags &= ~FROM_TOP_CLICKED;
      return 0;
    case FIND_NEXT:
    case REPLACE_FIND:
      return clicked ? find_pressed() : 0;
    case MARK_ALL:
      if (clicked && validate() == 0) mark_all(view, state, bc_get(SELECTED_AREA) == 1);
      return 0;
    case REPLACE:
      // validate() stands last because it shows messages and changes the state and histories,
      // which an ignored click must not do.
      if (!clicked || !(page_flags & MATCH_SELECTED) || validate() != 0) return 0;
      page_flags &= ~MATCH_SELECTED;
      // A result of 0 means the following match is now selected, so Replace can be pressed again
      // at once.
      if (replace_once(view, state) == 0) page_flags |= MATCH_SELECTED;
      enable_controls();
      return 0;
    case REPLACE_ALL: {
      if (!clicked || validate() != 0) return 0;
      // Both values are taken before the flags they come from are cleared.
      const bool at_match = page_flags & MATCH_SELECTED;
      const bool from_top = (page_flags & FROM_TOP_CLICKED) || state->scope == FIND_FROM_TOP;
      page_flags &= ~(FROM_TOP_CLICKED | MATCH_SELECTED);
      replace_all(view, state, at_match, from_top);
      enable_controls();
      return 0;
    }
    default: return 0;
  }
}

int tv_open_find_dialog(text_view* view, bool replace, const char* proposed) {
  find_state& state = tv_shared_find_state();
  // 1.
  std::string proposal;
  // The proposal must be taken before the selection is cleared further down, since it may be the
  // selected text.
  if (proposed != nullptr) proposal = proposed;
  else if (view->select_mode == EDO_NOT_SELECTED) proposal = get_word_at_caret(view);
  else proposal = get_selected_search_text(view);
  state.origin_line = view->caret_line;
  state.origin_column = view->caret_column;
  if (!replace && view->select_mode != EDO_NOT_SELECTED) view->clear_selection(1);
  // 2.
  state.state_flags &= ~FIND_STATE_INITIALISED;
  tv_register_find_resources();
  find_text_page page(view, &state, replace, proposal);
  dialog box;
  box.hinstance = textview::instance();
  box.mode = dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", replace ? "Find and Replace Text" : "Find Text");
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  // A negative result ends here without a search.
  if (result < 0) return result;
  // 3. Closed with OK: the search the dialog was asked for.
  state.line_counter = 0;
  // Changes nothing if a button has already searched during this opening; the search then goes on
  // from that position unless From Top applies.
  find_state_initialize(view, &state);
  if ((page.page_flags & find_text_page::FROM_TOP_CLICKED) || state.scope == FIND_FROM_TOP)
    state.position_line = state.position_column = 0;
  return find_next(view, &state);
}

// The insert dialog and the list dialog of comments and annotations, and the
// members that run them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/comments/html_comments.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/message.h"

namespace {

// The four arrow ids must stay consecutive and in this order, because action() tests them as one
// range from COMMENT_FIRST to COMMENT_LAST (207 to 210).
constexpr int COMMENT_TEXT = 201, COMMENT_POSITION = 202, COMMENT_DATE = 203, COMMENT_AUTHOR = 204,
              COMMENT_DELETE = 205, COMMENT_KIND = 206, COMMENT_FIRST = 207, COMMENT_PREVIOUS = 208,
              COMMENT_NEXT = 209, COMMENT_LAST = 210;
// These ids overlap those of the list dialog (202 is the date here and the position text there),
// so each set is valid only inside its own page class.
constexpr int INSERT_TEXT = 201, INSERT_DATE = 202, INSERT_AUTHOR = 203, INSERT_USE_FIELDS = 204;
// The values of CBN_SELCHANGE and CBN_EDITCHANGE in Windows, compared with c_ac.
constexpr int COMBO_SELECTION_CHANGE = 1, COMBO_EDIT_CHANGE = 5;
// The date form of the combos: the date alone.
constexpr int COMMENT_DATE_FORMAT = 0x2000010;

std::string comment_today() {
  char text[128] = "";
  date::date_to_string(text, COMMENT_DATE_FORMAT);
  return text;
}

std::string comment_user() {
  char name[512] = "";
  sysman::get_user_name_basic(name);
  return name;
}

// Orders two strings with only A to Z folded. Bytes are read unsigned, so those above 0x7F sort
// after ASCII. The result is the difference at the first mismatch: "Bar" against "bat" gives 'r' -
// 't' = -2. A shorter string sorts before a longer one that starts with it.
int comment_stricmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y || x == 0) return x - y;
  }
}

// A combo's text with "(none)" read as empty.
std::string comment_combo_value(dialog_page* page, int id, int limit) {
  std::vector<char> text(static_cast<size_t>(limit) + 1, 0);
  page->cb_get_edit_text(id, text.data(), limit + 1);
  std::string value = text.data();
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
  // Compared after trimming, so " (none) " also reads as empty; the match is case-sensitive.
  if (value == "(none)") value.clear();
  return value.substr(0, static_cast<size_t>(limit));
}

// A release that does nothing: the pages run here are locals of insert() and properties(), and
// properties() still reads its page after the dialog has closed.
void comment_keep(dialog_page*) {}

// Runs one page as a modal dialog. Both callers read the result alike: 0 is accepted, a negative
// value is an error handed on as it is, and a positive one becomes ERROR_CANCEL.
int comment_open(dialog_page* page, const char* caption) {
  page->release = comment_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = html_comments::instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = page;
  const int result = box.open();
  // The box is taken off the caller's page before its destructor runs.
  box.pages[0] = nullptr;
  return result;
}

}  // namespace

// The values of the insert dialog.
struct comment_insert_values {
  std::string text, date, name;
  int use_fields = 1;
};

// ---- The insert dialog ----

class comment_insert_page : public dialog_page {
 public:
  // Keeps only the pointer, so the values must outlive the page; insert() declares them first for
  // that order of destruction.
  comment_insert_page(bool annotation, comment_insert_values* values) : annotation(annotation), values(values) {
    std::snprintf(template_name, sizeof template_name, "%s", "HTMLCommentInsert01Dlg");
    module = html_comments::instance();
  }
  int load() override {
    if (annotation) set_caption("Insert Annotation");
    tc_set(INSERT_TEXT, "");
    const std::string today = comment_today(), user = comment_user();
    cb_add_string(INSERT_DATE, today.c_str());
    cb_add_string(INSERT_DATE, "(none)");
    cb_set_edit_text(INSERT_DATE, today.c_str());
    cb_add_string(INSERT_AUTHOR, user.c_str());
    cb_add_string(INSERT_AUTHOR, "(none)");
    cb_set_edit_text(INSERT_AUTHOR, user.c_str());
    bc_set(INSERT_USE_FIELDS, values->use_fields ? 1 : 0);
    if (annotation) ctrl_hide(INSERT_USE_FIELDS);
    // Must follow the setting of the check box, whose state enable() reads.
    enable();
    ctrl_focus(INSERT_TEXT);
    return 0;
  }
  int action() override {
    if (c_id == INSERT_USE_FIELDS) enable();
    return 0;
  }
  int validate() override {
    std::vector<char> text(4096, 0);
    tc_get(INSERT_TEXT, text.data(), static_cast<int>(text.size()));
    values->text = text.data();
    // Text of nothing but blanks and line ends counts as missing. The values may be half filled at
    // this point, which does no harm because insert() uses them only after a result of 0.
    if (values->text.find_first_not_of(" \t\r\n") == std::string::npos) return report_required_error(INSERT_TEXT, "Text");
    values->date = comment_combo_value(this, INSERT_DATE, 15);
    values->name = comment_combo_value(this, INSERT_AUTHOR, 15);
    // An annotation has the check box hidden, so its state is not read; insert() asks for the
    // field form of an annotation whatever use_fields says.
    if (!annotation) values->use_fields = bc_get(INSERT_USE_FIELDS) ? 1 : 0;
    return 0;
  }

 private:
  // Date and author can be edited only where they will be written: in an annotation, or in a
  // comment kept as a field.
  void enable() {
    if (annotation || bc_get(INSERT_USE_FIELDS)) {
      ctrl_enable(INSERT_DATE);
      ctrl_enable(INSERT_AUTHOR);
    } else {
      ctrl_disable(INSERT_DATE);
      ctrl_disable(INSERT_AUTHOR);
    }
  }
  bool annotation;
  comment_insert_values* values;
};

// Asks for the text, date and author, builds the comment with comment_text() and writes it at the
// caret as one transaction. A cancelled dialog leaves both the document and the remembered check
// box as they were.
int html_comments::insert(uint32_t field_kind) {
  // 1.
  if (exchange->select_mode != 0) {
    say(html_comments_messages::DESELECT);
    return ERROR_CANCEL;
  }
  // 2 and 3.
  const bool annotation = field_kind == SGML_FIELD_NAME_ANNOTATION;
  comment_insert_values values;
  values.use_fields = remembered_use_fields();
  comment_insert_page page(annotation, &values);
  const int result = comment_open(&page, annotation ? "Insert Annotation" : "Insert Comment");
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  if (!annotation) remembered_use_fields() = values.use_fields;
  // 4.
  const std::string text =
      comment_text(field_kind, annotation || values.use_fields != 0, values.text.c_str(), values.date.c_str(),
                   values.name.c_str());
  if (text.empty()) {
    mb::internal("html_comments::insert", 1, -1);
    return ERROR_CONDITION;
  }
  // 5. At the caret.
  int column = exchange->caret_column;
  const int line = exchange->caret_line;
  // Adjusts the column in place, so it has to run before the region is built from it.
  exchange->get_native_position(&column, line);
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  md_segment_s segment{};
  // Start and end are the same point: the region is empty, and the text goes in at the caret
  // without covering existing characters.
  segment.region = edit_area_s{column, line, column, line};
  segment.text = const_cast<char*>(text.c_str());
  segment.flags = MD_SEGMENT_CR;
  const int rc = exchange->write_segment(&segment);
  // Closed before rc is looked at, so that a failed write does not leave the transaction open.
  exchange->transaction_close();
  if (rc < 0) return rc;
  exchange->update_window_as_required(1);
  return 0;
}

// ---- The list dialog ----

class comment_props_page : public dialog_page {
 public:
  // Edits go straight into the owner's entries while the dialog runs, but reach the document only
  // when properties() calls apply_map_changes() after an accepted dialog.
  comment_props_page(html_comments* owner, int kind, bool annotations, int caret_line, int caret_column, HWND view)
      : owner(owner), kind(kind), annotations(annotations), caret_line(caret_line), caret_column(caret_column),
        view(view) {
    std::snprintf(template_name, sizeof template_name, "%s",
                  annotations ? "HTMLCommentProps02Dlg" : "HTMLCommentProps01Dlg");
    module = html_comments::instance();
  }
  int shown_kind() const { return kind; }

  int load() override {
    int arrows[] = {COMMENT_FIRST, COMMENT_PREVIOUS, COMMENT_NEXT, COMMENT_LAST, 0};
    ctrl_webding_font(arrows);
    if (!annotations) {
      cb_load_list(html_comments::instance(), COMMENT_KIND, html_comments_messages::KIND_NAMES);
      cb_select_lb_item(COMMENT_KIND, kind);
    }
    const std::string today = comment_today(), user = comment_user();
    cb_add_string(COMMENT_DATE, today.c_str());
    cb_add_string(COMMENT_DATE, "(none)");
    cb_add_string(COMMENT_AUTHOR, user.c_str());
    cb_add_string(COMMENT_AUTHOR, "(none)");
    fill_list();
    current = 0;
    for (int i = 0; i < owner->entry_count(); ++i)
      if (owner->entry(i)->start_y <= caret_line) current = i;
    show();
    return 0;
  }

  int action() override {
    const int id = c_id;
    if (id == COMMENT_TEXT && c_ac == COMBO_EDIT_CHANGE) {
      typed = true;
      return 0;
    }
    if (id == COMMENT_TEXT && c_ac == COMBO_SELECTION_CHANGE) {
      // The selection is a line of the sorted list, not an entry number; sorted turns one into the
      // other.
      const int line = cb_get_lb_current_selection(COMMENT_TEXT);
      if (line < 0 || line >= static_cast<int>(sorted.size())) return 0;
      if (const int rc = typed ? commit() : 0; rc != 0) return 0;
      current = sorted[static_cast<size_t>(line)];
      show();
      return 0;
    }
    if (id == COMMENT_DELETE) {
      if (owner->entry_count() == 0) return 0;
      // Edits are stored first, because show() below refills the controls from the entry. If
      // commit() refuses them, the mark is not changed.
      if (commit() != 0) return 0;
      // Toggles the mark, so the same button deletes and undeletes. The entry stays in the map and
      // can still be visited.
      owner->entry(current)->flags ^= HTML_COMMENT_DELETED;
      show();
      return 0;
    }
    if (id >= COMMENT_FIRST && id <= COMMENT_LAST) {
      if (owner->entry_count() == 0) return 0;
      if (commit() != 0) return 0;
      const int last = owner->entry_count() - 1;
      // Previous and Next stop at the ends and do not wrap: on the last of 5 entries, Next gives
      // min(4, 5) = 4.
      current = id == COMMENT_FIRST      ? 0
                : id == COMMENT_PREVIOUS ? std::max(0, current - 1)
                : id == COMMENT_NEXT     ? std::min(last, current + 1)
                                         : last;
      show();
      bc_highlight(id, 0);
      // show() may just have disabled the arrow that was pressed, as Next is on reaching the last
      // entry, so the focus is moved to a control that is enabled.
      ctrl_focus(COMMENT_TEXT);
      return 0;
    }
    if (id == COMMENT_KIND && c_ac == COMBO_SELECTION_CHANGE && !annotations) {
      const int chosen = cb_get_lb_current_selection(COMMENT_KIND);
      if (chosen < 0 || chosen == kind) return 0;
      bool changed = false;
      for (int i = 0; i < owner->entry_count(); ++i)
        if (owner->entry(i)->flags & (HTML_COMMENT_ALTERED | HTML_COMMENT_DELETED)) changed = true;
      if (changed && mb::query_yes_no(html_comments::instance(), html_comments_messages::ABANDON_CHANGES) != mb::IDYES) {
        // kind has not changed yet, so this puts the combo back to what the list still shows.
        cb_select_lb_item(COMMENT_KIND, kind);
        return 0;
      }
      kind = chosen;
      const int rc = owner->build_map(kind);
      // sorted holds entry numbers of the previous map, so it must be rebuilt before show() looks
      // up a line in it.
      fill_list();
      current = 0;
      show();
      if (rc < 0 || owner->entry_count() == 0) mb::ok(html_comments::instance(), html_comments_messages::NONE_IN_MODE);
      return 0;
    }
    return 0;
  }

  // Stores the edits of the entry on show before the dialog is accepted; a nonzero result from
  // commit() is handed back.
  int validate() override {
    if (owner->entry_count() == 0) return 0;
    return commit();
  }

 private:
  // Builds the text list in alphabetical order, with sorted[line] giving the entry number. Equal
  // texts keep entry order: "b", "A", "b" gives sorted = {1, 0, 2}. This holds only while the
  // combo keeps its strings in the order they are added.
  void fill_list() {
    sorted.resize(static_cast<size_t>(owner->entry_count()));
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](int a, int b) { return comment_stricmp(owner->entry(a)->text, owner->entry(b)->text) < 0; });
    cb_reset(COMMENT_TEXT);
    for (int index : sorted) cb_add_string(COMMENT_TEXT, owner->entry(index)->text);
  }
  int line_of(int index) const {
    for (size_t i = 0; i < sorted.size(); ++i)
      if (sorted[i] == index) return static_cast<int>(i);
    return -1;
  }

  // 2 and 3 of the list dialog: the current entry shown, the view moved to
  // it, and the controls enabled.
  void show() {
    typed = false;
    const int count = owner->entry_count();
    // Has to come before the clamp and the entry lookup below, which need at least one entry.
    if (count == 0) {
      tc_set(COMMENT_POSITION, "No Items");
      cb_set_edit_text(COMMENT_TEXT, "");
      cb_set_edit_text(COMMENT_DATE, "");
      cb_set_edit_text(COMMENT_AUTHOR, "");
      for (int id : {static_cast<int>(win::IDOK), COMMENT_TEXT, COMMENT_DATE, COMMENT_AUTHOR, COMMENT_DELETE,
                     COMMENT_FIRST, COMMENT_PREVIOUS, COMMENT_NEXT, COMMENT_LAST})
        ctrl_disable(id);
      return;
    }
    current = std::clamp(current, 0, count - 1);
    const html_comment_entry_s* e = owner->entry(current);
    cb_select_lb_item(COMMENT_TEXT, line_of(current));
    cb_set_edit_text(COMMENT_TEXT, e->text);
    cb_set_edit_text(COMMENT_DATE, e->date);
    cb_set_edit_text(COMMENT_AUTHOR, e->name);
    char position[96];
    // Deleted takes precedence over Altered when both flags are set. Entry 2 of 5, deleted and a
    // general comment, reads "3 of 5 - Deleted (general HTML comment)".
    std::snprintf(position, sizeof position, "%d of %d%s%s", current + 1, count,
                  (e->flags & HTML_COMMENT_DELETED)   ? " - Deleted"
                  : (e->flags & HTML_COMMENT_ALTERED) ? " - Altered"
                                                      : "",
                  (e->flags & HTML_COMMENT_CONTROL) ? " (Control Field)"
                  : (e->flags & (HTML_COMMENT_FIELD | HTML_COMMENT_ANNOTATION)) == 0 ? " (general HTML comment)"
                                                                                     : "");
    tc_set(COMMENT_POSITION, position);
    if (view != nullptr) {
      // The two messages take opposite orders: column then line for the caret, line then column
      // for the area. SendMessageA returns only after the message is handled, so pointers to these
      // locals are good for the call.
      int caret[2] = {e->start_x, e->start_y};
      int area[4] = {e->start_y, e->start_x, e->end_y, e->end_x};
      win::SendMessageA(view, HTML_TOOLS_SET_CARET, 2, reinterpret_cast<LPARAM>(caret));
      win::SendMessageA(view, HTML_TOOLS_MARK_AREA, HTML_TOOLS_MARK_ON, reinterpret_cast<LPARAM>(area));
    }
    const bool field = (e->flags & (HTML_COMMENT_FIELD | HTML_COMMENT_ANNOTATION)) != 0;
    // Undoes the disabling done for an empty map, since a change of kind can lead from no entries
    // to some.
    ctrl_enable(win::IDOK);
    ctrl_enable(COMMENT_TEXT);
    ctrl_enable(COMMENT_DELETE);
    auto set = [this](int id, bool on) { on ? ctrl_enable(id) : ctrl_disable(id); };
    set(COMMENT_DATE, field);
    set(COMMENT_AUTHOR, field);
    set(COMMENT_FIRST, current > 0);
    set(COMMENT_PREVIOUS, current > 0);
    set(COMMENT_NEXT, current < count - 1);
    set(COMMENT_LAST, current < count - 1);
    bc_set_text(COMMENT_DELETE, (e->flags & HTML_COMMENT_DELETED) ? "&Undelete" : "&Delete");
  }

  // 4: the shown values into the current entry.
  int commit() {
    if (owner->entry_count() == 0) return 0;
    html_comment_entry_s* e = owner->entry(current);
    std::vector<char> buffer(1024, 0);
    cb_get_edit_text(COMMENT_TEXT, buffer.data(), static_cast<int>(buffer.size()));
    const std::string text = buffer.data();
    const bool field = (e->flags & (HTML_COMMENT_FIELD | HTML_COMMENT_ANNOTATION)) != 0;
    // A general HTML comment has no date or author to edit, so its stored values are kept and only
    // the text can count as a change.
    const std::string date = field ? comment_combo_value(this, COMMENT_DATE, 15) : std::string(e->date);
    const std::string name = field ? comment_combo_value(this, COMMENT_AUTHOR, 15) : std::string(e->name);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
      mb::ok(html_comments::instance(), html_comments_messages::TEXT_REQUIRED);
      cb_set_edit_text(COMMENT_TEXT, e->text);
      ctrl_focus(COMMENT_TEXT);
      return ERROR_SOFT | COMMENT_TEXT;
    }
    // Comes before the control field test, so that an untouched control field can be stepped past
    // or marked deleted without the message.
    if (text == e->text && date == e->date && name == e->name) return 0;
    if (e->flags & HTML_COMMENT_CONTROL) {
      mb::ok(html_comments::instance(), html_comments_messages::CONTROL_FIELD);
      cb_set_edit_text(COMMENT_TEXT, e->text);
      return ERROR_CANCEL;
    }
    owner->set_entry_text(current, text.c_str());
    // Fetched again so that the writes below go to the entry as it stands after set_entry_text().
    e = owner->entry(current);
    std::snprintf(e->date, sizeof e->date, "%s", date.c_str());
    std::snprintf(e->name, sizeof e->name, "%s", name.c_str());
    e->flags |= HTML_COMMENT_ALTERED;
    const int line = line_of(current);
    // Replaced on the same line even if the new text would sort elsewhere; otherwise sorted would
    // no longer match the list.
    if (line >= 0) {
      cb_delete_string(COMMENT_TEXT, line);
      cb_insert_string(COMMENT_TEXT, line, e->text);
    }
    return 0;
  }

  html_comments* owner;
  int kind;
  bool annotations;
  int caret_line, caret_column;
  HWND view;
  // An entry number, not a line of the list.
  int current = 0;
  // Set by typing in the text combo and cleared by show(); a selection from the list commits only
  // when it is set.
  bool typed = false;
  std::vector<int> sorted;
};

// Builds the map, lets the dialog edit it, then applies the changes to the document.
int html_comments::properties(uint32_t field_kind) {
  // 1.
  if (exchange->select_mode != 0) {
    say(html_comments_messages::DESELECT);
    return ERROR_CANCEL;
  }
  // 2.
  const bool annotations = field_kind == SGML_FIELD_NAME_ANNOTATION;
  const int kind = annotations ? HTML_COMMENTS_ANNOTATIONS : remembered_kind();
  const int built = build_map(kind);
  // Only codes with both top bits set end the call here; other results go on to the tests below.
  if ((static_cast<uint32_t>(built) & 0xC0000000u) == 0xC0000000u) return built;
  if (annotations && entry_count() == 0) {
    say(html_comments_messages::NO_ANNOTATIONS);
    return ERROR_CANCEL;
  }
  if (!annotations && built == ERROR_EOD) {
    say(html_comments_messages::NO_COMMENTS);
    return ERROR_CANCEL;
  }
  // 3.
  comment_props_page page(this, kind, annotations, exchange->caret_line, exchange->caret_column, exchange->window);
  const int result = comment_open(&page, annotations ? "Annotations" : "Comments");
  // Sent before the result is looked at, so the mark set by show() is also taken off after a
  // cancel.
  if (exchange->window != nullptr) win::SendMessageA(exchange->window, HTML_TOOLS_MARK_AREA, 0, 0);
  // The kind may have been changed in the dialog; it is remembered only when the dialog is
  // accepted.
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  // 4.
  if (!annotations) remembered_kind() = page.shown_kind();
  return apply_map_changes();
}

// `html_revision`: the revision tools of qvxdiff. It holds an SGML access
// over a document or a string and the text of the change being collected;
// its central operation rewrites a document marked with INS and DEL (the
// merged output of html_diff) into EDGAR revision marking with R tags and
// lists every change in a log.
#pragma once
#include <cstdint>
#include <memory>

#include "Platform/win_types.h"

namespace win {
struct POINT;
}

class edit_data_exchange;
class html_stack;
class log;
class parameter;
class progress;
class sgml_access;
class xStringPool;

class html_revision {
 public:
  // Change text: appended only while it holds at most this many
  // characters, and a piece is cut to keep it there.
  static constexpr int CHANGE_TEXT_LIMIT = 1014;
  // The change text is trailed off to this many characters when logged.
  static constexpr int LOGGED_TEXT_LIMIT = 994;
  // The marker word (dword_1) of a log entry that lists a change.
  static constexpr uint32_t CHANGE_ENTRY_MARKER = 2;

  html_revision();
  ~html_revision();
  html_revision(const html_revision&) = delete;
  html_revision& operator=(const html_revision&) = delete;

  // Keeps the exchange and sets the access over its whole document; 0 or
  // the access's error.
  int setup_sgml_stuff(edit_data_exchange* exchange);
  // The library's module handle, its dialogs and strings registered.
  static HINSTANCE instance();

  // The revision tools' remembered settings: the translation mode (0 R tags
  // to character marks, 1 back) and the repair flag; both 0 at start.
  static int& r_tag_mode();
  static int& r_tag_repair();
  // Translates the document's revision marks between "<R>"/"</R>" and
  // "&ltR&gt"/"&lt/R&gt" after the dialog; 0 after a run, ERROR_CANCEL
  // with a selection (message 1404), the dialog's result when cancelled, or
  // a write error.
  int edgar_r_tag_tools(edit_data_exchange* exchange);
  // The translation itself, without the dialog and the messages: the marks
  // of the exchange's document rewritten to the form of `mode` in one
  // transaction, following `meter` when given; the number changed in
  // *changed. 0, or the first severe tokenizer or write error.
  int translate_revision_marks(edit_data_exchange* exchange, int mode, int repair, progress* meter, int* changed);

  // Lists the elements enclosing the caret (at most 32, outermost first)
  // and lets the user switch their iXBRL redline style
  // (-sec-ix-redline: true); 0 after a run, ERROR_CANCEL with a selection
  // (message 1404), the dialog's result when cancelled, or the first scan,
  // conversion or write error.
  int edgar_tag_redline(edit_data_exchange* exchange);

  // Compares two HTML files after the dialog "Compare Documents" (the paths
  // given pre-fill it) and writes the third with the changes marked by R
  // tags; it may open the result and list the changes in the information
  // pane. 0 after a run, the dialog's result when cancelled, else the first
  // error (a file that cannot be opened: its code with 0x100000).
  int compare_docs(const char* base_file, const char* revised_file, const char* result_file);
  // Where compare_docs shows its log: the information pane's tab by
  // default; tests put their own in its place (null puts the pane back).
  typedef int (*log_shower)(class log* changes, const char* target, const char* tab_name);
  static void set_log_shower(log_shower shower);

  // The revision tools' popup ("HTMLRevisionToolsPopup") at `point`: the
  // menu's answer, as the menu library gives it.
  int tools_menu_popup(const win::POINT* point);

  // The text view's tag and style commands end without a change.
  int html_tag_tools(edit_data_exchange*) { return 0; }
  int html_style_tools(edit_data_exchange*) { return 0; }

  // Rewrites pool string 0: inserted text inside blocks is wrapped in R
  // elements, deleted text is removed (an R holding the deletion mark 0x1A
  // stands in its place), and each change is added to `change_log` (may be
  // null) as "INSERTED:   ..." or "DELETED:   ...". 0; ERROR_CONDITION when
  // the pool has no string; else the first error, the pool unchanged.
  int normalize_to_r_tags(xStringPool* pool, class log* change_log);
  // Skips a deleted range up to its DEL closing tag, collecting its text
  // and logging it; 0 or a severe error.
  int normalize_skip_deleted(html_stack* stack, class log* change_log);
  // Skips items up to the DEL closing tag, collecting nothing; 0.
  int normalize_skip_deleted(class log* change_log);
  // Points the change entries of `change_log`, in order, just after the R
  // opening tags of pool string 0. ERROR_CONTEXT when the pool has no
  // string; else 0 or the access's error.
  int normalize_log_positions(xStringPool* pool, class log* change_log);

  uint32_t object_size = 0;
  char class_name[16] = {};
  edit_data_exchange* exchange = nullptr;
  std::unique_ptr<parameter> parameters;
  std::unique_ptr<sgml_access> access;
  char* item_text = nullptr;
  int change_length = 0;
  uint32_t pending_change = 0;
  char change_text[1024] = {};

 private:
  friend struct r_tag_normaliser;
  void clear_change();
  void add_change_text(const char* text, int length);
  void add_change_space();
  int log_change(class log* change_log, const char* format);
};

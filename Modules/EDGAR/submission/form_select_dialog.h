// The form selection dialog ("Select Form Type", QVXEDGARFORMSELECTDLG):
// every form type of a record list, optionally grouped by template, act or
// SEC category, with a type-ahead field that knows the usual shorthand for
// form names and a description pane. qvxedgar_man::run_form_select runs it.
#pragma once
#include <string>
#include <vector>

#include "FrameWork/Support/ui/dialog_page.h"

struct edgar_form_s;

// The type-ahead's pure parts, shared by the dialog, its tests and the fuzz
// target.
namespace qvxedgar_form_keys {

// The longest text the dialog works with.
constexpr size_t TEXT_LIMIT = 255;

// The edit control's key filter: the character to let through (letters in
// upper case; control characters as they are), or 0 to drop it.
char filter_typed(char c);
// Pasted text as typed: each character but '-' through the filter.
std::string paste_as_typed(const std::string& clipboard);
// The search key of the typed text: shorthand names, separators and whole
// forms (10K -> 10-K, SC13D -> SCHEDULE 13D, NPORT -> NPORT-NP ...).
std::string search_key(const std::string& text);

}  // namespace qvxedgar_form_keys

// One line of the list: a form ("name\tindex") or a group header.
struct qvxedgar_form_line_s {
  std::string text;
  int index = -1;  // the form's record, -1 for a header
};

class qvxedgar_form_select : public dialog_page {
 public:
  // Control ids.
  enum : int { ID_FORM = 201, ID_DESCRIPTION = 202, ID_SORTING = 301, ID_LIST = 302 };

  qvxedgar_form_select();
  ~qvxedgar_form_select() override;
  int load() override;
  int ok() override;
  int action() override;
  int validate() override;
  int64_t pre_message() override;

  // The form the dialog starts and ends with (-1 none).
  int current_form = -1;
  // When non-zero, forms marked excluded are left out and cannot be chosen.
  int respect_exclusions = 0;
  // The records shown (null: the forms library) and their count.
  const edgar_form_s* records = nullptr;
  int record_count = 0;
  // The description texts (null: the forms library's).
  const std::string* descriptions = nullptr;
  // Set while the dialog writes the edit control itself.
  int updating = 0;

  // ---- The list, without a window ----
  // The lines of a sort mode (0 name, 1 template, 2 act, 3 category).
  static std::vector<qvxedgar_form_line_s> build_lines(const edgar_form_s* records, int count, int mode,
                                                       int respect_exclusions);
  // The line the type-ahead selects for a typed text: the first that begins
  // with its key, moved one line down when that is a header; -1 for none.
  static int type_ahead_line(const std::vector<qvxedgar_form_line_s>& lines, const std::string& text);
  // A line's form: the number after its tab, else its text looked up by
  // name in the records; -1 for a header.
  static int resolve_line(const std::string& line, const edgar_form_s* records, int count);
  // The record OK takes for a chosen one: a neighbour of the same name when
  // the chosen may not start a new submission (or is excluded).
  static int ok_choice(int index, const edgar_form_s* records, int count, int respect_exclusions);
  // The module whose resources hold the dialog and the library menus,
  // registered on first use.
  static HINSTANCE resource_module();
  // The remembered sort mode of this process.
  static int get_sort_mode();
  static void set_sort_mode(int mode);

 private:
  void fill_list();
  int resolve_selection(bool retry_down);
  void show_description(int index);
  void type_ahead();
  std::string description_of(int index) const;
  const edgar_form_s* all_records() const;
  int all_count() const;
};

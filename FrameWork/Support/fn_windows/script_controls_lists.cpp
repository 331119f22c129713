// Combo box and list box functions of script dialogs. The two families are
// twins: one body per operation serves both with the family's messages.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/script_controls.h"
#include "FrameWork/Support/fn_windows/script_dialogs.h"
#include "FrameWork/Support/fn_windows/script_list_split.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace sl_controls;

namespace {

// What the script gets when a box runs out of space, and for failures with no finer code. Both are
// negative as ints, so code_value makes them the last error too.
constexpr int ERROR_MEMORY_CODE = static_cast<int>(0xC1000000u);
constexpr int ERROR_FATAL_CODE = static_cast<int>(0xC0000000u);
// An item of this length or more, 1048574 characters, is replaced by a mark when a whole list or
// selection is returned. The edit text of a combo box is cut to one character less.
constexpr size_t OVERFLOW_LENGTH = 0xFFFFE;
constexpr int PATTERN_SIZE = 4096;
// The most tab stops accepted. The array that holds them has one element more, which stays zero.
constexpr int TAB_CAPACITY = 63;

// The messages of one kind of box, so that a single body can serve both. Some bodies also compare
// the address of the family with COMBO or LIST to take a separate path. The two constants must
// therefore be passed by reference; a copy would silently take the wrong path.
struct family_s {
  const char* class_name;
  UINT add, remove, find_exact, count, text, text_length, current, insert, reset;
  WPARAM find_start;
};
// The start of -1 makes an exact search begin at the first item.
const family_s COMBO = {"combobox",     CB_ADDSTRING, CB_DELETESTRING, CB_FINDSTRINGEXACT, CB_GETCOUNT,
                        CB_GETLBTEXT,   CB_GETLBTEXTLEN, CB_GETCURSEL, CB_INSERTSTRING,   CB_RESETCONTENT,
                        static_cast<WPARAM>(-1)};
// A start of 0 makes the search begin after the first item and come to that one last. With the
// same text at 0 and 3 a list box finds 3, where a combo box finds 0.
const family_s LIST = {"listbox",    LB_ADDSTRING,   LB_DELETESTRING, LB_FINDSTRINGEXACT, LB_GETCOUNT,
                       LB_GETTEXT,   LB_GETTEXTLEN,  LB_GETCURSEL,    LB_INSERTSTRING,    LB_RESETCONTENT,
                       0};


// An add's answer as the script sees it: the index, or the mapped failure.
int add_outcome(LRESULT answer) {
  // The list box codes LB_ERR and LB_ERRSPACE have the same values, -1 and -2, so these tests
  // serve both families.
  if (answer == CB_ERR) return ERROR_WINDOWS_API;
  if (answer == CB_ERRSPACE) return ERROR_MEMORY_CODE;
  return static_cast<int>(answer);
}

// An item parameter: an ANSI string, or an int written as decimal text.
int item_parameter(script* s, sp_call_s* call, int* n, std::string* item) {
  // The type is looked at before anything is read, because it decides which reader may take the
  // parameter. Integers are read with 64 bits, so large values keep all their digits.
  uint32_t type = s->get_parameter_base_type(call, *n);
  if (type == static_cast<uint32_t>(VP_BASE_INTEGER)) {
    int64_t value = 0;
    int result = s->get_parameter(call, n, &value);
    if (result < 0) return result;
    *item = std::to_string(value);
    return 0;
  }
  if (type == static_cast<uint32_t>(VP_BASE_DATE)) {
    s->set_parameter_error(*n, "must be compatible integer (long)");
    return SP_ERROR_TYPE;
  }
  // Every other type is left to the string reader. A null without a negative code becomes
  // SP_ERROR_TYPE, so the caller does not go on with an empty item.
  int error = 0;
  char* text = s->get_parameter_as_astring(call, n, &error);
  if (text == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  *item = text;
  return 0;
}

// An item's text, sized from its length; "--OVERFLOW ITEM %d--" for items
// too long to hand to a script, with the last error ERROR_OVERFLOW.
std::string item_text(script* s, const family_s& f, int id, int index, bool overflow_rule) {
  // The length is asked first because the text message has no parameter for the buffer's size and
  // would write past one that is too small. An index that does not exist gives a negative length
  // and so an empty string, the same as an item that is empty.
  LRESULT length = send(s, id, f.text_length, static_cast<WPARAM>(index), 0);
  if (length < 0) return std::string();
  if (overflow_rule && static_cast<size_t>(length) >= OVERFLOW_LENGTH) {
    s->set_last_error(ERROR_OVERFLOW);
    char text[48];
    // The mark counts items from 1, so the item at index 0 is reported as "--OVERFLOW ITEM 1--".
    std::snprintf(text, sizeof text, "--OVERFLOW ITEM %d--", index + 1);
    return text;
  }
  // The reported length may be larger than the text really is, so the string is cut at its
  // terminator afterwards.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
  LRESULT read = send(s, id, f.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  if (read < 0) return std::string();
  return std::string(buffer.data(), std::strlen(buffer.data()));
}

// For functions whose only parameter is the id; only_id also refuses a call with more.
int guard_only(script* s, sp_call_s* call, const family_s& f, int* id, int* guard) {
  return only_id(s, call, id, f.class_name, guard);
}

// ---- The twins ----

int add_item(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0;
  std::string item;
  // The 1 tells the reader that more parameters follow the id. Item and parameter count are
  // checked before the guard's code is answered, so a malformed call is reported first.
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = item_parameter(s, call, &n, &item)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  LRESULT answer = send(s, id, f.add, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // Only the list box reports a refused add internally. The system's error is fetched directly
  // after the message, before another call can replace it.
  if (&f == &LIST && answer == LB_ERR) mb::internal("lb::add_string", 1, static_cast<int>(GetLastError()));
  // The value is the index the item got, which in a sorted box need not be the last one.
  return code_value(s, call, add_outcome(answer));
}

// Adds the elements one by one and answers with the index of the last one added. "a", "" and "b"
// put into an empty unsorted box give 1, because the empty element is passed over.
int add_array(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0;
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  if (!s->is_base_type_astring_array(call, 0, n)) {
    s->set_parameter_error(n, "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  // No reader consumes the array, so its position is kept and n is moved past it by hand. Without
  // that the array itself would count as a surplus parameter.
  int array = n++;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  int count = s->get_array_elements(call, array, 0);
  // Stays the answer when the array has no elements or only empty ones.
  int outcome = ERROR_EOD;
  for (int i = 0; i < count; ++i) {
    const char* text = s->get_array_parameter_as_astring(call, array, i, -1, -1);
    if (text == nullptr || text[0] == 0) continue;
    outcome = add_outcome(send(s, id, f.add, 0, reinterpret_cast<LPARAM>(text)));
    // The first failure ends the loop and becomes the answer; items added before it stay in the
    // box.
    if (outcome < 0) break;
  }
  return code_value(s, call, outcome);
}

int delete_item(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0, index = 0;
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, &index)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  LRESULT answer = send(s, id, f.remove, static_cast<WPARAM>(index), 0);
  // The control answers with the number of items left, which is not passed on: success is 0. The
  // test with CB_ERR holds for the list box too, as LB_ERR is the same value.
  return code_value(s, call, answer == CB_ERR ? ERROR_EOD : 0);
}

int find_exact(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0;
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  int error = 0;
  char* wanted = s->get_parameter_as_astring(call, &n, &error);
  if (wanted == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  // The whole item must match, regardless of case. Where the search begins comes from the family,
  // and having no match is ERROR_EOD, not -1.
  LRESULT answer = send(s, id, f.find_exact, f.find_start, reinterpret_cast<LPARAM>(wanted));
  return code_value(s, call, answer < 0 ? ERROR_EOD : static_cast<int>(answer));
}

// Unlike its neighbours this one reads the id without the guard, so the class of the control is
// not checked. A control that does not answer the count message simply gives an empty cluster.
int get_array_of(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0;
  int result = s->get_parameter(call, &n, &id);
  if (result < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  // Without a dialog nothing is sent and the count is 0. An error answer is negative and ends in
  // the same empty cluster.
  LRESULT count = s->current_dialog_window ? send(s, id, f.count, 0, 0) : 0;
  if (count <= 0) return empty_cluster(s, call);
  for (int i = 0; i < count; ++i) {
    std::string text = item_text(s, f, id, i, true);
    // The null name makes these elements without names, in the order of the box. The overflow rule
    // is on, so one huge item becomes a mark and does not stop the rest.
    if ((result = s->set_return_cluster_pair(call, nullptr, text.c_str(), 0)) < 0) return result;
  }
  return 0;
}

int item_count(script* s, sp_call_s* call, const family_s& f) {
  int id = 0, guard = 0;
  int result = guard_only(s, call, f, &id, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  // A negative answer from the box becomes the last error as well as the value.
  return code_value(s, call, static_cast<int>(send(s, id, f.count, 0, 0)));
}

int get_item_text(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0, index = 0;
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, &index)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_value(call, "");
  // Asked here although item_text asks again: item_text gives an empty string for a refused index
  // and an empty item alike. This check lets the refusal reach the last error, while an empty item
  // sets none here.
  LRESULT length = send(s, id, f.text_length, static_cast<WPARAM>(index), 0);
  if (length < 0) {
    s->set_last_error(static_cast<int>(length));
    return s->set_return_value(call, "");
  }
  return s->set_return_value(call, item_text(s, f, id, index, false).c_str());
}

int select_index(script* s, sp_call_s* call, const family_s& f) {
  int id = 0, guard = 0;
  int result = guard_only(s, call, f, &id, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  LRESULT answer = send(s, id, f.current, 0, 0);
  // With nothing selected the box answers -1. That is an ordinary answer, so it is set as a plain
  // value and not as a code.
  if (answer == -1) return s->set_return_value(call, -1);
  return s->set_return_code_value(call, static_cast<int>(answer));
}

int insert_item(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0, index = 0;
  std::string item;
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, &index)) < 0) return result;
  if ((result = item_parameter(s, call, &n, &item)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  // The combo box goes through its wrapper, the list box through its message below. Either way
  // success is 0 and not the position of the new item.
  if (&f == &COMBO) {
    int outcome = cb::insert_string(s->current_dialog_window, id, index, item.c_str());
    return code_value(s, call, outcome < 0 ? outcome : 0);
  }
  LRESULT answer = send(s, id, f.insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.c_str()));
  // The two failures are kept apart: a refused insert is reported internally with the system's
  // error, lack of space only gets its code. An index of -1 makes a list box append the item.
  if (answer == LB_ERR) {
    mb::internal("lb::insert_string", 1, static_cast<int>(GetLastError()));
    return code_value(s, call, ERROR_WINDOWS_API);
  }
  if (answer == LB_ERRSPACE) return code_value(s, call, ERROR_MEMORY_CODE);
  return s->set_return_code_value(call, 0);
}

int load_list(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0;
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  int error = 0;
  char* text = s->get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  // Remains the answer when split_list finds no item at all.
  int outcome = -1;
  split_list(text, [&](const std::string& item) {
    // Each add overwrites the outcome, so the call answers for the last item of the list. The loop
    // does not stop at a refused one.
    outcome = add_outcome(send(s, id, f.add, 0, reinterpret_cast<LPARAM>(item.c_str())));
  });
  return s->set_return_code_value(call, outcome);
}

int load_folder(script* s, sp_call_s* call, const family_s& f) {
  int n = 0, id = 0, guard = 0;
  uint32_t attributes = 0;
  char pattern[PATTERN_SIZE];
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, pattern, sizeof pattern)) < 0) return result;
  // The attributes are optional; with the 0 they start from, the system lists ordinary files only.
  if (!s->is_last_parameter(call, n) && (result = s->get_parameter(call, &n, &attributes)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  if (&f == &COMBO) {
    // CB_DIR adds the names to what the combo box already holds. Its CB_ERR is given to the script
    // as ERROR_EOD, and only lack of space counts as fatal.
    LRESULT answer = send(s, id, CB_DIR, attributes, reinterpret_cast<LPARAM>(pattern));
    if (answer == CB_ERR) return code_value(s, call, ERROR_EOD);
    if (answer == CB_ERRSPACE) {
      mb::internal("cb::load_folder", 1, static_cast<int>(GetLastError()));
      return code_value(s, call, ERROR_FATAL_CODE);
    }
    return s->set_return_code_value(call, 0);
  }
  // This call empties the list box before filling it, unlike CB_DIR above. It may also change the
  // pattern it is given, so it needs the writable array, and the 0 means that no static control
  // shows the path.
  if (!DlgDirListA(s->current_dialog_window, pattern, id, 0, attributes)) return code_value(s, call, ERROR_EOD);
  return s->set_return_code_value(call, 0);
}

int reset(script* s, sp_call_s* call, const family_s& f) {
  int id = 0, guard = 0;
  int result = guard_only(s, call, f, &id, &guard);
  if (result < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  return s->set_return_code_value(call, static_cast<int>(send(s, id, f.reset, 0, 0)));
}

// A single-answer message with the int parameter as wParam (or lParam).
int one_message(script* s, sp_call_s* call, const family_s& f, UINT message, bool has_value, bool in_lparam,
                bool err_is_last_error) {
  // Without has_value the value stays 0 and both message parameters go out as 0. in_lparam chooses
  // which of the two carries the value; the other is 0.
  int n = 0, id = 0, guard = 0, value = 0;
  int result = id_and_guard(s, call, &n, &id, f.class_name, 1, &guard);
  if (result < 0) return result;
  if (has_value && (result = s->get_parameter(call, &n, &value)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  WPARAM wparam = in_lparam ? 0 : static_cast<WPARAM>(value);
  LPARAM lparam = in_lparam ? static_cast<LPARAM>(value) : 0;
  LRESULT answer = send(s, id, message, wparam, lparam);
  // The box's -1 is still returned as the value; the flag only adds it as the last error.
  if (err_is_last_error && answer == CB_ERR) s->set_last_error(-1);
  return s->set_return_code_value(call, static_cast<int>(answer));
}

// Selected indexes of a multiple-selection list box; empty when none.
std::vector<int> selected_indexes(script* s, int id) {
  // A single-selection box answers LB_ERR to this message, so it counts as having nothing selected
  // here.
  LRESULT count = send(s, id, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return {};
  std::vector<int> indexes(static_cast<size_t>(count) + 1, 0);
  LRESULT got = send(s, id, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(indexes.data()));
  // The list is cut to the number the box really wrote, which also drops the spare element. A
  // refusal leaves it empty.
  indexes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return indexes;
}

// Serves both selection functions: with texts true the cluster holds the items' texts, otherwise
// their indexes.
int selection_result(script* s, sp_call_s* call, bool texts) {
  int id = 0, guard = 0;
  int result = guard_only(s, call, LIST, &id, &guard);
  if (result < 0) return result;
  if (guard < 0) return empty_cluster(s, call);
  std::vector<int> indexes = selected_indexes(s, id);
  // Nothing selected is marked by ERROR_EOD in the last error. A guard refusal gives the same
  // empty cluster, but this function sets no last error for it.
  if (indexes.empty()) {
    s->set_last_error(ERROR_EOD);
    return empty_cluster(s, call);
  }
  for (int index : indexes) {
    // The overflow rule is on, so an item that is too long appears as its mark while the others
    // keep their text.
    result = texts ? s->set_return_cluster_pair(call, nullptr, item_text(s, LIST, id, index, true).c_str(), 0)
                   : s->set_return_cluster_pair(call, nullptr, index);
    if (result < 0) return result;
  }
  return 0;
}

}  // namespace

int script::combo_box_add_array(sp_call_s* call) { return add_array(this, call, COMBO); }
int script::list_box_add_array(sp_call_s* call) { return add_array(this, call, LIST); }
int script::combo_box_add_item(sp_call_s* call) { return add_item(this, call, COMBO); }
int script::list_box_add_item(sp_call_s* call) { return add_item(this, call, LIST); }
int script::combo_box_delete_item(sp_call_s* call) { return delete_item(this, call, COMBO); }
int script::list_box_delete_item(sp_call_s* call) { return delete_item(this, call, LIST); }
int script::combo_box_find_item_exact(sp_call_s* call) { return find_exact(this, call, COMBO); }
// The list box's plain find is the exact search. The combo box function of the similar name,
// further down, compares first words instead.
int script::list_box_find_item(sp_call_s* call) { return find_exact(this, call, LIST); }
int script::combo_box_get_array(sp_call_s* call) { return get_array_of(this, call, COMBO); }
int script::list_box_get_array(sp_call_s* call) { return get_array_of(this, call, LIST); }
int script::combo_box_get_item_count(sp_call_s* call) { return item_count(this, call, COMBO); }
int script::list_box_get_item_count(sp_call_s* call) { return item_count(this, call, LIST); }
int script::combo_box_get_item_text(sp_call_s* call) { return get_item_text(this, call, COMBO); }
int script::list_box_get_item_text(sp_call_s* call) { return get_item_text(this, call, LIST); }
int script::combo_box_get_select_index(sp_call_s* call) { return select_index(this, call, COMBO); }
int script::list_box_get_select_index(sp_call_s* call) { return select_index(this, call, LIST); }
int script::combo_box_insert_item(sp_call_s* call) { return insert_item(this, call, COMBO); }
int script::list_box_insert_item(sp_call_s* call) { return insert_item(this, call, LIST); }
int script::combo_box_load_list(sp_call_s* call) { return load_list(this, call, COMBO); }
int script::list_box_load_list(sp_call_s* call) { return load_list(this, call, LIST); }
int script::combo_box_load_folder(sp_call_s* call) { return load_folder(this, call, COMBO); }
int script::list_box_load_folder(sp_call_s* call) { return load_folder(this, call, LIST); }
int script::combo_box_reset(sp_call_s* call) { return reset(this, call, COMBO); }
int script::list_box_reset(sp_call_s* call) { return reset(this, call, LIST); }

// ---- Combo boxes only ----

int script::combo_box_find_item(sp_call_s* call) {
  // Walks through the items itself, since no message compares only the first word. "smith" finds
  // "Smith John", while "Smi" does not because the lengths must agree. A wanted text with a blank
  // in it cannot match any word.
  int n = 0, id = 0, guard = 0, error = 0;
  int result = id_and_guard(this, call, &n, &id, COMBO.class_name, 1, &guard);
  if (result < 0) return result;
  char* wanted = get_parameter_as_astring(call, &n, &error);
  if (wanted == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  // The first word of each item, up to the first empty item.
  for (int index = 0;; ++index) {
    // The loop needs no count: the first index past the end gives an empty text and stops it. An
    // empty item within the list stops it as well, so items behind that one are not searched.
    std::string text = item_text(this, COMBO, id, index, false);
    if (text.empty()) return code_value(this, call, ERROR_EOD);
    // Without a blank, find gives npos and the whole item is the word.
    std::string word = text.substr(0, text.find(' '));
    if (word.size() == std::strlen(wanted) && xString::detail::equal_no_case(word.c_str(), wanted))
      return set_return_code_value(call, index);
  }
}

int script::combo_box_get_drop_width(sp_call_s* call) {
  // Sends no value. The answer is the width in pixels, or -1, which is then the last error too.
  return one_message(this, call, COMBO, CB_GETDROPPEDWIDTH, false, false, true);
}

int script::combo_box_set_drop_width(sp_call_s* call) {
  // The width travels as wParam, and the box answers with the width it now uses, so that is the
  // script's value.
  return one_message(this, call, COMBO, CB_SETDROPPEDWIDTH, true, false, true);
}

int script::combo_box_show_drop_down(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, show = 1;
  int result = id_and_guard(this, call, &n, &id, COMBO.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = optional_int(this, call, &n, &show, 1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  // Any value but 0 opens the list and 0 closes it; without the parameter it opens. The message's
  // answer tells nothing, so it is not looked at.
  send(this, id, CB_SHOWDROPDOWN, static_cast<WPARAM>(show), 0);
  return set_return_code_value(call, 0);
}

int script::combo_box_get_edit_text(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = guard_only(this, call, COMBO, &id, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, "");
  HWND window = control(this, id);
  // A missing control is treated like an empty one: the length is 0 and the buffer holds just its
  // terminator.
  int length = window ? GetWindowTextLengthA(window) : 0;
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
  if (window) GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
  std::string text(buffer.data());
  // Cut to 1048573 characters before the trim, so blanks the cut leaves at the end are removed as
  // well.
  if (text.size() > OVERFLOW_LENGTH - 1) text.resize(OVERFLOW_LENGTH - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // The last error carries the length of the trimmed text, not a failure: "Hello" sets it to 5, an
  // empty text to 0.
  set_last_error(static_cast<int>(text.size()));
  return set_return_value(call, text.c_str());
}

int script::combo_box_get_select_string(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = guard_only(this, call, COMBO, &id, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_value(call, "");
  LRESULT index = send(this, id, CB_GETCURSEL, 0, 0);
  // No selection gives an empty string with ERROR_EOD. A selected item that is empty gives the
  // same string without that error, so the last error tells the two apart.
  if (index < 0) {
    set_last_error(ERROR_EOD);
    return set_return_value(call, "");
  }
  return set_return_value(call, item_text(this, COMBO, id, static_cast<int>(index), false).c_str());
}

int script::combo_box_limit_edit_size(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, size = 0;
  int result = id_and_guard(this, call, &n, &id, COMBO.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  int outcome = cb::limit_edit_size(current_dialog_window, id, size);
  // Any negative outcome of the wrapper is reported as the one fatal code.
  return code_value(this, call, outcome < 0 ? ERROR_FATAL_CODE : 0);
}

int script::combo_box_select_item(sp_call_s* call) {
  // The index starts at -1 and stays there when the call names no item or an empty string, and
  // that value is what the selection below is then given.
  int n = 0, id = 0, guard = 0, index = -1;
  int result = id_and_guard(this, call, &n, &id, COMBO.class_name, 1, &guard);
  if (result < 0) return result;
  std::string text;
  bool by_text = false;
  if (!is_last_parameter(call, n)) {
    // A string selects by text, any other type is read as an index. The type is checked before the
    // read because the read moves n on.
    if (get_parameter_base_type(call, n) == static_cast<uint32_t>(VP_BASE_ASTRING)) {
      int error = 0;
      char* given = get_parameter_as_astring(call, &n, &error);
      if (given == nullptr) return error;
      text = given;
      by_text = true;
    } else if ((result = get_parameter(call, &n, &index)) < 0) {
      return result;
    }
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  if (by_text && !text.empty()) {
    // The -1 starts the search at the first item, so of several equal items the first is selected.
    // The whole text must match, regardless of case; without a match the selection is left as it
    // was.
    LRESULT found = send(this, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (found < 0) return code_value(this, call, ERROR_EOD);
    index = static_cast<int>(found);
  }
  int outcome = cb::select_lb_item(current_dialog_window, id, index, 0);
  return code_value(this, call, outcome < 0 ? outcome : 0);
}

int script::combo_box_set_edit_text(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, error = 0;
  int result = id_and_guard(this, call, &n, &id, COMBO.class_name, 1, &guard);
  if (result < 0) return result;
  char* text = get_parameter_as_astring(call, &n, &error);
  if (text == nullptr) return error < 0 ? error : SP_ERROR_TYPE;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  // This sets the text of the edit part only and selects no item of the list.
  SetDlgItemTextA(current_dialog_window, id, text);
  return set_return_code_value(call, 0);
}

// ---- List boxes only ----

int script::list_box_get_select_array(sp_call_s* call) { return selection_result(this, call, true); }
// The array function gives the texts of the selected items, this one their indexes.
int script::list_box_get_select_list(sp_call_s* call) { return selection_result(this, call, false); }

int script::list_box_get_select_count(sp_call_s* call) {
  int id = 0, guard = 0;
  int result = guard_only(this, call, LIST, &id, &guard);
  if (result < 0) return result;
  if (guard < 0) return set_return_code_value(call, 0);
  LRESULT count = send(this, id, LB_GETSELCOUNT, 0, 0);
  // A single-selection box answers LB_ERR, which is turned into 0, so the script never sees a
  // negative count.
  return set_return_code_value(call, count < 0 ? 0 : static_cast<int>(count));
}

int script::list_box_replace_item(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, index = 0;
  std::string item;
  int result = id_and_guard(this, call, &n, &id, LIST.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &index)) < 0) return result;
  if ((result = item_parameter(this, call, &n, &item)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  lb::replace_string(current_dialog_window, id, index, item.c_str());
  return set_return_code_value(call, 0);
}

namespace {

// A list-box message about one item (index from the script): its answer,
// with the last error LB_ERR when the box refuses it.
int item_message(script* s, sp_call_s* call, UINT message, WPARAM (*wparam)(int), LPARAM (*lparam)(int)) {
  // The two functions turn the script's index into wParam and lParam, because the messages place
  // it differently. They are plain function pointers, so a lambda passed here must not capture
  // anything.
  int n = 0, id = 0, guard = 0, index = 0;
  int result = id_and_guard(s, call, &n, &id, LIST.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = s->get_parameter(call, &n, &index)) < 0) return result;
  if ((result = s->check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return s->set_return_code_value(call, guard);
  LRESULT answer = send(s, id, message, wparam(index), lparam(index));
  // The value is the box's answer in any case; a refusal is additionally noted as the last error.
  if (answer == LB_ERR) s->set_last_error(LB_ERR);
  return s->set_return_code_value(call, static_cast<int>(answer));
}

// The usual mapping of messages about one item: the index as wParam and nothing in lParam.
WPARAM the_index(int index) { return static_cast<WPARAM>(index); }
LPARAM zero(int) { return 0; }

}  // namespace

int script::list_box_set_caret(sp_call_s* call) {
  // The 1 lets the box stop scrolling once the item is partly visible; 0 would scroll until it is
  // fully shown.
  return item_message(this, call, LB_SETCARETINDEX, the_index, [](int) -> LPARAM { return 1; });
}

// This has its own body because it takes a second parameter, and because this message has the
// parts the other way round: the state in wParam and the index in lParam.
int script::list_box_select_item(sp_call_s* call) {
  int n = 0, id = 0, guard = 0, index = 0, state = 1;
  int result = id_and_guard(this, call, &n, &id, LIST.class_name, 1, &guard);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &index)) < 0) return result;
  if ((result = optional_int(this, call, &n, &state, 1)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (guard < 0) return set_return_code_value(call, guard);
  // Any state but 0 selects, and without one the item is selected. An index of -1 applies the
  // state to all items of the box.
  LRESULT answer = send(this, id, LB_SETSEL, state != 0 ? 1 : 0, static_cast<LPARAM>(index));
  if (answer == LB_ERR) set_last_error(LB_ERR);
  return set_return_code_value(call, static_cast<int>(answer));
}

int script::list_box_set_select_index(sp_call_s* call) {
  // Every negative index becomes -1, which clears the selection. The box answers LB_ERR to that
  // even though it worked, so clearing also returns -1 and sets the last error.
  return item_message(this, call, LB_SETCURSEL, [](int index) { return static_cast<WPARAM>(index < 0 ? -1 : index); },
                      zero);
}

// The answer is above 0 for a selected item, 0 for one that is not, and LB_ERR for an index out of
// range.
int script::list_box_test_item_select(sp_call_s* call) { return item_message(this, call, LB_GETSEL, the_index, zero); }

// The positions come either as one array or as separate ints. Both forms end in the same
// zero-filled array, which is then counted and sent in one message.
int script::list_box_set_tab_positions(sp_call_s* call) {
  int n = 0, id = 0, guard = 0;
  int result = id_and_guard(this, call, &n, &id, LIST.class_name, 1, &guard);
  if (result < 0) return result;
  int positions[TAB_CAPACITY + 1] = {};
  if (is_parameter_array(call, n, nullptr)) {
    int count = get_array_elements(call, n, 0);
    // Checked before any element is copied, since the loop below writes as many elements as the
    // array has.
    if (count > TAB_CAPACITY) {
      set_parameter_error(n, "array exceeds expected size");
      return SP_ERROR_TOO_LONG;
    }
    for (int i = 0; i < count; ++i) get_array_parameter(call, n, &positions[i], i, -1, -1);
    // Reading the elements does not move n, so the array is stepped over here before the check for
    // surplus parameters.
    ++n;
    if ((result = check_last_parameter(call, n)) < 0) return result;
  } else {
    int i = 0;
    // At least one position is required, as the body runs once before the test. After 63 positions
    // the loop stops, and a further one is refused by check_last_parameter.
    do {
      if ((result = get_parameter(call, &n, &positions[i])) < 0) return result;
      ++i;
    } while (!is_last_parameter(call, n) && i < TAB_CAPACITY);
    if ((result = check_last_parameter(call, n)) < 0) return result;
  }
  if (guard < 0) return set_return_code_value(call, guard);
  // A position of 0 ends the list: 20, 40, 0, 60 sends only the first two. The limit keeps the
  // scan within the array when all 63 are used.
  int count = 0;
  while (count < TAB_CAPACITY && positions[count] != 0) ++count;
  send(this, id, LB_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(positions));
  return set_return_code_value(call, 0);
}

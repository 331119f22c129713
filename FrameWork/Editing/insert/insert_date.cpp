// The insert-date command: the dialog "Insert Date" builds a format code of
// the date library from an order, one of 49 date layouts and a time layout,
// and the local time taken when the dialog opened is written in it at the
// caret. The code last used is offered again for the rest of the process.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"

namespace {

constexpr int DATE_ORDER = 201, DATE_FORMATS = 202, TIME_FORMATS = 203, DATE_EXAMPLE = 204;
constexpr int ORDER_LIST = 5100, TIME_LIST = 5110;
constexpr int ORDER_DATE_ONLY = 0, ORDER_TIME_ONLY = 1, ORDER_ISO = 5;
constexpr int32_t ISO_ORDER_CODE = 0x05000000;
constexpr int32_t FIRST_USE_CODE = 0x02000011;
constexpr int32_t DATE_ROW_MASK = 0x300F000F;

// The date list, in the order the dialog shows it.
constexpr int32_t date_codes[] = {
    // Month first: "/", "-", ".", blank; two- and four-digit years.
    0x0, 0x1, 0x10000, 0x10001, 0x40000, 0x40001, 0x20000, 0x20001,
    // Month name and weekday forms: initial capitals, upper and lower case.
    0x3000000A, 0x3000000B, 0x2000000A, 0x2000000B, 0x1000000A, 0x1000000B,
    // Day first and year first with "/", "-", ".", blank.
    0x2, 0x3, 0x8, 0x10002, 0x10003, 0x10008, 0x40002, 0x40003, 0x20002, 0x20003, 0x20008,
    // Month abbreviation, day, two-digit year; "-" or blank; three cases.
    0x30010004, 0x30020004, 0x20010004, 0x20020004, 0x10010004, 0x10020004,
    // The same with a four-digit year,
    0x30010005, 0x30020005, 0x20010005, 0x20020005, 0x10010005, 0x10020005,
    // day first,
    0x30010006, 0x30020006, 0x20010006, 0x20020006, 0x10010006, 0x10020006,
    // and day first with a four-digit year.
    0x30010007, 0x30020007, 0x20010007, 0x20020007, 0x10010007, 0x10020007};
constexpr int DATE_CODE_COUNT = static_cast<int>(sizeof date_codes / sizeof date_codes[0]);
static_assert(DATE_CODE_COUNT == 49, "the date list has 49 formats");

void local_time(SYSTEMTIME* time) { date::wapi_get_local_time(time, 0); }

int order_of(int32_t code) { return (code >> 24) & 0xF; }

}  // namespace

// "InsertDate01Dlg" over a format code and the time taken when it loads.
class insert_date_page : public dialog_page {
 public:
  explicit insert_date_page(int32_t start) : code(start) {
    std::snprintf(template_name, sizeof template_name, "%s", "InsertDate01Dlg");
    module = editing::instance();
  }
  int load() override {
    cb_load_list(editing::instance(), DATE_ORDER, ORDER_LIST);
    cb_select_lb_item(DATE_ORDER, order_of(code));
    editing::insert_date_clock()(&time);
    char text[EDITING_DATE_TEXT_SIZE];
    int preselect = -1;
    for (int i = 0; i < DATE_CODE_COUNT; ++i) {
      editing::insert_date_text(time, date_codes[i], text);
      lb_add_string(DATE_FORMATS, text);
      if (preselect < 0 && date_codes[i] == (code & DATE_ROW_MASK)) preselect = i;
    }
    lb_select(DATE_FORMATS, preselect);
    lb_load_list(editing::instance(), TIME_FORMATS, TIME_LIST);
    lb_select(TIME_FORMATS, (code >> 4) & 0xF);
    apply_rules();
    show_example();
    return 1;
  }
  int action() override {
    const bool lists = c_id == DATE_FORMATS || c_id == TIME_FORMATS;
    if ((c_id == DATE_ORDER && c_ac == win::CBN_SELCHANGE) || (lists && c_ac == win::LBN_SELCHANGE)) {
      rebuild_code();
      apply_rules();
      show_example();
    } else if (lists && c_ac == win::LBN_DBLCLK) {
      // The row clicked is the current one, whether or not its selection
      // change came first.
      rebuild_code();
      post_ok();
    }
    return 0;
  }
  int validate() override {
    show_example();
    return 0;
  }

  int32_t code;
  SYSTEMTIME time{};
  char example[EDITING_DATE_TEXT_SIZE] = {};

 private:
  void rebuild_code() {
    const int order = cb_get_lb_current_selection(DATE_ORDER);
    int32_t built = (order < 0 ? 0 : order) << 24;
    if (order != ORDER_ISO) {
      const int row = lb_get_current_selection(DATE_FORMATS);
      const int time_row = lb_get_current_selection(TIME_FORMATS);
      if (order != ORDER_TIME_ONLY && row >= 0 && row < DATE_CODE_COUNT) built |= date_codes[row];
      if (order != ORDER_DATE_ONLY && time_row >= 0) built |= (time_row & 0xF) << 4;
    }
    code = built;
  }
  void apply_rules() {
    const int order = order_of(code);
    set_enabled(DATE_FORMATS, order != ORDER_ISO && order != ORDER_TIME_ONLY);
    set_enabled(TIME_FORMATS, order != ORDER_ISO && order != ORDER_DATE_ONLY);
  }
  void set_enabled(int id, bool on) {
    if (on)
      ctrl_enable(id);
    else
      ctrl_disable(id);
  }
  void show_example() {
    editing::insert_date_text(time, code, example);
    win::SetDlgItemTextA(hw_page, DATE_EXAMPLE, example);
  }
};

int32_t& editing::insert_date_remembered_code() {
  static int32_t code = FIRST_USE_CODE;
  return code;
}

editing::insert_date_clock_fn& editing::insert_date_clock() {
  static insert_date_clock_fn clock = &local_time;
  return clock;
}

const int32_t* editing::insert_date_codes(int* count) {
  if (count != nullptr) *count = DATE_CODE_COUNT;
  return date_codes;
}

int editing::insert_date_text(const SYSTEMTIME& time, int32_t code, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  const int32_t used = order_of(code) == ORDER_ISO ? date::DS_ISO_8601 : code;
  // The longest layout (weekday, month name, day, year, " at ", time) stays
  // well inside the buffer; the writer takes no size.
  char text[EDITING_DATE_TEXT_SIZE * 2] = {};
  date::date_to_string(time, text, used);
  const size_t length = strnlen(text, EDITING_DATE_TEXT_SIZE - 1);
  std::memcpy(out, text, length);
  out[length] = 0;
  return static_cast<int>(length);
}

int editing::insert_date(edit_data_exchange* given) {
  if (given == nullptr || given->document == nullptr) return ERROR_PARAMETER;
  exchange = given;
  document = given->document;
  parameters.set_parameter_string(app() != nullptr ? app()->c_function_params : nullptr);
  if (parameters.is_no_query()) no_query = 1;
  if (parameters.is_silent()) silent = 1;
  // 1.
  int32_t code = insert_date_remembered_code();
  char text[EDITING_DATE_TEXT_SIZE];
  if (no_query) {
    // No dialog: the code of "Format" (decimal or 0x), else the remembered one.
    char value[64] = {};
    parameters.get_parameter("Format", value, sizeof value, "");
    if (value[0] != 0) {
      char* end = nullptr;
      const unsigned long long number = std::strtoull(value, &end, 0);
      if (end == value || *end != 0 || number > 0xFFFFFFFFull) return ERROR_PARAMETER;
      code = static_cast<int32_t>(static_cast<uint32_t>(number));
    }
    SYSTEMTIME time{};
    insert_date_clock()(&time);
    insert_date_text(time, code, text);
  } else {
    // 2. to 4.
    insert_date_page page(code);
    dialog box;
    box.hinstance = instance();
    box.mode = dialog::MODAL;
    std::snprintf(box.caption, sizeof box.caption, "%s", "Insert Date");
    box.pages[0] = &page;
    const int answer = box.open();
    box.pages[0] = nullptr;
    if (answer < 0) return answer;
    code = page.code;
    std::snprintf(text, sizeof text, "%s", page.example);
  }
  // 5.
  if (const int rc = write_at_caret(text); rc < 0) return rc;
  insert_date_remembered_code() = code;
  return 0;
}

// The grid's client functions, the paint lock and protection override
// holders, and the demonstration dialog. Answers come back in one of four
// ways: raw, safe (send_control_safe), checked (a processed answer's value,
// a negative one unchanged, anything else an internal error), or dropped.
#include "FrameWork/Dialog/grid/dc_ctrl.h"

#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/strings/xstring_resource.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The caller owns the point because the grid reads it through the returned address while the
// message is handled. Note the order: x is the column and y the row.
WPARAM cell_point(POINT& point, int row, int column) {
  point.x = column;
  point.y = row;
  return reinterpret_cast<WPARAM>(&point);
}

// Keeps the low 32 bits without looking at them, so callers see the grid's answer as it is, status
// byte included.
int raw(LRESULT answer) { return static_cast<int>(answer); }

// A processed answer gives its low 20 bits, a negative one is returned, any
// other is a grid that did not answer.
int checked(LRESULT answer, const char* function) {
  // The top byte 0x20 marks a processed answer: 0x20000005 gives 5. A plain 0 carries no mark and
  // counts as no answer, which is reported under the function's name.
  auto value = static_cast<int>(answer);
  if ((static_cast<uint32_t>(value) >> 24) == 0x20) return value & 0xFFFFF;
  if (value < 0) return value;
  std::string label = std::string("dc_ctrl::") + function;
  mb::internal(label.c_str(), 1, -1);
  return ERROR_CONDITION;
}

// For requests where success has no value of its own: whatever the grid put in the low bits
// becomes 0.
int checked_zero(LRESULT answer, const char* function) {
  int value = checked(answer, function);
  return value < 0 ? value : 0;
}

LRESULT send(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  return message::send_control(dialog, id, message, wparam, lparam);
}

int safe(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  return message::send_control_safe(dialog, id, message, wparam, lparam);
}

template <typename T>
LPARAM lp(T* pointer) {
  return reinterpret_cast<LPARAM>(pointer);
}

}  // namespace

// The format passes through uint32_t so that a value with the top bit set is not sign-extended in
// a 64-bit WPARAM.
int dc_ctrl::add_string(HWND dialog, int id, const char* text, int format) {
  return raw(send(dialog, id, LB_ADDSTRING, static_cast<WPARAM>(static_cast<uint32_t>(format)), lp(text)));
}
int dc_ctrl::add_table(HWND dialog, int id, const char* csv) { return safe(dialog, id, 3172, 0, lp(csv)); }
int dc_ctrl::insert_string(HWND dialog, int id, int row, const char* text) {
  return raw(send(dialog, id, LB_INSERTSTRING, static_cast<WPARAM>(row), lp(text)));
}
// Insertions carry the count in wParam and the position in lParam. The delete messages below carry
// the first index in wParam and the count in lParam.
int dc_ctrl::insert_column(HWND dialog, int id, int position, int count) {
  return raw(send(dialog, id, 3270, static_cast<WPARAM>(count), position));
}
int dc_ctrl::insert_row(HWND dialog, int id, int position, int count) {
  return raw(send(dialog, id, 3272, static_cast<WPARAM>(count), position));
}
int dc_ctrl::delete_columns(HWND dialog, int id, int first, int count) {
  return safe(dialog, id, 3189, static_cast<WPARAM>(first), count);
}
int dc_ctrl::delete_rows(HWND dialog, int id, int first, int count) {
  return safe(dialog, id, 3190, static_cast<WPARAM>(first), count);
}
// The answer is dropped, so the 0 does not tell whether the row existed.
int dc_ctrl::delete_row(HWND dialog, int id, int row) {
  send(dialog, id, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
  return 0;
}
int dc_ctrl::replace_string(HWND dialog, int id, int row, const char* text) {
  send(dialog, id, 3300, static_cast<WPARAM>(row), lp(text));
  return 0;
}
int dc_ctrl::reset_content(HWND dialog, int id, int option) {
  send(dialog, id, LB_RESETCONTENT, static_cast<WPARAM>(option), 0);
  return 0;
}
int dc_ctrl::get_row_text(HWND dialog, int id, int row, char* buffer, unsigned long separator) {
  // Emptied first, so that a request the grid does not answer leaves an empty string. No size
  // travels with the message, so the buffer must have room for the whole row.
  if (buffer) buffer[0] = 0;
  // The row takes the low 28 bits and the separator the top four: row 5 with DCC_GS_COMMA gives
  // 0x20000005.
  WPARAM wparam = (static_cast<uint32_t>(row) & 0x0FFFFFFFu) | (static_cast<uint32_t>(separator) & 0xF0000000u);
  send(dialog, id, 3256, wparam, lp(buffer));
  return 0;
}
int dc_ctrl::get_row_count(HWND dialog, int id) { return raw(send(dialog, id, 3255, 0, 0)); }
int dc_ctrl::get_column_count(HWND dialog, int id) { return raw(send(dialog, id, 3238, 0, 0)); }
int dc_ctrl::get_row_height(HWND dialog, int id) { return raw(send(dialog, id, 3257, 0, 0)); }
// The answer is tested before it is used as a sheet, since a window that is not a grid may answer
// anything. Callers must expect null.
data_sheet* dc_ctrl::get_data_sheet(HWND dialog, int id) {
  auto* sheet = reinterpret_cast<data_sheet*>(send(dialog, id, 3245, 0, 0));
  return data_sheet::is_valid_class(sheet) ? sheet : nullptr;
}
int dc_ctrl::find_cell(HWND dialog, int id, ds_find_s* request) { return raw(send(dialog, id, 3212, 0, lp(request))); }
int dc_ctrl::find_row_data(HWND dialog, int id, unsigned long data, int first) {
  return raw(send(dialog, id, 3214, static_cast<WPARAM>(first), static_cast<LPARAM>(static_cast<uint32_t>(data))));
}

// Works in two steps: the first message reserves the rows and columns, the second an amount of
// rows * columns * average. Rows default to 200 and columns to 1 when not positive, and an average
// of 0 skips the second step.
int dc_ctrl::pre_allocate(HWND dialog, int id, int rows, int columns, int average) {
  if (rows <= 0) rows = 200;
  if (columns <= 0) columns = 1;
  auto answer = static_cast<int>(send(dialog, id, 3173, static_cast<WPARAM>(rows), columns));
  if (static_cast<uint32_t>(answer) >= 0xC0000000u) return answer;
  int step = 1;
  if ((static_cast<uint32_t>(answer) >> 24) == 0x20) {
    if (average == 0) return 0;
    // Multiplied in 64 bits, so that large counts do not overflow an int. 200 rows of 4 columns at
    // 10 each ask for 8000.
    answer = static_cast<int>(send(dialog, id, 3174, 0, static_cast<LPARAM>(int64_t(rows) * columns * average)));
    if (static_cast<uint32_t>(answer) >= 0xC0000000u) return answer;
    if ((static_cast<uint32_t>(answer) >> 24) == 0x20) return 0;
    step = 2;
  }
  // Reached just by an answer without the processed mark; step tells the error report which of the
  // two messages it came from.
  if (answer < 0) return answer;
  mb::internal("dc_ctrl::pre_allocate", step, -1);
  return ERROR_CONDITION;
}

int dc_ctrl::swap_rows(HWND dialog, int id, int a, int b) {
  return checked_zero(send(dialog, id, 3393, static_cast<WPARAM>(a), b), "swap_rows");
}

int dc_ctrl::get_cell_text(HWND dialog, int id, int row, int column, char* buffer) {
  // As with the row text, a failed call leaves an empty string and the caller must provide enough
  // room, because no size is sent.
  if (buffer) buffer[0] = 0;
  POINT point;
  return checked(send(dialog, id, 3226, cell_point(point, row, column), lp(buffer)), "get_cell_text");
}
// The message of get_cell_text with a null buffer: the value of the answer is returned and no text
// is copied out.
int dc_ctrl::get_cell_size(HWND dialog, int id, int row, int column) {
  POINT point;
  return checked(send(dialog, id, 3226, cell_point(point, row, column), 0), "get_cell_size");
}
// Fetches the whole cell record into a local copy and keeps just the display type bits of its
// flags. An error is told apart by its sign.
int dc_ctrl::get_cell_type(HWND dialog, int id, int row, int column) {
  POINT point;
  ds_cell_s cell{};
  int value = checked(send(dialog, id, 3222, cell_point(point, row, column), lp(&cell)), "get_cell_type");
  return value < 0 ? value : static_cast<int>(cell.flags & DS_CF_DISPLAY_TYPE_MASK);
}
int dc_ctrl::set_cell_text(HWND dialog, int id, int row, int column, const char* text) {
  POINT point;
  return checked(send(dialog, id, 3324, cell_point(point, row, column), lp(text)), "set_cell_text");
}
int dc_ctrl::set_cell_type(HWND dialog, int id, int row, int column, int type) {
  POINT point;
  return checked(send(dialog, id, 3326, cell_point(point, row, column), type), "set_cell_type");
}
int dc_ctrl::set_cell_state(HWND dialog, int id, int row, int column, int state) {
  POINT point;
  return checked(send(dialog, id, 3322, cell_point(point, row, column), state), "set_cell_state");
}
int dc_ctrl::set_cell_highlight(HWND dialog, int id, int row, int column, int highlight) {
  POINT point;
  LRESULT answer = send(dialog, id, 3314, cell_point(point, row, column), highlight);
  if (static_cast<uint32_t>(answer) >= 0xC0000000u) return static_cast<int>(answer);
  return checked(answer, "set_cell_highlight");
}
// Goes by a request record instead of a point, since the kind has to travel too. Just the low four
// bits of kind are kept; the other bits of the field stay zero.
int dc_ctrl::set_cell_attribute(HWND dialog, int id, int row, int column, int kind, const char* text) {
  ds_set_attribute_s request{};
  request.size = sizeof request;
  request.field_and_flags = static_cast<uint32_t>(kind) & 0x0F;
  request.value = text;
  request.row = row;
  request.column = column;
  return checked(send(dialog, id, 3304, 0, lp(&request)), "set_cell_attribute");
}

namespace {

// Passes errors on and strips the status byte from the rest. Unlike checked, it raises no internal
// error for an unmarked answer.
int style_answer(int answer) {
  if (answer < 0) return answer;
  return answer & 0xFFFFF;
}

}  // namespace

// A bold or italic of -1 leaves that property alone. The mask names the properties to change and
// the style bits give their new values: bold 1 with italic 0 gives mask 3 and bits 1, so italic is
// switched off.
int dc_ctrl::set_cell_style(HWND dialog, int id, int row, int column, int bold, int italic) {
  ds_set_style_s request{};
  request.size = sizeof request;
  // The record points to this local, which stays alive until the message has been answered. Its
  // order is row, then column, the reverse of a POINT.
  ds_select_s cell{row, column};
  request.cell_count = 1;
  request.cell_list = &cell;
  request.style.info_size = sizeof(ds_style_info_s);
  if (bold != -1) request.mask |= 1;
  if (italic != -1) request.mask |= 2;
  if (bold != -1 && bold != 0) request.style.font_style_bits |= 1;
  if (italic != -1 && italic != 0) request.style.font_style_bits |= 2;
  return style_answer(safe(dialog, id, 3389, 0, lp(&request)));
}

int dc_ctrl::set_cell_style(HWND dialog, int id, int row, int column, const char* style, char* extra) {
  ds_set_style_s request{};
  request.size = sizeof request;
  ds_select_s cell{row, column};
  request.cell_count = 1;
  request.cell_list = &cell;
  unsigned long mask = 0;
  // The text decides both the style values and the mask of what to change. If it cannot be parsed,
  // the error is returned before anything is sent to the grid.
  int result = data_sheet::string_to_style(style, &request.style, extra, &mask);
  if (result < 0) return result;
  request.mask = static_cast<int32_t>(mask);
  return style_answer(safe(dialog, id, 3389, 0, lp(&request)));
}

// The rectangle arrives in the control's client coordinates and is converted to screen coordinates
// unless client is set. After an error it is not converted.
int dc_ctrl::get_cell_rect(HWND dialog, int id, int row, int column, RECT* rect, int client) {
  POINT point;
  int value = checked_zero(send(dialog, id, 3224, cell_point(point, row, column), lp(rect)), "get_cell_rect");
  if (value < 0 || client) return value;
  theme::client_to_screen(GetDlgItem(dialog, id), rect);
  return 0;
}

// The count includes the first cell, so fewer than two leaves nothing to merge. The low digit of
// the error tells which argument was refused: 2 for the row, 3 for the column, 4 for the count.
int dc_ctrl::merge_cells(HWND dialog, int id, int row, int column, int count) {
  if (row < 0) return ERROR_RANGE | 2;
  if (column < 0) return ERROR_RANGE | 3;
  if (count < 2) return ERROR_RANGE | 4;
  // Both ends are inclusive: column 2 with count 3 covers columns 2 to 4 of the row.
  POINT first{column, row}, last{column + count - 1, row};
  return raw(send(dialog, id, 3282, reinterpret_cast<WPARAM>(&first), lp(&last)));
}
int dc_ctrl::measure_cell(HWND dialog, int id, int row, int column) {
  send(dialog, id, 3280, static_cast<WPARAM>(column), row);
  return 0;
}
// The message of measure_cell, with row -1 standing for the whole column.
int dc_ctrl::measure_column(HWND dialog, int id, int column) {
  send(dialog, id, 3280, static_cast<WPARAM>(column), -1);
  return 0;
}
int dc_ctrl::measure_columns(HWND dialog, int id, int option) {
  send(dialog, id, 3278, static_cast<WPARAM>(option), 0);
  return 0;
}
// The switch is inverted on the way: a nonzero flag sends 0 and a zero flag sends 1.
int dc_ctrl::disable_measuring(HWND dialog, int id, int flag) {
  send(dialog, id, 3276, 15, flag == 0 ? 1 : 0);
  return 0;
}

// The column pointer goes in wParam and the row pointer in lParam, the reverse of the argument
// order; set_position passes its values the same way.
int dc_ctrl::get_caret_position(HWND dialog, int id, int* row, int* column) {
  return checked_zero(send(dialog, id, 3216, reinterpret_cast<WPARAM>(column), lp(row)), "get_caret_position");
}
int dc_ctrl::set_position(HWND dialog, int id, int row, int column) {
  return safe(dialog, id, 3268, static_cast<WPARAM>(column), row);
}
int dc_ctrl::get_click_position(HWND dialog, int id, int* row, int* column) {
  // The answer is the address of a record held by the grid. The null and size tests come before
  // its fields are trusted; if either fails, row and column are not written. Either pointer may be
  // null.
  auto* click = reinterpret_cast<const dc_click_pos_s*>(send(dialog, id, 3232, 0, 0));
  if (!click || click->size != sizeof(dc_click_pos_s)) return ERROR_EOD;
  if (row) *row = click->r_x;
  if (column) *column = click->c_x;
  return 0;
}
int dc_ctrl::get_click_position_data(HWND dialog, int id, dc_click_pos_s* out) {
  // Cleared first, so a caller that ignores ERROR_EOD reads zeros. On success the record is
  // copied, and later clicks do not change the caller's data.
  std::memset(out, 0, sizeof *out);
  auto* click = reinterpret_cast<const dc_click_pos_s*>(send(dialog, id, 3232, 0, 0));
  if (!click || click->size != sizeof(dc_click_pos_s)) return ERROR_EOD;
  *out = *click;
  return 0;
}
// The grid writes the pointer into the request, and it is handed on without copying the text.
// After ERROR_CONTEXT the caller's pointer keeps its old value.
int dc_ctrl::get_changing_text(HWND dialog, int id, char** text) {
  dc_pointer_request_s request{sizeof(dc_pointer_request_s), nullptr};
  auto answer = static_cast<int>(send(dialog, id, 3230, 0, lp(&request)));
  if ((static_cast<uint32_t>(answer) >> 24) != 0x20) return ERROR_CONTEXT;
  *text = static_cast<char*>(request.pointer);
  return 0;
}
int dc_ctrl::get_select_count(HWND dialog, int id) { return raw(send(dialog, id, 3261, 0, 0)); }
int dc_ctrl::get_select_array(HWND dialog, int id, ds_select_s* buffer, int maximum) {
  return raw(send(dialog, id, 3260, static_cast<WPARAM>(maximum), lp(buffer)));
}
int dc_ctrl::set_select_mode(HWND dialog, int id, unsigned long mode) {
  return raw(send(dialog, id, 3372, 0, static_cast<LPARAM>(static_cast<uint32_t>(mode))));
}
int dc_ctrl::set_select_color(HWND dialog, int id, int part, unsigned long color) {
  return raw(send(dialog, id, 3370, static_cast<WPARAM>(part), static_cast<LPARAM>(static_cast<uint32_t>(color))));
}
int dc_ctrl::set_select_default_theme(HWND dialog, int id) {
  send(dialog, id, 3370, 1, 0xFFDFC7);
  send(dialog, id, 3370, 2, 0xE0E0E0);
  send(dialog, id, 3370, 3, 0);
  return 0;
}

int dc_ctrl::get_row_selection(HWND dialog, int id) { return lb::get_current_selection(dialog, id); }
// Negative rows are folded into -1 before the call.
int dc_ctrl::set_row_selection(HWND dialog, int id, int row) { return lb::select(dialog, id, row < 0 ? -1 : row); }
int dc_ctrl::get_row_multiselect_count(HWND dialog, int id) {
  // An error counts as nothing selected, so callers can use the result as a loop limit without
  // testing it.
  int count = lb::multi_get_select_count(dialog, id);
  return count < 0 ? 0 : count;
}
int dc_ctrl::get_row_multiselect_list(HWND dialog, int id, int maximum, int* buffer) {
  return lb::multi_get_select_list(dialog, id, maximum, buffer);
}
int dc_ctrl::get_row_multiselect_state(HWND dialog, int id, int row) { return lb::multi_select_test(dialog, id, row); }
// The wrapper takes the state before the row, the opposite of this function's order.
int dc_ctrl::set_row_multiselect_state(HWND dialog, int id, int row, int state) {
  return lb::multi_select_set_state(dialog, id, state, row);
}

// Here the data itself is the answer, so it cannot be told apart from an error code. The overload
// below has the grid write the data through a pointer and returns the status instead.
int dc_ctrl::get_row_data(HWND dialog, int id, int row) { return raw(send(dialog, id, 3259, static_cast<WPARAM>(row), 0)); }
int dc_ctrl::get_row_data(HWND dialog, int id, int row, uint32_t* data) {
  return safe(dialog, id, 3259, static_cast<WPARAM>(row), lp(data));
}
int dc_ctrl::set_row_data(HWND dialog, int id, int row, unsigned long data) {
  return raw(send(dialog, id, 3360, static_cast<WPARAM>(row), static_cast<LPARAM>(static_cast<uint32_t>(data))));
}
int dc_ctrl::set_row_color(HWND dialog, int id, int row, unsigned long color) {
  return raw(send(dialog, id, 3358, static_cast<WPARAM>(row), static_cast<LPARAM>(static_cast<uint32_t>(color))));
}
int dc_ctrl::set_row_height(HWND dialog, int id, int row, int height) {
  return raw(send(dialog, id, 3362, static_cast<WPARAM>(row), static_cast<LPARAM>(static_cast<uint32_t>(height))));
}
int dc_ctrl::set_row_default_height(HWND dialog, int id, int height) { return raw(send(dialog, id, 3361, 0, height)); }
int dc_ctrl::set_row_state(HWND dialog, int id, int row, int state) {
  return checked(send(dialog, id, 3366, static_cast<WPARAM>(row), state), "set_row_state");
}
int dc_ctrl::set_row_caption(HWND dialog, int id, int row, const char* caption) {
  return safe(dialog, id, 3357, static_cast<WPARAM>(row), lp(caption));
}
int dc_ctrl::set_column_caption(HWND dialog, int id, int column, const char* caption) {
  return safe(dialog, id, 3329, static_cast<WPARAM>(column), lp(caption));
}
// Counting stops at a null pointer or an empty string, so an empty caption in the middle cuts off
// those after it.
int dc_ctrl::set_column_headings(HWND dialog, int id, const char* const* captions) {
  int count = 0;
  while (captions && captions[count] && *captions[count]) ++count;
  return raw(send(dialog, id, 3334, static_cast<WPARAM>(count | 0x4000000), lp(captions)));
}
// The array ends with a zero, so 0 itself cannot be a position.
int dc_ctrl::set_column_positions(HWND dialog, int id, const int* positions, int flat) {
  int count = 0;
  while (positions && positions[count] != 0) ++count;
  uint64_t wparam = static_cast<uint32_t>(count);
  // Sets bit 31 and the bits above it while the count stays in the low bits: a count of 4 becomes
  // 0xFFFFFFFF80000004.
  if (flat) wparam |= ~uint64_t{0x7FFFFFFF};
  return raw(send(dialog, id, LB_SETTABSTOPS, static_cast<WPARAM>(wparam), lp(positions)));
}
// No count travels with the array. Null flags send a fixed wParam and no array.
int dc_ctrl::set_column_flags(HWND dialog, int id, const uint32_t* flags) {
  if (!flags) return raw(send(dialog, id, 3332, 0x10000001, 0));
  return raw(send(dialog, id, 3332, 0, lp(flags)));
}
int dc_ctrl::set_column_default_props(HWND dialog, int id, int column, const ds_col_style_s* defaults, int options) {
  // Column and options share one wParam, so each must stay in its own half. The unsigned
  // comparison also refuses a negative column.
  if (static_cast<uint32_t>(column) > 0xFFFF) {
    mb::internal("dc_ctrl::set_column_default_props", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  if (options & 0xFFFF) {
    mb::internal("dc_ctrl::set_column_default_props", 2, -1);
    return ERROR_PARAMETER | 5;
  }
  // Column 3 with DC_COL_DEFAULTS_APPLY gives 0x10003.
  WPARAM wparam = static_cast<uint32_t>(column) | static_cast<uint32_t>(options);
  auto value = static_cast<int>(send(dialog, id, 3330, wparam, lp(defaults)));
  if ((static_cast<uint32_t>(value) >> 24) == 0x20) return value & 0xFFFFF;
  if (value < 0) return value;
  mb::internal("dc_ctrl::set_column_default_props", 3, -1);
  return ERROR_CONDITION;
}
// The lParam is a set of bits: 1 for the column legend, 2 for the row legend, and 3 for both in
// refresh_legends.
int dc_ctrl::refresh_column_legend(HWND dialog, int id) {
  send(dialog, id, 3298, 0, 1);
  return 0;
}
int dc_ctrl::refresh_row_legend(HWND dialog, int id) {
  send(dialog, id, 3298, 0, 2);
  return 0;
}
int dc_ctrl::refresh_legends(HWND dialog, int id) {
  send(dialog, id, 3298, 0, 3);
  return 0;
}
int dc_ctrl::set_legend_color(HWND dialog, int id, int part, unsigned long color) {
  send(dialog, id, 3343, static_cast<WPARAM>(part), static_cast<LPARAM>(static_cast<uint32_t>(color)));
  return 0;
}
int dc_ctrl::sort_get_state(HWND dialog, int id) { return raw(send(dialog, id, 3380, 0, 0)) & 0xFFFFF; }
int dc_ctrl::sort_set_state(HWND dialog, int id, int column, int mode) {
  return checked_zero(send(dialog, id, 3382, static_cast<WPARAM>(mode), column), "sort_set_state");
}

int dc_ctrl::set_grid_mode(HWND dialog, int id, int mode) { return safe(dialog, id, 3336, 0, mode); }
int dc_ctrl::set_highlight_mode(HWND dialog, int id, int mode) { return safe(dialog, id, 3338, 0, mode); }
int dc_ctrl::set_local_edit_mode(HWND dialog, int id, int mode) {
  return safe(dialog, id, 3376, static_cast<WPARAM>(mode), 0);
}
int dc_ctrl::set_notify_return_code(HWND dialog, int id, unsigned long code) {
  return safe(dialog, id, 3352, static_cast<WPARAM>(static_cast<uint32_t>(code)), 0);
}
int dc_ctrl::set_popup_menu(HWND dialog, int id, int kind, HMENU menu) {
  return safe(dialog, id, 3356, static_cast<WPARAM>(kind), lp(menu));
}
// Each call stands alone, so the caller has to send the matching unlock on every path.
// dc_paint_lock does that pairing by holding the window until it is released.
int dc_ctrl::set_paint_lock(HWND dialog, int id, int lock) {
  send(dialog, id, 3346, 0, lock != 0 ? 1 : 0);
  return 0;
}
int dc_ctrl::set_status_string(HWND dialog, int id, const char* text) {
  // This message and the next report any answer without the processed mark as ERROR_PARAMETER; the
  // grid's own error code is not passed on.
  return (static_cast<uint32_t>(send(dialog, id, 3204, 0, lp(text))) >> 24) == 0x20 ? 0 : ERROR_PARAMETER;
}
int dc_ctrl::set_status_window(HWND dialog, int id, HWND window) {
  return (static_cast<uint32_t>(send(dialog, id, 3375, reinterpret_cast<WPARAM>(window), 0)) >> 24) == 0x20
             ? 0
             : ERROR_PARAMETER;
}

namespace {

// Adds one row by the standard list-box message, whose answer -1 is a general error and -2 a lack
// of memory. Each is reported and turned into a result code; the index of the new row is not
// returned.
int load_row(HWND dialog, int id, const char* row) {
  LRESULT answer = message::send_control(dialog, id, LB_ADDSTRING, WPARAM{0}, reinterpret_cast<LPARAM>(row));
  if (answer == -1) {
    mb::internal("dc_ctrl::load_list", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API;
  }
  if (answer == -2) {
    mb::memory("dc_ctrl::load_list", 2);
    return ERROR_MEMORY;
  }
  return 0;
}

}  // namespace

// The list is a run of zero-terminated rows closed by an empty one: "ab", "c" and "" load two
// rows. After a failure the rows already added stay in the grid.
int dc_ctrl::load_list(HWND dialog, int id, const char* list) {
  for (const char* row = list; row && *row; row += std::strlen(row) + 1) {
    int result = load_row(dialog, id, row);
    if (result < 0) return result;
  }
  return 0;
}

// Ends at a null pointer or an empty string, so a table may close with either one.
int dc_ctrl::load_list(HWND dialog, int id, const char* const* rows) {
  for (; rows && *rows && **rows; ++rows) {
    int result = load_row(dialog, id, *rows);
    if (result < 0) return result;
  }
  return 0;
}

// Reads the strings from the application's module, or passes a null module when there is no
// application record.
int dc_ctrl::load_list(HWND dialog, int id, int first_string) {
  dll_control_s* record = dialog_module::app();
  return load_list(dialog, id, record ? record->hAppInst : nullptr, first_string);
}

int dc_ctrl::load_list(HWND dialog, int id, HINSTANCE module, int first_string) {
  char row[256];
  for (int string_id = first_string;; ++string_id) {
    row[0] = 0;
    // String ids are read upward one by one, and the first missing or empty one is the normal end.
    // A gap in the numbering therefore cuts the list short, and a missing first string loads
    // nothing and still returns 0.
    if (xString::get_string(module, string_id, row, 1) < 0 || !row[0]) return 0;
    int result = load_row(dialog, id, row);
    if (result < 0) return result;
  }
}

// ---- Lists of list-box and combo-box cells.

namespace {

// One list command on a cell; the record comes back with the grid's
// answers in it.
int list_command(HWND dialog, int id, dc_list_box_s& request, uint32_t command, int row, int column,
                 const char* function) {
  // Fills just the fields every command needs. The caller sets the text, index or length
  // beforehand and reads the grid's answers from the same record afterwards.
  request.size = sizeof request;
  request.command = command;
  request.row = row;
  request.column = column;
  return checked(send(dialog, id, 3274, 0, lp(&request)), function);
}

dc_list_box_s list_request() {
  dc_list_box_s request{};
  // Means no item, since 0 is a valid index. Commands that set no index send this value.
  request.index = -1;
  return request;
}

}  // namespace

int dc_ctrl::clb_delete_string(HWND dialog, int id, int row, int column, int index) {
  dc_list_box_s request = list_request();
  request.index = index;
  int value = list_command(dialog, id, request, 1, row, column, "clb_delete_string");
  return value < 0 ? value : 0;
}
int dc_ctrl::clb_find_string(HWND dialog, int id, int row, int column, char* text, unsigned long flags) {
  dc_list_box_s request = list_request();
  request.string = text;
  request.find_flags = static_cast<uint32_t>(flags);
  int value = list_command(dialog, id, request, 2, row, column, "clb_find_string");
  // The position comes from the record, not from the message's answer, which carries just the
  // status. If the grid leaves the index alone, -1 is returned.
  return value < 0 ? value : request.index;
}
int dc_ctrl::clb_get_select_index(HWND dialog, int id, int row, int column) {
  dc_list_box_s request = list_request();
  int value = list_command(dialog, id, request, 3, row, column, "clb_get_select_index");
  return value < 0 ? value : request.index;
}
int dc_ctrl::clb_get_item_count(HWND dialog, int id, int row, int column) {
  dc_list_box_s request = list_request();
  // Here the answer's value is the result, unlike the commands that return the record's index.
  return list_command(dialog, id, request, 4, row, column, "clb_item_count");
}
int dc_ctrl::clb_get_string(HWND dialog, int id, int row, int column, int index, char* buffer, int size) {
  dc_list_box_s request = list_request();
  request.index = index;
  request.string = buffer;
  // Tells the grid how large the caller's buffer is.
  request.length = size;
  int value = list_command(dialog, id, request, 5, row, column, "clb_get_string");
  return value < 0 ? value : 0;
}
int dc_ctrl::clb_load_list(HWND dialog, int id, int row, int column, char* items, int index) {
  dc_list_box_s request = list_request();
  request.string = items;
  request.index = index;
  int value = list_command(dialog, id, request, 6, row, column, "clb_load_list");
  return value < 0 ? value : 0;
}
int dc_ctrl::clb_insert_string(HWND dialog, int id, int row, int column, char* text, int index) {
  dc_list_box_s request = list_request();
  request.string = text;
  request.index = index;
  int value = list_command(dialog, id, request, 7, row, column, "clb_insert_string");
  // Returns the index as it stands after the call, so a position chosen by the grid reaches the
  // caller.
  return value < 0 ? value : request.index;
}
int dc_ctrl::clb_reset(HWND dialog, int id, int row, int column) {
  dc_list_box_s request = list_request();
  int value = list_command(dialog, id, request, 8, row, column, "clb_reset");
  return value < 0 ? value : 0;
}
int dc_ctrl::clb_select_item(HWND dialog, int id, int row, int column, int index) {
  dc_list_box_s request = list_request();
  request.index = index;
  int value = list_command(dialog, id, request, 9, row, column, "clb_select_item");
  return value < 0 ? value : 0;
}
// The same command as the overload above, but the index stays -1 and the text is set, so the
// record shows which of the two was asked for.
int dc_ctrl::clb_select_item(HWND dialog, int id, int row, int column, char* text) {
  dc_list_box_s request = list_request();
  request.string = text;
  int value = list_command(dialog, id, request, 9, row, column, "clb_select_item");
  return value < 0 ? value : 0;
}

// ---- Paint lock and protection override.

dc_paint_lock& dc_paint_lock::operator=(dc_paint_lock&& other) noexcept {
  // The lock already held is released first, or its grid would stay locked with no holder left.
  // The source is then emptied so that one holder alone sends the unlock. Assigning to itself must
  // change nothing.
  if (this != &other) {
    unlock();
    grid = other.grid;
    other.grid = nullptr;
  }
  return *this;
}

// A holder keeps one lock at a time; a second call without unlock is an internal error and leaves
// the first in force. The window is stored just when the grid confirms, so a failed lock is never
// followed by an unlock message.
int dc_paint_lock::lock(HWND window) {
  if (grid) {
    mb::internal("dc_paint_lock::lock", 1, -1);
    return ERROR_CONDITION;
  }
  auto answer = static_cast<int>(SendMessageA(window, 3346, 0, 1));
  if ((static_cast<uint32_t>(answer) >> 24) == 0x20) {
    grid = window;
    return 0;
  }
  if (answer < 0) return answer;
  mb::internal("dc_paint_lock::lock", 2, -1);
  return ERROR_CONDITION;
}

// Clearing the window makes a second call do nothing, so an early unlock and a later one can both
// run.
int dc_paint_lock::unlock() {
  if (grid) {
    SendMessageA(grid, 3346, 0, 0);
    grid = nullptr;
  }
  return 0;
}

dc_protect_override& dc_protect_override::operator=(dc_protect_override&& other) noexcept {
  if (this != &other) {
    // Gives back this holder's own grid before taking over the other's. The saved state has to
    // move together with the window, because restore sends both.
    restore();
    grid = other.grid;
    saved_state = other.saved_state;
    other.grid = nullptr;
    other.saved_state = -1;
  }
  return *this;
}

int dc_protect_override::override(HWND window) {
  if (grid) {
    mb::internal("dc_protect_override::override", 1, -1);
    return ERROR_CONDITION;
  }
  auto answer = static_cast<int>(SendMessageA(window, 3354, 0, 1));
  if ((static_cast<uint32_t>(answer) >> 24) == 0x20) {
    grid = window;
    // The value that came with the confirmation is kept and sent back by restore, instead of a
    // fixed 0. Nested overrides on one grid should therefore be released in reverse order.
    saved_state = answer & 0xFFFFF;
    return 0;
  }
  if (answer < 0) return answer;
  mb::internal("dc_protect_override::override", 2, -1);
  return ERROR_CONDITION;
}

int dc_protect_override::restore() {
  if (grid) {
    SendMessageA(grid, 3354, 0, saved_state);
    grid = nullptr;
    saved_state = -1;
  }
  return 0;
}

// ---- The demonstration dialog.

namespace {

// Cells are separated by tabs, four to a row. The leading 0 or 1 is the text of column 0, which
// load shows as check boxes. The closing null ends the loop in load_list.
const char* const sample_rows[] = {
    "1\tLine 1\tTest Thing\tMonkey", "1\tLine 2\tPetting Zoo\tCat",  "0\tLine 3\tShedding\tZork",
    "0\tLine 4\tZero\tTolerance",    "0\tLine 5\tMotor\tVechicle",   "0\tLine 6\tLifeless\tBody",
    "1\tLine 7\tTorrential\tRains",  "0\tLine 8\tClod\tRains",       "1\tLine 9\tRubber\tChicken",
    "0\tLine 10\tPost\tPartisan",    "0\tLine 11\tHorrible\tGrove",  "0\tLine 12\tTurkey\tShoot",
    "0\tLine 13\tCaymon\tTrench",    nullptr,
};

// Must equal the control id of the grid in the dialog template.
constexpr int GRID_ID = 101;

class test_jig_page : public dialog_page {
 public:
  test_jig_page() {
    module = dialog_templates::module();
    std::strcpy(template_name, "DataControlTest01Dlg");
  }
  int load() override {
    int stops[] = {20, 50, 100, 150};
    // The 4 is the number of entries in stops and must change with it; it matches the four cells
    // of each sample row.
    SendDlgItemMessageA(hw_page, GRID_ID, LB_SETTABSTOPS, 4, reinterpret_cast<LPARAM>(stops));
    dc_ctrl::load_list(hw_page, GRID_ID, sample_rows);
    // Column 0 shows automatic check boxes, for the rows already loaded too.
    ds_col_style_s defaults{};
    // Just the cell flags are marked as a default, so the zeros left in the data and style fields
    // are not applied.
    defaults.flags = DS_COL_DEFAULT_FLAGS;
    defaults.cell_flags = DS_CF_DISPLAY_CHECKBOX_AUTO;
    dc_ctrl::set_column_default_props(hw_page, GRID_ID, 0, &defaults, DC_COL_DEFAULTS_APPLY);
    return 1;
  }
};

}  // namespace

// The box lives on the stack, which suits a modal dialog: open returns after the dialog has
// closed. Its result is ignored.
int dc_ctrl::dc_test_jig() {
  dialog box;
  box.mode = dialog::MODAL;
  box.hinstance = dialog_templates::module();
  auto* page = new test_jig_page;
  // The page is allocated here and deleted through this callback, so this function must not delete
  // it. The cast restores the type that was created.
  page->release = [](dialog_page* p) { delete static_cast<test_jig_page*>(p); };
  box.pages[0] = page;
  box.page_count = 1;
  box.open();
  return 0;
}

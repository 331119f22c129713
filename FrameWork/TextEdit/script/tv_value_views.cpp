// The variable value views of the debug information window: the page that
// fills the template of the variable's class, the string display modes, and
// the array table loaded row by row under a progress window that may stop
// it.
#include "FrameWork/TextEdit/script/tv_value_views.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/script/debug_lines.h"
#include "FrameWork/TextEdit/script/tv_debug_window.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"

// Shows one script variable in a modal dialog page and lets the user change how it is displayed. A
// click record or a direct call leads to tv_view_variable_value, which checks the pool and the
// entry, picks the template for the variable's class and opens the page. The page's load() then
// fills the controls by class, and action() answers the string menu, the allocated box and the
// plane list by running part of that loading again. Pool entries are looked up by index, while the
// string display mode and the progress factory are shared by the whole process. Array rows go both
// to the grid and to the public rows list, so a load can be looked at without a window.
int register_tv_value_view_resources(HINSTANCE module);  // script/tv_value_views.rc

namespace {

constexpr int CELL_CHARACTERS = 128;
constexpr char TAB_SHOWN = static_cast<char>(187);
constexpr int ROWS_PER_REPORT = 256;

// While this is null, load_table makes and destroys a progress window of its own. A window that
// comes from the factory is used but not destroyed here.
progress* (*make_progress)() = nullptr;

HINSTANCE value_view_module() {
  // The function-local static runs the registration once, at the first call. Code that needs the
  // templates or the popup menu takes the module from here, so the resources are registered before
  // they are looked up.
  static const int registered = register_tv_value_view_resources(textview::instance());
  (void)registered;
  return textview::instance();
}

// The attribute lets the compiler check the arguments against the format string. The result is cut
// at 511 characters by the local buffer, so long texts such as string values must not go through
// here.
std::string value_view_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string value_view_format(const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

// A text of UTF-16 units as ANSI (Windows-1252) text; a unit without a
// form there becomes '?'.
std::string value_view_narrow(const char16_t* text, int length) {
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    char byte = '?';
    // A unit counts as having no form when the conversion fails, or when it gives byte 0 for a
    // unit that is not 0. One byte is written per unit, so the result has as many characters as
    // the input has units.
    if (unicode::unicode_char_to_ansi(text[n], &byte) < 0 || (byte == 0 && text[n] != 0)) byte = '?';
    out += byte;
  }
  return out;
}

// One CSV field: quoted when it holds a comma, a quote or a line break.
std::string value_view_csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the field is doubled, so a"b,c becomes "a""b,c" and the reader does not take
    // the inner quote for the end of the field.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string value_view_handle_description(script* owner, void* object) {
  // The buffer starts empty, so a missing owner, a null object and a script that writes nothing
  // all end in "unknown".
  char description[512] = "";
  if (owner != nullptr && object != nullptr) owner->get_object_description(object, description);
  return description[0] != 0 ? description : "unknown";
}

}  // namespace

int& tv_value_view_string_mode() {
  // The reference is to one static, so a mode chosen in one page is also the mode of the next
  // string page that opens.
  static int mode = DEBUG_STRING_ADJUSTED;
  return mode;
}

void tv_set_value_view_progress(progress* (*make)()) { make_progress = make; }

void tv_value_integer_texts(int type, int64_t value, std::string* decimal, std::string* hexadecimal) {
  // The unsigned copy gives the two hexadecimal halves without sign trouble. The value 4294967296
  // splits into high 1 and low 0 and is shown as "0x00000001 00000000".
  const uint64_t bits = static_cast<uint64_t>(value);
  const unsigned high = static_cast<unsigned>(bits >> 32), low = static_cast<unsigned>(bits & 0xFFFFFFFFu);
  switch (type) {
    case VP_TYPE_CHAR: {
      // Masking to one byte keeps a negative char out of the texts. For 65 they are "65   A" and
      // "0x41"; codes below 32 show a dot, so no control character reaches the dialog.
      const int c = static_cast<int>(value & 0xFF);
      *decimal = value_view_format("%d   %c", c, c < 32 ? '.' : c);
      *hexadecimal = value_view_format("0x%02X", c);
      break;
    }
    case VP_TYPE_WCHAR:
    case VP_TYPE_WORD:
      *decimal = value_view_format("%d", static_cast<int>(value & 0xFFFF));
      *hexadecimal = value_view_format("0x%04X", static_cast<unsigned>(value & 0xFFFF));
      break;
    case VP_TYPE_BYTE:
      *decimal = value_view_format("%d", static_cast<int>(value & 0xFF));
      *hexadecimal = value_view_format("0x%02X", static_cast<unsigned>(value & 0xFF));
      break;
    // The decimal text takes the sign from 16 bits while the hexadecimal one shows the bare bits:
    // 0xFFFF gives "-1" and "0xFFFF".
    case VP_TYPE_SHORT:
      *decimal = value_view_format("%d", static_cast<int>(static_cast<int16_t>(value)));
      *hexadecimal = value_view_format("0x%04X", static_cast<unsigned>(value & 0xFFFF));
      break;
    case VP_TYPE_LONG:
      *decimal = value_view_format("%" PRId64, value);
      *hexadecimal = value_view_format("0x%08X %08X", high, low);
      break;
    case VP_TYPE_QWORD:
      *decimal = value_view_format("%" PRIu64, bits);
      *hexadecimal = value_view_format("0x%08X %08X", high, low);
      break;
    default:  // int, dword, boolean
      *decimal = value_view_format("%d", static_cast<int>(low));
      *hexadecimal = value_view_format("0x%08X", low);
      break;
  }
}

// Joins both notations in one cell. A char puts its character first, so 65 gives "A   (65 0x41)";
// another type follows tv_value_integer_texts, so the word 10 gives "10   0x000A".
std::string tv_value_cell_integer(int type, int64_t value) {
  if (type == VP_TYPE_CHAR) {
    const int c = static_cast<int>(value & 0xFF);
    return value_view_format("%c   (%d 0x%02X)", c < 32 ? '.' : c, c, c);
  }
  std::string decimal, hexadecimal;
  tv_value_integer_texts(type, value, &decimal, &hexadecimal);
  return decimal + "   " + hexadecimal;
}

std::string tv_value_cell_text(const std::string& text) {
  // Cut by characters of UTF-8 text: continuation bytes do not count.
  std::string cell;
  int characters = 0;
  for (char c : text) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    // The test is made at the first byte of a character, so the cut falls before the 129th
    // character and the 128th keeps all its continuation bytes.
    if (!continuation && characters++ == CELL_CHARACTERS) break;
    cell += c == '\t' ? TAB_SHOWN : c;
  }
  return cell;
}

const char* tv_value_view_template(uint32_t variable_class) {
  // The mask drops the other bits of the class word, so a caller may pass it whole. A null result
  // means there is no view for the class, and tv_view_variable_value then opens no dialog.
  switch (variable_class & VP_CLASS_MASK) {
    case VP_CLASS_INTEGER: return "ScriptInspect01aDlg";
    case VP_CLASS_FLOAT: return "ScriptInspect01bDlg";
    case VP_CLASS_STRING: return "ScriptInspect01cDlg";
    case VP_CLASS_HANDLE: return "ScriptInspect02aDlg";
    case VP_CLASS_ARRAY: return "ScriptInspect03aDlg";
    default: return nullptr;
  }
}

// Stores the class already masked, so the later comparisons with the class constants need no mask.
// A class without a template leaves template_name empty.
script_inspect_page::script_inspect_page(variable_pool* pool, int index, uint32_t variable_class, script* owner)
    : pool_(pool), index_(index), class_(variable_class & VP_CLASS_MASK), owner_(owner) {
  const char* name = tv_value_view_template(class_);
  std::snprintf(template_name, sizeof template_name, "%s", name ? name : "");
  module = value_view_module();
}

int script_inspect_page::load() {
  vp_entry_s* entry = pool_->get_record(index_);
  // The index may no longer name a record. The controls then stay unfilled, and the load helpers,
  // which use the record without this test, are not reached.
  if (entry == nullptr) return 0;
  const int type = static_cast<int>(entry->native_type);
  tc_set(TVI_NAME, entry->name);
  tc_set(TVI_TYPE, debug_type_name(type));
  switch (class_) {
    case VP_CLASS_INTEGER: load_integer(*entry); break;
    case VP_CLASS_FLOAT: load_float(*entry); break;
    case VP_CLASS_STRING: load_string(); break;
    case VP_CLASS_HANDLE: load_handle(*entry); break;
    case VP_CLASS_ARRAY: load_array(); break;
    default: break;
  }
  // No control takes the focus.
  return 0;
}

void script_inspect_page::load_integer(const vp_entry_s& entry) {
  const int type = static_cast<int>(entry.native_type);
  tc_set(TVI_SIZE, value_view_format("%d bits", debug_type_bits(type)).c_str());
  // An entry of the integer class can still carry the float type. Its value is then read from the
  // real member, and the second value control is left alone because there is no hexadecimal form.
  if (type == VP_TYPE_FLOAT) {
    tc_set(TVI_VALUE, value_view_format("%16.16lf", entry.value.real).c_str());
    return;
  }
  std::string decimal, hexadecimal;
  tv_value_integer_texts(type, entry.value.integer, &decimal, &hexadecimal);
  tc_set(TVI_VALUE, decimal.c_str());
  tc_set(TVI_SECOND_VALUE, hexadecimal.c_str());
}

void script_inspect_page::load_float(const vp_entry_s& entry) {
  tc_set(TVI_SIZE, value_view_format("%d bits", debug_type_bits(static_cast<int>(entry.native_type))).c_str());
  tc_set(TVI_VALUE, value_view_format("%16.16lf", entry.value.real).c_str());
}

// Reads the whole text into string_value_ once, wide text being narrowed first. show_string draws
// from that copy, so a change of mode does not go back to the pool.
void script_inspect_page::load_string() {
  vp_entry_s* entry = pool_->get_record(index_);
  const bool wide = entry->native_type == static_cast<uint32_t>(VP_TYPE_WSTRING);
  int characters = 0;
  if (wide) {
    char16_t* text = nullptr;
    if (pool_->get_value(index_, nullptr, &text, &characters) >= 0 && text != nullptr) {
      string_value_ = value_view_narrow(text, characters);
    }
  } else {
    char* text = nullptr;
    if (pool_->get_value(index_, nullptr, &text, &characters) >= 0 && text != nullptr)
      string_value_.assign(text, static_cast<size_t>(characters));
  }
  tc_set(TVI_SIZE, value_view_format("%d characters (%d allocated)", characters, entry->value.string.allocated).c_str());
  tc_set(TVI_NOTE, debug_string_note(static_cast<size_t>(characters)));
  ctrl_console_font(TVI_VALUE);
  show_string();
}

void script_inspect_page::show_string() {
  // Only the display is cut, before the mode is applied. The size control still gives the full
  // length, and string_value_ keeps the full text.
  const std::string shown = string_value_.size() > DEBUG_STRING_SHOWN ? string_value_.substr(0, DEBUG_STRING_SHOWN)
                                                                      : string_value_;
  tc_set(TVI_VALUE, debug_string_display(shown, tv_value_view_string_mode()).c_str());
}

void script_inspect_page::load_handle(const vp_entry_s& entry) {
  void* object = entry.value.handle.object;
  char status[512] = "";
  if (owner_ != nullptr && object != nullptr) owner_->get_object_status(object, status);
  tc_set(TVI_STATUS, status);
  // The address has at least eight digits, and more when the pointer needs them.
  tc_set(TVI_VALUE, value_view_format("0x%08" PRIXPTR "   (%s)", reinterpret_cast<uintptr_t>(object),
                                   value_view_handle_description(owner_, object).c_str())
                        .c_str());
}

// Reads one element as cell text. A failed read gives an empty cell instead of ending the load, so
// the remaining cells stay in their columns.
std::string script_inspect_page::element_text(int row, int column, int plane, int dimensions) {
  vp_subscript_s at{};
  // The count must match the axes of the array, and subscripts beyond it stay 0. For a list,
  // column and plane are therefore ignored.
  at.count = dimensions;
  at.index[0] = row;
  if (dimensions > 1) at.index[1] = column;
  if (dimensions > 2) at.index[2] = plane;
  vp_entry_s* entry = pool_->get_record(index_);
  const int type = static_cast<int>(entry->native_type);
  switch (type) {
    case VP_TYPE_FLOAT: {
      double value = 0;
      if (pool_->get_value(index_, &at, &value) < 0) return "";
      return value_view_format("%16.16lf", value);
    }
    case VP_TYPE_STRING: {
      char* text = nullptr;
      int length = 0;
      if (pool_->get_value(index_, &at, &text, &length) < 0 || text == nullptr) return "";
      return tv_value_cell_text(std::string(text, static_cast<size_t>(length)));
    }
    case VP_TYPE_WSTRING: {
      char16_t* text = nullptr;
      int length = 0;
      if (pool_->get_value(index_, &at, &text, &length) < 0 || text == nullptr) return "";
      return tv_value_cell_text(debug_utf8_text(text, length));
    }
    case VP_TYPE_HANDLE: {
      void* object = nullptr;
      if (pool_->get_value(index_, &at, &object) < 0) return "";
      return value_view_format("0x%08" PRIXPTR " (%s)", reinterpret_cast<uintptr_t>(object),
                            value_view_handle_description(owner_, object).c_str());
    }
    default: {
      int64_t value = 0;
      if (pool_->get_value(index_, &at, &value) < 0) return "";
      return tv_value_cell_integer(type, value);
    }
  }
}

void script_inspect_page::grid_add_row(const std::string& caption, const std::string& csv, bool highlight) {
  // The row is kept before the window is tested, so rows is filled even without a grid, and also
  // when the grid refuses the row.
  rows.push_back({caption, csv});
  if (hw_page == nullptr) return;
  const int row = dc_ctrl::add_string(hw_page, TVI_VALUE, csv.c_str(), static_cast<int>(DC_ROW_FORMAT_CSV));
  if (row < 0) return;
  dc_ctrl::set_row_caption(hw_page, TVI_VALUE, row, caption.c_str());
  if (highlight) dc_ctrl::set_row_color(hw_page, TVI_VALUE, row, 0xE0E0E0);
}

// Works out the shape and the sizes to show, then loads plane 0. It runs at the first load and
// again when the allocated box changes, so it must be able to run repeatedly on the same page.
void script_inspect_page::load_array() {
  vp_entry_s* entry = pool_->get_record(index_);
  axes_ = entry->value.array.axis_byte & VP_AXIS_COUNT_MASK;
  // The count is held between 1 and 3 because sizes_ has three places and element_text fills at
  // most three subscripts.
  if (axes_ < 1) axes_ = 1;
  if (axes_ > 3) axes_ = 3;
  if (axes_ != 3) {
    ctrl_hide(TVI_Z_LABEL);
    ctrl_hide(TVI_Z_AXIS);
  }
  // 1. The used sizes, or the allocated ones with the box ticked.
  const bool allocated = hw_page != nullptr && bc_get(TVI_ALLOCATED) != 0;
  std::string shape = "Depth: ", room = "        Allocated: ";
  for (int axis = 0; axis < axes_; ++axis) {
    // The depth is the last index in use, hence the plus 1. Depths 4 and 2 with sizes 10 and 8
    // give "Depth: 5 x 3        Allocated: 10 x 8", and the table has 5 by 3 cells, or 10 by 8
    // with the box ticked.
    const int used = entry->value.array.axis[axis].depth + 1;
    const int size = entry->value.array.axis[axis].size;
    sizes_[axis] = allocated ? size : used;
    shape += value_view_format(axis == 0 ? "%d" : " x %d", used);
    room += value_view_format(axis == 0 ? "%d" : " x %d", size);
  }
  tc_set(TVI_SIZE, (shape + room).c_str());
  if (axes_ == 3) {
    // Emptied first, since a second run would otherwise add the planes again. Selecting item 0
    // agrees with the plane loaded below.
    cb_reset(TVI_Z_AXIS);
    for (int plane = 0; plane < sizes_[2]; ++plane) cb_add_string(TVI_Z_AXIS, value_view_format("[%d]", plane).c_str());
    cb_select_lb_item(TVI_Z_AXIS, 0);
  }
  load_table(0);
}

// Builds the table for one plane from sizes_, which load_array must have set. Rows, progress text
// and stop code are cleared first, so after a change of plane they describe the new load alone.
void script_inspect_page::load_table(int plane) {
  rows.clear();
  progress_text.clear();
  stopped_code = 0;
  if (hw_page != nullptr) dc_ctrl::reset_content(hw_page, TVI_VALUE, 0);
  const bool keyed_rows = pool_->array_is_dimension_keyed(index_, 0) > 0;
  const bool keyed_columns = axes_ > 1 && pool_->array_is_dimension_keyed(index_, 1) > 0;
  const int row_count = sizes_[0];
  // A list is treated as a table of one column, so the same loops serve one, two and three axes.
  const int column_count = axes_ > 1 ? sizes_[1] : 1;
  const char* caption = axes_ == 1 ? "Inspect List" : axes_ == 2 ? "Inspect Table" : "Inspect Cube";
  if (hw_page != nullptr) set_caption(caption);

  // 2. The progress window.
  std::unique_ptr<progress> own;
  // A factory that returns null is treated like no factory: the page makes its own window, and own
  // then marks it for destruction at the end.
  progress* window = make_progress != nullptr ? make_progress() : nullptr;
  if (window == nullptr) {
    own = std::make_unique<progress>();
    window = own.get();
    window->create("Loading Elements...", 500, nullptr, nullptr);
  }
  window->set_message("%s", axes_ == 1 ? "Loading List Elements" : "Loading Table Elements");

  // 3. and 4. The columns.
  if (hw_page != nullptr) {
    if (axes_ == 1 && keyed_rows) {
      const int positions[] = {40, 300, 0};  // the list ends with 0
      dc_ctrl::set_column_positions(hw_page, TVI_VALUE, positions, 0);
      dc_ctrl::set_column_caption(hw_page, TVI_VALUE, 0, "Key Name");
      dc_ctrl::set_column_caption(hw_page, TVI_VALUE, 1, "Data");
    } else if (axes_ > 1) {
      std::vector<int> positions;
      const int shift = keyed_rows ? 25 : 0;
      const int columns = column_count + (keyed_rows ? 1 : 0);
      // Positions step by 50, and a key column moves them 25 to the left. Two data columns give
      // 50, 100 without row keys and 25, 75, 125 with them, before the closing 0.
      for (int i = 0; i < columns; ++i) positions.push_back(50 * (i + 1) - shift);
      positions.push_back(0);  // the list ends with 0
      dc_ctrl::set_column_positions(hw_page, TVI_VALUE, positions.data(), 0);
      int column = 0;
      // The key column takes position 0, so "[ 0 ]" then stands over column 1, in step with the
      // key that opens each CSV row.
      if (keyed_rows) dc_ctrl::set_column_caption(hw_page, TVI_VALUE, column++, "(key)");
      for (int i = 0; i < column_count; ++i)
        dc_ctrl::set_column_caption(hw_page, TVI_VALUE, column++, value_view_format("[ %d ]", i).c_str());
    }
  }
  if (keyed_columns) {
    // With row keys the line opens with a comma, which leaves the cell over the key column empty.
    // Column keys A and B then give ",A,B".
    std::string csv = keyed_rows ? "," : "";
    for (int column = 0; column < column_count; ++column) {
      char key[VP_KEY_SIZE] = "";
      pool_->array_key_get_name(index_, 1, column, key);
      csv += (column ? "," : "") + value_view_csv_field(key);
    }
    grid_add_row("(key)", csv, true);
  }

  // The rows, reported every 256.
  for (int row = 0; row < row_count; ++row) {
    // The first report comes before row 256 is read, so a table of 256 rows or fewer is never
    // reported and cannot be stopped.
    if (row > 0 && row % ROWS_PER_REPORT == 0) {
      const std::string text = debug_rows_progress_text(row, row_count);
      if (!text.empty()) {
        progress_text = text;
        window->set_submessage("%s", text.c_str());
      }
      const int code = window->update(row, row_count);
      // A negative code or 2 ends the load. The rows read so far stay in the table, and the
      // reason, if there is a text for it, follows as a row without a caption.
      if (code < 0 || code == 2) {
        stopped_code = code;
        const char* stopped = debug_rows_stopped_text(code);
        if (stopped[0] != 0) grid_add_row("", stopped, false);
        break;
      }
    }
    std::string csv;
    if (keyed_rows) {
      char key[VP_KEY_SIZE] = "";
      pool_->array_key_get_name(index_, 0, row, key);
      csv = value_view_csv_field(key);
    }
    for (int column = 0; column < column_count; ++column) {
      // The comma depends on position and not just on the text so far, because a key or a first
      // cell can be empty. Cells "" and "7" without a key give ",7"; without the column test the 7
      // would slip into the first column.
      if (!csv.empty() || column > 0 || keyed_rows) csv += ",";
      csv += value_view_csv_field(element_text(row, column, plane, axes_));
    }
    grid_add_row(value_view_format("[ %d ]", row), csv, false);
  }
  if (own) own->destroy();
}

int script_inspect_page::action() {
  switch (c_id) {
    case TVI_VIEW: {
      if (class_ != VP_CLASS_STRING) return 0;
      const int chosen =
          menu_support::present_popup_menu(value_view_module(), "CV_SIVPopup01", hw_page, TVI_VIEW, 0);
      // A choice comes back as its id with the popup mark 0x20000000.
      const int id = chosen > 0 ? chosen & 0xFFFFF : chosen;
      if (id >= DEBUG_STRING_NATIVE && id <= DEBUG_STRING_HEX) {
        tv_value_view_string_mode() = id;
        show_string();
      }
      return 0;
    }
    case TVI_ALLOCATED:
      // The box changes the sizes themselves, so the shape, the plane list and the table are all
      // made again, which returns a cube to plane 0.
      if (class_ == VP_CLASS_ARRAY) load_array();
      return 0;
    case TVI_Z_AXIS:
      // Other notifications of the list are ignored. A new plane keeps the sizes, so load_table is
      // enough, and a negative selection means none and loads nothing.
      if (class_ == VP_CLASS_ARRAY && axes_ == 3 && c_ac == win::CBN_SELCHANGE) {
        const int plane = cb_get_lb_current_selection(TVI_Z_AXIS);
        if (plane >= 0) load_table(plane);
      }
      return 0;
    default: return 0;
  }
}

// Opens the view and returns what the dialog returns, or 0 without opening it when the pool, the
// record or the class will not do. The checks come before the page is allocated, so an early
// return has nothing to free.
int tv_view_variable_value(variable_pool* pool, int index) {
  if (pool == nullptr || !variable_pool::is_valid_class(pool)) return 0;
  vp_entry_s* entry = pool->get_record(index);
  if (entry == nullptr) return 0;
  const uint32_t variable_class = entry->class_word & VP_CLASS_MASK;
  if (tv_value_view_template(variable_class) == nullptr) return 0;
  ::dialog box;
  box.hinstance = value_view_module();
  box.mode = ::dialog::MODAL;
  auto* page = new script_inspect_page(pool, index, variable_class, tv_script_state().pause.object);
  // The page is made with new and handed to the dialog, and this hook is what deletes it.
  page->release = [](dialog_page* made) { delete made; };
  box.pages[0] = page;
  box.page_count = 1;
  return box.open();
}

int tv_script_view_value(const sw_click_s* record) {
  // The size must match exactly before any slot is read, so a record of another layout is turned
  // down. Slot 0 holds the variable's index and pointer 0 its pool; a null pool is turned down by
  // the function called last.
  if (record == nullptr || record->size != sizeof(sw_click_s)) return 0;
  if (record->signed_slots[0] < 0) return 0;
  auto* pool = static_cast<variable_pool*>(record->pointers[0]);
  return tv_view_variable_value(pool, record->signed_slots[0]);
}

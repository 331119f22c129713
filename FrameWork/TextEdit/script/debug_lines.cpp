#include "FrameWork/TextEdit/script/debug_lines.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace {

struct debug_type_row {
  const char* name;
  int bits;
};
constexpr debug_type_row debug_type_rows[] = {
    {"null", 0},   {"function", 0}, {"struct", 0}, {"class", 0},  {"boolean", 0},  {"char", 8},     {"string", 0},
    {"wchar", 0},  {"wstring", 0},  {"byte", 8},   {"short", 16}, {"word", 16},    {"int", 32},     {"dword", 32},
    {"long", 64},  {"qword", 64},   {"real", 64},  {"-error-", 0}, {"datetime", 0}, {"handle", 32}, {"void", 0},
};

// At most 256 characters of a text; wide text as UTF-8.
constexpr int DEBUG_VALUE_CHARACTERS = 256;


std::string debug_integer_text(int type, int64_t value) {
  char text[96];
  const uint64_t bits = static_cast<uint64_t>(value);
  const unsigned high = static_cast<unsigned>(bits >> 32), low = static_cast<unsigned>(bits & 0xFFFFFFFFu);
  switch (type) {
    case VP_TYPE_BOOL:
      if (value != 0) std::snprintf(text, sizeof text, "TRUE [%d]", static_cast<int>(value));
      else std::snprintf(text, sizeof text, "FALSE [0]");
      break;
    case VP_TYPE_CHAR: {
      const int c = static_cast<int>(value & 0xFF);
      std::snprintf(text, sizeof text, "'%c' [0x%02X/%d]", c < 32 ? '.' : c, c, c);
      break;
    }
    case VP_TYPE_WCHAR: {
      const int c = static_cast<int>(value & 0xFFFF);
      // A character outside ASCII is shown by its code alone.
      std::snprintf(text, sizeof text, "'%c' [0x%04X/%d]", c < 32 || c > 126 ? '.' : c, c, c);
      break;
    }
    case VP_TYPE_BYTE:
      std::snprintf(text, sizeof text, "0x%02X [%d]", static_cast<unsigned>(value & 0xFF),
                    static_cast<int>(value & 0xFF));
      break;
    case VP_TYPE_SHORT:
      std::snprintf(text, sizeof text, "%d [0x%04X]", static_cast<int>(static_cast<int16_t>(value)),
                    static_cast<unsigned>(value & 0xFFFF));
      break;
    case VP_TYPE_WORD:
      std::snprintf(text, sizeof text, "0x%04X [%" PRId64 "]", static_cast<unsigned>(value & 0xFFFF), value);
      break;
    case VP_TYPE_DWORD:
      std::snprintf(text, sizeof text, "0x%08X [%" PRId64 "]", low, value);
      break;
    case VP_TYPE_LONG:
      std::snprintf(text, sizeof text, "%" PRId64 " [0x%08X%08X]", value, high, low);
      break;
    case VP_TYPE_QWORD:
      std::snprintf(text, sizeof text, "0x%08X%08X [%" PRId64 "]", high, low, value);
      break;
    default:  // int and the other integer-held types
      std::snprintf(text, sizeof text, "%d [0x%08X]", static_cast<int>(value), low);
      break;
  }
  return text;
}

std::string debug_array_text(const vp_array_s& array) {
  int dimensions = array.axis_byte & VP_AXIS_COUNT_MASK;
  if (dimensions < 1) dimensions = 1;
  std::string text = "Dim " + std::to_string(array.axis[0].depth + 1);
  for (int axis = 1; axis < dimensions; ++axis) text += "x" + std::to_string(array.axis[axis].depth + 1);
  text += " (" + std::to_string(array.axis[0].size);
  for (int axis = 1; axis < dimensions; ++axis) text += "x" + std::to_string(array.axis[axis].size);
  return text + ")";
}

// The stack and error block.
void debug_stack_block(status_array* array, const debug_pause_s& pause, const debug_script_state_s& state) {
  if (pause.depth > 0) {
    array->set_line_item("Stack:");
    array->finish_entry(0);
    bool first = true;
    for (const std::string& name : state.functions) {
      std::string shown = name;
      if (shown.empty() || shown[0] != '-') shown += "( )";
      array->set_line_item(first ? "  Functions:" : "", shown.c_str(), 0);
      array->finish_entry(0);
      first = false;
    }
  }
  array->set_line_item("Last Error:");
  array->finish_entry(0);
  char code[48];
  std::snprintf(code, sizeof code, "0x%08X [%d]", static_cast<unsigned>(state.error_code), state.error_code);
  if (state.error_code < 0) array->set_accent_item("  Code:", code, 0);
  else array->set_line_item("  Code:", code, 0);
  array->finish_entry(0);
  if (!state.error_message.empty()) {
    array->set_line_item("  Message:", state.error_message.c_str(), 0);
    array->finish_entry(0);
  }
}

// The pool's variable lines; the count of lines.
int debug_variable_lines(status_array* array, variable_pool* pool) {
  int lines = 0;
  const int count = pool->get_entry_count();
  std::string value;
  for (int index = 0; index < count; ++index) {
    if (!debug_variable_text(pool, index, &value)) continue;
    const std::string label = std::string("  '") + pool->get_record(index)->name + "'";
    array->set_line_item(label.c_str(), value.c_str(), 0x1000);
    array->set_caller_data(static_cast<void*>(pool), 0);
    array->set_caller_data(index, 0);
    array->finish_entry(0);
    ++lines;
  }
  return lines;
}

bool debug_pool_is_good(variable_pool* pool) { return pool != nullptr && variable_pool::is_valid_class(pool); }

}  // namespace

std::string debug_utf8_text(const char16_t* text, int length) {
  std::string out;
  for (int n = 0; n < length; ++n) {
    uint32_t c = text[n];
    if (c >= 0xD800 && c < 0xDC00 && n + 1 < length && text[n + 1] >= 0xDC00 && text[n + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[n + 1] - 0xDC00);
      ++n;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

const char* debug_type_name(int type) {
  if (type < 0 || type > VP_TYPE_LAST) return "-error-";
  return debug_type_rows[type].name;
}

int debug_type_bits(int type) {
  if (type < 0 || type > VP_TYPE_LAST) return 0;
  return debug_type_rows[type].bits;
}

bool debug_variable_text(variable_pool* pool, int index, std::string* text) {
  if (!debug_pool_is_good(pool) || index < 0 || index >= pool->get_entry_count()) return false;
  vp_entry_s* entry = pool->get_record(index);
  if (entry == nullptr || entry->name[0] == 0) return false;
  const uint32_t storage = entry->class_word & VP_CLASS_MASK;
  const int type = static_cast<int>(entry->native_type & 0xFF);
  switch (storage) {
    case VP_CLASS_SYMBOL:
      *text = "[Symbol]";
      return true;
    case VP_CLASS_INTEGER:
      if (type == VP_TYPE_FLOAT) {
        char real[64];
        std::snprintf(real, sizeof real, "%lf", entry->value.real);
        *text = real;
      } else {
        *text = debug_integer_text(type, entry->value.integer);
      }
      return true;
    case VP_CLASS_FLOAT: {
      char real[400];
      std::snprintf(real, sizeof real, "%lf", entry->value.real);
      *text = real;
      return true;
    }
    case VP_CLASS_STRING: {
      text->clear();
      if (type == VP_TYPE_WSTRING) {
        char16_t* wide = nullptr;
        int length = 0;
        if (pool->get_value(index, nullptr, &wide, &length) >= 0 && wide != nullptr)
          *text = debug_utf8_text(wide, length < DEBUG_VALUE_CHARACTERS ? length : DEBUG_VALUE_CHARACTERS);
      } else {
        char* narrow = nullptr;
        int length = 0;
        if (pool->get_value(index, nullptr, &narrow, &length) >= 0 && narrow != nullptr)
          text->assign(narrow, static_cast<size_t>(length < DEBUG_VALUE_CHARACTERS ? length : DEBUG_VALUE_CHARACTERS));
      }
      return true;
    }
    case VP_CLASS_HANDLE: {
      char handle[64];
      std::snprintf(handle, sizeof handle, "0x%08" PRIXPTR " (handle)",
                    reinterpret_cast<uintptr_t>(entry->value.handle.object));
      *text = handle;
      return true;
    }
    case VP_CLASS_ARRAY:
      *text = debug_array_text(entry->value.array);
      return true;
    case VP_CLASS_OBJECT:
      *text = "--Object--";
      return true;
    default:  // functions and the hidden classes
      return false;
  }
}

debug_script_state_s debug_read_script_state(script* object) {
  debug_script_state_s state;
  if (object == nullptr) return state;
  const int depth = object->stack_level();
  if (object->program.psm.is_allocated())
    for (int n = 0; n < depth && n < object->program.psm.capacity(); ++n) {
      const char* name = object->program.psm.data()[n].name;
      state.functions.emplace_back(name ? name : "");
    }
  state.error_code = object->last_error_code;
  state.error_message.assign(object->last_error_text, strnlen(object->last_error_text, sizeof object->last_error_text));
  return state;
}

int debug_fill_array(status_array* array, const debug_pause_s& pause, const debug_script_state_s& state) {
  if (array == nullptr || !status_array::is_good_class_pointer(array)) return ERROR_EOD;
  array->reset();
  array->set_split_position(40);
  array->max_split_x = 95;
  array->set_default_tab_data(0, 25, 0, 0x404040);
  array->set_default_tab_data(1, 5, 6, 0x20A020);
  array->set_default_tab_data(2, 35, 2, 0x20A020);
  array->set_default_tab_data(3, 35, 2, 0x20A020);

  array->set_header("Cadrel Debug Information");
  array->finish_entry(0);
  array->set_line_item("");
  array->finish_entry(0);
  array->set_header("Globals");
  array->finish_entry(0);
  if (pause.locals == nullptr) {
    debug_stack_block(array, pause, state);
    if (!debug_pool_is_good(pause.globals) || debug_variable_lines(array, pause.globals) == 0) {
      array->set_line_item("(no varaibles)");
      array->finish_entry(0);
    }
    return 0;
  }
  // Inside a function the globals are not listed; its own variables are.
  array->set_line_item("");
  array->finish_entry(0);
  array->set_header("Locals");
  array->finish_entry(0);
  debug_stack_block(array, pause, state);
  if (debug_pool_is_good(pause.locals)) debug_variable_lines(array, pause.locals);
  return 0;
}

std::string debug_string_display(const std::string& text, int mode) {
  if (mode == DEBUG_STRING_HEX) {
    const int length = static_cast<int>(text.size() < 800 ? text.size() : 800);
    // Each 16 bytes take one line of about 80 characters.
    std::vector<char> dump(static_cast<size_t>(length / 16 + 2) * 96 + 1, 0);
    if (length > 0)
      xString::hex_dump(text.data(), dump.data(), length, xString::HD_16_TEXT | xString::HD_ADD_LF, 0,
                        static_cast<int>(dump.size()));
    return dump.data();
  }
  if (mode == DEBUG_STRING_ADJUSTED && text.find('\n') == std::string::npos && text.find('\r') != std::string::npos) {
    std::string adjusted;
    adjusted.reserve(text.size() + text.size() / 8);
    for (char c : text) {
      adjusted += c;
      if (c == '\r') adjusted += '\n';
    }
    return adjusted;
  }
  return text;
}

const char* debug_string_note(size_t characters) {
  return characters > DEBUG_STRING_SHOWN ? "String is too large to display completely." : "";
}

bool debug_rows_report_due(int row) { return row > 0 && row % 256 == 0; }

std::string debug_rows_progress_text(int row, int rows) {
  if (row <= 0 || row % 512 != 0) return "";
  char text[64];
  std::snprintf(text, sizeof text, "Row %d of %d", row, rows);
  return text;
}

const char* debug_rows_stopped_text(int code) {
  const bool cancel = code == 2 || (code < 0 && (static_cast<uint32_t>(code) >> 24) == 0x82);
  return cancel ? "**STOPPED**" : "";
}

// HTML Writer Objects: the classes and styles the writer puts on blocks,
// tables, rows, cells and links; direct tables written tag by tag; managed
// tables gathered in a cell table and written whole.
#include <cctype>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/script/sgml_writer_frame.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

using namespace sgml_writer;

namespace {

constexpr int CLASS_SIZE = 128;
constexpr int STYLE_ITEM_SIZE = 64;
constexpr uint32_t FULL_WIDTH = 0x18002710u;
constexpr uint32_t PERCENT_CLASS = 0x18000000u;
constexpr uint32_t LARGEST_PLAIN_NUMBER = 0x7FFFFFFu;

char* class_of(html_code& writer, uint32_t code) {
  switch (code) {
    case sgml_fn::HTMLSetBlockClass:
      return writer.block_class;
    case sgml_fn::HTMLSetTableClass:
      return writer.table_class;
    case sgml_fn::HTMLSetRowClass:
      return writer.row_class;
    case sgml_fn::HTMLSetCellClass:
      return writer.cell_class;
    default:
      return writer.link_class;
  }
}

hc_style_s* style_of(html_code& writer, uint32_t code) {
  switch (code) {
    case sgml_fn::HTMLSetTableStyle:
      return &writer.table_style;
    case sgml_fn::HTMLSetRowStyle:
      return &writer.row_style;
    case sgml_fn::HTMLSetCellStyle:
      return &writer.cell_style;
    default:
      return &writer.block_style;
  }
}

// The optional span, width and no-wrap flag of a cell.
int read_cell_options(script* owner, sp_call_s* call, int* n, int* span, uint32_t* width, int* width_failure,
                      uint32_t* nowrap) {
  *span = 0;
  *width = 0;
  *width_failure = 0;
  *nowrap = 0;
  uint32_t word = 0;
  if (!has_slot(owner, call, *n)) return 0;
  if (int read = owner->get_parameter(call, n, &word); read < 0) return read;
  *span = static_cast<int>(word);
  if (!has_slot(owner, call, *n)) return 0;
  if (int read = read_measure(owner, call, n, 31, width, width_failure); read < 0) return read;
  if (!has_slot(owner, call, *n)) return 0;
  return owner->get_parameter(call, n, nowrap);
}

// The direct-table calls are refused while a managed table is being built.
bool managed_table_in_progress(script* owner, sp_call_s* call, html_code& writer, int* returned) {
  if (!writer.is_in_managed_table_mode()) return false;
  *returned = code_result(owner, call, ERROR_CONTEXT);
  return true;
}

}  // namespace

// ---- Classes and styles ----

int sgml::sk_html_set_class(script* owner, uint32_t code, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char* name = nullptr;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    wchar16* wide = nullptr;
    if (owner->is_base_type_wstring(call, *n)) return SP_ERROR_TYPE;
    const int read = owner->get_parameter_string(call, n, &name, &wide);
    return read >= 0 && name == nullptr ? SP_ERROR_TYPE : read;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, xString::copy_and_truncate(name, class_of(*object->writer, code), CLASS_SIZE));
}

int sgml::sk_html_set_style(script* owner, uint32_t code, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char* text = nullptr;
  int array = -1;
  bool given = false;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    if (!has_slot(owner, call, *n)) return 0;
    given = true;
    if (owner->is_base_type_string(call, *n)) {
      const int read = owner->get_parameter_force(call, n, &text);
      return read < 0 ? read : 0;
    }
    if (!owner->is_base_type_astring_array(call, 0, *n)) {
      owner->set_parameter_error(*n, "%s", "must be ANSI string or array");
      return SP_ERROR_TYPE;
    }
    array = (*n)++;
    return 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  hc_style_s* style = style_of(writer, code);
  html_code::clear_style(style);
  if (!given) return owner->set_return_value(call, 0);
  char name[STYLE_ITEM_SIZE] = "", value[STYLE_ITEM_SIZE] = "";
  // A failed item leaves the whole style cleared.
  auto fail = [&](int failure, uint32_t position) {
    html_code::clear_style(style);
    owner->set_last_error("%s", name);
    owner->set_last_error(static_cast<int>(static_cast<uint32_t>(failure) | position));
    return owner->set_return_code_value(call, failure);
  };
  if (array < 0) {
    int position = 0;
    for (;;) {
      name[0] = value[0] = 0;
      const int item =
          xString::split_parameter_value(text, name, value, &position, STYLE_ITEM_SIZE, STYLE_ITEM_SIZE, ";");
      if (item == ERROR_EOD) break;
      if (item < 0) return fail(item, static_cast<uint32_t>(position));
      if (name[0] == 0) continue;
      if (const int set = writer.set_style_by_name(name, value, style); set < 0)
        return fail(set, static_cast<uint32_t>(position));
    }
  } else {
    const int count = owner->get_array_elements(call, array, 0);
    for (int i = 0; i < count; ++i) {
      vp_axes_s at{i, -1, -1};
      char key[256] = "";
      owner->get_array_key_name(call, array, &at, key);
      xString::copy_and_truncate(key, name, STYLE_ITEM_SIZE);
      const char* item = owner->get_array_parameter_as_astring(call, array, i, -1, -1);
      xString::copy_and_truncate(item != nullptr ? item : "", value, STYLE_ITEM_SIZE);
      if (const int set = writer.set_style_by_name(name, value, style); set < 0)
        return fail(set, static_cast<uint32_t>(i));
    }
  }
  if (code == sgml_fn::HTMLSetCellStyle && writer.is_in_managed_table_mode())
    return code_result(owner, call, writer.table_set_cell_style(nullptr, -1, -1));
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_html_set_table_spacing(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  uint32_t spacing = 0, padding = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    const int read = owner->get_parameter(call, n, &spacing);
    return read < 0 ? read : owner->get_parameter(call, n, &padding);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  if (spacing > 1000 || padding > 1000) return code_result(owner, call, ERROR_RANGE);
  object->writer->cell_spacing = static_cast<int32_t>(spacing);
  object->writer->cell_padding = static_cast<int32_t>(padding);
  return owner->set_return_code_value(call, 0);
}

// ---- Direct tables ----

int sgml::sk_html_table_open(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  uint32_t width = FULL_WIDTH, align = 0;
  int width_failure = 0, border = 0;
  std::string width_text, align_text;
  bool align_as_text = false;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    if (!has_slot(owner, call, *n)) return 0;
    if (int read = read_measure(owner, call, n, 31, &width, &width_failure, &width_text); read < 0) return read;
    if (owner->is_base_type_string(call, *n - 1) && width_text.empty()) width = FULL_WIDTH;
    if (!has_slot(owner, call, *n)) return 0;
    if (owner->is_base_type_string(call, *n)) {
      align_as_text = true;
      char buffer[32] = "";
      if (int read = owner->get_parameter(call, n, buffer, sizeof buffer); read < 0) return read;
      align_text = buffer;
    } else if (int read = owner->get_parameter(call, n, &align); read < 0) {
      return read;
    }
    if (!has_slot(owner, call, *n)) return 0;
    return owner->get_parameter(call, n, &border);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (managed_table_in_progress(owner, call, writer, &result)) return result;
  if (width_failure < 0) return code_result(owner, call, width_failure);
  if (align_as_text && !align_text.empty() && (result = alignment_keyword(align_text.c_str(), false, &align)) < 0)
    return code_result(owner, call, result);
  return code_result(owner, call, writer.table_open(width, border, align));
}

int sgml::sk_html_table_step(script* owner, uint32_t code, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int result = open_writer_call(owner, call, &object, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (managed_table_in_progress(owner, call, writer, &result)) return result;
  switch (code) {
    case sgml_fn::HTMLTableClose:
      return code_result(owner, call, writer.table_close());
    case sgml_fn::HTMLRowOpen:
      return code_result(owner, call, writer.table_row_open(0, "", 0, 0, 0, 0));
    case sgml_fn::HTMLRowClose:
      return code_result(owner, call, writer.table_row_close());
    default:
      return code_result(owner, call, writer.table_cell_close());
  }
}

int sgml::sk_html_cell_open(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int span = 0, width_failure = 0;
  uint32_t width = 0, nowrap = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    return read_cell_options(owner, call, n, &span, &width, &width_failure, &nowrap);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (managed_table_in_progress(owner, call, writer, &result)) return result;
  if (width_failure < 0) return code_result(owner, call, width_failure);
  return code_result(owner, call, writer.table_cell_open(width, span, nowrap != 0));
}

int sgml::sk_html_add_cell(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  char* text = nullptr;
  int span = 0, width_failure = 0;
  uint32_t width = 0, nowrap = 0;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    wchar16* wide = nullptr;
    int read = owner->get_parameter_string(call, n, &text, &wide);
    if (read >= 0 && text == nullptr) read = SP_ERROR_TYPE;
    return read < 0 ? read : read_cell_options(owner, call, n, &span, &width, &width_failure, &nowrap);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (managed_table_in_progress(owner, call, writer, &result)) return result;
  if (width_failure < 0) return code_result(owner, call, width_failure);
  result = writer.table_cell_write(text, width, span, nowrap != 0);
  return code_result(owner, call, result < 0 ? result : 0);
}

// ---- Managed tables ----

int sgml::sk_html_begin_table(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int rows = 1, columns = 1;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    int read = owner->get_optional_parameter(call, n, &rows);
    if (read >= 0) read = owner->get_optional_parameter(call, n, &columns);
    return read < 0 ? read : 0;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->table_begin(rows, columns));
}

int sgml::sk_html_managed_step(script* owner, uint32_t code, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int result = open_writer_call(owner, call, &object, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  switch (code) {
    case sgml_fn::HTMLBeginRow:
      return code_result(owner, call, writer.table_row_begin());
    case sgml_fn::HTMLCompleteRow:
      return code_result(owner, call, writer.table_row_complete());
    case sgml_fn::HTMLCompleteCell:
      return code_result(owner, call, writer.table_cell_complete());
    default:
      return code_result(owner, call, writer.table_complete());
  }
}

int sgml::sk_html_begin_cell(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int span = 1, row = -1, column = -1;
  bool placed = false;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    int read = owner->get_optional_parameter(call, n, &span);
    if (read < 0 || !has_slot(owner, call, *n)) return read < 0 ? read : 0;
    placed = true;
    read = owner->get_parameter(call, n, &row);
    return read < 0 ? read : owner->get_parameter(call, n, &column);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (placed && writer.is_in_managed_table_mode() && (row < 0 || column < 0))
    return code_result(owner, call, ERROR_RANGE);
  return code_result(owner, call, writer.table_cell_begin(span, column, row));
}

int sgml::sk_html_apply_cell_style(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int row = -1, column = -1;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    if (!has_slot(owner, call, *n)) return 0;
    const int read = owner->get_parameter(call, n, &row);
    return read < 0 ? read : owner->get_parameter(call, n, &column);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  return code_result(owner, call, object->writer->table_set_cell_style(nullptr, column, row));
}

int sgml::sk_html_column_set_width(script* owner, sp_call_s* call) {
  html_writer_object* object = nullptr;
  int column = 0, width_failure = 0;
  uint32_t width = 0;
  bool as_text = false;
  int result = open_writer_call(owner, call, &object, [&](int* n) {
    const int read = owner->get_parameter(call, n, &column);
    if (read < 0) return read;
    as_text = owner->is_base_type_string(call, *n) != 0;
    return read_measure(owner, call, n, 255, &width, &width_failure);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, MISSING_WRITER);
  html_code& writer = *object->writer;
  if (width_failure < 0) return code_result(owner, call, width_failure);
  // A plain number is a percentage, as the writer reads table widths.
  if (!as_text && width <= LARGEST_PLAIN_NUMBER) width = PERCENT_CLASS | ((width * 100u) & 0x03FFFFFFu);
  if (!sgml_element::is_actual_measurement(width)) return code_result(owner, call, ERROR_RANGE | 3);
  int rows = 0, columns = 0;
  if (writer.table_get_dimensions(&rows, &columns) < 0) return code_result(owner, call, ERROR_CONTEXT);
  if (column < 0 || column >= columns) return code_result(owner, call, ERROR_RANGE | 2);
  return code_result(owner, call, writer.table_set_column_width(column, width));
}

int sgml::sk_html_column_set_widths(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if (!owner->is_base_type_astring_array(call, 0, n)) {
    owner->set_parameter_error(n, "%s", "must be numeric or string array");
    return SP_ERROR_TYPE;
  }
  ++n;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (find_writer(owner, handle) == nullptr) return code_result(owner, call, MISSING_WRITER);
  return owner->set_return_code_value(call, 0);
}

int sgml::sk_html_add_data_sheet(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  void* sheet = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &sheet)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return owner->set_return_code_value(call, 0);
}

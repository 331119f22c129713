// The grid functions of the script group "Dialog" that do more than pass
// one request on: they reshape their parameters into the grid's request
// records, read the grid's sheet, validate indexes themselves, or turn the
// grid's texts into script arrays and back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_script.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "Platform/win/window.h"

using namespace win;
using namespace dialog_script;

namespace {

// Carries out the grid functions: it reads script parameters, sends the grid messages or works on
// its data_sheet, and shapes the answer as a code, text or array. Most functions go through
// grid_call, which fixes the order of parameters, grid check and work; those that must look at a
// parameter's type first follow the same order by hand. A parameter error is returned as the
// engine gave it, while later failures leave a last error and the failure value of the result
// kind. Sheets and records reached by pointer stay the grid's, and buffers passed in messages
// belong to the calling function.
constexpr int PARAMETER_MISSING = static_cast<int>(0x84000FE7u), PARAMETER_EXTRA = static_cast<int>(0x84000FEAu);
constexpr int WRONG_TYPE = static_cast<int>(0x80000FE8u);
constexpr int BAD_SHEET = static_cast<int>(0x85000006u);
constexpr uint32_t FT_ANSI = 6145, FT_TEXT = 6162, FT_HTML = 6401, FT_CSV = 10241;
// Stands for a colour that was not given. Its top byte is set, which a plain 24-bit colour value
// never has, so black (0) remains a usable colour.
constexpr uint32_t NO_COLOUR = 0xFF000000u;

// The index of a key is the field number passed to field_offset and set_field, so the order here
// must match the fields of ds_attributes; a swapped pair would file texts under the wrong key.
const char* const ATTRIBUTE_KEYS[DS_ATTRIBUTE_FIELDS] = {"FieldTypeData", "NativeData", "Name",     "Description",
                                                          "Tip",           "Comment",    "Review",   "PrivateA",
                                                          "PrivateB",      "Events"};

// Uses message::send_control and not `sent`, because `sent` cuts the answer to an int and would
// lose the upper half of a 64-bit address. The result is null unless the sheet passes
// is_valid_class, so callers test it before use.
data_sheet* sheet_of(HWND dialog, int id) {
  auto* sheet = reinterpret_cast<data_sheet*>(message::send_control(dialog, id, 3245, 0, 0));
  return data_sheet::is_valid_class(sheet) ? sheet : nullptr;
}

// The id, then what `read` takes; the grid check; then `run`.
template <typename Read, typename Run>
int grid_call(script* owner, sp_call_s* call, result_kind kind, Read read, Run run) {
  // `read` stores into variables that `run` captures too, and returns nothing: its errors are
  // found in the reader. It may run after a failed id because the reader then skips its reads. The
  // grid is looked at once the whole list is known to be right, so a call with a surplus parameter
  // changes nothing.
  reader in{owner, call};
  int id = 0;
  in.integer(&id);
  read(in);
  if (!in.error) in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, kind, checked, 0);
  return run(dialog_of(owner), id);
}

// Last error `code` with an extended text, and the kind's failure value.
int fail_with(script* owner, sp_call_s* call, result_kind kind, int code, const char* text) {
  // fail sets the code first, then the text is added to it. The "%s" keeps a percent sign in the
  // text from being taken as a format.
  int result = fail(owner, call, kind, code, 0);
  owner->set_last_error("%s", text);
  return result;
}

// Adds to whatever array is being built: the answer itself for a single cell, or the current table
// row in sk_data_control_get_select_list.
int row_col_pair(script* owner, sp_call_s* call, int row, int column) {
  int result = owner->set_return_cluster_pair(call, "Row", row);
  if (result >= 0) result = owner->set_return_cluster_pair(call, "Col", column);
  return result;
}

// 0 when the row (and the column, unless -1 is allowed) lie in the grid;
// else the last error + 2 or + 3.
int valid_cell(script* owner, HWND dialog, int id, int row, int column, bool any_column) {
  // The grid answers 3255 with its row count and 3238 with its column count. With 10 rows, row 9
  // passes and row 10 fails; a negative count makes every index fail. The 2 and 3 added to the
  // code are the places of row and column in the script's parameter list, the id being 1.
  const int rows = sent(dialog, id, 3255, 0, 0), columns = sent(dialog, id, 3238, 0, 0);
  if (row < 0 || row >= rows) return owner->set_last_error(ERROR_RANGE + 2), ERROR_RANGE + 2;
  // With `any_column`, -1 stands for the whole row and is let through even though it is no index.
  if (!(any_column && column == -1) && (column < 0 || column >= columns))
    return owner->set_last_error(ERROR_RANGE + 3), ERROR_RANGE + 3;
  return 0;
}

// A colour parameter: a value, or a colour name turned into one. The code
// ORed with the parameter's position when a name does not read.
int colour_parameter(script* owner, sp_call_s* call, reader& in, uint32_t* colour) {
  if (owner->is_base_type_string(call, in.n)) {
    std::string name;
    // Taken before the read moves in.n on; in.n counts from 0, the position from 1.
    const int position = in.n + 1;
    if (!in.text(&name, 128)) return in.error;
    unsigned long value = 0;
    int result = color_palette::string_to_rgb(name.c_str(), &value, 2);
    // An unreadable name is returned without setting in.error, so the caller can tell it from a
    // parameter error and go on reading the list.
    if (result < 0) return result | position;
    *colour = static_cast<uint32_t>(value);
    return 0;
  }
  in.dword(colour);
  return in.error;
}

}  // namespace

// ---- Tables and lists ----

int dialog_module::sk_data_control_add_table(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0;
  in.integer(&id);
  if (in.error) return in.error;
  // The type is tested before anything is consumed, so the error names the table's own position.
  if (!owner->is_base_type_astring_array(call, 2, in.n)) return owner->set_parameter_error(in.n, "must be ANSI string table");
  // The reader has no read for arrays: the index is kept for the conversion below and in.n is
  // moved past the table by hand, or end() would count it as surplus.
  const int table = in.n++;
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  xStringPool text;
  int rows = 0, columns = 0;
  // The grid takes the table as one CSV text. The conversion waits until the grid is known to
  // exist, so a wrong id does not cost the work on a large table.
  int result = owner->get_parameter_as_csv_table(call, table, &text, &rows, &columns, 4);
  if (result < 0) return code_result(owner, call, result);
  const char* body = text.get_string_pointer(0);
  const int size = text.get_pool_size();
  if (size <= 3) return code_result(owner, call, ERROR_RANGE);  // the mark alone
  // `body` points into the local pool, so it is valid for the grid during this message and no
  // longer.
  return code_result(owner, call, message::send_control_safe(dialog_of(owner), id, 3172, WPARAM{0},
                                                             reinterpret_cast<LPARAM>(body)));
}

int dialog_module::sk_data_control_cb_add_list(script* owner, sp_call_s* call) {
  reader in{owner, call};
  // A selection left out is passed on as -1.
  int id = 0, row = 0, column = 0, selection = -1;
  in.integer(&id) && in.integer(&row) && in.integer(&column);
  if (in.error) return in.error;
  if (!owner->is_base_type_astring_array(call, 1, in.n)) return owner->set_parameter_error(in.n, "must be ANSI string array");
  const int list = in.n++;
  in.optional(&selection);
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  // {"Red", "", "Blue"} becomes "Red", NUL, "Blue", NUL, NUL.
  std::string items;  // zero-ended items, ended by an empty one
  const int count = owner->get_array_elements(call, list, 0);
  for (int i = 0; i < count; ++i) {
    const char* item = owner->get_array_parameter_as_astring(call, list, i, -1, -1);
    // An empty element has to be skipped: stored, it would look like the end of the list and hide
    // the items after it.
    if (!item || !*item) continue;
    items += item;
    items += '\0';
  }
  // Reached when the array has no elements or just empty ones; the control is then not touched.
  if (items.empty()) return code_result(owner, call, ERROR_EOD);
  items += '\0';
  return code_result(owner, call, dc_ctrl::clb_load_list(dialog_of(owner), id, row, column, items.data(), selection));
}

namespace dialog_script {

void load_list_items(const std::string& list, bool comma, const std::function<void(const std::string&, uint32_t)>& add) {
  auto trimmed = [](std::string text) {
    // Cuts at the end only, so leading blanks, such as an indent, stay in the item.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
      text.pop_back();
    return text;
  };
  // The CR is looked for first and wins over a comma. A text with line feeds alone is not read as
  // lines: "a\nb" holds no CR or comma and falls to the word branch, which gives "a" and "b".
  if (list.find('\r') != std::string::npos) {
    // Line by line, a longer line read as several; each read loses its
    // trailing blanks, and the first that is then empty ends the list.
    size_t at = 0;
    while (at < list.size()) {
      const size_t end = list.find('\r', at);
      const size_t line_end = end == std::string::npos ? list.size() : end;
      // Skips a line feed at the start of a line, as in a text that begins with one. The test
      // against line_end keeps it from stepping past the line.
      if (at < line_end && list[at] == '\n') ++at;
      // The body runs once even for an empty line, whose empty piece then ends the list:
      // "a\r\n\r\nb" gives just "a". A line of 2,000 characters gives pieces of 1,016 and 984.
      do {
        const size_t length = std::min(LOAD_LIST_LINE_LIMIT, line_end - at);
        std::string piece = trimmed(list.substr(at, length));
        at += length;
        if (piece.empty()) return;
        // `comma` counts in this branch alone; the record and word branches always pass 0.
        add(piece, comma ? 0x10000000u : 0u);
      } while (at < line_end);
      // The last line has no CR after it, and end + 1 would wrap to 0 and start the text again.
      if (end == std::string::npos) break;
      at = end + 1;
      // Takes the line feed of a CR LF pair, so that it does not become part of the next line.
      if (at < list.size() && list[at] == '\n') ++at;
    }
  } else if (list.find(',') != std::string::npos) {
    // One record: quoted fields keep their commas.
    csvString record;
    record.set_record(list.c_str());
    // Room for the longest field and its NUL.
    char field[LOAD_LIST_FIELD_LIMIT + 1];
    while (record.get_field(field, sizeof field) >= 0) {
      std::string item = trimmed(field);
      // "a,,b" gives "a" and "b"; a field of blanks is dropped as well.
      if (!item.empty()) add(item, 0);
    }
  } else {
    size_t at = 0;
    while (at < list.size()) {
      // Runs of blanks count as one gap, and blanks at the end of the text leave nothing to find,
      // which ends the loop.
      at = list.find_first_not_of(" \t\n", at);
      if (at == std::string::npos) break;
      size_t end = list.find_first_of(" \t\n", at);
      add(list.substr(at, end == std::string::npos ? std::string::npos : end - at), 0);
      at = end == std::string::npos ? list.size() : end;
    }
  }
}

}  // namespace dialog_script

int dialog_module::sk_data_control_load_list(script* owner, sp_call_s* call) {
  std::string list;
  int comma = 0;
  return grid_call(owner, call, CODE, [&](reader& in) { in.text(&list, 0) && in.optional(&comma); },
                   [&](HWND dialog, int id) {
                     // The script gets the answer to the last item sent. It stays -1 when the list
                     // yields no item, so an empty list counts as a failure.
                     int last = -1;
                     load_list_items(list, comma != 0, [&](const std::string& row, uint32_t first) {
                       last = sent(dialog, id, 384, first, reinterpret_cast<LPARAM>(row.c_str()));
                     });
                     return code_result(owner, call, last);
                   });
}

int dialog_module::sk_data_control_get_table(script* owner, sp_call_s* call) {
  int marks = 0;
  return grid_call(owner, call, ARRAY, [&](reader& in) { in.optional(&marks); }, [&](HWND dialog, int id) {
    data_sheet* sheet = sheet_of(dialog, id);
    if (!sheet) return fail(owner, call, ARRAY, ERROR_CONTEXT + 6, 0);
    const int rows = sheet->row_count, columns = sheet->column_count;
    // A sheet without rows or columns is answered as an empty array before a table is started.
    if (rows <= 0 || columns <= 0) return empty_array(owner, call);
    // The engine's table is built strictly in order: table start, then for each row its start, its
    // cells and its end, then the table end. A negative result at any step skips the rest and is
    // what the script call returns.
    int result = owner->set_return_cluster_table_start(call, rows, columns);
    for (int r = 0; r < rows && result >= 0; ++r) {
      result = owner->set_return_cluster_table_row_start(call, r);
      for (int c = 0; c < columns && result >= 0; ++c) {
        // With `marks` set, a merged cell shows the marker in place of its text, so a script can
        // tell it from an empty cell. Without it the cell's own text is used, and a null text
        // becomes "".
        const char* text = marks && sheet->is_cell_merged(r, c) ? "}null{" : sheet->get_cell_text(r, c);
        result = owner->set_return_cluster_pair(call, nullptr, text ? text : "", 0);
      }
      if (result >= 0) result = owner->set_return_cluster_table_row_end(call);
    }
    if (result >= 0) result = owner->set_return_cluster_table_end(call);
    return result;
  });
}

int dialog_module::sk_data_control_get_data(script* owner, sp_call_s* call) {
  // CSV is the answer when the script names no type.
  uint32_t type = FT_CSV;
  return grid_call(owner, call, TEXT, [&](reader& in) { in.optional(&type); }, [&](HWND dialog, int id) {
    data_sheet* sheet = sheet_of(dialog, id);
    if (!sheet) return fail_with(owner, call, TEXT, ERROR_CONDITION, "Could not access internal sheet");
    xStringPool out;
    ds_export_s request{};
    // The exporters write into this local pool, and the text is handed to the script before the
    // pool goes away.
    request.pool = &out;
    int result;
    if (type == FT_ANSI || type == FT_TEXT) {
      result = sheet->export_as_text(&request);
    } else if (type == FT_HTML) {
      request.border_collapse = 1;
      request.flags |= DS_HTML_IDS;
      result = sheet->export_as_html(&request);
    } else if (type == FT_CSV) {
      result = sheet->export_as_csv(&request);
    } else {
      // Any type not named above is exported as XML; an unknown number is not an error here.
      result = sheet->export_as_xml(&request);
    }
    if (result < 0) return fail(owner, call, TEXT, result, 0);
    const int size = out.get_pool_size();
    // The length is passed along with the text, and an empty pool is not asked for its string.
    return owner->set_return_value(call, size > 0 ? out.get_string_pointer(0) : "", size);
  });
}

// ---- Finding, caret and clicks ----

int dialog_module::sk_data_control_find_cell(script* owner, sp_call_s* call) {
  std::string text;
  // Bit 1 asks for matching case, 2 for whole words, 4 for partial matches and 0x10 for a search
  // in one column. Left out, the search respects case.
  uint32_t flags = 1;
  int start_row = -1, column = -1;
  return grid_call(owner, call, ARRAY,
                   [&](reader& in) { in.text(&text, 1000) && in.optional(&flags) && in.optional(&start_row) && in.optional(&column); },
                   [&](HWND dialog, int id) {
                     ds_find_s request{};
                     request.size = sizeof request;
                     request.text = text.c_str();
                     // start_row goes in as given, so -1 still tells the grid that no start was
                     // named, while first_row needs a real index and becomes 0.
                     request.first_row = std::max(start_row, 0);
                     request.start_row = start_row;
                     request.start_column = column == -1 ? 0 : column;
                     request.case_sensitive = (flags & 1) ? 1 : 0;
                     request.whole_words = (flags & 2) ? 1 : 0;
                     request.partial = (flags & 4) ? 1 : 0;
                     if (flags & 0x10) {
                       // A search in one column makes no sense without the column, and -1 would
                       // give the range -1 to 0.
                       if (column == -1)
                         return fail_with(owner, call, ARRAY, ERROR_PARAMETER + 4, "Column must be set for specified option");
                       // The end is exclusive: column 3 gives the range 3 to 4, which is column 3
                       // alone.
                       request.first_column = column;
                       request.end_column = column + 1;
                       request.order = 3;
                     }
                     // 0 is a valid row and column, so -1 has to be set beforehand for "nothing
                     // found" to be seen after the message.
                     request.found_row = request.found_column = -1;
                     int answer = sent(dialog, id, 3212, 0, reinterpret_cast<LPARAM>(&request));
                     if (answer < 0) return fail(owner, call, ARRAY, answer, 0);
                     // No match is reported as ERROR_EOD, apart from a search that failed with a
                     // code of its own.
                     if (request.found_row == -1 || request.found_column == -1) return fail(owner, call, ARRAY, ERROR_EOD, 0);
                     return row_col_pair(owner, call, request.found_row, request.found_column);
                   });
}

int dialog_module::sk_data_control_get_caret_position(script* owner, sp_call_s* call) {
  return grid_call(owner, call, ARRAY, [](reader&) {}, [&](HWND dialog, int id) {
    int32_t column = 0, row = 0;
    // The column goes in wparam and the row in lparam, the reverse of the order in which the
    // script gets them.
    const int answer = sent(dialog, id, 3216, reinterpret_cast<WPARAM>(&column), reinterpret_cast<LPARAM>(&row));
    // A valid answer carries 0x20 in its top byte: 0x20000005 >> 24 is 0x20. The cast to unsigned
    // comes first so that a negative code does not shift in sign bits.
    if ((static_cast<uint32_t>(answer) >> 24) == 0x20) return row_col_pair(owner, call, row, column);
    // Neither marked nor negative is an answer the grid should not give, so it is reported as an
    // internal error and the script still gets a failure.
    if (answer >= 0) {
      mb::internal("dc_ctrl::get_caret_position", 1, -1);
      return fail(owner, call, ARRAY, ERROR_CONDITION, 0);
    }
    return fail(owner, call, ARRAY, answer, 0);
  });
}

int dialog_module::sk_data_control_get_changing_text(script* owner, sp_call_s* call) {
  return grid_call(owner, call, TEXT, [](reader&) {}, [&](HWND dialog, int id) {
    dc_pointer_request_s request{sizeof(dc_pointer_request_s), nullptr};
    const int answer = sent(dialog, id, 3230, 0, reinterpret_cast<LPARAM>(&request));
    // Both the 0x20 mark and a pointer are needed. The mark with a null pointer gets its own error
    // text below; without the mark the code is ERROR_CONTEXT, whatever the grid answered.
    if ((static_cast<uint32_t>(answer) >> 24) == 0x20 && request.pointer)
      return owner->set_return_value(call, static_cast<const char*>(request.pointer));
    if ((static_cast<uint32_t>(answer) >> 24) == 0x20)
      return fail_with(owner, call, TEXT, ERROR_CONTEXT, "Changing text buffer not availble");
    return fail(owner, call, TEXT, ERROR_CONTEXT, 0);
  });
}

int dialog_module::sk_data_control_get_click_data(script* owner, sp_call_s* call) {
  return grid_call(owner, call, ARRAY, [](reader&) {}, [&](HWND dialog, int id) {
    dc_click_pos_s click{};
    int result = dc_ctrl::get_click_position_data(dialog, id, &click);
    if (result < 0) return fail(owner, call, ARRAY, result, 0);
    // The table fixes the keys and their order in the script's array. The message stays out of it
    // because it is stored as an unsigned value and these as signed ones.
    const struct {
      const char* key;
      int32_t value;
    } words[] = {{"cc", click.cc},       {"mc_x", click.mc_x},       {"mc_y", click.mc_y},       {"ms_x", click.ms_x},
                 {"ms_y", click.ms_y},   {"r_x", click.r_x},         {"c_x", click.c_x},         {"i_tx", click.i_tx},
                 {"i_xp", click.i_xp},   {"sk_flag", click.sk_flag}, {"ck_flag", click.ck_flag}, {"ak_flag", click.ak_flag}};
    result = owner->set_return_cluster_pair(call, "message", static_cast<uint32_t>(click.message));
    for (const auto& word : words)
      if (result >= 0) result = owner->set_return_cluster_pair(call, word.key, static_cast<int>(word.value));
    return result;
  });
}

int dialog_module::sk_data_control_get_click_position(script* owner, sp_call_s* call) {
  return grid_call(owner, call, ARRAY, [](reader&) {}, [&](HWND dialog, int id) {
    // The answer is the address of the grid's own record, so it must not be cut to an int. The
    // size field is compared before a position is read, so that an answer which is no such record
    // ends as ERROR_EOD, as null does.
    auto* click = reinterpret_cast<const dc_click_pos_s*>(message::send_control(dialog, id, 3232, 0, 0));
    if (!click || click->size != sizeof(dc_click_pos_s)) return fail(owner, call, ARRAY, ERROR_EOD, 0);
    return row_col_pair(owner, call, click->r_x, click->c_x);
  });
}

int dialog_module::sk_data_control_get_select_list(script* owner, sp_call_s* call) {
  return grid_call(owner, call, ARRAY, [](reader&) {}, [&](HWND dialog, int id) {
    // Two steps: 3261 gives the number of selected cells, then 3260 fills a buffer of that size.
    // With no selection the second message is not sent.
    const int count = sent(dialog, id, 3261, 0, 0);
    if (count < 0) return fail(owner, call, ARRAY, count, 0);
    if (count == 0) return empty_array(owner, call);
    std::vector<ds_select_s> cells(static_cast<size_t>(count));
    const int answer = sent(dialog, id, 3260, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(cells.data()));
    if (answer < 0) return fail(owner, call, ARRAY, answer, 0);
    // Three selected cells give a table of three rows, each with the keys "Row" and "Col".
    int result = owner->set_return_cluster_table_start(call, count, 2);
    for (int i = 0; i < count && result >= 0; ++i) {
      result = owner->set_return_cluster_table_row_start(call, i);
      if (result >= 0) result = row_col_pair(owner, call, cells[static_cast<size_t>(i)].row, cells[static_cast<size_t>(i)].column);
      if (result >= 0) result = owner->set_return_cluster_table_row_end(call);
    }
    if (result >= 0) result = owner->set_return_cluster_table_end(call);
    return result;
  });
}

// ---- Columns ----

namespace {

int column_list(script* owner, sp_call_s* call, int which) {
  int specifications = 0;
  // Just the widths (2) take the extra parameter. For headings (0) and positions (1) nothing is
  // read, so end() refuses one.
  return grid_call(owner, call, ARRAY, [&](reader& in) { if (which == 2) in.optional(&specifications); },
                   [&](HWND dialog, int id) {
                     data_sheet* sheet = sheet_of(dialog, id);
                     if (!sheet) return fail_with(owner, call, ARRAY, ERROR_CONDITION, "Could not access internal sheet");
                     // Checked before column_store() is indexed below.
                     if (!sheet->has_column_array()) return fail_with(owner, call, ARRAY, ERROR_SOFT, "No column array");
                     int result = 0;
                     for (int c = 0; c < sheet->column_count && result >= 0; ++c) {
                       const ds_column_s& column = sheet->column_store()[static_cast<size_t>(c)];
                       // The width specification goes out unsigned and the plain width signed, so
                       // the two forms of the widths answer differ in type as well as in value.
                       if (which == 0) result = owner->set_return_cluster_pair(call, nullptr, column.name, 0);
                       else if (which == 1) result = owner->set_return_cluster_pair(call, nullptr, static_cast<int>(column.x_position));
                       else if (specifications) result = owner->set_return_cluster_pair(call, nullptr, static_cast<uint32_t>(column.width_spec));
                       else result = owner->set_return_cluster_pair(call, nullptr, static_cast<int>(column.width));
                     }
                     return result;
                   });
}

}  // namespace

int dialog_module::sk_data_control_get_column_headings(script* o, sp_call_s* c) { return column_list(o, c, 0); }
int dialog_module::sk_data_control_get_column_positions(script* o, sp_call_s* c) { return column_list(o, c, 1); }
int dialog_module::sk_data_control_get_column_widths(script* o, sp_call_s* c) { return column_list(o, c, 2); }

namespace {

// DataControlInsertColumn and DataControlInsertRow.
int insert_lines(script* owner, sp_call_s* call, bool rows) {
  int at = 0, count = 1;
  return grid_call(owner, call, CODE, [&](reader& in) { in.integer(&at) && in.optional(&count); }, [&](HWND dialog, int id) {
    // The count must lie between 1 and 1,048,576, and is tested before the grid is asked anything.
    if (count < 1 || count > 0x100000) return fail_with(owner, call, CODE, ERROR_RANGE + 3, "Range error on count");
    const int current = sent(dialog, id, rows ? 3255 : 3238, 0, 0);
    // The script gets the grid's own negative answer as the code, while the last error holds
    // ERROR_CONDITION.
    if (current < 0) {
      owner->set_last_error(ERROR_CONDITION);
      if (rows) owner->set_last_error("%s", "Can't get row count");
      return owner->set_return_code_value(call, current);
    }
    // -1 means behind the last line. It is replaced before the range test, which would refuse it.
    if (at == -1) at = current;
    // `current` itself is allowed, unlike for a cell index: with 5 rows, 0 to 5 are valid and 5
    // appends.
    if (at < 0 || at > current)
      return fail_with(owner, call, CODE, ERROR_RANGE + 2, rows ? "Range error on row index" : "Range error on columns index");
    return code_result(owner, call, sent(dialog, id, rows ? 3272 : 3270, static_cast<WPARAM>(count), at));
  });
}

}  // namespace

int dialog_module::sk_data_control_insert_column(script* o, sp_call_s* c) { return insert_lines(o, c, false); }
int dialog_module::sk_data_control_insert_row(script* o, sp_call_s* c) { return insert_lines(o, c, true); }

int dialog_module::sk_data_control_merge_cells(script* owner, sp_call_s* call) {
  int row = 0, column = 0, span = 2;
  return grid_call(owner, call, CODE, [&](reader& in) { in.integer(&row) && in.integer(&column) && in.optional(&span); },
                   [&](HWND dialog, int id) {
                     // The number added to ERROR_RANGE is the place of the bad parameter: row 2,
                     // column 3, span 4.
                     if (row < 0) return code_result(owner, call, ERROR_RANGE + 2);
                     if (column < 0) return code_result(owner, call, ERROR_RANGE + 3);
                     // A span of 1 would be the cell itself, with nothing to merge.
                     if (span < 2) return code_result(owner, call, ERROR_RANGE + 4);
                     // x holds the column and y the row. The last cell is included: column 3 with
                     // span 2 runs from 3 to 4.
                     POINT first{column, row}, last{column + span - 1, row};
                     return code_result(owner, call, sent(dialog, id, 3282, reinterpret_cast<WPARAM>(&first),
                                                          reinterpret_cast<LPARAM>(&last)));
                   });
}

// Up to `limit` values given one by one, or one array of up to limit + 1.
namespace {

template <typename T>
int spread_values(script* owner, sp_call_s* call, reader& in, std::vector<T>* values, int limit) {
  int axes = 0;
  // The type of the next parameter picks the form. An array is copied in one go and must be the
  // last parameter, which end() checks; single values are read until none is left, so that branch
  // needs no end().
  if (owner->is_parameter_array(call, in.n, &axes)) {
    values->assign(static_cast<size_t>(limit + 1), T{});
    int n = in.n;
    // Works on a copy of the index, so in.n moves on only after the array was read.
    int count = owner->get_parameter(call, &n, values->data(), limit + 1);
    if (count < 0) return count;
    in.n = n;
    values->resize(static_cast<size_t>(count));
    return in.end() ? 0 : in.error;
  }
  values->clear();
  while (!owner->is_last_parameter(call, in.n)) {
    // Tested before the read: with a limit of 255 the 256th single value is refused as surplus,
    // while an array may hold 256.
    if (static_cast<int>(values->size()) >= limit) return PARAMETER_EXTRA;
    T value{};
    if (!in.take(owner->get_parameter(call, &in.n, &value))) return in.error;
    values->push_back(value);
  }
  return 0;
}

}  // namespace

int dialog_module::sk_data_control_set_column_flags(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0;
  if (!in.integer(&id)) return in.error;
  // At least one flag is required. This catches a call with the id alone; the test for an empty
  // vector below catches an empty array.
  if (owner->is_last_parameter(call, in.n)) return PARAMETER_MISSING;
  std::vector<uint32_t> values;
  int result = spread_values(owner, call, in, &values, 511);
  if (result < 0) return result;
  if (values.empty()) return PARAMETER_MISSING;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  // The message carries no count, so the table always has its full 512 entries. Flags {1, 2}
  // arrive as 1, 2 and then zeros.
  std::vector<uint32_t> table(512, 0);
  std::copy(values.begin(), values.begin() + std::min<size_t>(values.size(), 512), table.begin());
  sent(dialog_of(owner), id, 3332, 0, reinterpret_cast<LPARAM>(table.data()));
  return code_result(owner, call, 0);
}

int dialog_module::sk_data_control_set_column_headings(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0;
  if (!in.integer(&id)) return in.error;
  std::vector<std::string> headings;
  int axes = 0;
  if (owner->is_parameter_array(call, in.n, &axes)) {
    const int list = in.n++;
    if (!in.end()) return in.error;
    // An array longer than 255 is cut without an error, whereas a 256th single heading is refused
    // with PARAMETER_EXTRA.
    const int count = std::min(owner->get_array_elements(call, list, 0), 255);
    for (int i = 0; i < count; ++i) {
      const char* text = owner->get_array_parameter_as_astring(call, list, i, -1, -1);
      headings.emplace_back(text ? text : "");
    }
  } else {
    while (!owner->is_last_parameter(call, in.n)) {
      if (headings.size() >= 255) return PARAMETER_EXTRA;
      std::string text;
      if (!in.text(&text, 0)) return in.error;
      headings.push_back(text);
    }
  }
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  // Starts out with a blank in every entry, so no entry is a null pointer, even behind the
  // headings given.
  std::vector<const char*> table(256, " ");
  // An empty heading becomes a blank, like the unused entries. This has to come before the
  // pointers are taken, since a change to a string can make its c_str() invalid.
  for (std::string& heading : headings)
    if (heading.empty()) heading.push_back(' ');
  for (size_t i = 0; i < headings.size(); ++i) table[i] = headings[i].c_str();
  HWND dialog = dialog_of(owner);
  sent(dialog, id, 3332, 0x10000001u, 0);
  // The count is at most 255 and fills the low byte, so the flag bit ORed in above it cannot
  // change it.
  return code_result(owner, call, sent(dialog, id, 3334, static_cast<WPARAM>(headings.size()) | 0x4000000u,
                                       reinterpret_cast<LPARAM>(table.data())));
}

int dialog_module::sk_data_control_set_column_positions(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0;
  if (!in.integer(&id)) return in.error;
  std::vector<int> values;
  int result = spread_values(owner, call, in, &values, 255);
  if (result < 0) return result;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  std::vector<int> table(256, 0);
  std::copy(values.begin(), values.begin() + std::min<size_t>(values.size(), 256), table.begin());
  // The positions count up to the first zero: {10, 20, 0, 40} gives 2. The bound of 256 matters
  // when an array fills the table and leaves no zero to stop at.
  int count = 0;
  while (count < 256 && table[static_cast<size_t>(count)] != 0) ++count;
  return code_result(owner, call, sent(dialog_of(owner), id, 402, static_cast<WPARAM>(count),
                                       reinterpret_cast<LPARAM>(table.data())));
}

int dialog_module::sk_data_control_set_sort_column(script* owner, sp_call_s* call) {
  int column = -1, descending = 0;
  return grid_call(owner, call, CODE, [&](reader& in) { in.optional(&column) && in.optional(&descending); },
                   [&](HWND dialog, int id) {
                     // A negative column, also the default when none is given, is sent as column 0
                     // with state -2. Otherwise the state is 0 for ascending and 1 for descending.
                     if (column < 0) return code_result(owner, call, dc_ctrl::sort_set_state(dialog, id, 0, -2));
                     if (column >= sent(dialog, id, 3238, 0, 0)) return code_result(owner, call, ERROR_RANGE + 2);
                     return code_result(owner, call, dc_ctrl::sort_set_state(dialog, id, column, descending ? 1 : 0));
                   });
}

// ---- Cells ----

int dialog_module::sk_data_control_get_cell_attributes(script* owner, sp_call_s* call) {
  int row = 0, column = 0;
  return grid_call(owner, call, ARRAY, [&](reader& in) { in.integer(&row) && in.integer(&column); },
                   [&](HWND dialog, int id) {
                     data_sheet* sheet = sheet_of(dialog, id);
                     ds_cell_s cell{};
                     // The order counts: the sheet must exist before its scope is asked, and the
                     // cell must be in scope before its record is read. All three failures give
                     // the same code.
                     if (!sheet || !sheet->is_in_sheet_scope(row, column) || sheet->get_cell_record(row, column, &cell) < 0)
                       return fail(owner, call, ARRAY, BAD_SHEET, 0);
                     ds_attributes fields;
                     // A cell without attributes leaves `fields` empty, and the script still gets
                     // every key, each with an empty text.
                     if (cell.attributes) fields.set_attribute_string(cell.attributes);
                     int result = 0;
                     for (int f = 0; f < DS_ATTRIBUTE_FIELDS && result >= 0; ++f) {
                       const char* text = fields.get_string(fields.field_offset(f));
                       result = owner->set_return_cluster_pair(call, ATTRIBUTE_KEYS[f], text ? text : "", 0);
                     }
                     return result;
                   });
}

int dialog_module::sk_data_control_set_cell_attribute(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0, row = 0, column = 0, merge = 0;
  in.integer(&id) && in.integer(&row) && in.integer(&column);
  if (in.error) return in.error;
  if (!owner->is_base_type_astring_array(call, 1, in.n)) return owner->set_parameter_error(in.n, "must be 8-bit string array");
  const int keyed = in.n++;
  in.optional(&merge);
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  data_sheet* sheet = dc_ctrl::get_data_sheet(dialog_of(owner), id);
  if (!data_sheet::is_valid_class(sheet)) return code_result(owner, call, BAD_SHEET);
  ds_attributes fields;
  // Starting from the cell's present attributes is what keeps fields the array does not name. With
  // Name "A" and Tip "T" in the cell, {Tip: "U"} gives Name "A" and Tip "U"; without `merge` the
  // Name is gone.
  if (merge) {
    ds_cell_s cell{};
    int result = sheet->get_cell_record(row, column, &cell);
    if (result < 0) {
      owner->set_last_error(result);
      owner->set_last_error("%s", "Error retrieving cell");
      return owner->set_return_code_value(call, result);
    }
    if (cell.attributes) fields.set_attribute_string(cell.attributes);
  }
  for (int f = 0; f < DS_ATTRIBUTE_FIELDS; ++f) {
    const char* text = owner->get_array_parameter_as_astring(call, keyed, ATTRIBUTE_KEYS[f], nullptr, nullptr);
    // Null means the key is not in the array and the field keeps what it has; an empty text is a
    // value and is set.
    if (text) fields.set_field(f, text);
  }
  // One megabyte, on the heap since it is too much for the stack. The fields are packed into one
  // string here, and a failure to do so leaves the cell unchanged.
  std::vector<char> out(1u << 20, 0);
  int result = fields.get_attribute_string(out.data(), static_cast<int>(out.size()));
  if (result < 0) return code_result(owner, call, result);
  return code_result(owner, call, sheet->set_cell_attributes(row, column, out.data()));
}

int dialog_module::sk_data_control_set_cell_highlight(script* owner, sp_call_s* call) {
  int row = 0, column = 0, highlight = 0;
  return grid_call(owner, call, CODE, [&](reader& in) { in.integer(&row) && in.integer(&column) && in.integer(&highlight); },
                   [&](HWND dialog, int id) {
                     int result = valid_cell(owner, dialog, id, row, column, true);
                     // Tested only if the cell is valid, so the last error names the first bad
                     // parameter.
                     if (result >= 0 && (highlight < 0 || highlight > 15)) {
                       owner->set_last_error(ERROR_RANGE + 4);
                       result = ERROR_RANGE + 4;
                     }
                     // The code returned is ERROR_RANGE + 2 for a bad row, column or highlight
                     // alike; the last error tells which of them it was (2, 3 or 4).
                     if (result < 0) return owner->set_return_code_value(call, ERROR_RANGE + 2);
                     result = message::send_control_safe(dialog, id, 3338, WPARAM{0}, 1);
                     if (result < 0) return code_result(owner, call, result);
                     if (column != -1) return code_result(owner, call, dc_ctrl::set_cell_highlight(dialog, id, row, column, highlight));
                     const int columns = sent(dialog, id, 3238, 0, 0);
                     result = 0;
                     // Column -1: the highlight is set cell by cell across the row. The first
                     // failure stops the loop and is returned, without undoing the cells before
                     // it.
                     for (int c = 0; c < columns && result >= 0; ++c) result = dc_ctrl::set_cell_highlight(dialog, id, row, c, highlight);
                     return code_result(owner, call, result);
                   });
}

int dialog_module::sk_data_control_set_cell_state(script* owner, sp_call_s* call) {
  int row = 0, column = 0, state = 1;
  return grid_call(owner, call, CODE, [&](reader& in) { in.integer(&row) && in.integer(&column) && in.optional(&state); },
                   [&](HWND dialog, int id) {
                     // Here -1 is no valid column. As in the highlight function, the exact
                     // parameter is told by the last error and not by the code.
                     if (valid_cell(owner, dialog, id, row, column, false) < 0)
                       return owner->set_return_code_value(call, ERROR_RANGE + 2);
                     return code_result(owner, call, dc_ctrl::set_cell_state(dialog, id, row, column, state));
                   });
}

int dialog_module::sk_data_control_set_cell_style(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0, row = 0, column = 0, bold = 0, italic = 0;
  std::string style;
  in.integer(&id) && in.integer(&row) && in.integer(&column);
  if (in.error) return in.error;
  // Looks at the type of the fourth parameter without consuming it: a string is a style text,
  // anything else is read as the two numbers bold and italic.
  const bool by_text = owner->is_base_type_string(call, in.n);
  if (by_text) in.text(&style, 0);
  else in.optional(&bold) && in.optional(&italic);
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  HWND dialog = dialog_of(owner);
  if (valid_cell(owner, dialog, id, row, column, false) < 0) return owner->set_return_code_value(call, ERROR_RANGE + 2);
  if (by_text) {
    // Zero-filled, so that problem[0] shows whether the parser left a message. The code is then
    // set before the text, as in fail_with.
    char problem[1024] = {};
    int result = dc_ctrl::set_cell_style(dialog, id, row, column, style.c_str(), problem);
    if (result < 0) {
      owner->set_last_error(result);
      if (problem[0]) owner->set_last_error("%s", problem);
      return owner->set_return_code_value(call, result);
    }
    return code_result(owner, call, result);
  }
  int result = dc_ctrl::set_cell_style(dialog, id, row, column, bold, italic);
  // Just the low 20 bits of a good answer reach the script, so 0x20000003 becomes 3. A negative
  // answer is a code and must not be masked.
  return code_result(owner, call, result < 0 ? result : (result & 0xFFFFF));
}

// ---- Colours, data and the status window ----

namespace {

// DataControlSetLegendColor and DataControlSetSelectColor.
int set_colours(script* owner, sp_call_s* call, bool selection) {
  reader in{owner, call};
  int id = 0;
  if (!in.integer(&id)) return in.error;
  uint32_t colours[3] = {NO_COLOUR, NO_COLOUR, NO_COLOUR};
  int given = 0;
  // Holds the first colour name that did not read. It is returned only after the list and the grid
  // have been checked, so a parameter error or a wrong id takes precedence.
  int converted = 0;
  // Stops after three colours; a fourth parameter is left for end() to refuse.
  while (given < 3 && !owner->is_last_parameter(call, in.n)) {
    int result = colour_parameter(owner, call, in, &colours[given]);
    if (in.error) return in.error;
    if (result < 0 && !converted) converted = result;
    ++given;
  }
  if (!in.end()) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  if (converted < 0) return code_result(owner, call, converted);
  HWND dialog = dialog_of(owner);
  const UINT message = selection ? 3370 : 3343;
  // Without colours a single message goes out, with part 0 and NO_COLOUR.
  if (given == 0) {
    sent(dialog, id, message, 0, static_cast<LPARAM>(NO_COLOUR));
    return code_result(owner, call, 0);
  }
  // A missing third colour takes the first one, while a missing second stays NO_COLOUR and is sent
  // as such.
  if (colours[2] == NO_COLOUR) colours[2] = colours[0];
  if (!selection) {
    // The legend's parts follow the parameter order, and the answers are not looked at.
    for (int part = 1; part <= 3; ++part) sent(dialog, id, message, static_cast<WPARAM>(part), colours[part - 1]);
    return code_result(owner, call, 0);
  }
  // For the selection the second and third colours change places: colours A and B give part 1 = A,
  // part 2 = A (the filled-in third) and part 3 = B. Here the first negative answer stops the
  // steps and is returned.
  const struct {
    int part;
    uint32_t colour;
  } steps[] = {{1, colours[0]}, {2, colours[2]}, {3, colours[1]}};
  int answer = 0;
  for (const auto& step : steps) {
    answer = sent(dialog, id, message, static_cast<WPARAM>(step.part), step.colour);
    if (answer < 0) break;
  }
  return code_result(owner, call, answer);
}

}  // namespace

int dialog_module::sk_data_control_set_legend_color(script* o, sp_call_s* c) { return set_colours(o, c, false); }
int dialog_module::sk_data_control_set_select_color(script* o, sp_call_s* c) { return set_colours(o, c, true); }

int dialog_module::sk_data_control_set_data(script* owner, sp_call_s* call) {
  std::string data;
  uint32_t type = 0, replaced = 0;
  bool has_type = false;
  return grid_call(owner, call, CODE,
                   [&](reader& in) {
                     if (!in.text(&data, 0)) return;
                     // Asked before the read, because afterwards a type given as 0 cannot be told
                     // from one left out.
                     has_type = in.more();
                     in.optional(&type);
                     // A third parameter, when present, replaces the type given as the second.
                     if (in.more()) in.dword(&replaced), type = replaced;
                   },
                   [&](HWND dialog, int id) {
                     data_sheet* sheet = dc_ctrl::get_data_sheet(dialog, id);
                     if (!data_sheet::is_valid_class(sheet)) return fail_with(owner, call, CODE, BAD_SHEET, "Unable to get sheet");
                     // A CR or '<' marks the text as the data itself. Anything else, even an empty
                     // text, is taken as a file name; '<' cannot occur in a Windows one.
                     const bool is_data = data.find('\r') != std::string::npos || data.find('<') != std::string::npos;
                     constexpr uint32_t SHEET_XML = 0x01002C01;
                     if (!is_data) {
                       // A file name: the file is read whole.
                       FILE* file = std::fopen(data.c_str(), "rb");
                       std::string text;
                       if (file) {
                         char block[65536];
                         size_t got;
                         while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
                         std::fclose(file);
                       }
                       if (!file) return fail_with(owner, call, CODE, ERROR_FILE, "Unable to load specified file");
                       // From here on `data` is the content in both cases, but is_data still tells
                       // where it came from.
                       data.swap(text);
                     }
                     // The sheet's own XML form is known by its marks; a file
                     // given as XML or as the sheet's data type may hold it too.
                     // A sheet outside a workbook is written without its number
                     // ("<s cols=..."), and is the same form.
                     const bool marked =
                         (data.find("<s p") != std::string::npos || data.find("<s cols=") != std::string::npos) &&
                         data.find("<sd>") != std::string::npos;
                     // The marks alone decide when the type is missing or 0. For text given
                     // directly, any other type stands, so marked text with type 10497 is refused,
                     // while a file with that type is accepted.
                     if (marked && ((!has_type || type == 0) || (!is_data && (type == 10497 || type == 11265)))) type = SHEET_XML;
                     if (type != SHEET_XML) return fail_with(owner, call, CODE, ERROR_FUNCTION_NOT_SUPPORTED, "Format not supported");
                     sent(dialog, id, 388, 1, 0);
                     // The two messages enclose the import: the first must come before the sheet
                     // is filled, and the second is sent even when the import fails. The script
                     // gets the import's own result.
                     int result = sheet->import_from_xml_text(data.c_str(), static_cast<int64_t>(data.size()), 0);
                     sent(dialog, id, 3298, 0, 3);
                     return code_result(owner, call, result);
                   });
}

int dialog_module::sk_data_control_set_status_window(script* owner, sp_call_s* call) {
  reader in{owner, call};
  int id = 0;
  if (!in.integer(&id)) return in.error;
  HWND window = nullptr;
  int control = 0;
  // The type decides how the window is named: a handle is taken as it is, a number is looked up as
  // a control of the dialog.
  const bool is_handle = owner->is_base_type_handle(call, in.n);
  // Passed through take() so that a failed read ends up in in.error like any other.
  if (is_handle) in.take(owner->get_parameter(call, &in.n, &window));
  else in.integer(&control);
  in.end();
  if (in.error) return in.error;
  const int checked = check_grid(owner, id);
  if (checked < 0) return fail(owner, call, CODE, checked, 0);
  HWND dialog = dialog_of(owner);
  if (!is_handle) window = control == -1 ? nullptr : GetDlgItem(dialog, control);
  // Covers a null handle as well as a control id that GetDlgItem does not find.
  if (!window) return fail_with(owner, call, CODE, ERROR_PARAMETER + 6, "Bad window handle or invalid control");
  return code_result(owner, call, dc_ctrl::set_status_window(dialog, id, window));
}

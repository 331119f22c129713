// The workbook writer's sheet side: the lists of list-box cells and their
// hidden sheet, the shared-string table with the defined names, and the
// worksheet parts with their cells, merges, validations and hyperlinks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Translate/exchange/export_xlsx.h"
#include "FrameWork/Translate/exchange/export_xlsx_detail.h"

using namespace xlsx_detail;

namespace xlsx_detail {

// An absent attribute, an empty one and an attribute string that fails to parse all give an empty
// string; callers cannot tell them apart.
std::string attribute_field(const ds_cell_s& cell, int field) {
  if (cell.attributes == nullptr || cell.attributes[0] == 0) return std::string();
  ds_attributes set;
  if (set.set_attribute_string(cell.attributes) < 0) return std::string();
  return set.get_string(set.field_offset(field));
}

}  // namespace xlsx_detail

namespace {

// The text a cell gives the shared-string table: trimmed, an HTML cell's
// word spaces made single, broken UTF-8 made "?".
std::string xlsx_shared_text(const std::string& trimmed, int kind) {
  if (kind != KIND_HTML) return valid_utf8(trimmed);
  // One byte more than the text, for the terminator. The string is then cut at the first zero
  // byte, because the copy can be shorter than its source.
  std::string prepared(trimmed.size() + 1, '\0');
  xString::copy_word_spaces(trimmed.c_str(), prepared.data(), 0);
  prepared.resize(std::strlen(prepared.c_str()));
  return valid_utf8(prepared);
}

// Both build_string_table and write_sheet_cells decide with this test. They must agree: a cell
// counted as a number in the first pass but written as text in the second would look for a string
// that was never added.
bool xlsx_writes_number(int kind, const std::string& trimmed) {
  return kind == KIND_NUMBER && passes_currency_test(trimmed);
}

// The items of a list text, split at "|".
std::vector<std::string> xlsx_list_items(const std::string& list) {
  // Starts with one item, so n bars give n + 1 items and empty ones are kept: "a||b" gives "a", ""
  // and "b". The count matches `separators` + 1 in the validation formula.
  std::vector<std::string> items(1);
  for (char c : list) {
    if (c == '|')
      items.emplace_back();
    else
      items.back().push_back(c);
  }
  return items;
}

}  // namespace

// ---- Lists of list-box cells (export step 1).

int export_xlsx::list_index_of(const std::string& text) const {
  // The result indexes list_boxes and is also the list's column on the list sheet. Lists are equal
  // only when their whole text is equal.
  for (size_t k = 0; k < list_boxes.size(); ++k)
    if (list_pool[static_cast<size_t>(list_boxes[k].list_text)] == text) return static_cast<int>(k);
  return -1;
}

// Gathers each distinct list once, then lays the lists out on an added sheet, one per column. It
// must run before the strings, styles and worksheets are built, since those passes go over the
// added sheet too.
int export_xlsx::record_list_boxes() {
  list_pool.clear();
  list_boxes.clear();
  lists_dropped = false;
  const int sheets = sheet_count();
  for (int s = 0; s < sheets; ++s) {
    const int result = for_each_cell(sheet_data(s), [&](int, int, const ds_cell_s& cell) {
      if (cell_kind(cell) != KIND_LIST_BOX) return 0;
      const std::string list = attribute_field(cell, DS_AF_NATIVE_DATA);
      // A cell without a list, or with one already recorded, adds nothing; cells with the same
      // list share one column.
      if (list.empty() || list_index_of(list) >= 0) return 0;
      etx_listbox_s box{};
      // Taken before the push below, so it is the position the list is about to get.
      box.list_text = static_cast<int>(list_pool.size());
      // Empty items show as "||" or as a bar at either end. "a|b|" allows a blank and has two
      // separators, hence three items. front and back are valid because empty lists have returned
      // above.
      box.allow_blank = list.find("||") != std::string::npos || list.front() == '|' || list.back() == '|';
      box.separators = static_cast<int>(std::count(list.begin(), list.end(), '|'));
      list_pool.push_back(list);
      list_boxes.push_back(box);
      return 0;
    });
    if (result < 0) return result;
  }
  // With no lists no sheet is added.
  if (list_boxes.empty()) return 0;
  const char* name = "xdsList";
  int index = add_sheet(name, 1);
  // ERROR_RANGE from the first name leads to one more try with the second; `name` is changed along
  // with it so that the formulas refer to the sheet really added.
  if (index == ERROR_RANGE) index = add_sheet(name = "xdsList2", 1);
  if (index < 0) {
    lists_dropped = true;
    // With the boxes cleared, list_index_of gives -1 for all cells and no validation points at a
    // sheet that does not exist. Failing on both names is reported as ERROR_SOFT, other failures
    // with their own code.
    list_boxes.clear();
    return index == ERROR_RANGE ? ERROR_SOFT : index;
  }
  std::snprintf(list_sheet_name, sizeof list_sheet_name, "%s", name);
  data_sheet* lists = sheet_data(index);
  size_t longest = 0;
  std::vector<std::vector<std::string>> columns;
  for (const etx_listbox_s& box : list_boxes) {
    columns.push_back(xlsx_list_items(list_pool[static_cast<size_t>(box.list_text)]));
    // The sheet has to be as deep as the longest list; shorter columns end in empty cells.
    longest = std::max(longest, columns.back().size());
  }
  int result = lists->set_sheet_size(static_cast<int>(columns.size()), static_cast<int>(longest), 0);
  for (size_t k = 0; k < columns.size() && result >= 0; ++k)
    for (size_t row = 0; row < columns[k].size() && result >= 0; ++row)
      if (!columns[k][row].empty())
        result = lists->set_cell_text(static_cast<int>(row), static_cast<int>(k), columns[k][row].c_str());
  return result < 0 ? result : 0;
}

// ---- The shared-string table and the defined names (export step 6).

void export_xlsx::record_name(int sheet, const std::string& name, int row, int column) {
  // The first cell with a name on a sheet keeps it; later ones are ignored. The same name may be
  // used on another sheet.
  for (const etx_name_s& known : defined_names)
    if (known.sheet == sheet && name_pool[static_cast<size_t>(known.name)] == name) return;
  const char* sheet_name = sheet_table[static_cast<size_t>(sheet)].sheet_name;
  // A sheet name with a space or hyphen must stand in quotes in a reference.
  const bool quote = std::strpbrk(sheet_name, " -") != nullptr;
  char reference[128];
  // Rows and columns count from 0 here and the reference from 1: row 4, column 2 of "Sheet 1"
  // gives 'Sheet 1'!$C$5.
  std::snprintf(reference, sizeof reference, quote ? "'%s'!$%s$%d" : "%s!$%s$%d", sheet_name,
                column_letters(column).c_str(), row + 1);
  // Holds the positions the name and its reference are about to take, so the two pushes below must
  // follow at once and in this order.
  etx_name_s entry{sheet, static_cast<int>(name_pool.size()), static_cast<int>(name_pool.size()) + 1};
  name_pool.push_back(valid_utf8(name));
  name_pool.push_back(valid_utf8(reference));
  defined_names.push_back(entry);
}

int export_xlsx::add_shared_string(std::string text, bool rich) {
  // Counted before the duplicate test: this is the number of cells that use strings, not of
  // distinct strings.
  ++string_cell_count;
  auto found = shared_index.find(text);
  if (found != shared_index.end()) return found->second;
  const int index = static_cast<int>(shared_strings.size());
  // The index takes its copy before the text is moved into the table; the other way round the key
  // would be lost.
  shared_index.emplace(text, index);
  shared_strings.push_back(shared_entry{std::move(text), rich});
  // Valid only until build_string_table sorts. Worksheets must ask find_shared_string afterwards
  // and not keep this value.
  return index;
}

int export_xlsx::find_shared_string(const std::string& text) const {
  auto found = shared_index.find(text);
  return found == shared_index.end() ? -1 : found->second;
}

// Goes over the cells of all sheets once, collecting names, HTML texts and shared strings, then
// fixes the final order. It has to finish before a worksheet is written, because the cells store
// positions in this table.
int export_xlsx::build_string_table() {
  shared_strings.clear();
  shared_index.clear();
  string_cell_count = 0;
  html_text_pool.clear();
  html_strings.clear();
  name_pool.clear();
  defined_names.clear();
  for (int s = 0; s < sheet_count(); ++s) {
    const data_sheet* sheet = sheet_data(s);
    const int result = for_each_cell(sheet, [&](int row, int column, const ds_cell_s& cell) {
      const std::string name = attribute_field(cell, DS_AF_NAME);
      if (!name.empty()) record_name(s, name, row, column);
      const std::string trimmed = trim_padding(cell.text);
      const int kind = cell_kind(cell);
      // Empty cells and numbers are written in place and take no table entry. The name was
      // recorded above, so an empty cell can still carry one.
      if (trimmed.empty() || xlsx_writes_number(kind, trimmed)) return 0;
      std::string shared = xlsx_shared_text(trimmed, kind);
      if (kind == KIND_HTML) {
        html_strings.push_back(
            etx_html_s{s, row * sheet->column_count + column, static_cast<int>(html_text_pool.size())});
        html_text_pool.push_back(shared);
      }
      // Moves the text away, so the HTML copy above has to be made first.
      add_shared_string(std::move(shared), kind == KIND_HTML);
      return 0;
    });
    if (result < 0) return result;
  }
  // The table is kept sorted by its bytes each time more than 50 strings
  // were appended since the last sort: all but the strings appended after
  // the last sort end in byte order, the rest in the order they came.
  const size_t sorted = shared_strings.size() / 51 * 51;
  // With 120 strings, 120 / 51 * 51 = 102 are put in order and the last 18 stay as they came.
  std::sort(shared_strings.begin(), shared_strings.begin() + static_cast<std::ptrdiff_t>(sorted),
            [](const shared_entry& a, const shared_entry& b) { return a.text < b.text; });
  // Sorting moved the entries, so each text's index is set again. Without this the cells would
  // show other cells' strings.
  for (size_t i = 0; i < shared_strings.size(); ++i) shared_index[shared_strings[i].text] = static_cast<int>(i);
  return 0;
}

int export_xlsx::write_shared_strings(std::string* pool) const {
  begin_part(pool);
  // Two counts go into the format: the cells using strings, then the distinct strings.
  append_format(pool, text(9045), string_cell_count, static_cast<int>(shared_strings.size()));
  // Written in table order, since a cell refers to its string by position alone.
  for (const shared_entry& entry : shared_strings) {
    pool->append("<si>");
    if (entry.rich) {
      const int result = write_html_string(entry.text.c_str(), pool);
      if (result < 0) return result;
    } else {
      pool->append("<t>");
      append_escaped(pool, entry.text, false);
      pool->append("</t>");
    }
    pool->append("</si>");
  }
  pool->append(text(9046));
  return 0;
}

// ---- Worksheets (export step 7).

namespace {

void xlsx_append_number(std::string* pool, int value) {
  // An int needs at most 11 characters with its sign. to_chars writes no terminator, so the length
  // comes from the returned end.
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  pool->append(digits, static_cast<size_t>(end - digits));
}

}  // namespace

// Needs the earlier passes: the style map, the shared-string positions and the lists are only read
// here. Child elements are written in the fixed order the worksheet schema asks for, so a new one
// cannot simply be added at the end.
int export_xlsx::write_worksheet(int index, std::string* pool) {
  const data_sheet* sheet = sheet_data(index);
  begin_part(pool);
  append_format(pool, "<worksheet xmlns=\"%s\" xmlns:r=\"%s\" xmlns:mc=\"%s\">", text(9050), text(9051), text(9052));
  // 2. The dimension.
  const int rows = sheet->row_count, columns = sheet->column_count;
  if (rows <= 0 || columns <= 0 || (rows == 1 && columns == 1))
    pool->append("<dimension ref=\"A1\" />");
  else
    append_format(pool, "<dimension ref=\"A1:%s%d\" />", column_letters(columns - 1).c_str(), rows);
  // 3. Column widths.
  bool cols_open = false;
  for (int c = 0; c < columns; ++c) {
    ds_column_s record;
    if (sheet->get_column_record(c, &record) < 0) break;
    // Both values mean that no width was set; the column then gets no element and keeps the
    // default.
    if (record.width_spec == 0 || record.width_spec == 0xFFFFFFFFu) continue;
    int pixels = 0;
    if (xString::pv_to_pixels(record.width_spec, &pixels) < 0) continue;
    // Opened at the first column with a width, because a cols element must not be empty.
    if (!cols_open) pool->append("<cols>");
    cols_open = true;
    // Pixels become character widths, cut down to 1/256: 64 pixels give 69 / 7 = 9.857, then 2523
    // / 256 = 9.855469.
    const double width = std::floor((pixels + 5) / 7.0 * 256) / 256;
    append_format(pool, "<col min=\"%d\" max=\"%d\" width=\"%f\" customWidth=\"1\" />", c + 1, c + 1, width);
  }
  if (cols_open) pool->append("</cols>");
  // 4. The cells, then 5 to 7.
  return write_sheet_cells(index, pool);
}

// Writes the rows while collecting merges, validations and links, which have to follow after
// sheetData. A cell record that fails with a negative code ends the part half written and returns
// that code.
int export_xlsx::write_sheet_cells(int index, std::string* pool) {
  const data_sheet* sheet = sheet_data(index);
  const std::vector<int>& style_map = sheet_table[static_cast<size_t>(index)].style_map;
  const int rows = sheet->row_count, columns = sheet->column_count;
  std::vector<std::string> letters(static_cast<size_t>(std::max(columns, 0)));
  for (int c = 0; c < columns; ++c) letters[static_cast<size_t>(c)] = column_letters(c);
  std::vector<std::string> merges;
  struct validation {
    std::string address;
    int list;
  };
  std::vector<validation> validations;
  int list_box_cells = 0;
  // Belongs to one sheet and is refilled for each.
  link_list.clear();
  size_t ordinal = 0;

  pool->append("<sheetData>");
  for (int r = 0; r < rows; ++r) {
    ds_row_s row{};
    // The defaults are set again if the read fails, so a partly filled record is not used.
    row.height = 16;
    if (sheet->get_row_record(r, &row) < 0) {
      row = ds_row_s{};
      row.height = 16;
    }
    std::string properties;
    // A height of 16 is the default and is not written. Others are scaled by 0.75 from pixels to
    // points: 24 becomes 18.
    if (row.height != 16 && row.height != 0) append_format(&properties, " ht=\"%f\" customHeight=\"1\"", row.height * 0.75);
    if ((row.flags & DS_RC_HIDDEN) || row.height == 0) properties += " hidden=\"true\"";
    bool row_open = false;
    int span_end = -1, span_format = 0;
    for (int c = 0; c < columns; ++c) {
      // A position without a cell is skipped and must not advance `ordinal`.
      if (sheet->get_map_position(r, c) == -1) continue;
      ds_cell_s cell;
      const int got = sheet->get_cell_record(r, c, &cell);
      if (got < 0) return got;
      if (got > 0) continue;
      // The row element waits for the first real cell, so empty rows of default height are left
      // out.
      if (!row_open) {
        pool->append("<row r=\"");
        xlsx_append_number(pool, r + 1);
        pool->append("\"");
        pool->append(properties);
        pool->append(">");
        row_open = true;
      }
      // style_map has one entry per cell in the order for_each_cell visited them, not per grid
      // position. The count must advance for each cell found, or all later cells would take their
      // neighbours' formats. Past the end, format 0 is used.
      const int own_format = ordinal < style_map.size() ? style_map[ordinal] : 0;
      ++ordinal;
      // A covered cell keeps its place but takes the format of the span's first cell and loses its
      // text. A cell that starts a span of its own is not treated as covered.
      const bool inside_span = c <= span_end && cell.span_across == 0;
      int format = own_format;
      if (inside_span) format = span_format;
      if (cell.span_across > 0) {
        // span_across counts the further columns: 2 at column B in row 1 ends at D and gives
        // "B1:D1".
        span_end = c + cell.span_across;
        span_format = own_format;
        // The end column is computed afresh, since `letters` covers only the sheet's own columns
        // and a span may reach past them.
        merges.push_back(letters[static_cast<size_t>(c)] + std::to_string(r + 1) + ":" + column_letters(span_end) +
                         std::to_string(r + 1));
      }
      const std::string& column_name = letters[static_cast<size_t>(c)];
      pool->append("<c r=\"");
      pool->append(column_name);
      xlsx_append_number(pool, r + 1);
      pool->append("\"");
      if (format != 0) {
        pool->append(" s=\"");
        xlsx_append_number(pool, format);
        pool->append("\"");
      }
      const int kind = cell_kind(cell);
      const std::string trimmed = inside_span ? std::string() : trim_padding(cell.text);
      if (trimmed.empty()) {
        pool->append(" />");
      } else if (xlsx_writes_number(kind, trimmed)) {
        pool->append(" t=\"n\"><v>");
        pool->append(number_value(trimmed));
        pool->append("</v></c>");
      } else {
        // The text goes through the same steps as in build_string_table; any difference would make
        // the lookup miss.
        int shared = find_shared_string(xlsx_shared_text(trimmed, kind));
        // A miss is reported, and the cell falls back to string 0 so that writing can go on.
        if (shared < 0) {
          mb::internal("export_xlsx::write_cell", 1, ERROR_CONDITION);
          shared = 0;
        }
        pool->append(" t=\"s\"><v>");
        xlsx_append_number(pool, shared);
        pool->append("</v></c>");
      }
      if (kind == KIND_LIST_BOX) {
        ++list_box_cells;
        const int list = list_index_of(attribute_field(cell, DS_AF_NATIVE_DATA));
        // -1 means the cell has no list or the lists were dropped; the cell is then written
        // without a drop-down.
        if (list >= 0) validations.push_back(validation{column_name + std::to_string(r + 1), list});
      } else if (kind == KIND_TEXT && (cell.control_data & DS_CD_TEXT_LINK)) {
        std::string location = attribute_field(cell, DS_AF_NATIVE_DATA);
        // A text link without a destination stays plain text.
        if (!location.empty())
          link_list.push_back(etx_link_s{column_name + std::to_string(r + 1), valid_utf8(location),
                                         valid_utf8(trimmed)});
      }
    }
    if (row_open) {
      // A row without cells is still written when its height differs from the default, or the
      // height would be lost.
      pool->append("</row>");
    } else if (row.height != 16) {
      pool->append("<row r=\"");
      xlsx_append_number(pool, r + 1);
      pool->append("\"");
      pool->append(properties);
      pool->append(" />");
    }
  }
  pool->append("</sheetData>");
  // 5. Merged spans.
  if (!merges.empty()) {
    // Written only when there are spans, as the element needs at least one child.
    pool->append("<mergeCells>");
    for (const std::string& ref : merges) append_format(pool, "<mergeCell ref=\"%s\" />", ref.c_str());
    pool->append("</mergeCells>");
  }
  // 6. List validations; none to write when the lists were dropped.
  if (list_box_cells > 0 && !validations.empty()) {
    append_format(pool, "<dataValidations count=\"%d\">", list_box_cells);
    const bool quote = std::strchr(list_sheet_name, ' ') != nullptr;
    for (const validation& v : validations) {
      // v.list serves twice: as the index of the list's record and as its column on the list
      // sheet.
      const etx_listbox_s& box = list_boxes[static_cast<size_t>(v.list)];
      const std::string column = column_letters(v.list);
      pool->append("<dataValidation");
      if (box.allow_blank) pool->append(" allowBlank=\"true\"");
      // The second list with three items gives xdsList!$B$1:$B$3; the last row is the number of
      // separators plus one.
      append_format(pool, " type=\"list\" sqref=\"%s\"><formula1>%s%s%s!$%s$1:$%s$%d</formula1></dataValidation>",
                    v.address.c_str(), quote ? "'" : "", list_sheet_name, quote ? "'" : "", column.c_str(),
                    column.c_str(), box.separators + 1);
    }
    pool->append("</dataValidations>");
  }
  // 7. Hyperlinks.
  if (!link_list.empty()) {
    pool->append("<hyperlinks>");
    for (const etx_link_s& link : link_list) {
      pool->append("<hyperlink ref=\"");
      pool->append(link.reference);
      pool->append("\" location=\"");
      append_escaped(pool, link.location, true);
      pool->append("\" display=\"");
      append_escaped(pool, link.display, true);
      pool->append("\" />");
    }
    pool->append("</hyperlinks>");
  }
  pool->append("</worksheet>");
  return 0;
}

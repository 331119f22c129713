// Excel ranges linked into Word documents: the workbook is converted to HTML
// once by the front end's Excel conversion, its sheets are found by their
// "Worksheet" fields, and the linked area of a sheet's table is written as a
// table before the next block.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/hth_ole_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"
#include "FrameWork/Translate/exchange/translate.h"

using namespace hth_detail;

namespace {

constexpr int HTH_SPREADSHEET_TYPE = 8705;
// The capacity passed with the widths array in add_ole_object. That array holds 512 entries, so
// this must stay at or below that size.
constexpr int HTH_OLE_WIDTHS = 256;

// Tells failures that must be passed up, with both top bits set, from milder negative results,
// which the callers here treat as "nothing to link".
bool hth_ole_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// The front end's Excel conversion on a translate object of its own.
int hth_ole_front_end_excel(const char* workbook, const char* html, progress* window) {
  translate front_end;
  front_end.flags = XLF_NO_MESSAGE_BOXES;
  return front_end.xls_to_html(workbook, html, window);
}

// The separator stays on the result so that a file name can be appended directly: "docs/a.htm"
// gives "docs/". A null path or one without a separator gives an empty string.
std::string hth_ole_folder_of(const char* path) {
  if (!path) return std::string();
  const std::string text(path);
  const size_t cut = text.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
}

// Up to six digits of a location's row or column number.
bool hth_ole_number(const char** at, int* number) {
  // The loop takes a seventh digit on purpose, so that a number that is too long is refused
  // instead of being cut to six. Seven digits also keep the value below 10,000,000, well within an
  // int.
  int digits = 0, value = 0;
  while (std::isdigit(static_cast<unsigned char>(**at)) && digits < 7) {
    value = value * 10 + (**at - '0');
    ++*at;
    ++digits;
  }
  *number = value;
  return digits > 0 && digits <= 6;
}

}  // namespace

// add_ole_object converts through this pointer, so another converter can be put in its place. With
// null, the first link to a workbook returns ERROR_CONDITION.
html_to_html::workbook_converter_f html_to_html::workbook_converter = hth_ole_front_end_excel;

// The order matters: the maps were given the parser's mapped data, and the parser has the
// temporary file as its source. Each must go before the thing it depends on.
hth_ole_s::~hth_ole_s() {
  sheet_table.clear();
  workbook_access.reset();
  if (!html_file.empty()) file::delete_file(html_file.c_str());
}

// Parses an area such as "R2C3:R5C7", counted from 1, into zero-based bounds that include both
// corners: rows 1 to 4, columns 2 to 6. The area is written only after the whole text has passed,
// so a refused location leaves it untouched.
int html_to_html::add_ole_translate_select(const char* location, edit_area_s* area) {
  if (!location || !area) return ERROR_PARAMETER;
  const char* at = location;
  int numbers[4] = {};
  for (int corner = 0; corner < 2; ++corner) {
    if (corner == 1 && *at++ != ':') return ERROR_SYNTAX;
    if (*at != 'R' && *at != 'r') return ERROR_SYNTAX;
    ++at;
    if (!hth_ole_number(&at, &numbers[corner * 2])) return ERROR_SYNTAX;
    if (*at != 'C' && *at != 'c') return ERROR_SYNTAX;
    ++at;
    if (!hth_ole_number(&at, &numbers[corner * 2 + 1])) return ERROR_SYNTAX;
  }
  if (*at) return ERROR_SYNTAX;
  // Rows and columns count from 1. A zero would become -1 in the subtraction below.
  for (const int number : numbers)
    if (number < 1) return ERROR_SYNTAX;
  area->start_y = numbers[0] - 1;
  area->start_x = numbers[1] - 1;
  area->end_y = numbers[2] - 1;
  area->end_x = numbers[3] - 1;
  return 0;
}

// The answer is in csv, not in the return value, which is ERROR_EOD on every path. An empty csv
// means that the comment is not a "TableWidths" field or that its value could not be read.
int html_to_html::add_ole_translate_table_widths(const char* comment, std::string* csv) {
  if (csv) csv->clear();
  sgml_field field;
  if (!comment || !csv || field.string_to_field(comment, -1, -1) < 0) return ERROR_EOD;
  char name[64] = {};
  if (field.get_parameter(SGML_FIELD_PROP_NAME, name, sizeof name) < 0 || !hth_equal_nc(name, "TableWidths"))
    return ERROR_EOD;
  std::vector<char> value(8192, 0);
  if (field.get_parameter(SGML_FIELD_PROP_VALUE, value.data(), static_cast<int>(value.size())) >= 0)
    *csv = value.data();
  return ERROR_EOD;
}

// Walks the converted workbook once from the top and records where each "Worksheet" field starts,
// so that add_ole_object can later jump straight to a sheet. The entries keep document order.
int html_to_html::add_ole_map_excel_sheets(hth_ole_s* workbook) {
  sgml_access* source = workbook->workbook_access.get();
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  source->parse.set_parse_position(0, 0);
  sgml_field field;
  // A workbook converted without sheet marks (a spreadsheet program that
  // names no sheets when it writes a single one) counts as one sheet when
  // it holds one table.
  int tables = 0, depth = 0, first_x = -1, first_y = -1;
  for (;;) {
    const int read = source->parse.next_item(item, size);
    if (read != 0) {
      if (hth_ole_severe(read)) return read;
      // The end of the file is the first point where it is certain that no sheet field exists and
      // that there is just one table. With two outer tables nothing is recorded, and every look-up
      // in this workbook fails.
      if (workbook->sheet_table.empty() && tables == 1) {
        hth_ole_sheet_s sheet;
        sheet.x = first_x;
        sheet.y = first_y;
        sheet.unnamed = true;
        workbook->sheet_table.push_back(std::move(sheet));
      }
      return 0;
    }
    if (source->parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = source->element.data.element;
    if (token == tmap::HT_TABLE) {
      // Only outermost tables are counted: the right side runs only when depth was 0. A table
      // nested in the first one leaves tables at 1 and the stored position unchanged.
      if (depth++ == 0 && ++tables == 1) {
        first_x = source->parse.item_start_x;
        first_y = source->parse.item_start_y;
      }
      continue;
    }
    if (token == tmap::HT__TABLE) {
      // A stray end tag must not take depth below zero, or the next outer table would not be
      // counted.
      if (depth > 0) --depth;
      continue;
    }
    if (std::strncmp(item, "<!--", 4) != 0 || !sgml_field::is_field(item)) continue;
    if (field.string_to_field(item, -1, -1) < 0) continue;
    char name[64] = {};
    if (field.get_parameter(SGML_FIELD_PROP_NAME, name, sizeof name) < 0 || !hth_equal_nc(name, "Worksheet")) continue;
    char value[256] = {};
    // The result is not checked: a field without a value still makes an entry, with an empty name.
    field.get_parameter(SGML_FIELD_PROP_VALUE, value, sizeof value);
    hth_ole_sheet_s sheet;
    sheet.name = value;
    sheet.x = source->parse.item_start_x;
    sheet.y = source->parse.item_start_y;
    workbook->sheet_table.push_back(std::move(sheet));
  }
}

// Sheet names are compared exactly, case included, and the first of two equal names wins. An
// unnamed entry matches whatever name the link gives; the mapping adds one only when it is the
// workbook's sole entry.
int html_to_html::add_ole_find_sheet(hth_ole_s* workbook, const char* name) {
  for (size_t i = 0; i < workbook->sheet_table.size(); ++i)
    if (workbook->sheet_table[i].unnamed || workbook->sheet_table[i].name == name) return static_cast<int>(i);
  return ERROR_EOD;
}

// Returns 0 with the linked table in ole_pool, ERROR_EOD when there is nothing to link, or the
// error of the step that failed. The costly conversion runs on the first link to a workbook; later
// links reuse its parser, its sheet list and any table map already made.
int html_to_html::add_ole_object(hth_ms_object_s* object) {
  if (file_types::get_file_type_by_extension(object->moniker_file) != HTH_SPREADSHEET_TYPE) return ERROR_EOD;
  // 1. The workbook, converted on its first link.
  hth_ole_s* workbook = nullptr;
  for (const std::unique_ptr<hth_ole_s>& known : ole_objects)
    if (hth_equal_nc(known->file_name.c_str(), object->moniker_file)) workbook = known.get();
  if (!workbook) {
    auto made = std::make_unique<hth_ole_s>();
    made->file_name = object->moniker_file;
    workbook = made.get();
    // The entry is registered before the conversion is tried. If that fails, the entry stays
    // without flag 0x1, so later links to the same workbook end with ERROR_EOD instead of
    // converting again.
    ole_objects.push_back(std::move(made));
    std::string path = std::string(object->moniker_path) + object->moniker_file;
    if (!file::is_file(path.c_str())) {
      // When the linked path does not exist, the bare file name is tried in these folders in this
      // order, and the first hit wins. Without a hit the path stays as linked, and the converter
      // reports the failure.
      for (const char* folder : {source_file, destination_path, caller_file}) {
        const std::string beside = hth_ole_folder_of(folder) + object->moniker_file;
        if (folder && file::is_file(beside.c_str())) {
          path = beside;
          break;
        }
      }
    }
    char html[4096] = {};
    int result = file::get_temp_filename(html, "htm", "HTH_OLE");
    if (result < 0) return result;
    // Stored before the conversion runs, so the destructor deletes the temporary file even when a
    // later step fails.
    workbook->html_file = html;
    int phase = 0, phases = 0;
    if (progress_window) {
      // The conversion reports to the same window, so the caller's phase and phase count are saved
      // here and put back afterwards, whether it succeeded or not.
      progress_window->get_phase_data(&phase, &phases);
      progress_window->set_submessage("%s", "Importing Linked Excel");
    }
    result = workbook_converter ? workbook_converter(path.c_str(), html, progress_window) : ERROR_CONDITION;
    if (progress_window) {
      progress_window->set_number_of_phases(phases);
      progress_window->set_phase(phase);
    }
    if (result < 0) return result;
    workbook->workbook_access = std::make_unique<sgml_access>();
    result = workbook->workbook_access->set_file(html, 0xFFFFFFFFu);
    // The workbook is parsed with the document's own DTD, so both sides work with the same element
    // tokens.
    if (result >= 0) result = workbook->workbook_access->set_dtd(access.get_dtd());
    if (result < 0) return result;
    // This has to come before the mapping: the sheet marks and the width lists are comments, and
    // the reads that follow expect to get them as items.
    workbook->workbook_access->parse.set_comment_mode(2);
    workbook->flags |= 0x1;
    result = add_ole_map_excel_sheets(workbook);
    if (result < 0) return result;
  }
  // 2. A workbook that could not be converted links nothing.
  if (!(workbook->flags & 0x1)) return ERROR_EOD;
  // 3. The sheet, its widths and its table.
  const int index = add_ole_find_sheet(workbook, object->sheet);
  if (index < 0) return ERROR_EOD;
  hth_ole_sheet_s& sheet = workbook->sheet_table[static_cast<size_t>(index)];
  sgml_access* source = workbook->workbook_access.get();
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  source->parse.set_parse_position(sheet.x, sheet.y);
  std::string widths_csv;
  bool table = false;
  for (int read = 0; !table;) {
    if ((read = source->parse.next_item(item, size)) != 0) return hth_ole_severe(read) ? read : ERROR_EOD;
    if (source->parse.item_type != SPI_TYPE_TAG) continue;
    if (std::strncmp(item, "<!--", 4) == 0) {
      // The sheet's own field, then the table's widths.
      if (std::strstr(item, "TableWidths")) add_ole_translate_table_widths(item, &widths_csv);
      continue;
    }
    // Text and comments may stand before the table, but any other tag means that the sheet has no
    // table to link.
    if (source->element.data.element != tmap::HT_TABLE) return ERROR_EOD;
    table = true;
  }
  // 4. The sheet's map, made once.
  if (!sheet.table_map) {
    // The map is built in a local and stored only on success, so a failed attempt leaves nothing
    // half made and the next link tries again.
    auto map = std::make_unique<html_table_map>();
    map->set_mapped_data(source->parse.get_mapped_data());
    const int result = map->map_table(source->element.start_column, source->element.start_line, 0);
    if (hth_ole_severe(result)) return result;
    if (result < 0) return ERROR_EOD;
    sheet.table_map = std::move(map);
  }
  html_table_map* map = sheet.table_map.get();
  // 5. The linked area; without one the whole table and no widths.
  edit_area_s area{};
  const bool has_area = add_ole_translate_select(object->location, &area) == 0;
  // 0xFFFFFFFF marks a column without a width, so columns that the list does not reach keep that
  // mark.
  std::vector<uint32_t> widths(512, 0xFFFFFFFFu);
  const bool has_widths = has_area && !widths_csv.empty() &&
                          map->csv_to_column_widths(widths_csv.c_str(), widths.data(), HTH_OLE_WIDTHS) >= 0;
  // 6. The width row within the area, and its widths.
  if (has_area) {
    const int body = map->layout_find_body(&area);
    // The body row is relative to the area, so the area's first row is added: an area starting at
    // row 4 with body row 2 gives 6. The map is shared by all links to the sheet, so this is set
    // again for each area.
    if (body >= 0) map->tl_rx = area.start_y + body;
  }
  if (has_widths) {
    if (options.table_widths_as_percentages) {
      // The end column is passed as one past the last: an area of columns 2 to 6 passes 2 and 7.
      map->column_fixed_to_percent(widths.data(), area.start_x, area.end_x + 1);
    } else {
      // Only plain widths get the extra bit: 0x60 becomes 0x40000060. Zero, the "no width" mark
      // and values that already carry high bits stay as they are.
      for (uint32_t& width : widths)
        if (width != 0 && width != 0xFFFFFFFFu && width < 0x8000000u) width |= 0x40000000u;
    }
  }
  // 7. The table into the OLE pool, for the next block.
  ole_pool.reset();
  // Ranges of one sheet can be written several times into one document, where an id must be
  // unique.
  const uint32_t write = MAP_WRITE_NO_IDS | MAP_WRITE_NO_CLASS;
  const int result = map->map_write_table(&ole_pool, static_cast<int>(write), has_area ? &area : nullptr,
                                          has_widths ? widths.data() : nullptr);
  if (result < 0) return result;
  return 0;
}

// The data (group 7) function table: every name and code of the group and
// the method of script that serves it, sorted by code. Three codes that no
// name carries are here too: two answer as the shared placeholder does, and
// 0x700079 is the table union that always refuses.
#include <algorithm>
#include <iterator>

#include "FrameWork/Support/fn_data/script_data.h"
#include "FrameWork/Support/script/script.h"

namespace {

// CSVWriteArray and DataSheetCreateRowArray have no handler at all.
constexpr sl_data_handler NO_HANDLER = nullptr;

// clang-format off
const sl_data_function_s rows[] = {
    {"CSVAppendField", 0x700001, &script::csv_append_field},
    {"CSVArrayToString", 0x700002, &script::csv_array_to_string},
    {"CSVCreate", 0x700003, &script::csv_create},
    {"CSVGetFieldCount", 0x700004, &script::csv_get_field_count},
    {"CSVGetFields", 0x700005, &script::csv_get_fields},
    {"CSVGetNumericField", 0x700006, &script::csv_get_numeric_field},
    {"CSVGetStringField", 0x700007, &script::csv_get_string_field},
    {"CSVIsLastField", 0x700008, &script::csv_is_last_field},
    {"CSVIsLastRecord", 0x700009, &script::csv_is_last_record},
    {nullptr, 0x700011, &script::general_placeholder_int},
    {"CSVReadTable", 0x700012, &script::csv_read_table},
    {"CSVReset", 0x700013, &script::csv_reset},
    {"CSVSetExportFlags", 0x700014, &script::csv_set_export_flags},
    {"CSVSetRecord", 0x700015, &script::csv_set_record},
    {"CSVTableToString", 0x700016, &script::csv_table_to_string},
    {"CSVWriteArray", 0x700017, NO_HANDLER},
    {"CSVWriteRecord", 0x700018, &script::csv_write_record},
    {"CSVWriteTable", 0x700019, &script::csv_write_table},
    {"FormattedTextToArray", 0x700031, &script::text_to_array},
    {"ArrayToParameters", 0x700041, &script::array_to_parameters},
    {"BinarySearchList", 0x700051, &script::binary_search_list},
    {"BinarySearchTable", 0x700052, &script::binary_search_table},
    {nullptr, 0x700053, &script::general_placeholder_int},
    {"ExplodeString", 0x700054, &script::explode_string},
    {"FindInList", 0x700055, &script::find_in_list},
    {"FindInTable", 0x700056, &script::find_in_table},
    {"HasData", 0x700057, &script::has_data},
    {"HasColumnData", 0x700058, &script::has_column_data},
    {"HasRowData", 0x700059, &script::has_row_data},
    {"DeleteListItem", 0x70005A, &script::delete_list_item},
    {"DeleteTableRow", 0x70005B, &script::delete_table_row},
    {"DeleteEmptyTableRows", 0x70005C, &script::delete_empty_table_rows},
    {"HasTableData", 0x700061, &script::has_table_data},
    {"ImplodeArray", 0x700062, &script::implode_array},
    {"IsEmpty", 0x700063, &script::is_empty},
    {"IsListEmpty", 0x700064, &script::is_list_empty},
    {"IsColumnEmpty", 0x700065, &script::is_column_empty},
    {"IsRowEmpty", 0x700066, &script::is_row_empty},
    {"IsTableEmpty", 0x700067, &script::is_table_empty},
    {"ListDifference", 0x700068, &script::list_difference},
    {"ListIntersection", 0x700069, &script::list_intersection},
    {"InsertListItem", 0x70006A, &script::insert_list_item},
    {"InsertTableRow", 0x70006B, &script::insert_table_row},
    {"ListIsSubset", 0x700070, &script::list_is_subset},
    {"ListUnion", 0x700071, &script::list_union},
    {"ParametersToArray", 0x700072, &script::parameters_to_array},
    {"SortList", 0x700073, &script::sort_list},
    {"SortTable", 0x700074, &script::sort_table},
    {"TableDeleteDuplicates", 0x700078, &script::table_delete_duplicates},
    {nullptr, 0x700079, &script::table_union},
    {"ParametersToTable", 0x70007A, &script::parameters_to_table},
    {"TableToParameters", 0x700081, &script::table_to_parameters},
    {"TableToText", 0x700082, &script::table_to_text},
    {"WordsToArray", 0x700083, &script::words_to_array},
    {"DataSheetCreate", 0x700101, &script::data_sheet_create},
    {"DataSheetExport", 0x700102, &script::data_sheet_export},
    {"DataSheetExportRegion", 0x700103, &script::data_sheet_export_region},
    {"DataSheetGetObject", 0x700104, &script::data_sheet_get_object},
    {"DataSheetGetSheetName", 0x700105, &script::data_sheet_get_sheet_name},
    {"DataSheetImport", 0x700106, &script::data_sheet_import},
    {"DataSheetOpen", 0x700107, &script::data_sheet_open},
    {"DataSheetSetSheetName", 0x700108, &script::data_sheet_set_sheet_name},
    {"DataSheetToTable", 0x700109, &script::data_sheet_to_table},
    {"WorkbookAddSheet", 0x700111, &script::workbook_sheet_add},
    {"WorkbookCreate", 0x700112, &script::workbook_create},
    {"WorkbookExport", 0x700113, &script::workbook_export},
    {"WorkbookGetSheet", 0x700115, &script::workbook_get_sheet},
    {"WorkbookOpen", 0x700116, &script::workbook_open},
    {"WorkbookGetInfoTable", 0x700117, &script::workbook_get_info_table},
    {"WorkbookGetSheetCount", 0x700118, &script::workbook_get_sheet_count},
    {"DataSheetGetDefaultColumnWidth", 0x700121, &script::data_sheet_get_def_col_width},
    {"DataSheetGetDefaultRowHeight", 0x700122, &script::data_sheet_get_def_row_height},
    {"DataSheetGetColumnWidth", 0x700123, &script::data_sheet_get_column_width},
    {"DataSheetGetRowHeight", 0x700124, &script::data_sheet_get_row_height},
    {"DataSheetGetSheetDepth", 0x700125, &script::data_sheet_get_sheet_depth},
    {"DataSheetGetSheetWidth", 0x700126, &script::data_sheet_get_sheet_width},
    {"DataSheetMeasureSheet", 0x700127, &script::data_sheet_measure_sheet},
    {"DataSheetSetDefaultColumnWidth", 0x700128, &script::data_sheet_set_def_col_width},
    {"DataSheetSetDefaultRowHeight", 0x700129, &script::data_sheet_set_def_row_height},
    {"DataSheetSetRowHeight", 0x70012A, &script::data_sheet_set_row_height},
    {"DataSheetActionClose", 0x700131, &script::data_sheet_action_close},
    {"DataSheetActionOpen", 0x700132, &script::data_sheet_action_open},
    {"DataSheetEnableTransactions", 0x700133, &script::data_sheet_enable_transactions},
    {"DataSheetIsActionOpen", 0x700134, &script::data_sheet_is_action_open},
    {"DataSheetGetDefaultFont", 0x700141, &script::data_sheet_get_default_font},
    {"DataSheetGetStyle", 0x700142, &script::data_sheet_get_style},
    {"DataSheetGetStyleCount", 0x700143, &script::data_sheet_get_style_count},
    {"DataSheetGetStyleProps", 0x700144, &script::data_sheet_get_style_props},
    {"DataSheetSetDefaultFont", 0x700145, &script::data_sheet_set_default_font},
    {"DataSheetSetSheetSize", 0x700146, &script::data_sheet_set_sheet_size},
    {"DataSheetSetStyle", 0x700147, &script::data_sheet_set_style},
    {"DataSheetSetStyleProps", 0x700148, &script::data_sheet_set_style_props},
    {"DataSheetCloneRow", 0x700151, &script::data_sheet_clone_row},
    {"DataSheetGetRowCount", 0x700152, &script::data_sheet_get_row_count},
    {"DataSheetGetRowDataWord", 0x700153, &script::data_sheet_get_row_data_word},
    {"DataSheetGetRowProps", 0x700154, &script::data_sheet_get_row_props},
    {"DataSheetHasRowArray", 0x700155, &script::data_sheet_has_row_array},
    {"DataSheetIsRowDisabled", 0x700156, &script::data_sheet_is_row_disabled},
    {"DataSheetIsRowEmpty", 0x700157, &script::data_sheet_is_row_empty},
    {"DataSheetIsRowHidden", 0x700158, &script::data_sheet_is_row_hidden},
    {"DataSheetRowDelete", 0x700159, &script::data_sheet_row_delete},
    {"DataSheetCreateRowArray", 0x70015A, NO_HANDLER},
    {"DataSheetRowInsert", 0x700161, &script::data_sheet_row_insert},
    {"DataSheetSetRowDataWord", 0x700162, &script::data_sheet_set_row_data_word},
    {"DataSheetSetRowProps", 0x700163, &script::data_sheet_set_row_props},
    {"DataSheetColumnDelete", 0x700171, &script::data_sheet_column_delete},
    {"DataSheetColumnInsert", 0x700172, &script::data_sheet_column_insert},
    {"DataSheetGetColumnCount", 0x700173, &script::data_sheet_get_column_count},
    {"DataSheetGetColumnProps", 0x700174, &script::data_sheet_get_column_props},
    {"DataSheetHasColumnArray", 0x700175, &script::data_sheet_has_column_array},
    {"DataSheetIsColumnDisabled", 0x700176, &script::data_sheet_is_column_disabled},
    {"DataSheetIsColumnEmpty", 0x700177, &script::data_sheet_is_column_empty},
    {"DataSheetIsColumnHidden", 0x700178, &script::data_sheet_is_column_hidden},
    {"DataSheetSetColumnProps", 0x700179, &script::data_sheet_set_column_props},
    {"DataSheetSetColumnWidth", 0x700181, &script::data_sheet_set_column_width},
    {"DataSheetEnumerateNamedCells", 0x700191, &script::data_sheet_enum_named_cells},
    {"DataSheetEnumerateSheets", 0x700192, &script::data_sheet_enum_sheets},
    {"DataSheetFindCell", 0x700193, &script::data_sheet_find_cell},
    {"DataSheetFindCellByName", 0x700194, &script::data_sheet_find_cell_by_name},
    {"DataSheetGetCell", 0x700195, &script::data_sheet_get_cell},
    {"DataSheetGetCellAttributes", 0x700196, &script::data_sheet_get_cell_attributes},
    {"DataSheetGetCellAttributeString", 0x700197, &script::data_sheet_get_cell_attribute_string},
    {"DataSheetGetCellName", 0x700198, &script::data_sheet_get_cell_name},
    {"DataSheetGetCellStyle", 0x700199, &script::data_sheet_get_cell_style},
    {"DataSheetGetCellText", 0x7001A1, &script::data_sheet_get_cell_text},
    {"DataSheetGetCellType", 0x7001A2, &script::data_sheet_get_cell_type},
    {"DataSheetGetColumnSpan", 0x7001A3, &script::data_sheet_get_column_span},
    {"DataSheetIsCellDisabled", 0x7001A4, &script::data_sheet_is_cell_disabled},
    {"DataSheetIsCellHidden", 0x7001A5, &script::data_sheet_is_cell_hidden},
    {"DataSheetIsCellMerged", 0x7001A6, &script::data_sheet_is_cell_merged},
    {"DataSheetIsCellNull", 0x7001A7, &script::data_sheet_is_cell_null},
    {"DataSheetIsCellProtected", 0x7001A8, &script::data_sheet_is_cell_protected},
    {"DataSheetIsCellReadOnly", 0x7001A9, &script::data_sheet_is_cell_read_only},
    {"DataSheetMakeCellNull", 0x7001B1, &script::data_sheet_make_cell_null},
    {"DataSheetMergeCells", 0x7001B2, &script::data_sheet_merge_cells},
    {"DataSheetReplaceCell", 0x7001B3, &script::data_sheet_replace_cell},
    {"DataSheetSetCellAttributes", 0x7001B4, &script::data_sheet_set_cell_attributes},
    {"DataSheetSetCellAttributeString", 0x7001B5, &script::data_sheet_set_cell_attribute_string},
    {"DataSheetSetCellDisabled", 0x7001B6, &script::data_sheet_set_cell_disabled},
    {"DataSheetSetCellHidden", 0x7001B7, &script::data_sheet_set_cell_hidden},
    {"DataSheetSetCellProtected", 0x7001B8, &script::data_sheet_set_cell_protected},
    {"DataSheetSetCellReadOnly", 0x7001B9, &script::data_sheet_set_cell_read_only},
    {"DataSheetSetCellStyle", 0x7001C1, &script::data_sheet_set_cell_style},
    {"DataSheetSetCellText", 0x7001C2, &script::data_sheet_set_cell_text},
    {"DataSheetSetCellTextWrap", 0x7001C3, &script::data_sheet_set_cell_text_wrap},
    {"DataSheetSetCellType", 0x7001C4, &script::data_sheet_set_cell_type},
    {"DataSheetSplitCells", 0x7001C5, &script::data_sheet_split_cells},
};
// clang-format on

bool by_code(const sl_data_function_s& row, uint32_t code) { return row.code < code; }

}  // namespace

namespace sl_data {

// Gives the whole array for callers that walk it instead of looking up one code. The rows have
// static storage and are const, so the pointer stays valid for the life of the program, nobody
// frees it and nobody may write through it. Position is not the code: the row at index 9 holds
// 0x700011, because the codes from 0x70000A to 0x700010 have no row. A caller must test name for
// null before treating it as a string, and test the handler for null before calling through it.
const sl_data_function_s* table(int* count) {
  // The count is optional, so a caller that wants only the pointer may pass null. std::size takes
  // the length from the array's type, here 147 rows, so a row added above or taken out changes the
  // count with no constant to update. It works only while rows is a real array in this file; it
  // would not compile on the pointer that the function returns. The cast narrows size_t to the int
  // of the interface.
  if (count != nullptr) *count = static_cast<int>(std::size(rows));
  // The array turns into a pointer to its first row here and its length is lost, so count is the
  // only bound a caller gets. Valid indexes run from 0 to count - 1. No closing row marks the end,
  // and a null name cannot stand in for one: the row at index 9 has a null name and 137 more rows
  // follow it.
  return rows;
}

// Looks a code up by binary search, which needs at most 8 comparisons of codes for 147 rows, and
// returns a pointer into the same array that table() gives, or null when no row has the code. A
// row that is found proves only that the code is listed: 0x700017 gives a row whose handler is
// null, so the caller has to check that as well. The code must be complete, with the group in its
// upper part, since rows store it that way; 0x17 alone matches nothing.
const sl_data_function_s* find(uint32_t code) {
  // One past the last row. It serves twice, as the upper limit of the search and as the mark that
  // every row had a smaller code, so it is kept in a variable and may be compared with but never
  // dereferenced.
  const sl_data_function_s* end = std::end(rows);
  // Finds the first row whose code is not less than the wanted one. This relies on rows rising by
  // code; a row put in the wrong place can make itself or its neighbours unfindable, with no error
  // at build time. The order is that of the hexadecimal value and not of the names, so 0x70015A
  // belongs after 0x700159 and before 0x700161. If two rows had one code, only the first would be
  // reached. The comparison takes the row first and the bare code second, which is the argument
  // order std::lower_bound calls it with.
  const sl_data_function_s* row = std::lower_bound(std::begin(rows), end, code, by_code);
  // The search returns a position even when the code is absent, so two kinds of miss are sorted
  // out here. For 0x7001C6, above the last code 0x7001C5, row equals end and the test stops before
  // reading through it, which is why that comparison comes first. For 0x700010, which falls in a
  // gap, row points at 0x700011 and the codes differ. 0x700000 lands on the first row and fails in
  // the same way. All three give null, while 0x700011 matches its own row and returns it.
  return row != end && row->code == code ? row : nullptr;
}

}  // namespace sl_data

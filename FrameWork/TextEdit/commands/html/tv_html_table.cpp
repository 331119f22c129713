// The Table menu's commands of the HTML code view: tables, rows, columns
// and cells inserted, deleted, merged and split; borders, backgrounds,
// alignment, sizes, spacing, striping, clean-up and table rules.
#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"

namespace {

constexpr uint32_t SEVERE_FIRST = 0xC0000000u;

}  // namespace

#include "FrameWork/TextEdit/commands/html/tv_html_define.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_table.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_undef.inc"

// Row and column groups have no background of their own in the code.
int text_view::table_background(int function) {
  int (table::*call)(edit_data_exchange*) = nullptr;
  const char* name = nullptr;
  switch (function) {
    case 14022: call = &table::table_background, name = "table::table_background"; break;
    case 14023:
    case 14024: return 0;
    case 14025: call = &table::table_background_rows, name = "table::table_background_rows"; break;
    case 14026: call = &table::table_background_cells, name = "table::table_background_cells"; break;
    default: return tv_unknown_argument("text_view::table_background");
  }
  return tv_html_command<table>(*this, tv_result_rule::zero, tv_tool_call_s{name},
                                [call](table& tool, edit_data_exchange* exchange) { return (tool.*call)(exchange); });
}

// Puts the code of the cell at the caret on the clipboard; only a severe
// failure is the command's.
int text_view::table_copy_cell() {
  std::optional<html_post> clipboard;
  edit_data_exchange exchange;
  int result = emx_get_edx(&exchange);
  if (result < 0) return result;
  const int column = caret_column, line = caret_line;
  result = tv_tool_call(clipboard, tv_tool_call_s{"html_post::copy_table_cell", false, nullptr, {column, line}},
                        &exchange, [&](html_post& tool) {
                          return tool.copy_table_cell(exchange.document, column, line, nullptr);
                        });
  return static_cast<uint32_t>(result) >= SEVERE_FIRST ? result : 0;
}

int text_view::table_insert_popup(win::POINT* point) {
  edit_data_exchange exchange;
  const int filled = emx_get_edx(&exchange);
  if (filled < 0) return filled;
  std::optional<table> tool;
  return tv_tool_call(tool, tv_tool_call_s{"table::insert_popup", false, point, {0}}, nullptr,
                      [point](table& object) { return object.insert_popup(point, 0); });
}

// The id chooses between the cell's rule and the row's.
int text_view::table_rule_delete(int function) {
  const bool cell = function == 14203;
  return tv_html_command<table>(
      *this, tv_result_rule::pass,
      tv_tool_call_s{cell ? "table::table_rule_delete_cell" : "table::table_rule_delete_row"},
      [cell](table& tool, edit_data_exchange* exchange) {
        return cell ? tool.table_rule_delete_cell(exchange) : tool.table_rule_delete_row(exchange);
      });
}

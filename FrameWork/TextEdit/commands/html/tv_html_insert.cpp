// The Insert, Paragraph and Picture menus' commands of the HTML code view:
// breaks, pictures and symbols; alignment, indents, spacing, borders,
// lists, rules and reflow of the blocks; the picture at the caret.
#include <cstring>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/rules/rule.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"
#include "FrameWork/TextEdit/options/textview_base.h"

namespace {

constexpr uint32_t FILE_TYPE_PLAIN_TEXT = 6145;

struct insert_symbol_entry_s {
  int function;
  int code;
  const char* map_entry;  // the symbol map's entry that replaces the code
};

// Codes 128 to 159 are those of the Windows-1252 code page, the others
// Unicode.
constexpr insert_symbol_entry_s INSERT_SYMBOLS[] = {
    {12660, 8195, nullptr},  // INSERT_SPACE_EM_SPACE
    {12661, 8194, nullptr},  // INSERT_SPACE_EN_SPACE
    {12662, 8193, nullptr},  // INSERT_SPACE_EM_QUAD
    {12663, 8202, nullptr},  // INSERT_SPACE_HAIR
    {12664, 8201, nullptr},  // INSERT_SPACE_THIN
    {12665, 8199, nullptr},  // INSERT_SPACE_FIGURE
    {12666, 160, nullptr},   // INSERT_SPACE_NBSP
    {12667, 8239, nullptr},  // INSERT_SPACE_NBSP_FIXED
    {12668, 8198, nullptr},  // INSERT_SPACE_SIXTH
    {12669, 8197, nullptr},  // INSERT_SPACE_QUARTER
    {12670, 8196, nullptr},  // INSERT_SPACE_THIRD
    {12671, 8200, nullptr},  // INSERT_SPACE_PUNCTUATION
    {12682, 38, nullptr},    // INSERT_SYMBOL_AMP
    {12683, 149, nullptr},   // INSERT_SYMBOL_BULLET
    {12684, 128, nullptr},   // INSERT_SYMBOL_C_EURO
    {12685, 8377, nullptr},  // INSERT_SYMBOL_C_IRUPEE
    {12686, 163, nullptr},   // INSERT_SYMBOL_C_POUND
    {12687, 165, nullptr},   // INSERT_SYMBOL_C_YEN
    {12688, 10003, nullptr}, // INSERT_SYMBOL_CHECK
    {12689, 10004, nullptr}, // INSERT_SYMBOL_CHECK_BOLD
    {12690, 9745, "Checkbox Checked"},    // INSERT_SYMBOL_CHECK_CHECKED
    {12691, 9744, "Checkbox Unchecked"},  // INSERT_SYMBOL_CHECK_OPEN
    {12692, 9746, "Checkbox Checked"},    // INSERT_SYMBOL_CHECK_XED
    {12694, 169, nullptr},   // INSERT_SYMBOL_COPY
    {12695, 134, nullptr},   // INSERT_SYMBOL_DAGGER
    {12696, 135, nullptr},   // INSERT_SYMBOL_DAGGER_DOUBLE
    {12697, 151, nullptr},   // INSERT_SYMBOL_DASH_EM
    {12698, 150, nullptr},   // INSERT_SYMBOL_DASH_EN
    {12699, 176, nullptr},   // INSERT_SYMBOL_DEGREE
    {12700, 174, nullptr},   // INSERT_SYMBOL_REG
    {12701, 62, nullptr},    // INSERT_SYMBOL_GT
    {12702, 60, nullptr},    // INSERT_SYMBOL_LT
    {12703, 182, nullptr},   // INSERT_SYMBOL_PARA
    {12704, 167, nullptr},   // INSERT_SYMBOL_SECTION
    {12706, 153, nullptr},   // INSERT_SYMBOL_TRADE
};

// The reflow modes the dispatcher passes: roll styles and the specified
// reflow.
struct reflow_mode_s {
  int argument;
  const char* call;
  int value;
};
constexpr reflow_mode_s REFLOW_MODES[] = {
    {10, "block::reflow_roll", 1},        // PARAGRAPH_REFLOW_FLUSH
    {11, "block::reflow_roll", 2},        // PARAGRAPH_REFLOW_HANG
    {12, "block::reflow_roll", 0},        // PARAGRAPH_REFLOW_INDENT
    {13, "block::reflow_roll", 3},        // PARAGRAPH_REFLOW_LEGAL
    {12856, "block::reflow_custom", 12856},  // PARAGRAPH_REFLOW_SPECIFIED
};

// A popup that needs the view's exchange filled first, then its tool with
// the point alone.
template <typename Tool, typename Real>
int popup_after_exchange(text_view& view, tv_tool_call_s call, Real real) {
  edit_data_exchange exchange;
  const int filled = view.emx_get_edx(&exchange);
  if (filled < 0) return filled;
  std::optional<Tool> tool;
  return tv_tool_call(tool, call, nullptr, real);
}

}  // namespace

#include "FrameWork/TextEdit/commands/html/tv_html_define.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_insert.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_undef.inc"

// Adds the picture; the pictures it names join the open project.
int text_view::insert_picture() {
  char names[4096] = {};
  return tv_html_command<html_image>(*this, tv_result_rule::zero, tv_tool_call_s{"html_image::image_insert"},
                                     [&names](html_image& tool, edit_data_exchange* exchange) {
                                       return tool.image_insert(exchange, names);
                                     });
}

// 0 (the menu) opens the symbol dialog; a character code inserts it.
int text_view::insert_symbol(int code) {
  if (document && document->file_type == FILE_TYPE_PLAIN_TEXT) return TV_CANCEL_DETAIL;
  if (code == 0)
    return tv_html_command<editing>(*this, tv_result_rule::zero, tv_tool_call_s{"editing::html_insert_symbol"},
                                    [](editing& tool, edit_data_exchange* exchange) {
                                      return tool.html_insert_symbol(exchange);
                                    });
  return tv_html_command<editing>(*this, tv_result_rule::zero,
                                  tv_tool_call_s{"editing::html_insert_symbol", false, nullptr, {code}},
                                  [code](editing& tool, edit_data_exchange* exchange) {
                                    return tool.html_insert_symbol(exchange, code, nullptr);
                                  });
}

int text_view::insert_symbol_by_function_id(int function) {
  int code = 0;
  char style[260] = {};
  for (const insert_symbol_entry_s& entry : INSERT_SYMBOLS) {
    if (entry.function != function) continue;
    code = entry.code;
    // The user's symbol map may give the checkbox another character and a
    // style; without the entry the default stays.
    if (entry.map_entry) {
      int mapped = code;
      char mapped_style[260] = {};
      if (editing::html_get_symbol_style_option(entry.map_entry, &mapped, mapped_style) >= 0) {
        code = mapped;
        std::memcpy(style, mapped_style, sizeof style);
      }
    }
    break;
  }
  return tv_html_command<editing>(*this, tv_result_rule::pass,
                                  tv_tool_call_s{"editing::html_insert_symbol", false, nullptr, {code}, style},
                                  [code, &style](editing& tool, edit_data_exchange* exchange) {
                                    return tool.html_insert_symbol(exchange, code, style);
                                  });
}

int text_view::insert_table_popup(win::POINT* point) {
  return popup_after_exchange<table>(*this, tv_tool_call_s{"table::insert_popup", false, point, {0}},
                                     [point](table& tool) { return tool.insert_popup(point, 0); });
}

int text_view::paragraph_align_popup(win::POINT* point) {
  return popup_after_exchange<block>(*this, tv_tool_call_s{"block::block_align_popup", false, point},
                                     [point](block& tool) { return tool.block_align_popup(point); });
}

// The first-line indent has its own call; the other indents and margins
// share one.
int text_view::paragraph_indent_change(int function) {
  const bool first_line = function == 12821 || function == 12822;
  return tv_html_command<block>(
      *this, tv_result_rule::zero,
      tv_tool_call_s{first_line ? "block::first_indent_change" : "block::indent_change", false, nullptr, {function}},
      [first_line, function](block& tool, edit_data_exchange* exchange) {
        return first_line ? tool.first_indent_change(exchange, function) : tool.indent_change(exchange, function);
      });
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
int text_view::paragraph_indent_mode(int mode) {
  edit_data_exchange exchange;
  const int filled = emx_get_edx(&exchange);
  if (filled < 0) return filled;
  mb::ok("To be completed");
  return 0;
}
#pragma GCC diagnostic pop

int text_view::paragraph_reflow(int mode) {
  for (const reflow_mode_s& entry : REFLOW_MODES) {
    if (entry.argument != mode) continue;
    const bool roll = std::strcmp(entry.call, "block::reflow_roll") == 0;
    const int value = entry.value;
    return tv_html_command<block>(*this, tv_result_rule::zero, tv_tool_call_s{entry.call, false, nullptr, {value}},
                                  [roll, value](block& tool, edit_data_exchange* exchange) {
                                    return roll ? tool.reflow_roll(exchange, value) : tool.reflow_custom(exchange, value);
                                  });
  }
  return tv_unknown_argument("text_view::paragraph_reflow");
}

// The custom styles' popup; the chosen style reflows the text at once.
int text_view::paragraph_reflow_popup(win::POINT* point) {
  int chosen;
  {
    std::optional<block> styles;
    chosen = tv_tool_call(styles, tv_tool_call_s{"block::reflow_popup", false, point}, nullptr,
                          [point](block& tool) { return tool.reflow_popup(point); });
  }
  if (chosen < 0) return chosen;
  return tv_html_command<block>(*this, tv_result_rule::zero,
                                tv_tool_call_s{"block::reflow_custom", false, nullptr, {chosen}},
                                [chosen](block& tool, edit_data_exchange* exchange) {
                                  return tool.reflow_custom(exchange, chosen);
                                });
}

int text_view::paragraph_reflow_setup() {
  std::optional<block> options;
  return tv_tool_call(options, tv_tool_call_s{"block::html_block_options_dialog"}, nullptr,
                      [](block& tool) { return tool.html_block_options_dialog(nullptr); });
}

// Renames the picture file at the caret; in a project its HTML files are
// searched for references and the project's entry follows the file.
int text_view::picture_rename() {
  xStringPool listing;
  const char* documents = nullptr;
  pdb_class* open = nullptr;
  const char* project_name = textview::app()->fnProject;
  if (project_name[0] && (open = project::get_pdb_class()) != nullptr) {
    const int listed = open->export_to_text(&listing, 0, "*.htm;*.html");
    if (listed < 0) return listed;
    if (listing.is_data_available() > 0) documents = listing.get_string_pointer(0);
  }
  hi_rename_s record{};
  int result = tv_html_command<html_image>(*this, tv_result_rule::pass,
                                           tv_tool_call_s{"html_image::rename", false, nullptr, {}, documents},
                                           [documents, &record](html_image& tool, edit_data_exchange* exchange) {
                                             return tool.rename(exchange, documents, &record);
                                           });
  if (result < 0) return result;
  // The file itself was renamed: the project's entry follows it.
  const bool file_renamed = !record.do_not_rename && record.source_location[0] && record.new_location[0] &&
                            std::strcmp(record.source_location, record.new_location) != 0;
  if (open && file_renamed) result = open->rename_entry(record.source_location, record.new_location, 0);
  return result < 0 ? result : 0;
}

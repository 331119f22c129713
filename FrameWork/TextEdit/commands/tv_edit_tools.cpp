// The text view's remaining editing commands: undo and redo with the view
// state the undo list keeps, case change with its rotation shared by every
// view of the process, the edit tools, inserts, the preformatted-text tools,
// spelling actions, script tools, quick keys and validation.
#include "FrameWork/TextEdit/commands/tv_edit_tools.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Database/lines/data_tools.h"
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/preformat/p_format_prop.h"
#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/TextEdit/commands/html/tv_html_strings.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/script_tools/script_tools.h"
#include "FrameWork/Tools/spell/spell_check.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "Platform/sound.h"
#include "Platform/win/message.h"

namespace {

constexpr COLORREF EDIT_TOOLS_STATUS_COLOUR = 192;
constexpr int HTML_FILE_TYPE = 6401;
// Message posted to the edit window after a word is ignored once, with the first line in WPARAM
// and the last line in LPARAM.
constexpr int EDIT_REPAINT_LINES = 2468;
// Compared with the entry's kind after masking by MD_UNDO_KIND_MASK. An entry of another kind
// carries no view state for edit_undo to restore.
constexpr uint32_t UNDO_VIEW_STATE = 0x1000;
// A flag in the low twelve bits of the state word, clear of the two four-bit selection fields.
// When set, the entry's new_end_line and new_end_column hold the scroll position.
constexpr uint32_t UNDO_SCROLL_KEPT = 0x800;
// The modes that change text are 2 to 6. Rotation steps through them in order and wraps from 6 to
// 2, so a new mode has to extend this range without a gap.
constexpr int FIRST_CASE_MODE = 2, LAST_CASE_MODE = 6;
constexpr int CASE_MODE_ROTATE = 0, CASE_MODE_POPUP = 1;

// What the last successful case change did and where. Mode 0 means nothing is recorded yet, and
// the next rotation then starts at FIRST_CASE_MODE.
tv_case_rotation_s case_rotation;

// True for the one type 6401 and false without a document. It picks between the HTML tools and the
// preformatted-text tools, and does not group related types as quick_key does.
bool tool_view_is_html(const text_view& view) {
  return view.document != nullptr && static_cast<int>(view.document->file_type) == HTML_FILE_TYPE;
}

// A bytewise comparison, so both corners of the area have to match. The same text selected from
// other positions counts as a new selection.
bool same_case_area(const edx_select_s& a, const edx_select_s& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An ordinary failure of a tool: ERROR_SOFT up to the severe codes.
bool is_ordinary_tool_failure(int result) {
  // Results are signed and failures negative, so the range test needs the unsigned form.
  // 0x80000001 is ordinary, 0xC6000001 lies above the range and is not, and 0 or a positive result
  // lies below it.
  const uint32_t code = static_cast<uint32_t>(result);
  return code >= 0x80000000u && code <= 0xBFFFFFFFu;
}

}  // namespace

// Returns the record itself, not a copy, so a change made through the reference affects the next
// rotation in any view.
tv_case_rotation_s& tv_case_rotation() { return case_rotation; }

#include "FrameWork/TextEdit/commands/html/tv_html_define.inc"
#include "FrameWork/TextEdit/commands/tv_edit_tools.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_undef.inc"

// ---- Undo and redo ----

// Step 3 of undo and redo: the window shows the caret and selection again.
void tv_show_after_undo(text_view& view) {
  view.repaint();
  view.reset_scroll_bars(false);
  // A view without the focus is still repainted, but it neither shows a caret nor moves its linked
  // view.
  if (view.window_flags & TVW_FOCUSED) {
    view.show_caret();
    if (view.link_visible) view.sync_linked_view(-1, -1, 1);
  }
  view.show_select_status(nullptr);
  // The anchor follows the caret, so undo and redo must put the caret in its final place before
  // they call this function.
  view.anchor_column = view.caret_column;
  view.anchor_line = view.caret_line;
}

// The document undoes its step first and fills the entry, then the view restores its own state
// from that entry. If the document fails, its error is returned and the view is left as it was.
int text_view::edit_undo() {
  if (document == nullptr) return ERROR_CONDITION;
  md_undo_entry_s entry{};
  if (const int r = document->undo(1, &entry); r < 0) return r;
  // The text is already undone here. Without view state in the entry, the caret, selection and
  // scroll position stay, and no repaint is asked for here.
  if ((entry.kind & MD_UNDO_KIND_MASK) != UNDO_VIEW_STATE) return 0;
  // 2. The selection, caret and scroll position the step kept.
  text_view& view = *this;
  // The low twelve bits of kind and the bits of word_1 form one state word: bits 0 to 3 are the
  // selection mode, bits 4 to 7 the sub mode, and 0x800 the scroll flag. For example, 0x823 gives
  // mode 3, sub mode 2 and a kept scroll position.
  const uint32_t word = (entry.kind & 0x0FFFu) | entry.word_1;
  const int mode = static_cast<int>(word & 0xF);
  view.select_mode = mode;
  view.select_sub_mode = static_cast<int>((word >> 4) & 0xF);
  // ensure_areas has to succeed before areas()[0] is written. The entry holds one area, so one is
  // restored whatever the mode. Without room for it the view falls back to no selection, which
  // keeps mode and count in agreement.
  if (mode != EDO_NOT_SELECTED && view.ensure_areas(1) >= 0) {
    edx_select_s area{};
    area.start_line = entry.start_line;
    area.start_column = entry.start_column;
    area.end_line = entry.end_line;
    area.end_column = entry.end_column;
    view.areas()[0] = area;
    view.select_area_count = 1;
  } else {
    view.select_mode = EDO_NOT_SELECTED;
    view.select_area_count = 0;
  }
  // A step kept by another document state than this one may lie past the
  // end; the caret stays inside the text.
  const int lines = view.line_total();
  view.caret_line = std::clamp(entry.caret_line_after, 0, std::max(lines - 1, 0));
  view.caret_column = std::max(entry.caret_column_after, 0);
  // The right and bottom edges are not in the entry. They are worked out from the restored corner
  // and the present window size, so a window resized since the step still gets a matching area.
  // Without the flag the scroll position is left alone.
  if (word & UNDO_SCROLL_KEPT) {
    view.view_area.left_column = std::max(entry.new_end_column, 0);
    view.view_area.top_line = std::clamp(entry.new_end_line, 0, std::max(lines - 1, 0));
    view.view_area.right_column = view.view_area.left_column + view.visible_columns;
    view.view_area.bottom_line = view.view_area.top_line + view.visible_lines;
  }
  tv_show_after_undo(*this);
  return 0;
}

// Unlike undo, redo gets just a position back from the document, no selection or scroll state. The
// caret goes to that position, the view scrolls to it, and the selection is dropped.
int text_view::edit_redo() {
  if (document == nullptr) return ERROR_CONDITION;
  // The count form: the description form answers nothing to redo always.
  if (document->is_redo_available(nullptr, 0) <= 0) {
    platform::message_beep(0);
    frame::set_status_message("Nothing to redo", EDIT_TOOLS_STATUS_COLOUR, static_cast<COLORREF>(-1), 0);
    return ERROR_CANCEL;
  }
  // The value -1 stands for no position reported. If it is still there after the redo, the caret
  // and the scroll position stay where they are.
  int column = -1, line = -1;
  if (const int r = document->redo(1, &column, &line); r < 0) return r;
  if (column != -1 && line >= 0) {
    // The document reports a native column while the caret uses a realized one. If the conversion
    // fails, the native column is used as it is.
    int realized = column;
    if (document->native_to_realized_position(line, column, &realized) < 0) realized = column;
    const int lines = line_total();
    caret_line = std::clamp(line, 0, std::max(lines - 1, 0));
    caret_column = std::max(realized, 0);
    scroll_into_view(nullptr);
  }
  // Cleared even when no position was reported, since the old area may no longer fit the changed
  // text.
  select_mode = EDO_NOT_SELECTED;
  select_area_count = 0;
  tv_show_after_undo(*this);
  return 0;
}

// ---- Case change ----

int text_view::edit_case_change(int mode, win::POINT* point) {
  // 1. The popup is the availability and menu layer's.
  if (mode == CASE_MODE_POPUP) return tv_case_change_popup(*this, point);
  // Mode 1 has already left through the popup, so 0 and 2 to 6 pass here. Any other value ends in
  // the internal error before a tool or exchange exists.
  if (mode != CASE_MODE_ROTATE && (mode < FIRST_CASE_MODE || mode > LAST_CASE_MODE))
    return tv_unknown_argument("text_view::edit_case_change");
  int result;
  {
    std::optional<editing> tool;
    edit_data_exchange exchange;
    if (const int r = emx_get_edx(&exchange); r < 0) return r;
    // 2.
    if (exchange.select_mode == EDO_NOT_SELECTED || exchange.select_count <= 0) {
      // This check must stay ahead of the rotation and the recording below, because both read
      // exchange.selection[0].
      tv_html_strings::show(tv_html_strings::SELECT_TEXT_FIRST);
      return ERROR_SOFT;
    }
    // Taken before the tool runs. If it equals the recorded count, the document's text has not
    // changed since the last case change.
    const uint64_t marker = document ? document->get_text_change_count() : 0;
    // 3.
    if (mode == CASE_MODE_ROTATE) {
      // A rotation starts from the last mode used and advances when document, selection and change
      // count all still match. Repeated on one selection it gives 2, 3, 4, 5, 6 and 2 again. After
      // mode 4, a rotation on another selection applies 4 once more, so the user can carry a case
      // over to other text.
      mode = case_rotation.mode ? case_rotation.mode : FIRST_CASE_MODE;
      if (case_rotation.mode && case_rotation.marker == marker && case_rotation.document == document &&
          case_rotation.select_mode == exchange.select_mode &&
          same_case_area(case_rotation.area, exchange.selection[0]))
        mode = mode == LAST_CASE_MODE ? FIRST_CASE_MODE : mode + 1;
    }
    // 4.
    const int chosen = mode;
    // The record names the call and its arguments, and the lambda makes the same call. Both take
    // the mode from chosen, which keeps them in step.
    result = tv_tool_call(tool, tv_tool_call_s{"editing::case_change", true, nullptr, {chosen}}, &exchange,
                          [&](editing& object) { return object.case_change(&exchange, chosen); });
    // Modes asked for directly are recorded too, so choosing 4 and then rotating on the same
    // selection gives 5. A failed call leaves the earlier record as it was.
    if (result >= 0) {
      case_rotation.mode = chosen;
      case_rotation.area = exchange.selection[0];
      case_rotation.select_mode = exchange.select_mode;
      case_rotation.document = document;
      // Read again after the change. The count from before the call would no longer match once the
      // tool had altered the text, and the rotation would then not advance.
      case_rotation.marker = document ? document->get_text_change_count() : 0;
    }
  }
  return result;
}

// ---- Edit tools ----

int text_view::edit_tools_assemble_files() {
  const int result = tv_html_command<file_tools>(
      *this, tv_result_rule::pass, tv_tool_call_s{"file_tools::assemble_files"},
      [](file_tools& tool, edit_data_exchange* exchange) { return tool.assemble_files(exchange, nullptr); });
  // Runs whether the tool succeeded or failed, and the tool's own result is what the caller gets.
  notify_position();
  return result;
}

int text_view::edit_tools_split_file() {
  // The arguments -1, 0, 0 appear both in the call record and in the lambda, and the two have to
  // be changed together.
  return tv_html_command<file_tools>(
      *this, tv_result_rule::pass, tv_tool_call_s{"file_tools::split_file", false, nullptr, {-1, 0, 0}},
      [](file_tools& tool, edit_data_exchange* exchange) { return tool.split_file(exchange, -1, 0, 0); });
}

int text_view::edit_tools_split_marker_insert() {
  return tv_html_command<file_tools>(
      *this, tv_result_rule::pass, tv_tool_call_s{"file_tools::split_marker_insert"},
      [](file_tools& tool, edit_data_exchange* exchange) { return tool.split_marker_insert(exchange, nullptr); });
}

// Removing leading spaces is still open; the trailing ones are the editing
// library's.
int text_view::edit_tools_trim_leading() {
  mb::ok("Function not complete");
  return 0;
}

// ---- Inserts ----

int text_view::insert_signature_popup(win::POINT* point) {
  // The ignore rule turns the tool's result into 0, a failure included, so callers cannot tell
  // from it whether anything was inserted.
  return tv_html_command<editing>(*this, tv_result_rule::ignore,
                                  tv_tool_call_s{"editing::insert_big_parts", false, point, {}, "SignaturePages"},
                                  [point](editing& tool, edit_data_exchange* exchange) {
                                    return tool.insert_big_parts(exchange, point, "SignaturePages");
                                  });
}

int text_view::insert_page_break() {
  // HTML documents get their page break from a separate tool call that needs no width, so they
  // leave before the properties are read.
  if (tool_view_is_html(*this))
    return tv_html_command<editing>(
        *this, tv_result_rule::pass, tv_tool_call_s{"editing::html_page_break_insert"},
        [](editing& tool, edit_data_exchange* exchange) { return tool.html_page_break_insert(exchange); });
  // The page separator is as wide as the text's reflow width.
  p_format_prop_s props{};
  // The width stays 0 when the view has no preformat object or its properties cannot be read. The
  // object is not created just for this query.
  int width = 0;
  if (preformat_object != nullptr && preformat_object->get_preformatted_props(&props) >= 0) width = props.reflow_width;
  return tv_html_command<editing>(
      *this, tv_result_rule::pass, tv_tool_call_s{"editing::pi_insert_page", false, nullptr, {width}},
      [width](editing& tool, edit_data_exchange* exchange) { return tool.pi_insert_page(exchange, width); });
}

// Splits by document type in the same way as insert_page_break, so the properties shown belong to
// the kind of break that command inserts.
int text_view::insert_page_break_props() {
  if (tool_view_is_html(*this))
    return tv_html_command<editing>(
        *this, tv_result_rule::pass, tv_tool_call_s{"editing::html_page_break_setup"},
        [](editing& tool, edit_data_exchange* exchange) { return tool.html_page_break_setup(exchange); });
  return tv_html_command<editing>(
      *this, tv_result_rule::pass, tv_tool_call_s{"editing::pi_insert_page_props"},
      [](editing& tool, edit_data_exchange* exchange) { return tool.pi_insert_page_props(exchange); });
}

int text_view::text_make_html() { return html_daruzovu(); }

// ---- Preformatted text ----

namespace {

// A preformatted-text call on the view's one preformat object.
template <typename Call>
int tv_preformat_call(text_view& view, tv_tool_call_s call, bool exchange_needed, Call real) {
  int result;
  {
    edit_data_exchange exchange;
    // Commands that work on the text need the exchange filled, while dialogs and popups do not. A
    // failed filling returns before the preformat object is created.
    if (exchange_needed) {
      if (const int r = view.emx_get_edx(&exchange); r < 0) return r;
      call.exchange = true;
    }
    if (const tv_tool_stand_in* stand_in = tv_current_tool_stand_in()) {
      result = (*stand_in)(call, exchange_needed ? &exchange : nullptr);
    } else {
      // Created on first use and kept by the view, so later commands work with the same object and
      // the properties it holds.
      if (view.preformat_object == nullptr) view.preformat_object = new preformat();
      result = real(*view.preformat_object, &exchange);
    }
  }
  return result;
}

}  // namespace

int text_view::text_leader_fill_props() {
  return tv_preformat_call(*this, tv_tool_call_s{"preformat::fill_props_dialog"}, false,
                           [](preformat& tool, edit_data_exchange*) {
                             p_format_prop_s props{};
                             // The result is not checked, so the dialog opens in either case. The
                             // properties start zeroed, which gives it defined values to begin
                             // with.
                             tool.get_preformatted_props(&props);
                             return tool.fill_props_dialog(&props);
                           });
}

int text_view::text_properties() {
  return tv_preformat_call(*this, tv_tool_call_s{"preformat::preformatted_props_dialog"}, false,
                           [](preformat& tool, edit_data_exchange*) {
                             p_format_prop_s props{};
                             tool.get_preformatted_props(&props);
                             return tool.preformatted_props_dialog(&props);
                           });
}

int text_view::text_align(int value) {
  if (value < 1 || value > 5) return tv_unknown_argument("text_view::text_reflow");
  const int result =
      tv_preformat_call(*this, tv_tool_call_s{"preformat::quad", false, nullptr, {value}}, true,
                        [value](preformat& tool, edit_data_exchange* exchange) { return tool.quad(exchange, value); });
  // Success and the severe codes return 0 without a message here. Ordinary failures show one and
  // also return 0, so the caller gets no tool error from this command.
  if (!is_ordinary_tool_failure(result)) return 0;
  // Values 1 to 3 get the message about missing space, 4 and 5 the one about an unsupported
  // alignment.
  tv_html_strings::show(value <= 3 ? tv_html_strings::ALIGN_NO_SPACE : tv_html_strings::ALIGN_NOT_SUPPORTED);
  return 0;
}

int text_view::text_insert_lines(int kind) {
  // The ten kinds 0 to 9 go to the tool unchanged. The range is checked here, before the exchange
  // is filled.
  if (kind < 0 || kind > 9) return tv_unknown_argument("text_view::text_insert_lines");
  return tv_preformat_call(
      *this, tv_tool_call_s{"preformat::insert_line", false, nullptr, {kind}}, true,
      [kind](preformat& tool, edit_data_exchange* exchange) { return tool.insert_line(exchange, kind); });
}

int text_view::text_reflow(int value) {
  // Pairs of command value and the tool's pattern number. The order is not a plain offset: 10
  // becomes 1 and 11 becomes 2, but 12 becomes 0 and 13 becomes 3.
  static constexpr int ROLLS[][2] = {{10, 1}, {11, 2}, {12, 0}, {13, 3}};
  for (const auto& roll : ROLLS) {
    if (roll[0] != value) continue;
    const int pattern = roll[1];
    return tv_preformat_call(
        *this, tv_tool_call_s{"preformat::reflow_roll", false, nullptr, {pattern}}, true,
        [pattern](preformat& tool, edit_data_exchange* exchange) { return tool.reflow_roll(exchange, pattern); });
  }
  // Reflow by the stored specification takes the custom path, with the command value itself as the
  // code. Any value still left after this is an internal error.
  if (value == PF_CMD_AS_SPECIFIED) return text_reflow_custom(value);
  mb::internal("text_view::text_reflow", 1, static_cast<int>(0xC6000001u));
  return static_cast<int>(0xC6000001u);
}

int text_view::text_reflow_custom(int code) {
  const int result = tv_preformat_call(
      *this, tv_tool_call_s{"preformat::reflow_custom", false, nullptr, {code}}, true,
      [code](preformat& tool, edit_data_exchange* exchange) { return tool.reflow_custom(exchange, code); });
  // Positive tool results become 0, so the caller sees either an error or plain success.
  return result < 0 ? result : 0;
}

// Works in two calls: the popup returns a code without needing an exchange, then the reflow fills
// one from the view as it is after the choice.
int text_view::text_reflow_custom_popup(win::POINT* point) {
  const int code =
      tv_preformat_call(*this, tv_tool_call_s{"preformat::reflow_custom_popup", false, point}, false,
                        [point](preformat& tool, edit_data_exchange*) { return tool.reflow_custom_popup(point); });
  // A negative code ends the command before any text is touched. Zero counts as a choice and is
  // passed on.
  if (code < 0) return code;
  return text_reflow_custom(code);
}

// Both branches give the caller the same kind of result, a negative error or 0: the HTML branch
// through the zero rule, the other inside text_reflow_custom.
int text_view::pseudo_reflow(int id) {
  if (tool_view_is_html(*this))
    return tv_html_command<block>(
        *this, tv_result_rule::zero, tv_tool_call_s{"block::reflow_custom", false, nullptr, {id}},
        [id](block& tool, edit_data_exchange* exchange) { return tool.reflow_custom(exchange, id); });
  return text_reflow_custom(id);
}

// The popup needs just the point, so no exchange is filled, and its result goes back to the caller
// unchanged.
int text_view::text_align_popup(win::POINT* point) {
  return tv_preformat_call(*this, tv_tool_call_s{"preformat::align_popup", false, point}, false,
                           [point](preformat& tool, edit_data_exchange*) { return tool.align_popup(point); });
}

int text_view::text_reflow_popup(win::POINT* point) {
  return tv_preformat_call(*this, tv_tool_call_s{"preformat::reflow_popup", false, point}, false,
                           [point](preformat& tool, edit_data_exchange*) { return tool.reflow_popup(point); });
}

// ---- Quick keys ----

int text_view::quick_key(int key) {
  // The key is looked up, not carried out. The caller receives the function id to run, or
  // ERROR_FUNCTION_NOT_SUPPORTED if there is no table or no entry.
  quick_keys* table = text_view_module::quick_key_table();
  if (table == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  // Without a document the lookup uses type 0.
  uint32_t type = document ? document->file_type : 0;
  // These types share the key assignments of HTML, so a key pressed in a document of type 6402 is
  // looked up under 6401. The document's own type is not changed.
  if (type == 11041 || type == 6402 || type == 6403) type = HTML_FILE_TYPE;
  const quick_key_s* entry = table->translate_entry(key, type, nullptr);
  return entry ? entry->FunctionID : ERROR_FUNCTION_NOT_SUPPORTED;
}

// ---- Spelling ----

int text_view::review_spell_add() {
  // A copy of the word, so the pointer in the call record stays valid even if the view's
  // spell_word changes during the call.
  const std::string word = spell_word;
  int result;
  {
    std::optional<spell_check> tool;
    result = tv_tool_call(tool, tv_tool_call_s{"spell_check::mnu_add_to_dict", false, nullptr, {}, word.c_str()},
                          nullptr, [&](spell_check&) { return spell_check::mnu_add_to_dict(word.c_str()); });
  }
  (void)result;
  // The result is dropped on purpose, so the command reports 0 even if the word was not added.
  return 0;
}

int text_view::review_spell_ignore(int once) {
  std::optional<spell_check> tool;
  if (once) {
    // The fields run column, line, end column, end line, and the area covers the one occurrence
    // the spelling mark stands on.
    edit_area_s area{spell_start_column, spell_line, spell_end_column, spell_line_end};
    tv_tool_call(tool, tv_tool_call_s{"spell_check::mnu_ignore_once", false, nullptr, {1}}, nullptr,
                 [&](spell_check&) { return spell_check::mnu_ignore_once(document, &area); });
    // Posted rather than sent, so the repaint is handled after this command has returned. It is
    // skipped when the view has no window.
    if (edit_window)
      win::PostMessageA(edit_window, EDIT_REPAINT_LINES, static_cast<WPARAM>(spell_line),
                        static_cast<LPARAM>(spell_line_end));
  } else {
    const std::string word = spell_word;
    tv_tool_call(tool, tv_tool_call_s{"spell_check::mnu_ignore_all_words", false, nullptr, {0}, word.c_str()}, nullptr,
                 [&](spell_check&) { return spell_check::mnu_ignore_all_words(document, word.c_str()); });
  }
  return 0;
}

// The index-th entry of the view's suggestions (NUL-ended texts ended by an
// empty one, never read past the field), or false.
bool tv_spell_suggestion(const text_view& view, int index, std::string* out) {
  if (index < 0) return false;
  const char* list = view.spell_suggestions;
  const size_t size = sizeof view.spell_suggestions;
  size_t position = 0;
  // For the texts "cat" and "cart", index 1 skips from position 0 to 4 and returns "cart". Index 2
  // reaches the empty text at position 9, which ends the loop with false.
  for (int entry = 0; position < size && list[position] != 0; ++entry) {
    const size_t length = strnlen(list + position, size - position);
    // strnlen stops at the end of the field, so a length that reaches it means no closing NUL was
    // found. Such an entry is refused even if it is the one asked for.
    if (position + length >= size) return false;  // not ended inside the field
    if (entry == index) {
      out->assign(list + position, length);
      return true;
    }
    position += length + 1;
  }
  return false;
}

int text_view::review_spell_suggest(int index) {
  std::string suggestion;
  // The view's list is checked before anything is opened, so an index outside it gives ERROR_EOD
  // and leaves the document alone.
  if (!tv_spell_suggestion(*this, index, &suggestion)) return ERROR_EOD;
  edit_data_exchange exchange;
  if (const int r = emx_get_edx(&exchange); r < 0) return r;
  // From here to transaction_close there must be no early return, or the transaction would stay
  // open. That is why the result of the write is tested after the close.
  if (const int r = exchange.transaction_open(1); r < 0) return r;
  md_segment_s segment{};
  segment.region = {spell_start_column, spell_line, spell_end_column, spell_line_end};
  // The segment borrows the string's buffer, so suggestion has to live until write_segment has
  // returned. The size leaves out the closing NUL.
  segment.text = suggestion.data();
  segment.size = static_cast<int32_t>(suggestion.size());
  const int result = exchange.write_segment(&segment);
  exchange.transaction_close();
  if (result < 0) return result;
  // The caret goes to the end of the replacement, which may be longer or shorter than the old
  // word. The position is read back from the segment after the write.
  caret_line = segment.end_line_after;
  caret_column = segment.end_column_after;
  // The segment's column is a native one, so it is converted to the realized column the caret
  // uses.
  if (document) document->native_to_realized_position(caret_line, segment.end_column_after, &caret_column);
  // The old selection was measured against the text before the replacement, so it is dropped
  // before the repaint.
  select_mode = EDO_NOT_SELECTED;
  select_area_count = 0;
  repaint();
  update_caret_if_focused();
  return 0;
}

// ---- Validation ----

namespace {

int tv_validate(text_view& view, const char* operation, int failure_step, bool as_html) {
  // The validator is a callback in the application record. If the record, the callback or the
  // document is absent, the command ends with an internal error and ERROR_CONDITION.
  app_callback validate = textview::app() ? textview::app()->validate_mapped_data : nullptr;
  if (validate == nullptr || view.document == nullptr) {
    mb::internal(operation, 1, -1);
    return ERROR_CONDITION;
  }
  const uint32_t type = view.document->file_type;
  // The callback receives just the document, so the type is switched on the document itself for
  // the length of the call. It has to be put back before the results are examined, because every
  // branch below returns.
  if (as_html) view.document->file_type = HTML_FILE_TYPE;
  const int result = validate(view.document);
  if (as_html) view.document->file_type = type;
  if (result >= 0) return 0;
  // Codes above the ordinary range go back to the caller without a message from here.
  if (!is_ordinary_tool_failure(result)) return result;
  if (result == ERROR_FUNCTION_NOT_SUPPORTED) {
    tv_html_strings::show(tv_html_strings::NO_VALIDATOR);
    return result;
  }
  // The failure step goes into the internal error and differs between the two callers, which shows
  // which command the failure came from.
  mb::internal(operation, failure_step, result);
  return result;
}

}  // namespace

int text_view::edgar_validate() { return tv_validate(*this, "text_view::edgar_validate", 2, false); }

// Validates the document as HTML whatever its own type is, while edgar_validate keeps that type.
int text_view::review_display_errors() { return tv_validate(*this, "text_view::edgar_validate", 1, true); }

// ---- Case-change popup ----

namespace {

// A menu of the library tracked by the application's menu support, which
// sends the choice to the frame.
int tv_track_library_popup(const char* operation, const char* name, win::POINT* point) {
  // The menu comes from the registered resources, so they must be in place before it is tracked.
  // Repeated calls cost little, since the registration runs once and its result is kept.
  tv_register_command_resources();
  auto* menu = static_cast<menu_support*>(textview::app() ? textview::app()->menu : nullptr);
  if (!menu_support::is_valid_class(menu)) {
    mb::internal(operation, 1, -1);
    return ERROR_CONDITION;
  }
  return menu->track_popup(textview::instance(), name, point, nullptr);
}

}  // namespace

// HTML documents get the text tools that keep the markup's tabs.
int text_view::edit_tools_text_popup(win::POINT* point) {
  // Without a document the plain-text menu is shown.
  const bool html = document && file_types::is_type_html(document->file_type);
  return tv_track_library_popup("text_view::edit_tools_text_popup",
                                html ? "EditToolsTextBPopup" : "EditToolsTextAPopup", point);
}

int tv_case_change_popup(text_view& view, win::POINT* point) {
  (void)view;
  // Shows the menu without looking at the selection. That check belongs to the modes that change
  // text, in text_view::edit_case_change.
  return tv_track_library_popup("text_view::edit_case_change", "CaseChangePopup", point);
}

// The block tool's quick commands: spacing after blocks and the indents up
// or down by a step (the cells of a hanging table stepped instead when the
// caret is in one), alignment with its double-press rule, the popups, the
// forced line break and its clear setting, and preformatted text.
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"

namespace bt = block_tokens;

namespace {

constexpr int VK_CONTROL_KEY = 17;
constexpr int DEFAULT_STEP = 2200;  // 22.00 of the unit

// ---- Steps ----

uint32_t step_unit(const html_format_s& format) {
  // An auto_indent without unit bits counts as points, so a value word built from this unit has
  // one even when the format leaves the indent unset.
  const uint32_t unit = format.auto_indent & bt::UNIT_MASK;
  return unit != 0 ? unit : bt::PT;
}
int spacing_step(const html_format_s& format) {
  // A space_after of zero gives DEFAULT_STEP, because block_spacing_change divides by the result.
  // The mask keeps the magnitude bits only, so the step is above zero.
  const int m = static_cast<int>(format.space_after & bt::MAGNITUDE_MASK);
  return m != 0 ? m : DEFAULT_STEP;
}
int indent_step(const html_format_s& format) {
  const int m = static_cast<int>(format.auto_indent & bt::MAGNITUDE_MASK);
  return m != 0 ? m : DEFAULT_STEP;
}
int fine_step(const html_format_s& format) {
  // The fixed steps apply whatever step the format sets. A unit that is not listed gets the full
  // indent step, so with such a unit holding Ctrl moves no finer than a plain press.
  switch (step_unit(format)) {
    case bt::PT:
    case bt::PX:
    case bt::MM: return 100;
    case bt::IN: return 1250;
    case bt::CM: return 1;
    case bt::PC: return 10;
    default: return indent_step(format);
  }
}
// The step of a kind: 0 the indent step, 1 its half, 2 the fine step.
int step_of_kind(const html_format_s& format, int kind) {
  if (kind == 2) return fine_step(format);
  // The half is rounded down but held at 1 or more, since block_adjust_indent_value divides by it:
  // a step of 2200 gives 1100, and a step of 1 would give 0 and is raised to 1.
  if (kind == 1) return indent_step(format) / 2 > 0 ? indent_step(format) / 2 : 1;
  return indent_step(format);
}

// The low 26 bits of a value word as a signed number.
int signed_magnitude(uint32_t word) {
  // Bit 25 is the sign of the 26-bit number. Low bits of 0x03FFFFFF have it set, and taking
  // 0x04000000 away gives -1; without this a negative indent would read as a huge positive one.
  int32_t e = static_cast<int32_t>(word & bt::MAGNITUDE_MASK);
  if (e & 0x02000000) e -= 0x04000000;
  return e;
}

bool ctrl_held() { return keyboard::is_key_pressed(VK_CONTROL_KEY) != 0; }

// Alignment memory, one for the process.
struct align_memory_s {
  // The place of the caret after the last alignment made without a selection. A null window and -1
  // stand for nothing remembered.
  int column = -1, line = -1;
  // Compared with the document's change counter, so an edit between two presses makes the second
  // one count as a first press again.
  int32_t changes = -1;
  HWND window = nullptr;
};
align_memory_s& align_memory() {
  static align_memory_s kept;
  return kept;
}

void delete_slots(sgml_element& element, uint32_t token) {
  sgml_data_s& data = element.data;
  // Slots are flagged as deleted, not taken out, so parameter_count and the indexes of the others
  // stay the same. The loop does not stop at the first match, which covers a token that occurs in
  // more than one slot.
  sgml_data::init_pointers(&data);
  for (int i = 0; i < data.parameter_count; ++i)
    if (data.parameters[i].token == token) data.parameters[i].flags |= SGML_PARAM_DELETED;
}

}  // namespace

// The indent step arithmetic (kept out of the class for the tests).
int block_adjust_indent_value(const html_format_s& format, uint32_t* value, int direction, int kind) {
  const int d = step_of_kind(format, kind);
  const int e = signed_magnitude(*value);
  // The value lands on a whole multiple of the step. With a step of 2200 and a value of 3000,
  // going up gives level 1 + 1 = 2, which is 4400. Going down gives 1 - 1 = 0, and the remainder
  // of 800 puts the level back to 1, so the value first drops to 2200 and not straight to 0.
  int level = e / d + direction;
  if (direction < 0 && e % d != 0) ++level;
  *value = step_unit(format) | (static_cast<uint32_t>(d * level) & bt::MAGNITUDE_MASK);
  // The level may be below zero, and the word then holds the negative number in its low 26 bits,
  // where signed_magnitude reads it back. step_blocks ignores the level and so allows negative
  // indents; indent_change_for_table_hang uses it to stop at zero.
  return level;
}

// ---- Spacing step ----

int block::block_spacing_change(edit_data_exchange* given, int function) {
  // 1.
  setup(given);
  // properties only borrows the object that owned_properties holds. The two are replaced together,
  // or properties would be left pointing at the element freed by this assignment.
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  if (const int collected = create_block_array(false); collected < 0) return collected;
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  // 2.
  const int s = spacing_step(*format);
  const uint32_t unit = step_unit(*format);
  int loop = 0;
  // The blocks are taken from last to first, because a rewritten tag may change length and would
  // shift the recorded positions of blocks that come after it.
  for (int i = count - 1; i >= 0; --i) {
    const block_record_s* entry = block_entry(i);
    if (entry == nullptr || entry->kind != 1) continue;
    if (const int reread = reread_record(entry, "block::block_spacing_change"); reread < 0) return reread;
    uint32_t bottom = bt::PT;
    // A margin that is missing or holds no usable value counts as 0 points, so the first step up
    // gives exactly one step.
    if (access.element.get_parameter(bt::P_MARGIN_BOTTOM, &bottom) < 0 || !sgml_element::is_data_available(bottom))
      bottom = bt::PT;
    const int m = static_cast<int>(bottom & bt::MAGNITUDE_MASK);
    // Code 12873 steps up and any other code steps down. With s = 2200 and m = 5000, m / s is 2,
    // so up gives 6600 and down gives 2200. When m is less than two steps, down gives 0, so the
    // margin does not go below zero.
    const int n = function == 12873 ? s * (m / s + 1) : (m / s > 0 ? s * (m / s - 1) : 0);
    access.element.set_parameter(bt::P_MARGIN_BOTTOM, unit | (static_cast<uint32_t>(n) & bt::MAGNITUDE_MASK));
    loop = write_adjusted_tag();
    if (loop < 0) break;
  }
  // 3.
  return close_and_update(loop);
}

// ---- Indent steps ----

int block::first_indent_change(edit_data_exchange* given, int function) {
  // The last argument selects the property in step_blocks: 0 for the first-line indent here, 1 for
  // the side indent in indent_change.
  return step_blocks(given, "block::first_indent_change", function, 0);
}

int block::indent_change(edit_data_exchange* given, int function) {
  return step_blocks(given, "block::indent_change", function, 1);
}

// A caret without a selection is first tried as a caret in a hanging table, where cell widths are
// stepped. Otherwise the collected blocks are read again, stepped and rewritten inside one
// transaction. For which = 0, code 12822 goes up. For which = 1, codes 12825 and 12848 go up, and
// 12848 and 12847 move both sides. Any other code goes down.
int block::step_blocks(edit_data_exchange* given, const char* operation, int function, int which) {
  // 1.
  setup(given);
  // The result of setup is not looked at, so this test guards the uses of exchange that follow.
  if (exchange == nullptr) return ERROR_CONDITION;
  if (exchange->select_mode == 0) {
    hang_layout_s layout{};
    const int found = map_hang_para(exchange->caret_column, exchange->caret_line, &layout);
    // Only a severe error ends the command here. A milder negative code means that the caret is
    // not in a table of the hanging form, and the blocks are stepped in the ordinary way.
    if (bt::severe(found)) return found;
    if (found == 0) return indent_change_for_table_hang(&layout, function);
  }
  // 2.
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  if (const int collected = create_block_array(true); collected < 0) return collected;
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  // 3.
  const bool increase = which == 0 ? function == 12822 : (function == 12825 || function == 12848);
  const bool both_sides = which == 1 && (function == 12848 || function == 12847);
  int loop = 0;
  for (int i = count - 1; i >= 0; --i) {
    const block_record_s* entry = block_entry(i);
    if (entry == nullptr || entry->kind != 1) continue;
    if (const int reread = reread_record(entry, operation); reread < 0) return reread;
    sgml_element& element = access.element;
    const uint32_t token = element.data.element;
    const bool cell = bt::is_cell(token);
    // CSS margins have no effect on table cells, so a cell is indented through its padding.
    const uint32_t property = which == 0 ? bt::P_TEXT_INDENT : cell ? bt::P_PADDING_LEFT : bt::P_MARGIN_LEFT;
    uint32_t value = bt::PT;
    if (element.get_parameter(property, &value) < 0 || !sgml_element::is_data_available(value)) value = bt::PT;
    // Ctrl is tested first, so it selects the fine step for table elements too; without it they
    // move by half a step, 1100 where a block moves 2200. The key is read again for each block.
    const int kind_of_step = ctrl_held() ? 2 : bt::is_table_element(token) ? 1 : 0;
    block_adjust_indent_value(*format, &value, increase ? 1 : -1, kind_of_step);
    element.set_parameter(property, value);
    // The right side takes the new left value and its own old value is not read: with left 2200
    // and right 0, one step up of 2200 makes both 4400.
    if (both_sides) element.set_parameter(cell ? bt::P_PADDING_RIGHT : bt::P_MARGIN_RIGHT, value);
    loop = write_adjusted_tag();
    if (loop < 0) break;
  }
  // 4.
  return close_and_update(loop);
}

// ---- Hanging tables ----

int block::map_hang_para(int x, int y, hang_layout_s* layout) {
  // The result is 0 for a hanging table, ERROR_EOD when no table start is found around the caret,
  // and ERROR_SYNTAX for a table of another form. The layout may be partly filled after a failure,
  // so it is only of use with a result of 0.
  if (layout == nullptr) return ERROR_PARAMETER;
  sgml_parse& parse = access.parse;
  // This is a reference, so after each move of the parser it shows the token of the item just
  // read.
  const uint32_t& token = access.element.data.element;
  // 1.
  sgml_parse_state_s kept{};
  // The scan moves the shared parser, so its position is kept here and put back on every way out
  // from here on, through give or after the loop.
  parse.save_position(&kept);
  *layout = hang_layout_s{};
  auto give = [&](int result) {
    parse.restore_position(&kept);
    return result;
  };
  // 2.
  int fx = x, fy = y, blocks = 0;
  for (;;) {
    // The walk goes back from the caret to the nearest table tag. An opening tag means that the
    // caret is inside that table; a closing tag met first means that it stands after a finished
    // one.
    const int r = parse.previous_element(nullptr, 0, fx, fy);
    if (bt::severe(r)) return give(r);
    if (r < 0) return give(ERROR_EOD);
    // An item that starts where the search started means that no progress was made, and without
    // this test the loop could run forever.
    if (parse.item_start_x == fx && parse.item_start_y == fy) return give(ERROR_EOD);
    if (token == bt::TABLE) break;
    if (token == bt::closing(bt::TABLE)) return give(ERROR_EOD);
    // Twenty block elements may be passed on the way back and the twenty-first gives up, which
    // bounds the work when the caret is far from any table.
    if (sgml_code::is_block_element(token) == 1 && ++blocks > 20) return give(ERROR_EOD);
    fx = parse.item_start_x;
    fy = parse.item_start_y;
  }
  // 3.
  layout->table_start[0] = parse.item_start_x;
  layout->table_start[1] = parse.item_start_y;
  parse.set_data_range(parse.item_end_x, parse.item_end_y, -1, -1);
  bool row_seen = false, open = false;
  int complete = 0;
  for (;;) {
    const int r = parse.next_item();
    if (bt::severe(r)) return give(r);
    if (r < 0) return give(ERROR_SYNTAX);
    if (parse.item_type == SPI_TYPE_SPACE) continue;
    if (parse.item_type == SPI_TYPE_TAG) {
      const uint32_t t = token;
      if (t == bt::closing(bt::TABLE)) {
        layout->table_end[0] = parse.item_end_x;
        layout->table_end[1] = parse.item_end_y;
        break;
      }
      if (!row_seen) {
        // The first tag after the table tag has to be the row itself, so a table with a body or
        // column group tag in front of its row is refused.
        if (t != bt::TR) return give(ERROR_SYNTAX);
        row_seen = true;
        continue;
      }
      // A second row or a header cell does not fit the form. Passing the token through opening
      // catches a header cell's closing tag as well as its opening one.
      if (t == bt::TR || bt::opening(t) == bt::TH) return give(ERROR_SYNTAX);
      // After the third cell: no further cell or row (the row's closing tag
      // belongs to the form).
      if (complete >= 3) {
        // Refusing a fourth cell here also protects the array: complete is the index of the
        // current cell and must stay at 0 to 2 when the branches below use it.
        if (bt::opening(t) == bt::TD || t == bt::TR) return give(ERROR_SYNTAX);
        continue;
      }
      if (t == bt::TD) {
        // Cells have to be closed explicitly. A cell tag met while one is open, from a missing
        // closing tag or a nested cell, makes the positions unreliable and ends the scan.
        if (open) return give(ERROR_SYNTAX);
        hang_cell_s& cell = layout->cells[complete];
        cell.tag[0] = parse.item_start_x;
        cell.tag[1] = parse.item_start_y;
        cell.tag[2] = parse.item_end_x;
        cell.tag[3] = parse.item_end_y;
        cell.content_start[0] = parse.item_end_x;
        cell.content_start[1] = parse.item_end_y;
        // The tag is normalized before its width is read, as indent_change_for_table_hang does
        // before it sets the width, so both work on the same form of the tag.
        access.element.normalize_to_css(0);
        uint32_t width = bt::NOT_SET;
        if (access.element.get_parameter(bt::P_WIDTH, &width) < 0 || !sgml_element::is_data_available(width))
          width = bt::NOT_SET;
        cell.width = width;
        open = true;
        continue;
      }
      if (t == bt::closing(bt::TD)) {
        if (!open) return give(ERROR_SYNTAX);
        hang_cell_s& cell = layout->cells[complete];
        cell.content_end[0] = parse.item_start_x;
        cell.content_end[1] = parse.item_start_y;
        cell.closing[0] = parse.item_start_x;
        cell.closing[1] = parse.item_start_y;
        cell.closing[2] = parse.item_end_x;
        cell.closing[3] = parse.item_end_y;
        open = false;
        ++complete;
        continue;
      }
      continue;
    }
    // Text and entities.
    if (complete >= 3) return give(ERROR_SYNTAX);
    if (!open) continue;
    hang_cell_s& cell = layout->cells[complete];
    if (parse.item_type == SPI_TYPE_CHAR) {
      const char* text = access.get_item_buffer();
      // Non-breaking space entities are counted apart from words, so a first cell padded with them
      // can still pass the test of at most one word.
      const bool space = text != nullptr && (std::strcmp(text, "&nbsp;") == 0 || std::strcmp(text, "&#160;") == 0);
      if (space)
        ++cell.spaces;
      else
        ++cell.words;
    } else {
      ++cell.words;
    }
  }
  // 4.
  parse.restore_position(&kept);
  // The form is three closed cells, with widths on the first two, none on the third, and at most
  // one word item in the first, as with a number or a bullet in front of hanging text.
  const bool hanging = complete == 3 && layout->cells[2].width == bt::NOT_SET && layout->cells[0].width != bt::NOT_SET &&
                       layout->cells[1].width != bt::NOT_SET && layout->cells[0].words <= 1;
  return hanging ? 0 : ERROR_SYNTAX;
}

int block::indent_change_for_table_hang(hang_layout_s* layout, int function) {
  const int kind_of_step = ctrl_held() ? 2 : 0;
  auto step = [&](hang_cell_s& cell, int direction) {
    uint32_t width = cell.width;
    const int level = block_adjust_indent_value(*format, &width, direction, kind_of_step);
    // A width cannot be negative, so a level below zero becomes 0 points. From 1000 with a step of
    // 2200, down gives level 0; from 0 it gives -1, and the width stays at 0.
    cell.width = level < 0 ? bt::PT : width;
    cell.changed = 1;
  };
  // The first-indent codes 12822 and 12821 step the second cell, and the left-indent codes 12825
  // and 12824 step the first. A code without a case leaves the cells unmarked, and the loop below
  // then writes nothing.
  switch (function) {
    case 12822: step(layout->cells[1], 1); break;
    case 12821: step(layout->cells[1], -1); break;
    case 12825: step(layout->cells[0], 1); break;
    case 12824: step(layout->cells[0], -1); break;
    default: break;
  }
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  int loop = 0;
  for (int i = 2; i >= 0; --i) {
    hang_cell_s& cell = layout->cells[i];
    if (!cell.changed) continue;
    // The scan left the parser elsewhere, so the cell's tag is loaded again from its recorded
    // position. Going from the third cell to the first keeps those positions true while tags
    // change length.
    if (access.parse.get_tag_at_position(cell.tag[0], cell.tag[1]) < 0) {
      mb::internal("block::indent_change_for_table_hang", 1, -1);
      exchange->transaction_close();
      return ERROR_CONDITION;
    }
    access.element.normalize_to_css(0);
    access.element.set_parameter(bt::P_WIDTH, cell.width);
    loop = write_adjusted_tag();
    if (loop < 0) break;
  }
  return close_and_update(loop);
}

// ---- Alignment ----

int block::set_block_align(edit_data_exchange* given, int alignment) {
  // 1.
  setup(given);
  if (const int collected = create_block_array(true); collected < 0) return collected;
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  align_memory_s& memory = align_memory();
  const bool no_selection = exchange->select_mode == 0;
  // The second press has to find the same window, caret and change counter that the first one
  // left. Only alignment 1 has this rule.
  const bool double_press = alignment == 1 && no_selection && memory.window == exchange->window &&
                            memory.column == exchange->caret_column && memory.line == exchange->caret_line &&
                            memory.changes == document->change_counter;
  int loop = 0;
  for (int i = count - 1; i >= 0; --i) {
    // 2.
    const block_record_s* entry = block_entry(i);
    if (entry == nullptr || entry->kind != 1) continue;
    if (const int reread = reread_record(entry, "block::set_block_align"); reread < 0) return reread;
    sgml_element& element = access.element;
    const uint32_t token = element.data.element;
    element.normalize_to_css(0);
    // 3.
    if (!bt::is_table_element(token)) {
      // The old alignment is flagged before the new one is set below; in the other order the new
      // slot would be flagged too. Table elements skip this, so an align attribute on them stays.
      delete_slots(element, bt::A_ALIGN);
      delete_slots(element, bt::P_TEXT_ALIGN);
    }
    // 4.
    if (alignment == 3) {
      delete_slots(element, bt::P_TEXT_INDENT);
      delete_slots(element, bt::P_MARGIN_LEFT);
      delete_slots(element, bt::P_MARGIN_RIGHT);
    }
    // Alignments 1 to 3 keep their number, and any other value becomes keyword 4.
    const uint32_t keyword_index = alignment == 1 ? 1 : alignment == 2 ? 2 : alignment == 3 ? 3 : 4;
    element.set_parameter(bt::P_TEXT_ALIGN, bt::keyword(keyword_index));
    // 5.
    if (double_press) {
      // A double press also takes off the first-line indent and the left indent, which is padding
      // on table elements and margin elsewhere. The right side is left alone.
      delete_slots(element, bt::P_TEXT_INDENT);
      delete_slots(element, bt::is_table_element(token) ? bt::P_PADDING_LEFT : bt::P_MARGIN_LEFT);
    }
    // 6.
    loop = write_adjusted_tag();
    if (loop < 0) break;
  }
  // 7.
  const int closed = exchange->transaction_close();
  if (bt::severe(loop)) return loop;
  if (bt::severe(closed)) return closed;
  if (exchange->select_mode == 4) exchange->reset_select(0);
  exchange->update_window_as_required(1);
  // The memory is cleared first, so aligning a selection leaves nothing to match. For a caret the
  // counter is read after the transaction has closed, so this command's own edits do not spoil the
  // next press. A third press in the same place matches again.
  memory = align_memory_s{};
  if (no_selection) {
    memory.column = exchange->caret_column;
    memory.line = exchange->caret_line;
    memory.changes = document->change_counter;
    memory.window = exchange->window;
  }
  return 0;
}

// ---- Popups ----

int block::block_align_popup(const win::POINT* point) {
  auto* menus = static_cast<menu_support*>(format::app()->menu);
  if (menus == nullptr) {
    mb::internal("block::block_align_popup", 1, -1);
    return ERROR_CONDITION;
  }
  const int chosen = menus->track_popup_return_code(format::instance(), "FormatBlockAlignPopup", point);
  if (chosen < 0) return chosen;
  // The flag marks the number as a choice made in the popup. Negative codes have already been
  // returned without it.
  return chosen | TOOL_POPUP_CHOSEN;
}

int block::block_spacing_popup(const win::POINT* point) { return present_popup("BlockSpacingPopup", point); }

int block::preformat_popup(const win::POINT* point) { return present_popup("FormatPreformattedPopup", point); }

// ---- Breaks ----

int block::break_insert(edit_data_exchange* given) {
  // 1.
  if (given != nullptr && given->select_mode != 0) {
    mb::ok(format::instance(), bt::MESSAGE_DESELECT_BREAK);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  const int x = exchange->caret_column, y = exchange->caret_line;
  const int found = access.parse.get_sgml_at_position(x, y);
  if (bt::severe(found)) return found;
  // 3.
  const sgml_parse& parse = access.parse;
  // The break goes in where no item was found or where the caret is exactly at the start of one.
  // With an item that starts in column 10, a caret in column 10 is accepted and one in column 12
  // is refused, so a tag or word is not cut in two.
  if (found < 0 || (parse.item_start_x == x && parse.item_start_y == y)) {
    access.element.clear_element(bt::BR, 0);
    std::vector<char> room;
    const int written = sgml_text::element_to_room(access.element, &room);
    if (written < 0) return written;
    std::string text = room.data();
    text += "\r";
    if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
    md_segment_s& segment = exchange->segment;
    // The exchange has one segment that the commands share, so it is cleared before each use. A
    // region whose start equals its end inserts without replacing, and text has to stay alive
    // until write_segment returns.
    segment = md_segment_s{};
    segment.region = {x, y, x, y};
    segment.text = text.data();
    const int result = exchange->write_segment();
    exchange->transaction_close();
    if (result < 0) return result;
    exchange->set_caret_position(-1, -1);
    return 0;
  }
  // 4.
  mb::ok(format::instance(), bt::MESSAGE_BREAK_INSIDE);
  return ERROR_CANCEL;
}

break_page::break_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "BreakProps01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

int break_page::load() {
  cb::load_list(module, hw_page, 201, bt::LIST_CLEAR);
  // The choice is used directly as the list index and later as the keyword number, so the order of
  // the list must follow the keywords 0 to 4.
  win::SendDlgItemMessageA(hw_page, 201, win::CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
  return 1;
}

int break_page::validate() {
  const int selected = static_cast<int>(win::SendDlgItemMessageA(hw_page, 201, win::CB_GETCURSEL, 0, 0));
  // With nothing selected CB_GETCURSEL gives -1, which becomes choice 0, as does an index above 4.
  choice = selected >= 0 && selected < 5 ? selected : 0;
  return 0;
}

int block::break_properties(edit_data_exchange* given) {
  // 1.
  if (given != nullptr && given->select_mode != 0) {
    mb::ok(format::instance(), bt::MESSAGE_DESELECT_BREAK);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  sgml_parse& parse = access.parse;
  const uint32_t& token = access.element.data.element;
  const int x = exchange->caret_column, y = exchange->caret_line;
  const int found = parse.get_sgml_at_position(x, y);
  if (bt::severe(found)) return found;
  // 3.
  bool at_break = found == 0 && parse.item_type == SPI_TYPE_TAG && token == bt::BR;
  if (!at_break) {
    // The search starts again at the beginning of the item under the caret, so that item is also
    // examined. It accepts the first break that follows, but stops at a block element so that a
    // break in another block is not edited.
    parse.set_data_range(found == 0 ? parse.item_start_x : x, found == 0 ? parse.item_start_y : y, -1, -1);
    for (;;) {
      const int r = parse.next_item();
      if (bt::severe(r)) return r;
      if (r < 0) break;
      if (parse.item_type != SPI_TYPE_TAG) continue;
      if (token == bt::BR) {
        at_break = true;
        break;
      }
      const int block_kind = sgml_code::is_block_element(token);
      if (block_kind == 1 || block_kind == 2) break;
    }
  }
  if (!at_break) {
    mb::ok(format::instance(), bt::MESSAGE_NO_BREAK);
    return ERROR_CANCEL;
  }
  // The area is copied now, while the parser still stands on the break; it becomes the region
  // replaced below.
  const int area[4] = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  // 4.
  uint32_t clear = bt::NOT_SET;
  // The clear attribute is asked first and the CSS property only if the attribute gives nothing
  // usable.
  if (access.element.get_parameter(bt::A_CLEAR, &clear) < 0 || !sgml_element::is_data_available(clear))
    if (access.element.get_parameter(bt::P_CLEAR, &clear) < 0) clear = bt::NOT_SET;
  int choice = 0;
  if (sgml_element::is_keyword(clear) && (clear & 0xFFFFu) < 5) choice = static_cast<int>(clear & 0xFFFFu);
  // 5.
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  auto* page = new break_page;
  page->choice = choice;
  sheet.pages[0] = page;
  const int opened = sheet.open();
  if (opened < 0) return opened;
  // 6.
  access.element.clear_element(bt::BR, 0);
  // The tag has been started afresh, so it carries the clear property alone, and choice 0 gives a
  // plain break. The page is still read here after the dialog has closed, so it must live as long
  // as sheet.
  if (page->choice != 0) access.element.set_parameter(bt::P_CLEAR, bt::keyword(static_cast<uint32_t>(page->choice)));
  std::vector<char> room;
  const int written = sgml_text::element_to_room(access.element, &room);
  if (written < 0) return written;
  if (const int open = exchange->transaction_open(0); open < 0) return open;
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = {area[0], area[1], area[2], area[3]};
  segment.text = room.data();
  const int result = exchange->write_segment();
  exchange->transaction_close();
  return result < 0 ? result : 0;
}

// ---- Preformatted text and block insertion ----

int block::preformat_create(edit_data_exchange* given) {
  if (given != nullptr && given->select_mode >= 2) {
    mb::ok(format::instance(), bt::MESSAGE_REFLOW_SELECT);
    return ERROR_CANCEL;
  }
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  access.element.clear_element(bt::PRE, 0);
  std::vector<char> room;
  if (const int w = sgml_text::element_to_room(access.element, &room); w < 0) return w;
  const std::string open_tag = room.data();
  access.element.clear_element(bt::closing(bt::PRE), 0);
  room.clear();
  if (const int w = sgml_text::element_to_room(access.element, &room); w < 0) return w;
  const std::string close_tag = room.data();
  // A linear selection: the PRE tag line before its lines and the closing
  // tag line after them; a caret: an empty PRE at the caret's line.
  int first = exchange->caret_line, last = exchange->caret_line;
  if (exchange->select_mode == 1 && exchange->selection != nullptr && exchange->select_count > 0) {
    const edx_select_s& range = exchange->selection[0];
    first = range.start_line;
    last = range.end_column == 0 && range.end_line > range.start_line ? range.end_line : range.end_line + 1;
  }
  const int lines = document->get_total_lines();
  // Both lines are brought into the range from 0 to the line count, and last is not allowed before
  // first.
  if (first < 0) first = 0;
  if (first > lines) first = lines;
  if (last > lines) last = lines;
  if (last < first) last = first;
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  int result = 0;
  md_segment_s& segment = exchange->segment;
  // The closing tag first, so that the opening tag's line stays where it was.
  std::string close_text = close_tag + "\r";
  std::string open_text = open_tag + "\r";
  // Without a selection both tags go in with a single write. In mode 1 with an empty selection,
  // both writes go to the caret's line, and the opening tag, written second, still ends up in
  // front.
  if (exchange->select_mode != 1) open_text += close_text;
  if (exchange->select_mode == 1) {
    segment = md_segment_s{};
    segment.region = {0, last, 0, last};
    segment.text = close_text.data();
    result = exchange->write_segment();
  }
  if (result >= 0) {
    segment = md_segment_s{};
    segment.region = {0, first, 0, first};
    segment.text = open_text.data();
    result = exchange->write_segment();
  }
  exchange->transaction_close();
  return result < 0 ? result : 0;
}

int block::block_insert(edit_data_exchange* given) {
  if (given != nullptr && given->select_mode != 0) {
    mb::ok(format::instance(), bt::MESSAGE_SELECT_UNSUPPORTED);
    return ERROR_CANCEL;
  }
  if (const int attached = setup(given); attached < 0 && exchange == nullptr) return attached;
  // The scanner runs up to the caret; which block to insert is not decided.
  html_file_scan scanner;
  scanner.set_sgml_access(&access);
  const int scanned = scanner.scan_section(0, 0, exchange->caret_column, exchange->caret_line);
  return scanned < 0 ? scanned : 0;
}

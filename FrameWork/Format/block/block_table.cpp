// Block to table: paragraphs and headings turned into one-row tables, the
// text up to the first tab entity (or blank) in the left cell and the rest
// in the right, with the widths of the chosen mode and an optional gutter.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_element_text.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"

namespace bt = block_tokens;

// The style of the block being converted.
struct btt_style_s {
  css_inline_s style;
  // These three are read again for each block, while the widths are set once and serve all blocks
  // of the run.
  uint32_t text_align, margin_bottom, margin_top;
  uint32_t widths[4];  // hang by, left, gutter, right
};

namespace {

enum : int { BT_MODE = 201, BT_LEFT_WIDTH = 202, BT_RIGHT_WIDTH = 203, BT_GUTTER_WIDTH = 204, BT_HANG_BY = 205, BT_REPEAT = 206 };
// The order matches the word order of the settings arrays, which are copied whole into the record
// and into the page's local arrays.
enum btt_width_index { W_HANG, W_LEFT, W_GUTTER, W_RIGHT };
constexpr uint32_t TABLE_FULL_WIDTH = 0x18002710u;


// Mode 1 selects the heading widths and any other mode the summary widths. The pointer leads into
// the given settings, so callers also write through it.
uint32_t* widths_of(btt_settings_s& settings, int mode) { return mode == 1 ? settings.heading : settings.summary; }

}  // namespace

namespace format {

btt_settings_s& block_to_table_settings() {
  // The settings live as long as the process, so one run starts with the choices of the last, and
  // a set repeat flag lets later runs skip the dialog.
  static btt_settings_s kept = {0, 0, {0x800003E8u, 0x700005DCu, bt::NOT_SET, bt::NOT_SET},
                                {bt::NOT_SET, 0x7000012Cu, bt::NOT_SET, bt::NOT_SET}};
  return kept;
}

}  // namespace format

// ---- The page ----

block_table_page::block_table_page(const btt_settings_s& given, int blocks)
    : settings(given), block_count(blocks), shown_mode(given.mode == 1 ? 1 : 0) {
  // The page edits its own copy of the settings. A cancelled dialog therefore changes nothing,
  // because block_to_table copies them back only after the dialog was accepted.
  std::snprintf(template_name, sizeof template_name, "%s", "BlockToTable01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

void block_table_page::show_widths(int mode) {
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  const uint32_t* w = widths_of(settings, mode);
  const struct {
    int control, list;
    uint32_t word;
  } fields[] = {{BT_LEFT_WIDTH, bt::LIST_BTT_LEFT, w[W_LEFT]},
                {BT_RIGHT_WIDTH, bt::LIST_BTT_RIGHT, w[W_RIGHT]},
                {BT_GUTTER_WIDTH, bt::LIST_BTT_GUTTER, w[W_GUTTER]},
                {BT_HANG_BY, bt::LIST_BTT_HANG, w[W_HANG]}};
  for (const auto& f : fields) {
    // The lists are emptied before loading because this also runs on each change of mode;
    // otherwise the entries would pile up.
    win::SendDlgItemMessageA(hw_page, f.control, win::CB_RESETCONTENT, 0, 0);
    cb::load_list(module, hw_page, f.control, f.list);
    if (f.word == bt::NOT_SET)
      win::SendDlgItemMessageA(hw_page, f.control, win::CB_SETCURSEL, 0, 0);
    else
      values.tc_set(f.control, f.word, bt::P_WIDTH);
  }
}

int block_table_page::load() {
  cb::load_list(module, hw_page, BT_MODE, bt::LIST_BTT_MODES);
  win::SendDlgItemMessageA(hw_page, BT_MODE, win::CB_SETCURSEL, static_cast<WPARAM>(shown_mode), 0);
  show_widths(shown_mode);
  bc::set(hw_page, BT_REPEAT, settings.repeat ? 1 : 0);
  return 1;
}

int block_table_page::read_widths(uint32_t* widths) {
  sgml_dialog values;
  values.set_defaults(module, hw_page);
  const struct {
    int control;
    const char* label;
    int index;
  } fields[] = {{BT_LEFT_WIDTH, "Left Width", W_LEFT},
                {BT_RIGHT_WIDTH, "Right Width", W_RIGHT},
                {BT_GUTTER_WIDTH, "Gutter Width", W_GUTTER},
                {BT_HANG_BY, "Hang By", W_HANG}};
  for (const auto& f : fields) {
    uint32_t word = bt::NOT_SET;
    // Reading stops at the first field that is refused and puts the focus there. The array is then
    // only partly filled, so callers read into a local one and copy it only after a result of 0.
    if (const int r = values.tc_get(f.control, f.label, &word, SD_REQUIRED, bt::P_WIDTH); r != 0) {
      ctrl_focus(f.control);
      return r;
    }
    widths[f.index] = word;
  }
  return 0;
}

int block_table_page::action() {
  if (c_id != BT_MODE || c_ac != win::CBN_SELCHANGE) return 0;
  const int mode = static_cast<int>(win::SendDlgItemMessageA(hw_page, BT_MODE, win::CB_GETCURSEL, 0, 0)) == 1 ? 1 : 0;
  // Choosing the mode already shown keeps what has been typed in the fields.
  if (mode == shown_mode) return 0;
  uint32_t widths[4];
  if (const int r = read_widths(widths); r != 0) {
    // When a field is refused, the list goes back to the old mode, so the mode shown still belongs
    // to the widths shown.
    win::SendDlgItemMessageA(hw_page, BT_MODE, win::CB_SETCURSEL, static_cast<WPARAM>(shown_mode), 0);
    return r;
  }
  // The typed widths are stored under the old mode before show_widths overwrites the controls, so
  // switching back brings them up again.
  std::memcpy(widths_of(settings, shown_mode), widths, sizeof widths);
  show_widths(mode);
  shown_mode = mode;
  return 0;
}

int block_table_page::validate() {
  const int mode = static_cast<int>(win::SendDlgItemMessageA(hw_page, BT_MODE, win::CB_GETCURSEL, 0, 0)) == 1 ? 1 : 0;
  uint32_t widths[4];
  if (const int r = read_widths(widths); r != 0) return r;
  auto is_percent = [](uint32_t w) { return w != bt::NOT_SET && (w & bt::UNIT_MASK) == bt::PERCENT; };
  // If one of the three column widths is a percentage, all that are set must be, and left and
  // right must be set. The magnitudes are in hundredths: 3000 and 7000 without a gutter give 10000
  // and pass, while a gutter of 500 leaves 9500 for the other two. The hang width takes no part.
  const bool any = is_percent(widths[W_LEFT]) || is_percent(widths[W_GUTTER]) || is_percent(widths[W_RIGHT]);
  if (any) {
    bool consistent;
    uint32_t sum = 0;
    if (widths[W_GUTTER] == bt::NOT_SET) {
      consistent = is_percent(widths[W_LEFT]) && is_percent(widths[W_RIGHT]);
      sum = (widths[W_LEFT] & bt::MAGNITUDE_MASK) + (widths[W_RIGHT] & bt::MAGNITUDE_MASK);
    } else {
      consistent = is_percent(widths[W_LEFT]) && is_percent(widths[W_GUTTER]) && is_percent(widths[W_RIGHT]);
      sum = (widths[W_LEFT] & bt::MAGNITUDE_MASK) + (widths[W_GUTTER] & bt::MAGNITUDE_MASK) + (widths[W_RIGHT] & bt::MAGNITUDE_MASK);
    }
    if (!consistent || sum != 10000) {
      mb::ok(format::instance(), bt::MESSAGE_PERCENTAGES);
      ctrl_focus(BT_LEFT_WIDTH);
      return static_cast<int>(0x800000CAu);
    }
  }
  // The settings are changed only after every check has passed, so a refused page keeps the
  // earlier ones.
  settings.mode = mode;
  shown_mode = mode;
  std::memcpy(widths_of(settings, mode), widths, sizeof widths);
  settings.repeat = bc::get(hw_page, BT_REPEAT) ? 1 : 0;
  return 0;
}

// ---- Coding ----

int block::block_to_table_open(html_style* style, xStringPool* pool, btt_style_s* record) {
  access.element.clear_element(bt::TABLE, 0);
  sgml_element& e = access.element;
  e.set_parameter(bt::A_CELLPADDING, "0");
  e.set_parameter(bt::A_CELLSPACING, "0");
  e.set_parameter(bt::A_BORDER, "0");
  e.set_parameter(bt::P_WIDTH, TABLE_FULL_WIDTH);
  // The block's own margins move to the table, so the spacing around it is carried over. A margin
  // that is not set is left out of the tag.
  if (sgml_element::is_data_available(record->margin_top)) e.set_parameter(bt::P_MARGIN_TOP, record->margin_top);
  if (sgml_element::is_data_available(record->margin_bottom)) e.set_parameter(bt::P_MARGIN_BOTTOM, record->margin_bottom);
  style->style_to_element(&record->style, 0);
  std::vector<char> room;
  if (const int w = sgml_text::element_to_room(access.element, &room); w < 0) return w;
  int r = pool->append_string(room.data());
  if (r >= 0) r = pool->append_string("\n");
  return r < 0 ? r : 0;
}

// Splits the text held by the style buffer and appends one row to the pool, between the output of
// block_to_table_open and block_to_table_close. Each step runs only while r is not negative, so
// the first error passes through to the caller unchanged.
int block::block_to_table_create_row(html_style* style, xStringPool* pool, btt_style_s* record) {
  const int pad = sgml_code::get_preferred_code_indent();
  const std::string blanks(static_cast<size_t>(pad > 0 ? pad : 0), ' ');
  const char* filler = access.get_nbsp() != nullptr ? access.get_nbsp() : "&nbsp;";
  const char* text = style->get_text_buffer();
  const int end = style->get_buffer_size();
  // 1. The split.
  const std::string whole(text, static_cast<size_t>(end));
  // Markup the buffer keeps as text (a link's start tag) is never split.
  auto find_outside_markup = [&whole](const char* what) {
    // The flag is set before the comparison and cleared after it, so neither bracket nor anything
    // between them can match. A blank inside a link's start tag is passed over, and the split
    // falls at the first blank of the visible text.
    bool in_markup = false;
    const size_t n = std::strlen(what);
    for (size_t i = 0; i < whole.size(); ++i) {
      if (whole[i] == '<') in_markup = true;
      if (!in_markup && whole.compare(i, n, what) == 0) return i;
      if (whole[i] == '>') in_markup = false;
    }
    return std::string::npos;
  };
  // A tab entity anywhere wins over an earlier blank, so a left part of several words stays whole
  // when a tab follows it.
  size_t split = find_outside_markup("&#9;");
  if (split == std::string::npos) split = find_outside_markup(" ");
  int left_end = 0, right_start = 0;
  if (split != std::string::npos) {
    left_end = static_cast<int>(split);
    size_t at = split;
    // The whole run of blanks, tabs and tab entities is dropped from both cells. With "1.", a tab
    // entity, a blank and then text, the split is at 2 and the right part starts at 2 + 4 + 1 = 7.
    // The position advances only over matched characters, so it cannot pass the end.
    for (;;) {
      if (at < whole.size() && (whole[at] == ' ' || whole[at] == '\t')) {
        ++at;
      } else if (whole.compare(at, 4, "&#9;") == 0) {
        at += 4;
      } else {
        break;
      }
    }
    right_start = static_cast<int>(at);
  } else {
    // Neither a tab entity nor a blank: the whole text goes to the left
    // cell, so that nothing is lost.
    left_end = end;
    right_start = end;
  }
  auto append_tag = [&](uint32_t token, uint32_t width) {
    access.element.clear_element(token, 0);
    sgml_element& e = access.element;
    if (token == bt::TD) {
      if (sgml_element::is_data_available(record->text_align)) e.set_parameter(bt::P_TEXT_ALIGN, record->text_align);
      if (sgml_element::is_data_available(record->widths[W_HANG])) {
        // The padding moves all lines in by the hang width and the equal negative indent moves the
        // first line back, so only the following lines hang.
        e.set_parameter(bt::P_PADDING_LEFT, record->widths[W_HANG]);
        e.set_parameter(bt::P_TEXT_INDENT, sgml_element::pv_multiply(record->widths[W_HANG], -1.0f));
      }
      if (sgml_element::is_data_available(width)) e.set_parameter(bt::P_WIDTH, width);
    } else {
      e.set_parameter(bt::P_VERTICAL_ALIGN, bt::keyword(1));
    }
    std::vector<char> room;
    if (const int w = sgml_text::element_to_room(access.element, &room); w < 0) return w;
    return pool->append_string(room.data());
  };
  auto content = [&](int from, int to) {
    // An empty half, such as the left one of a text that starts with a blank, gets the filler so
    // that the cell is not left without content.
    if (to <= from) return pool->append_string(filler);
    hs_coding_s coding{};
    const int size = pool->get_pool_size();
    const char* pooled = size > 0 ? pool->get_string_pointer(0) : "";
    int column = 0;
    // Counts the characters since the last newline in the pool, which is the column where the
    // coded text begins: two blanks and a tag of 20 characters give 22.
    for (int i = size; i > 0 && pooled[i - 1] != '\n'; --i) ++column;
    coding.column = column;
    return style->get_coded_block(pool, nullptr, &coding, 0, from, to);
  };
  auto closings = [&](std::initializer_list<uint32_t> tokens, const char* after) {
    std::string text;
    for (uint32_t token : tokens)
      if (const int c = bt::append_closing_tag(access, token, &text); c < 0) return c;
    return pool->append_string((text + after).c_str());
  };
  // 2.
  int r = append_tag(bt::TR, bt::NOT_SET);
  if (r >= 0) r = pool->append_string("\n");
  // 3.
  if (r >= 0) r = pool->append_string(blanks.c_str());
  if (r >= 0) r = append_tag(bt::TD, record->widths[W_LEFT]);
  if (r >= 0) r = content(0, left_end);
  // A link around both halves is closed in the left cell and opened again in
  // the right.
  std::string open_closings, reopenings;
  if (right_start < end) bt::split_open_markup(style->get_text_buffer(), 0, left_end, &open_closings, &reopenings);
  // The closing tags come before the cell's own closing tag, and the reopened ones come after the
  // right cell's opening tag, so the markup stays nested within each cell.
  if (r >= 0 && !open_closings.empty()) r = pool->append_string(open_closings.c_str());
  if (r >= 0) r = closings({bt::TD}, "\n");
  // 4.
  if (r >= 0 && sgml_element::is_data_available(record->widths[W_GUTTER])) {
    // The gutter cell is built without append_tag, so it carries only its width and not the
    // alignment or the hang of the text cells.
    access.element.clear_element(bt::TD, 0);
    access.element.set_parameter(bt::P_WIDTH, record->widths[W_GUTTER]);
    std::vector<char> room;
    r = sgml_text::element_to_room(access.element, &room);
    if (r >= 0) {
      std::string cell = blanks + room.data() + filler;
      r = bt::append_closing_tag(access, bt::TD, &cell);
      if (r >= 0) r = pool->append_string((cell + "\n").c_str());
    }
  }
  // 5.
  if (r >= 0) r = pool->append_string(blanks.c_str());
  if (r >= 0) r = append_tag(bt::TD, record->widths[W_RIGHT]);
  if (r >= 0 && !reopenings.empty()) r = pool->append_string(reopenings.c_str());
  if (r >= 0) r = content(right_start, end);
  if (r >= 0) r = closings({bt::TD, bt::TR}, "\n");
  return r < 0 ? r : 0;
}

int block::block_to_table_close(xStringPool* pool, btt_style_s*) {
  std::string text;
  if (const int c = bt::append_closing_tag(access, bt::TABLE, &text); c < 0) return c;
  const int r = pool->append_string((text + "\n").c_str());
  return r < 0 ? r : 0;
}

// Settles the settings first, then reads the blocks and builds each table as text, and only then
// writes the tables into the document. Reading and writing are separate, so the recorded positions
// of the blocks hold during the whole reading pass. One transaction covers all the writes.
int block::block_to_table(edit_data_exchange* given) {
  // 1.
  xStringPool pool("block_to_table");
  // The style buffer is made once and kept for later calls, but it is tied to the current access
  // each time.
  if (!style_buffer) style_buffer = std::make_unique<html_style>();
  setup(given);
  style_buffer->set_sgml_access_class(&access);
  if (const int collected = create_block_array(false); collected < 0) return collected;
  // 2.
  btt_settings_s& settings = format::block_to_table_settings();
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  auto* page = new block_table_page(settings, count);
  sheet.pages[0] = page;
  if (count < 2)
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Block to Table (One Block)");
  else
    std::snprintf(sheet.caption, sizeof sheet.caption, "Block to Table (%d Blocks)", count);
  // 3.
  if (keyboard::is_key_pressed(16) && !keyboard::is_key_pressed(17)) page->settings.repeat = 0;
  // 4.
  if (!page->settings.repeat) {
    // The dialog is skipped while repeat is set. Holding Shift without Ctrl clears the flag for
    // this run, which is how the user gets back to the dialog.
    const int opened = sheet.open();
    if (opened < 0) return opened;
    if (page->settings.repeat) mb::ok(format::instance(), bt::MESSAGE_REPEAT);
  }
  settings = page->settings;
  // 5.
  btt_style_s record{};
  html_style::clear_composite_style(&record.style);
  record.text_align = record.margin_bottom = record.margin_top = bt::NOT_SET;
  std::memcpy(record.widths, widths_of(settings, settings.mode), sizeof record.widths);
  // 6.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  // 7.
  sgml_parse& parse = access.parse;
  int failed = 0;
  // A block read without all its attributes converts none: the tables are
  // held until every block is read.
  std::vector<std::pair<edit_area_s, std::string>> tables;
  // Going from last to first also puts the tables in that order, so the later writes start at the
  // end of the document and leave the regions still to come in place.
  for (int i = count - 1; i >= 0 && failed >= 0; --i) {
    const block_record_s* entry = block_entry(i);
    if (entry == nullptr || entry->kind != 1) continue;
    // 7.1
    pool.reset();
    if (const int read = parse.get_tag_at_position(entry->start_x, entry->start_y); read < 0) {
      failed = read;
      break;
    }
    access.element.normalize_to_css(0);
    style_buffer->element_to_style(&record.style);
    // A failed read resets the field, so a margin or alignment of the block handled before is not
    // carried into this one.
    if (access.element.get_parameter(bt::P_MARGIN_TOP, &record.margin_top) < 0) record.margin_top = bt::NOT_SET;
    if (access.element.get_parameter(bt::P_MARGIN_BOTTOM, &record.margin_bottom) < 0) record.margin_bottom = bt::NOT_SET;
    if (access.element.get_parameter(bt::P_TEXT_ALIGN, &record.text_align) < 0) record.text_align = bt::NOT_SET;
    // The token is kept because add_block moves the parser on, and the closing tag is matched
    // against it afterwards.
    const uint32_t block_token = access.element.data.element;
    // 7.2
    style_buffer->reset();
    parse.set_data_range(entry->start_x, entry->start_y, -1, -1);
    edit_area_s area{};
    // ERROR_EOD is accepted, since a block may run to the end of the document.
    if (const int added = style_buffer->add_block(&area, nullptr, -1, -1); added < 0 && added != ERROR_EOD) {
      failed = added;
      break;
    }
    if (style_buffer->flags & HS_ATOMS_REFUSED) {
      failed = ERROR_OVERFLOW;
      // Emptying the list is what holds back the blocks already converted, because the write loop
      // below goes through whatever it contains.
      tables.clear();
      break;
    }
    // The block runs to after its closing tag; a block left open ends where
    // the next block starts, which is kept.
    edit_area_s region = {entry->start_x, entry->start_y, parse.item_start_x, parse.item_start_y};
    if (parse.item_type == SPI_TYPE_TAG && access.element.data.element == bt::closing(block_token)) {
      region.end_x = parse.item_end_x;
      region.end_y = parse.item_end_y;
    }
    // 7.3
    const char* text = style_buffer->get_text_buffer();
    const int size = style_buffer->get_buffer_size();
    const std::string content(text != nullptr ? text : "", static_cast<size_t>(size > 0 ? size : 0));
    // A block that is empty or holds a single non-breaking space stays as it is in the document.
    if (content.empty() || content == "&nbsp;" || content == "&#160;") continue;
    // 7.4
    int r = block_to_table_open(style_buffer.get(), &pool, &record);
    if (r >= 0) r = block_to_table_create_row(style_buffer.get(), &pool, &record);
    if (r >= 0) r = block_to_table_close(&pool, &record);
    if (r < 0) {
      failed = r;
      break;
    }
    std::string out = pool.get_string_pointer(0);
    // The region ends with the block and not with its line, so the table's last newline is dropped
    // to avoid an extra line end.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    tables.emplace_back(region, std::move(out));
  }
  for (auto& [region, out] : tables) {
    md_segment_s& segment = exchange->segment;
    segment = md_segment_s{};
    segment.region = region;
    segment.text = out.data();
    if (const int written = exchange->write_segment(); written < 0) {
      failed = written;
      break;
    }
  }
  // 8.
  const int closed = exchange->transaction_close();
  // The transaction is closed on failure too, and an error from reading or writing is reported
  // before one from closing.
  if (failed < 0) return failed;
  if (bt::severe(closed)) return closed;
  exchange->reset_select(0);
  exchange->update_window_as_required(1);
  return 0;
}

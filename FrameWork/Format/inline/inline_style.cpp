// The style commands of the inline style tool: the composite style of the
// selected characters derived block by block, changed as the command asks
// (toggles, texts, the font and background dialogs), laid on the selection
// and every block coded anew; and the armed style for typing.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_state.h"
#include "FrameWork/Format/inline/inline_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/segment_batch.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/thread_kept_room.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/dialog.h"

namespace it = inline_tokens;
namespace fn = inline_function;

namespace {

const char* const font_size_keywords[] = {"XX-Small", "X-Small", "Small",  "Medium", "Large",
                                          "X-Large",  "XX-Large", "Larger", "Smaller"};

bool same_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char ca = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
    const char cb = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
    if (ca != cb) return false;
  }
  return *a == *b;
}

void copy_text(char* field, size_t size, const char* text) { std::snprintf(field, size, "%s", text ? text : ""); }

// A toggle: the keyword where the selection is default or mixed, else default.
// A value that only states the property's plain form counts as default (the
// keyword numbers whose bits `plain` sets): bold over text set to
// "font-weight: 400" or "normal" makes it bold, where going back to default
// would change nothing.
void toggle(uint32_t* value, uint32_t keyword_index, uint32_t plain = 0) {
  const uint32_t number = *value & 0x00FFFFFFu;
  const bool plain_form = *value == it::keyword(number) && number < 32 && (plain >> number & 1u) != 0;
  *value = (*value == it::NOT_SET || *value == it::MIXED || plain_form) ? it::keyword(keyword_index) : it::NOT_SET;
}

// The plain forms of the keyword lists: font-weight's Normal, Light, Lighter
// and 100 to 500; font-style's and font-variant's Normal; text-transform's
// None; vertical-align's Baseline.
constexpr uint32_t bit(uint32_t keyword_number) { return 1u << keyword_number; }
constexpr uint32_t PLAIN_WEIGHTS = bit(1) | bit(4) | bit(5) | bit(6) | bit(7) | bit(8) | bit(9) | bit(10);
constexpr uint32_t PLAIN_NORMAL = bit(1);
constexpr uint32_t PLAIN_NONE_OR_BASELINE = bit(4);

}  // namespace

// A font-size text as a value word: a keyword, "default", or a measure.
int inline_font_size_value(const char* text, uint32_t* value) {
  for (size_t i = 0; i < sizeof font_size_keywords / sizeof *font_size_keywords; ++i)
    if (same_no_case(text, font_size_keywords[i])) {
      *value = it::keyword(static_cast<uint32_t>(i + 1));
      return 0;
    }
  if (sgml_dialog::is_default(text)) {
    *value = it::NOT_SET;
    return 0;
  }
  return xString::string_to_pvalue(text, value);
}

namespace inline_state {

size_t& kept_readings_bound() {
  static size_t bound = it::KEPT_READINGS_BYTES;
  return bound;
}

bool& reads_blocks_in_walk() {
  static bool on = true;
  return on;
}

last_used_s& last_used() {
  static last_used_s values;
  return values;
}

void keep_font_values(const css_font_page& page, font_values_s* into) {
  into->kept = true;
  copy_text(into->color, sizeof into->color, page.color);
  copy_text(into->font_family, sizeof into->font_family, page.font_family);
  into->font_size = page.font_size;
  into->font_style = page.font_style;
  into->font_variant = page.font_variant;
  into->font_weight = page.font_weight;
  into->decoration_line = page.text_decoration_line;
  copy_text(into->decoration_color, sizeof into->decoration_color, page.decoration_color);
  into->decoration_style = page.text_decoration_style;
  into->text_transform = page.text_transform;
  into->vertical_align = page.vertical_align;
}

void give_font_values(const font_values_s& from, css_font_page* page) {
  if (!from.kept) return;
  copy_text(page->color, sizeof page->color, from.color);
  copy_text(page->font_family, sizeof page->font_family, from.font_family);
  page->font_size = from.font_size;
  page->font_style = from.font_style;
  page->font_variant = from.font_variant;
  page->font_weight = from.font_weight;
  page->text_decoration_line = from.decoration_line;
  copy_text(page->decoration_color, sizeof page->decoration_color, from.decoration_color);
  page->text_decoration_style = from.decoration_style;
  page->text_transform = from.text_transform;
  page->vertical_align = from.vertical_align;
}

}  // namespace inline_state

// ---- The text of a text command ----

// The text a colour, face, highlight or size command applies: the module's
// last one for a repeated command (parameter text present), else the given
// one; it becomes the last one. A text longer than its field is refused.
int html_inline::style_text(int function, const char* given, const char** used) {
  inline_state::last_used_s& last = inline_state::last_used();
  char* kept = nullptr;
  size_t size = 0;
  int number = 1;
  switch (function) {
    case fn::FONT_COLOR_LIST: kept = last.color, size = sizeof last.color; break;
    case fn::FONT_FACE_LIST: kept = last.face, size = sizeof last.face, number = 2; break;
    case fn::FONT_HIGHLIGHT_LIST: kept = last.highlight, size = sizeof last.highlight, number = 3; break;
    case fn::FONT_SIZE_LIST: kept = last.size, size = sizeof last.size; break;
    default: *used = given; return 0;
  }
  const char* text = given;
  if (parameters.has_parameters() && kept[0] != 0) text = kept;
  if (text == nullptr) {
    mb::internal("html_inline::set_style", number, -1);
    return static_cast<int>(0xC6000003u);
  }
  if (std::strlen(text) >= size) return ERROR_PARAMETER;
  if (text != kept) copy_text(kept, size, text);
  *used = kept;
  return 0;
}

// ---- Changing the composite style ----

int html_inline::change_composite(int function, const char* text, css_inline_s* c) {
  switch (function) {
    case fn::EDGAR_REVISION_INSERT:
      c->redline = (c->redline == 0 || c->redline == it::NOT_SET || c->redline == it::MIXED) ? it::REDLINE_ON
                                                                                              : it::NOT_SET;
      return 0;
    case fn::FONT_COLOR_LIST: copy_text(c->color, sizeof c->color, text); return 0;
    case fn::FONT_FACE_LIST: copy_text(c->font_family, sizeof c->font_family, text); return 0;
    case fn::FONT_HIGHLIGHT_LIST: copy_text(c->background_color, sizeof c->background_color, text); return 0;
    case fn::FONT_INLINE_FILL_PROPERTIES: return background_dialog(c);
    case fn::FONT_PROPERTIES: return font_dialog(c);
    case fn::FONT_SIZE_DEFAULT: c->font_size = it::NOT_SET; return 0;
    case fn::FONT_SIZE_DECREASE:
    case fn::FONT_SIZE_INCREASE:
    case fn::FONT_SIZE_OTHER: return 0;
    case fn::FONT_SIZE_LIST: return inline_font_size_value(text, &c->font_size);
    case fn::FONT_STYLE_ALL_UPPER: toggle(&c->text_transform, 2, PLAIN_NONE_OR_BASELINE); return 0;
    case fn::FONT_STYLE_ALL_LOWER: toggle(&c->text_transform, 3, PLAIN_NONE_OR_BASELINE); return 0;
    case fn::FONT_STYLE_BOLD: toggle(&c->font_weight, 2, PLAIN_WEIGHTS); return 0;
    case fn::FONT_STYLE_CLEAR_ALL: {
      const uint32_t redline = c->redline;
      html_style::clear_composite_style(c);
      c->redline = redline;
      return 0;
    }
    case fn::FONT_STYLE_ITALIC: toggle(&c->font_style, 2, PLAIN_NORMAL); return 0;
    case fn::FONT_STYLE_OVERLINE:
      c->underline_style = it::NOT_SET;
      toggle(&c->decoration_line, 3);
      return 0;
    case fn::FONT_STYLE_SMALL_CAPS: toggle(&c->font_variant, 2, PLAIN_NORMAL); return 0;
    case fn::FONT_STYLE_STRIKE: toggle(&c->decoration_line, 2); return 0;
    case fn::FONT_STYLE_SUPER: toggle(&c->vertical_align, 6, PLAIN_NONE_OR_BASELINE); return 0;
    case fn::FONT_STYLE_SUB: toggle(&c->vertical_align, 5, PLAIN_NONE_OR_BASELINE); return 0;
    case fn::FONT_STYLE_UNDER:
      c->underline_style = it::NOT_SET;
      toggle(&c->decoration_line, 1);
      return 0;
    default: mb::internal("html_inline::set_style", 1, -1); return static_cast<int>(0xC6000002u);
  }
}

int html_inline::font_dialog(css_inline_s* c) {
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  css_font_page* font = css_font_page::create_page(properties);
  css_spacing_page* spacing = css_spacing_page::create_page(properties);
  sheet.pages[0] = font;
  sheet.pages[1] = spacing;
  if (font == nullptr || spacing == nullptr) return ERROR_CONDITION;
  copy_text(font->color, 64, c->color);
  copy_text(font->font_family, 128, c->font_family);
  font->font_size = c->font_size;
  font->font_style = c->font_style;
  font->font_variant = c->font_variant;
  font->font_weight = c->font_weight;
  font->text_decoration_line = c->decoration_line;
  copy_text(font->decoration_color, 64, c->decoration_color);
  font->text_decoration_style = c->decoration_style;
  font->text_transform = c->text_transform;
  font->vertical_align = c->vertical_align;
  spacing->letter_spacing = c->letter_spacing;
  spacing->word_spacing = c->word_spacing;
  spacing->line_height = c->line_height;
  inline_state::font_values_s& last = inline_state::last_used().style_font;
  const bool has_parameters = parameters.has_parameters() != 0;
  if (has_parameters) inline_state::give_font_values(last, font);
  if (!has_parameters || parameters.is_query()) {
    copy_text(sheet.caption, sizeof sheet.caption, "Inline Font Properties");
    const int opened = sheet.open();
    if (opened < 0) return opened;
    inline_state::keep_font_values(*font, &last);
  }
  copy_text(c->color, sizeof c->color, font->color);
  copy_text(c->font_family, sizeof c->font_family, font->font_family);
  c->font_size = font->font_size;
  c->font_style = font->font_style;
  c->font_variant = font->font_variant;
  c->font_weight = font->font_weight;
  c->decoration_line = font->text_decoration_line;
  copy_text(c->decoration_color, sizeof c->decoration_color, font->decoration_color);
  c->decoration_style = font->text_decoration_style;
  c->text_transform = font->text_transform;
  c->vertical_align = font->vertical_align;
  c->letter_spacing = spacing->letter_spacing;
  c->word_spacing = spacing->word_spacing;
  c->line_height = spacing->line_height;
  return 0;
}

int html_inline::background_dialog(css_inline_s* c) {
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  css_backgnd_page* page = css_backgnd_page::create_page(properties, nullptr);
  if (page == nullptr) return ERROR_CONDITION;
  sheet.pages[0] = page;
  page->color_only = true;
  copy_text(page->background_color, sizeof page->background_color, c->background_color);
  copy_text(sheet.caption, sizeof sheet.caption, "Inline Background Properties");
  const int opened = sheet.open();
  if (opened < 0) return opened;
  copy_text(c->background_color, sizeof c->background_color, page->background_color);
  return 0;
}

// ---- Applying a style command ----

namespace {

// The book of readings is kept from one command to the next (one per
// thread, for a command not inside another's): a command over a large
// document needs its room again, and new room would be faulted in page by
// page each time. A book whose room grew beyond this is let go.
constexpr size_t KEPT_READING_BOOK_BYTES = size_t{64} << 20;

struct reading_book_room {};

// The characters of a block a style goes over, as the writing pass finds
// them in the block's reading: the selection (none when nothing in it is
// selected), less the part of a tag it cuts (the coder would split the
// tag's text); the whole block for a command without a selection.
// `selected` is get_select_positions' answer with its start and end.
inline_styled_range_s styled_range(html_style& style, bool linear, int selected, int s, int e) {
  const int n = style.get_buffer_size();
  if (!linear) return {0, n};
  if (selected != 0) return {0, 0};
  const hs_attribute_s* a = style.get_attribute_buffer();
  while (s < e && s > 0 && (a[s].flags & HSA_MARKUP) && (a[s - 1].flags & HSA_MARKUP)) ++s;
  while (e > s && e < n && (a[e].flags & HSA_MARKUP) && (a[e - 1].flags & HSA_MARKUP)) --e;
  return s < e ? inline_styled_range_s{s, e} : inline_styled_range_s{0, 0};
}

}  // namespace

struct html_inline::style_reading_s {
  html_style* style;
  css_inline_s* composite;
  hs_reading_book* kept;
  std::vector<inline_styled_range_s>* ranges;
  bool linear;
  edit_area_s* area;
  int caret_x, caret_y;
  bool keeping = true;
  bool folded = false;
  // The styles the composite merged that read the same in every block.
  hs_composite_memo_s memo;
  // The blocks read so far, the first `read` records in order.
  int read = 0;
  bool in_order = true;
};

int html_inline::read_block_for_style(style_reading_s* state, int i) {
  html_style& style = *state->style;
  hs_reading_book& kept = *state->kept;
  inline_record_s* r = entry(i);
  style.reset();
  access.parse.set_data_range(r->tag_start_x, r->tag_start_y, -1, -1);
  edit_area_s content{};
  style.flags &= ~HS_ATOMS_REFUSED;
  // Nothing writes the document in this pass: its lines are read where
  // they are stored, and the style buffer folds the blanks of a text run
  // itself.
  const sgml_parse_reads_in_place in_place(&access.parse);
  const sgml_parse_text_runs runs(&access.parse);
  const int added = style.add_block(&content, state->area, state->caret_x, state->caret_y);
  if (added < 0) return added;
  // A block whose styles or attributes do not all fit its atom table
  // would be written without some of them: nothing is written.
  if (style.flags & HS_ATOMS_REFUSED) return ERROR_OVERFLOW;
  r->content_start_x = content.start_x, r->content_start_y = content.start_y;
  r->content_end_x = content.end_x, r->content_end_y = content.end_y;
  state->read = i + 1;
  bool& keeping = state->keeping;
  if (keeping && i > 0) {
    const inline_record_s* before = entry(i - 1);
    keeping = !edit_data_exchange::is_point_before(r->tag_start_x, r->tag_start_y, before->content_end_x,
                                                   before->content_end_y);
  }
  if (keeping) {
    keeping = style.keep_reading(&kept) == 0;
    if (keeping && kept.bytes() > inline_state::kept_readings_bound()) {
      kept.drop_last();
      keeping = false;
    }
  }
  int start = -1, end = -1;
  const int selected = state->linear ? style.get_select_positions(&start, &end) : 0;
  if (keeping && kept.size() == static_cast<size_t>(i) + 1)
    state->ranges->push_back(styled_range(style, state->linear, selected, start, end));
  if (selected < 0) return 0;
  // A block just kept is looked at a run of one set at a time.
  const int folded = state->folded ? 1 : 0;
  if (!keeping || kept.size() != static_cast<size_t>(i) + 1 ||
      style.get_composite_style_of_reading(state->composite, folded, start, end, kept, static_cast<size_t>(i),
                                           &state->memo) != 0) {
    // The memo holds only what was merged into this composite.
    if (!folded) state->memo = hs_composite_memo_s{};
    style.get_composite_style(state->composite, folded, start, end);
  }
  state->folded = true;
  return 0;
}

int html_inline::read_ahead_for_style(const void* given_walk, int* x, int* y) {
  style_reading_s& state = *style_reading;
  const auto& walk = *static_cast<const sgml_parse_state_s*>(given_walk);
  if (!state.in_order || state.read != count - 1) {
    state.in_order = false;
    return 0;
  }
  sgml_parse& parse = access.parse;
  const int left_open = parse.tags_left_open;
  // A reading that fails is made again after the walk, where it fails as
  // it would have.
  if (read_block_for_style(&state, count - 1) < 0) {
    state.in_order = false;
    return 0;
  }
  // The walk looks for block tags, page fields (comments) and tags the
  // parser could not close: the reading took none of them when it stopped
  // at a block tag before the range's end, read no tag left open and holds
  // no comment. Text the walk passes over without reading it.
  const inline_record_s* r = entry(count - 1);
  if (parse.tags_left_open != left_open || parse.item_type != SPI_TYPE_TAG ||
      !sgml_code::is_block_element(access.element.data.element) || parse.item_start_x != r->content_end_x ||
      parse.item_start_y != r->content_end_y ||
      !edit_data_exchange::is_point_before(r->content_end_x, r->content_end_y, walk.end_x, walk.end_y))
    return 0;
  const html_style& style = *state.style;
  const std::string_view text(const_cast<html_style&>(style).get_text_buffer(),
                              static_cast<size_t>(style.get_buffer_size()));
  if (text.find("<!") != std::string_view::npos) return 0;
  // The block's own end tag, read whole by the reading, would only close
  // the block again: the walk goes on after it.
  const uint32_t token = access.element.data.element;
  if (!it::is_start(token) && ((token & 0x0FFFFFFFu) | 0x10000000u) == r->element) {
    *x = parse.item_end_x;
    *y = parse.item_end_y;
    return 2;
  }
  *x = r->content_end_x;
  *y = r->content_end_y;
  return 1;
}

int html_inline::set_style(edit_data_exchange* given, int function, const char* text) {
  // 1.
  if (given == nullptr || (given->select_mode != 1 && given->select_mode != 3)) {
    mb::ok(format::instance(), it::MESSAGE_LINEAR_ONLY);
    return ERROR_CANCEL;
  }
  // 2.
  if (const int attached = setup_sgml_stuff(given); attached < 0) return attached;
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  html_style style;
  style.set_sgml_access_class(&access);
  css_inline_s composite;
  std::memset(&composite, 0, sizeof composite);
  int code_width = 0;
  if (parameters.get_parameter("CodeWidth", &code_width) < 0 || code_width < 80) code_width = 0;
  // 3, 4, 5. The blocks are collected, and each is read for the composite
  // as the walk finds it (the composite pass). Each block is read as the
  // writing pass reads it (the caret takes no part in the composite), and
  // the readings are kept within a bound: blocks are written from the last,
  // so a block's text is unchanged when its turn comes and need not be read
  // again. Blocks out of document order, or beyond the bound, are read
  // again. Only the dialogs read the property object: the other commands
  // collect without folding every block into it.
  const bool linear = exchange->select_mode == 1;
  edit_area_s area{};
  if (linear) {
    const edx_select_s& range = exchange->selection[0];
    area = {range.start_column, range.start_line, range.end_column, range.end_line};
  }
  const int caret_x = linear ? exchange->caret_column : -1, caret_y = linear ? exchange->caret_line : -1;
  thread_kept_room<hs_reading_book, reading_book_room> holder(KEPT_READING_BOOK_BYTES);
  hs_reading_book& kept = holder.room();
  kept.clear();
  // What each kept block's style goes over, found while its reading is in
  // the buffer: the writing pass sets the reading back with the style on.
  std::vector<inline_styled_range_s> ranges;
  style_reading_s reading{&style, &composite, &kept, &ranges, linear, linear ? &area : nullptr, caret_x, caret_y};
  const bool dialog_command = function == fn::FONT_PROPERTIES || function == fn::FONT_INLINE_FILL_PROPERTIES;
  if (!dialog_command) properties = nullptr;
  style_reading = inline_state::reads_blocks_in_walk() ? &reading : nullptr;
  const int collected = create_block_array(1);
  style_reading = nullptr;
  properties = owned_properties.get();
  if (collected < 0) return collected;
  if (count == 0) {
    mb::ok(format::instance(), it::MESSAGE_NO_BLOCK_FRAME);
    return ERROR_CANCEL;
  }
  // Blocks the walk did not read in order (a reading that failed, records
  // taken out again) are all read here, as if none had been.
  if (!reading.in_order || reading.read != count) {
    kept.clear();
    ranges.clear();
    std::memset(&composite, 0, sizeof composite);
    reading.keeping = true;
    reading.folded = false;
    reading.memo = hs_composite_memo_s{};
    reading.read = 0;
  }
  for (int i = reading.read; i < count; ++i)
    if (const int read = read_block_for_style(&reading, i); read < 0) return read;
  const bool folded = reading.folded;
  if (linear && !folded) return ERROR_RANGE;
  // 6, 7.
  const char* used = text;
  if (const int chosen = style_text(function, text, &used); chosen != 0) return chosen;
  if (const int changed = change_composite(function, used, &composite); changed < 0) return changed;
  // 8, 9.
  // The readings hold the caret where the first pass found it.
  if (linear && (exchange->caret_column != caret_x || exchange->caret_line != caret_y)) kept.clear();
  return write_styled_blocks(&style, &composite, linear, linear ? &area : nullptr, &kept, &ranges);
}

int html_inline::write_styled_blocks(html_style* style, css_inline_s* composite, bool linear, const void* given_area,
                                     const hs_reading_book* kept, const std::vector<inline_styled_range_s>* ranges) {
  const auto* area = static_cast<const edit_area_s*>(given_area);
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  if (linear) exchange->reset_select(0);
  int code_width = 0;
  if (linear && (parameters.get_parameter("CodeWidth", &code_width) < 0 || code_width < 80)) code_width = 0;
  int end_x = -1, end_y = -1, start_x = -1, start_y = -1;
  const int caret_x = exchange->caret_column, caret_y = exchange->caret_line;
  // The blocks' writes are gathered: neighbours go to the document as one.
  // What was gathered is written before any return.
  segment_batch batch(exchange);
  auto stop = [&batch](int rc) {
    batch.flush();
    return rc;
  };
  // A style that names no text or measure puts the same masks on every
  // block: they are worked out once.
  hs_attribute_s keep{}, add{};
  const bool shared_masks = html_style::shared_style_masks(composite, &keep, &add) == 0;
  const size_t kept_count = kept && ranges && ranges->size() == kept->size() ? kept->size() : 0;
  for (int i = count - 1; i >= 0; --i) {
    const inline_record_s* r = entry(i);
    edit_area_s content{};
    if (static_cast<size_t>(i) < kept_count) {
      // A kept reading is set back with the style on, or takes it a run
      // of one set at a time.
      const inline_styled_range_s range = (*ranges)[static_cast<size_t>(i)];
      const bool styled = range.start < range.end;
      const int set = shared_masks && styled
                          ? style->set_reading(*kept, static_cast<size_t>(i), keep, add, range.start, range.end)
                          : style->set_reading(*kept, static_cast<size_t>(i));
      if (set < 0) return stop(set);
      if (styled && !shared_masks &&
          style->apply_composite_style_to_reading(composite, range.start, range.end, *kept, static_cast<size_t>(i)) !=
              0)
        style->apply_composite_style(composite, range.start, range.end);
      content = {r->content_start_x, r->content_start_y, r->content_end_x, r->content_end_y};
    } else {
      style->reset();
      access.parse.set_data_range(r->tag_start_x, r->tag_start_y, -1, -1);
      style->flags &= ~HS_ATOMS_REFUSED;
      const sgml_parse_text_runs runs(&access.parse);
      if (const int added = style->add_block(&content, linear ? const_cast<edit_area_s*>(area) : nullptr,
                                             linear ? caret_x : -1, linear ? caret_y : -1);
          added < 0)
        return stop(added);
      if (style->flags & HS_ATOMS_REFUSED) return stop(ERROR_OVERFLOW);
    }
    if (static_cast<size_t>(i) >= kept_count) {
      int s = 0, e = 0;
      const int selected = linear ? style->get_select_positions(&s, &e) : 0;
      const inline_styled_range_s range = styled_range(*style, linear, selected, s, e);
      if (range.start < range.end) style->apply_composite_style(composite, range.start, range.end);
    }
    pool.reset();
    hs_coding_s coding{};
    coding.column = content.start_x;
    coding.indent = r->tag_start_x;
    coding.code_width = code_width;
    const int coded = style->get_coded_block(&pool, nullptr, &coding, 0, -1, -1);
    if (coded < 0) return stop(coded);
    // The batch copies the text: the pool's own is handed as it stands.
    const std::string_view text(pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "",
                                static_cast<size_t>(pool.get_pool_size()));
    int change = 0;
    if (const int written = batch.write(content, text, &change); written < 0) return stop(written);
    if (!linear) continue;
    if (end_y >= 0)
      end_y += change;
    else if (coding.select_end_line >= 0) {
      end_y = content.start_y + coding.select_end_line;
      end_x = coding.select_end_column;
    }
    if (coding.select_start_line >= 0) {
      start_y = content.start_y + coding.select_start_line;
      start_x = coding.select_start_column;
    } else if (i == 0 && start_y < 0) {
      start_x = content.start_x;
      start_y = content.start_y;
    }
  }
  if (const int written = batch.flush(); written < 0) return written;
  const int closed = exchange->transaction_close();
  if (it::severe(closed)) return closed;
  if (linear && start_y >= 0 && end_y >= 0) {
    int x = start_x, y = start_y;
    if (access.parse.next_non_tag_element(&x, &y) == 0 && !edit_data_exchange::is_point_before(end_x, end_y, x, y)) {
      start_x = x;
      start_y = y;
    }
    exchange->set_select(start_x, start_y, end_x, end_y, 1, 0);
    exchange->set_caret_position(end_x, end_y);
  }
  exchange->update_window_as_required(1);
  return 0;
}

// ---- The armed style ----

int html_inline::arm_style_reset(font_arm_s* arm) {
  if (arm == nullptr) return ERROR_PARAMETER;
  std::memset(arm, 0, sizeof *arm);
  arm->column = -1;
  arm->line = -1;
  return 0;
}

int html_inline::arm_style(edit_data_exchange* given, int function, font_arm_s* arm, const char* text) {
  if (given == nullptr || arm == nullptr) return ERROR_PARAMETER;
  // 1.
  if (arm->column != given->caret_column || arm->line != given->caret_line) {
    arm_style_reset(arm);
    arm->column = given->caret_column;
    arm->line = given->caret_line;
  }
  // 2.
  switch (function) {
    case fn::FONT_COLOR_LIST:
      if (text == nullptr) return ERROR_PARAMETER;
      copy_text(arm->color, sizeof arm->color, text);  // at most 63 characters
      return 0;
    case fn::FONT_FACE_LIST:
      if (text == nullptr) return ERROR_PARAMETER;
      copy_text(arm->font_family, sizeof arm->font_family, text);  // at most 127
      return 0;
    case fn::FONT_SIZE_LIST: {
      if (text == nullptr) return ERROR_PARAMETER;
      uint32_t size = 0;
      if (const int read = inline_font_size_value(text, &size); read < 0) return read;
      arm->font_size = size;
      return 0;
    }
    case fn::FONT_STYLE_ALL_UPPER: arm->text_transform = it::keyword(2); return 0;
    case fn::FONT_STYLE_ALL_LOWER: arm->text_transform = it::keyword(3); return 0;
    case fn::FONT_STYLE_BOLD: arm->font_weight = it::keyword(2); return 0;
    case fn::FONT_STYLE_ITALIC: arm->font_style = it::keyword(2); return 0;
    case fn::FONT_STYLE_OVERLINE: arm->decoration_line = it::keyword(3); return 0;
    case fn::FONT_STYLE_SMALL_CAPS: arm->font_variant = it::keyword(2); return 0;
    case fn::FONT_STYLE_STRIKE: arm->decoration_line = it::keyword(2); return 0;
    case fn::FONT_STYLE_SUPER: arm->vertical_align = it::keyword(6); return 0;
    case fn::FONT_STYLE_SUB: arm->vertical_align = it::keyword(5); return 0;
    case fn::FONT_STYLE_UNDER: arm->decoration_line = it::keyword(1); return 0;
    case fn::FONT_PROPERTIES: return arm_font_dialog(arm);
    default: return 0;
  }
}

namespace {

// Armed value words use 0 for "not armed", the pages -1.
uint32_t shown(uint32_t armed) { return armed == 0 ? it::NOT_SET : armed; }
uint32_t armed(uint32_t shown_value) {
  return shown_value == it::NOT_SET || shown_value == it::MIXED ? 0 : shown_value;
}
void armed_text(char* field, size_t size, const char* text) {
  copy_text(field, size, sgml_dialog::is_default(text) || std::strncmp(text, "(mixed", 6) == 0 ? "" : text);
}

}  // namespace

int html_inline::arm_font_dialog(font_arm_s* arm) {
  html_element values;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  css_font_page* font = css_font_page::create_page(&values);
  css_spacing_page* spacing = css_spacing_page::create_page(&values);
  sheet.pages[0] = font;
  sheet.pages[1] = spacing;
  if (font == nullptr || spacing == nullptr) return ERROR_CONDITION;
  copy_text(font->color, 64, arm->color[0] ? arm->color : "(default)");
  copy_text(font->font_family, 128, arm->font_family[0] ? arm->font_family : "(default)");
  copy_text(font->decoration_color, 64, arm->decoration_color[0] ? arm->decoration_color : "(default)");
  font->font_size = shown(arm->font_size);
  font->font_style = shown(arm->font_style);
  font->font_variant = shown(arm->font_variant);
  font->font_weight = shown(arm->font_weight);
  font->text_decoration_line = shown(arm->decoration_line);
  font->text_decoration_style = shown(arm->decoration_style);
  font->text_transform = shown(arm->text_transform);
  font->vertical_align = shown(arm->vertical_align);
  spacing->letter_spacing = shown(arm->letter_spacing);
  spacing->word_spacing = shown(arm->word_spacing);
  spacing->line_height = shown(arm->line_height);
  copy_text(sheet.caption, sizeof sheet.caption, "New Inline Font Properties");
  const int opened = sheet.open();
  if (opened < 0) return opened;
  armed_text(arm->color, sizeof arm->color, font->color);
  armed_text(arm->font_family, sizeof arm->font_family, font->font_family);
  armed_text(arm->decoration_color, 64, font->decoration_color);
  arm->font_size = armed(font->font_size);
  arm->font_style = armed(font->font_style);
  arm->font_variant = armed(font->font_variant);
  arm->font_weight = armed(font->font_weight);
  arm->decoration_line = armed(font->text_decoration_line);
  arm->decoration_style = armed(font->text_decoration_style);
  arm->text_transform = armed(font->text_transform);
  arm->vertical_align = armed(font->vertical_align);
  arm->letter_spacing = armed(spacing->letter_spacing);
  arm->word_spacing = armed(spacing->word_spacing);
  arm->line_height = armed(spacing->line_height);
  return 0;
}

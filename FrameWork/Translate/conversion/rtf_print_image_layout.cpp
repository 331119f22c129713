// RTF to print image: paragraphs on the character grid. Twips into columns
// and lines, the start and end of paragraphs and lines, placing words with
// line breaking and carried glued text, tab stops with their leaders, and
// paragraph borders drawn with characters.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "FrameWork/Translate/conversion/rtf_print_image_words.h"

namespace {

// Half an inch. do_tab uses this spacing when no stop lies to the right of the position.
constexpr int RPI_DEFAULT_TAB = 720;
// After this many negative indents do_left_indent adds a last message and stays silent.
constexpr int RPI_NEGATIVE_INDENT_REPORTS = 16;

bool rpi_is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Rounds up for positive values, so text never starts left of its twip position: 250 twips at 120
// per column give (250 + 119) / 120 = 3. Without a state or a known width a column counts 120
// twips.
int rtf_to_print_image::twips_to_columns(int twips) const {
  const int width = states.empty() || states.back().char_width == 0 ? 120 : states.back().char_width;
  if (twips > 0) return int(std::min<int64_t>((int64_t(twips) + width - 1) / width, RPI_LINE_SIZE));
  // Rounded down for zero and below.
  return twips / width - (twips % width != 0 ? 1 : 0);
}

// Whole lines, plus one more if the remainder reaches the limit of the scaling option. For a
// height of 240 the limits are 180, 120, 60 and 1 twips for options 1 to 4; other values drop the
// remainder. So 300 twips are two lines with option 3 and one with option 2.
int rtf_to_print_image::twips_to_lines(int height, int twips) const {
  const int h = height > 0 ? height : 240;
  const int q = twips / h;
  const int r = twips - q * h;
  bool extra = false;
  switch (options.vertical_scaling) {
    case 1: extra = r >= h / 4 + h / 2; break;
    case 2: extra = r >= h / 2; break;
    case 3: extra = r >= h / 4; break;
    case 4: extra = r != 0; break;
    default: break;
  }
  return q + (extra ? 1 : 0);
}

// An empty cell holds 0 and not a space, so the search also stops where the text ends. If nothing
// but spaces is found, the column given comes back.
int rtf_to_print_image::first_text_column(const char16_t* line, int column) const {
  for (int c = std::max(column, 0); c < RPI_LINE_SIZE - 1; ++c)
    if (line[c] != u' ') return c;
  return column;
}

// Writes the grid out and empties it.
int rtf_to_print_image::flush_grid() {
  // state().line is the number of lines in use, so that many are written. On failure the grid and
  // the line number stay as they were.
  if (const int result = image.write_lines(state().line); result < 0) return result;
  image.clear_page();
  state().line = 0;
  return 0;
}

// The line buffer into the grid at the state's line, then emptied.
int rtf_to_print_image::write_line_buffer() {
  rpi_state_s& s = state();
  char16_t* line = line_text();
  uint32_t* words = line_words();
  int result = 0;
  // A buffer whose first cell is 0 counts as empty, and a line off the page is not copied. The
  // buffer is emptied in both cases.
  if (line[0] != 0 && s.line >= 0 && s.line < image.page_lines) {
    const int at = std::clamp(s.cell_left, 0, image.page_width - 1);
    result = image.layer_section(line, words, s.line, at);
  }
  // Done even if the copy failed, so the next line does not start on old text.
  std::fill(line, line + RPI_LINE_SIZE + 1, char16_t(0));
  std::fill(words, words + RPI_LINE_SIZE + 1, 0u);
  return result;
}

void rtf_to_print_image::set_width() {
  rpi_state_s& s = state();
  // Outside a table the twips are given and the columns follow from them; in a cell the columns
  // are given and the twips follow. word_add tests both, so they must be set together.
  if (!s.in_table) {
    s.width_twips = s.line_width_twips - s.right_indent;
    s.width = twips_to_columns(s.width_twips);
  } else {
    s.width = s.cell_right - s.cell_left - twips_to_columns(s.right_indent);
    s.width_twips = s.char_width * s.width;
  }
}

int rtf_to_print_image::paragraph_begin(int flag) {
  rpi_state_s& s = state();
  // 1. A page break, or the vertical space before the paragraph.
  if ((s.page_break_before && flag == 1) || (s.section_break & 0x10000)) {
    // The break asked for by \sect is carried out here, at the start of the next paragraph.
    flags |= RPI_HARD_PAGE;
    if (const int result = page_end(true); result < 0) return result;
    // Cleared once the page is made, or the next paragraph would break again.
    state().section_break = 0;
  } else {
    // The space after the last paragraph and the space before this one add up, in 64 bits because
    // two large values would overflow. A line begun by \line belongs to the same paragraph and
    // gets no space.
    const int64_t space = int64_t(s.space_after_pending) + s.space_before;
    if (space != 0 && s.after_line_break == 0) {
      // A sum too large for an int becomes -1, which the next test treats like a space of a page
      // or more: it is reported and one line is used.
      int lines = space > INT32_MAX / 2 || space < INT32_MIN / 2 ? -1 : twips_to_lines(s.font_size, int(space));
      if (lines < 0 || lines >= image.page_lines - 1) {
        add_message(5014);
        lines = 1;
      }
      if (s.line + lines >= image.page_lines - 1) {
        const int old_line = s.line;
        if (const int result = flush_grid(); result < 0) return result;
        lines = std::max(old_line + lines - image.page_lines, 0);
      }
      state().line += lines;
    }
  }
  // 2.
  state().space_after_pending = 0;
  // 3. A new page begins with its header.
  if (image.page_started && options.insert_headers_and_footers == 1 && state().layer == 0) {
    // Lines already on the grid are written first, so that the header starts on an empty one.
    if (state().line > 0)
      if (const int result = flush_grid(); result < 0) return result;
    if (const int result = header_write(); result < 0) return result;
  }
  rpi_state_s& t = state();
  // 4. The line width.
  int width = 0;
  // Each source is tried while the width is still not positive: section, page, document, the
  // default option and lastly seven inches.
  if (t.section_page_width) width = t.section_page_width - t.section_margin_left - t.section_margin_right;
  if (width <= 0 && t.page_width) width = t.page_width - t.margin_right - t.margin_left;
  if (width <= 0 && document_page_width) width = document_page_width - 1440;
  if (width <= 0) xString::pv_to_twips(options.default_page_width, &width);
  if (width <= 0) width = 10080;
  t.line_width_twips = width;
  // 5.-7. Width of a column, indents.
  t.char_width = char_width();
  // position counts twips and column counts cells. Both move along with the text, so every change
  // of one needs the other.
  t.position = t.left_indent;
  t.column = t.left_indent ? twips_to_columns(t.left_indent) : 0;
  // The flag holds for one paragraph and is cleared as it is used.
  if (flags & RPI_NO_FIRST_INDENT) {
    flags &= ~RPI_NO_FIRST_INDENT;
  } else if (t.first_indent != 0 && t.after_line_break == 0) {
    // The first indent is relative to the left one. Left 720 and first -360 give position 360,
    // which is column 3 at 120 twips; a negative sum becomes 0.
    t.position = std::max(t.first_indent + t.left_indent, 0);
    t.column = t.position > 0 ? std::min((t.position + t.char_width - 1) / t.char_width, RPI_LINE_SIZE) : 0;
  }
  // The last cell of the line buffer stays free for the closing zero.
  t.column = std::clamp(t.column, 0, RPI_LINE_SIZE - 1);
  // 8.-10.
  t.text_start = t.column;
  // Needs char_width from above, and the test below needs the width it sets.
  set_width();
  if (t.text_start >= t.width) {
    // With the indent at or past the right edge no text would fit, so the paragraph starts at
    // column 0.
    add_message(5013);
    t.text_start = t.column = t.position = 0;
  }
  // 11. A hanging indent gets a stop at the left indent.
  if (t.first_indent < 0 && t.tab_count == 0) tab_stop_add(1, t.left_indent, 0);
  // 12.-14.
  t.tab_count = 0;
  // -1 means that no tab has been met on this line, so alignment works from text_start.
  t.align_from = -1;
  t.tab_pending = 0;
  if (t.top_border.active)
    if (const int result = border_top_write(&t.top_border); result < 0) return result;
  // Cleared last, because word_add and do_tab start the paragraph as long as it is set.
  state().paragraph_pending = 0;
  state().after_line_break = 0;
  return 0;
}

// The next line after a break starts at the left indent.
int rtf_to_print_image::next_line_after_break() {
  // Wrapped lines start at the left indent without the first-line indent, which is what makes a
  // hanging indent hang. Just the body, layer 0, is flushed; header and footer layers keep their
  // lines until they are copied onto a page.
  rpi_state_s& s = state();
  ++s.line;
  if (s.layer == 0 && s.line >= image.page_lines - 1)
    if (const int result = flush_grid(); result < 0) return result;
  rpi_state_s& t = state();
  t.position = t.left_indent;
  t.column = std::clamp(t.left_indent ? twips_to_columns(t.left_indent) : 0, 0, RPI_LINE_SIZE - 1);
  t.text_start = t.column;
  t.align_from = -1;
  set_width();
  return 0;
}

// Writes the word's units from the state's column on.
int rtf_to_print_image::place_word_units(int count) {
  rpi_state_s& s = state();
  char16_t* line = line_text();
  uint32_t* words = line_words();
  std::string overwritten;
  bool chain_placed = false;
  // Stops before the last cell, so the line keeps its closing zero; units beyond that are not
  // placed.
  for (int n = 0; n < count && s.column < RPI_LINE_SIZE - 1; ++n, ++s.column) {
    const int at = s.column;
    // Text already in the cell is collected for message 5024. Spaces do not count, since indents
    // and tabs leave them there.
    if (line[at] != 0 && line[at] != u' ' && overwritten.size() < 254) overwritten += char(line[at] & 0xFF);
    line[at] = word[n];
    uint32_t value = word_attributes[n];
    // A nonzero word attribute belongs to text that word_add moved down from the line above, and
    // it must keep its old formatting. Zero means the formatting of the state.
    const bool own = value != 0;
    if (!own) value = (word[n] == u' ' && s.word_underline) ? PI_PLAIN : s.attributes;
    if (!own && !chain_placed && image.first_message) {
      // The messages since the last word point at this cell.
      image.message_list().set_object_link(image.last_message, value);
      value = image.first_message;
      image.first_message = image.last_message = 0;
      chain_placed = true;
    }
    words[at] = value;
  }
  if (!overwritten.empty()) add_message(5024, overwritten.c_str());
  if (image.first_message && count > 0) {
    // Messages still waiting, for instance because the cells had attributes of their own, are put
    // in front of the word's first cell in the same way.
    const int first = std::max(s.column - count, 0);
    image.message_list().set_object_link(image.last_message, words[first]);
    words[first] = image.first_message;
    image.first_message = image.last_message = 0;
  }
  return 0;
}

// Places one word, taken from run or, if that is null, from the reader's current token. It starts
// a waiting paragraph, collects text for a tab, and may finish the line first. Errors are
// negative; 0 also covers text that was dropped.
int rtf_to_print_image::word_add(const char16_t* run, int run_length) {
  rpi_state_s& s0 = state();
  // 1.
  if (s0.deleted_hidden || s0.hidden) return 0;
  // Tested after the hidden text has been turned away, so text that is not shown cannot start a
  // paragraph.
  if (s0.paragraph_pending)
    if (const int result = paragraph_begin(s0.after_line_break); result < 0) return result;
  rpi_state_s& s = state();
  // 2. The word as UTF-16.
  int n = 0;
  if (run) {
    n = std::min(run_length, RPI_WORD_SIZE);
    std::copy(run, run + n, word);
  } else if (reader->kind == RTF_TOKEN_SPACE) {
    // A space token counts as one space even if its length is 0.
    n = std::min(std::max(reader->length, 1), RPI_WORD_SIZE);
    std::fill(word, word + n, u' ');
  } else {
    // Runs longer than the word buffer are placed a word's worth at a time.
    for (int from = 0; from < reader->length;) {
      // One byte may become 24 units, so a piece of this size fits the buffer even at worst.
      const int piece = std::min(reader->length - from, RPI_WORD_SIZE / 24);
      char16_t units[RPI_WORD_SIZE / 24 * 24 + 1];
      const int count = word_to_unicode(reader->text + from, piece, units);
      if (count < 0) return count;
      // A token of one piece goes on below as the word. With several pieces each goes through
      // word_add by itself, n stays 0, and the call ends after the loop.
      if (from == 0 && piece == reader->length) {
        n = count;
        std::copy(units, units + count, word);
        break;
      }
      if (const int result = word_add(units, count); result < 0) return result;
      from += piece;
    }
    if (n == 0) return 0;
  }
  word[n] = 0;
  // Zero marks units that take the state's attributes when they are placed.
  std::fill(word_attributes, word_attributes + n + 1, 0u);
  if (n == 0) return 0;
  // 3. A second word beginning with a no-break space is dropped.
  if (word[0] == 0x00A0) {
    // The mark is cleared as the word is dropped, so of three such words in a row the first and
    // the third are placed.
    if (s.nbsp_word) {
      s.nbsp_word = 0;
      return 0;
    }
    s.nbsp_word = 1;
  } else {
    s.nbsp_word = 0;
  }
  // 4.
  add_pending_message();
  // Bit 0x10 records that the right-to-left text was reported; \ltrch clears bit 0 and leaves this
  // one.
  if (word[0] != u' ' && s.direction_flags != 0 && !(s.direction_flags & 0x10)) {
    add_message(5101);
    s.direction_flags |= 0x10;
  }
  if (s.layer == 0 && word[0] != u' ') flags |= RPI_TEXT_ON_BODY;
  char16_t* line = line_text();
  uint32_t* words = line_words();
  // 5. The indent before the first word becomes spaces.
  if (s.column == s.text_start && s.column != 0) {
    // An empty cell ends the text of a line, and a 0 in column 0 makes write_line_buffer skip the
    // whole line. Cells already filled, for example by a tab leader, are kept.
    for (int c = s.column; c >= 0; --c)
      if (line[c] == 0) {
        line[c] = u' ';
        words[c] = PI_PLAIN;
      }
  }
  // 6. Text after a right, centred or decimal stop is collected.
  if (!s.flowing) {
    // The place of this text depends on its full length, so it waits here until the next tab or
    // the end of the line places it through line_end.
    char16_t* collected = tab_text[s.layer].data();
    uint32_t* collected_words = tab_attributes[s.layer].data();
    for (int k = 0; k < n && s.tab_text_length < RPI_LINE_SIZE - 1; ++k) {
      collected[s.tab_text_length] = word[k];
      collected_words[s.tab_text_length] = s.attributes;
      ++s.tab_text_length;
    }
    collected[s.tab_text_length] = 0;
    // Text that nears the page width or passes the line width cannot wait: it is placed now and
    // what follows flows on behind it.
    if (s.tab_text_length + 20 > image.page_width || s.tab_text_length > s.width) {
      s.column = tab_text_place(s.tab_column);
      if (s.column > s.tab_column) s.position = s.char_width * s.column;
      s.flowing = 1;
    }
    return 0;
  }
  // 7. May the line break before this word?
  int64_t w = int64_t(n) * s.char_width;
  bool may_break = false;
  // Both measures have to hold, because twips and columns are rounded differently.
  const bool fits = s.position + w <= s.width_twips && s.column + n <= s.width;
  // A break at column 0 would add an empty line and gain no room.
  if (s.column == 0) {
    may_break = false;
  } else if (line[s.column - 1] == u' ' || s.column + n >= image.page_width) {
    may_break = true;
  } else if (fits) {
    may_break = false;
  } else if (word[0] == u' ' || line[s.column - 1] == 0) {
    // Spaces do not start a new line of their own; they stay at the end of the full one.
    may_break = false;
  } else {
    int space = s.column - 1;
    while (space >= 0 && line[space] != u' ') --space;
    // The word follows text without a space between, as after a change of font. For "see foo" and
    // the word "bar" the column is 7 and the space is at 3, so 3 units are glued and "foobar"
    // starts the next line.
    const int glued = s.column - 1 - space;
    // Without a space there is nowhere to split, and the joined word must fit the page and the
    // word buffer.
    if (space >= 0 && glued + n < image.page_width && glued + n <= RPI_WORD_SIZE) {
      // The glued text goes along with the word.
      std::move_backward(word, word + n + 1, word + n + 1 + glued);
      std::move_backward(word_attributes, word_attributes + n + 1, word_attributes + n + 1 + glued);
      for (int k = 0; k < glued; ++k) {
        word[k] = line[space + 1 + k];
        // The attributes go along, so that the moved part keeps its own formatting on the next
        // line.
        word_attributes[k] = words[space + 1 + k];
        line[space + 1 + k] = 0;
        words[space + 1 + k] = 0;
      }
      s.column -= glued;
      // Column and twips go back together, as if the glued text had not been placed yet.
      s.position -= glued * s.char_width;
      n += glued;
      w = int64_t(n) * s.char_width;
      may_break = true;
    }
  }
  // In this mode a table cell keeps its text on one line.
  if (s.in_table && options.table_financial_mode == 1) may_break = false;
  // 8. The line is full: finish it.
  if ((s.width_twips < s.position + w || s.width < s.column + n) && may_break) {
    image.trim_line(line, words);
    if (!s.tab_pending) {
      const int c = first_text_column(line, s.align_from == -1 ? s.text_start : s.align_from);
      // Left-aligned lines need no work, nor do those whose text starts within ten columns of the
      // right edge. Starting at align_from keeps what stands before the last tab in place.
      if (c + 10 < s.width && s.alignment != 1 && s.alignment != 0)
        image.align_text(line, words, c, s.width, s.alignment, 0);
    }
    if (const int result = write_line_buffer(); result < 0) return result;
    if (const int result = next_line_after_break(); result < 0) return result;
  }
  rpi_state_s& t = state();
  // 9.-12.
  t.position = int32_t(std::min<int64_t>(t.position + w, INT32_MAX / 2));
  return place_word_units(n);
}

// With flag 0 just the text waiting for a tab stop is placed and the line stays open, as do_tab
// and \pard need it. With 1 the line is also aligned and written to the grid, and the next one
// begins.
int rtf_to_print_image::line_end(int flag) {
  rpi_state_s& s = state();
  // 1. Pending tab text is placed.
  if (!s.flowing && s.tab_pending) {
    int c = s.tab_column;
    if (s.in_table) c = std::min(c, s.width);
    s.column = tab_text_place(c);
    // The twips are corrected if the text ran past its stop; otherwise they already stand at the
    // stop.
    if (s.tab_column < s.column) s.position = s.column * s.char_width;
    s.flowing = 1;
    s.tab_pending = 0;
  }
  if (flag == 0) return 0;
  char16_t* line = line_text();
  uint32_t* words = line_words();
  image.trim_line(line, words);
  // A single decimal stop in a cell lines up its contents without a tab character, unless the cell
  // is right-aligned or centred.
  if (s.in_table && s.cell_decimal_tab != 0 && s.alignment != 2 && s.alignment != 4) {
    s.position = s.cell_decimal_tab;
    s.column = twips_to_columns(s.cell_decimal_tab);
    image.align_text(line, words, 0, s.column, 5, 0);
  } else if (s.alignment != 1 && s.alignment != 3 && s.alignment != 0) {
    // Justified text, alignment 3, is left out here but not in word_add: lines that wrapped are
    // spread out and the last line of a paragraph is not.
    image.align_text(line, words, first_text_column(line, s.align_from == -1 ? s.text_start : s.align_from),
                     s.width, s.alignment, 0);
  }
  if (const int result = write_line_buffer(); result < 0) return result;
  ++state().line;
  // The last line of the grid stays free: with 60 page lines the flush comes when line reaches 59.
  if (state().layer == 0 && state().line + 1 >= image.page_lines) return flush_grid();
  return 0;
}

int rtf_to_print_image::page_end(bool form_feed) {
  // Pages are made by the body; a break inside a header or footer is dropped.
  if (state().layer != 0) return 0;
  // 1. Text still on the line buffer goes onto the page; an empty buffer adds
  // no line, so a break right after a paragraph leaves no blank line.
  if (line_text()[0] != 0)
    if (const int result = line_end(1); result < 0) return result;
  // 2. The page's lines.
  if (const int result = flush_grid(); result < 0) return result;
  // 3. Padding to the page depth.
  const int64_t pad = int64_t(options.page_depth_pad_lines) - (int64_t(image.lines_written) - image.page_start_lines);
  if (pad > 0) {
    // The grid is empty by now, so these are blank lines, written in portions because the grid
    // holds no more than page_lines. With a depth of 66 and 50 lines written since the page began,
    // 16 are added; the footer comes after them.
    for (int64_t left = pad; left > 0;) {
      const int count = int(std::min<int64_t>(left, image.page_lines));
      if (const int result = image.write_lines(count); result < 0) return result;
      left -= count;
    }
    image.clear_page();
    state().line = 0;
  }
  // 4.
  if (const int result = footer_write(); result < 0) return result;
  // 5.-6. The footer's lines, then the form-feed line.
  if (const int result = flush_grid(); result < 0) return result;
  if (form_feed) {
    const char16_t feed[2] = {u'\f', 0};
    const uint32_t plain[2] = {PI_PLAIN, 0};
    if (const int result = image.write_line(feed, plain); result < 0) return result;
    // Counted before page_start_lines is set, so the form feed belongs to the page that ends and
    // does not shorten the padding of the next.
    ++image.lines_written;
  }
  // 7. The next page.
  if (image.section_page_number < INT32_MAX) ++image.section_page_number;
  if (image.page_number < INT32_MAX) ++image.page_number;
  image.page_start_lines = image.lines_written;
  // The header is not written here but by paragraph_begin, when the next page really gets a
  // paragraph.
  image.page_started = 1;
  return 0;
}

// A header or footer group begins: its text flows into a layer of its own
// until the group closes.
int rtf_to_print_image::header_footer_begin() {
  const rpi_words_s& w = rpi_words();
  const uint32_t code = reader->code;
  // A new header or footer can change which layers apply, so choose_header_footer_layers must
  // decide again.
  header_footer_flags &= ~RPI_HF_LAYERS_CHOSEN;
  struct kind_s {
    uint32_t word;
    int layer;
    // The range of layers to empty. \header clears 2 to 4, so it also takes the place of earlier
    // first, left and right headers, while \headerl clears just its own layer 3.
    int first_cleared, last_cleared;
    uint32_t flag;
  };
  // furniture: header, headerl, headerr, headerf, footer, footerl, footerr, footerf
  const kind_s kinds[8] = {
      {w.furniture[0], 3, 2, 4, RPI_HF_HEADER},       {w.furniture[1], 3, 3, 3, RPI_HF_HEADER_LEFT},
      {w.furniture[2], 4, 4, 4, RPI_HF_HEADER_RIGHT}, {w.furniture[3], 2, 2, 2, RPI_HF_HEADER_FIRST},
      {w.furniture[4], 6, 5, 7, RPI_HF_FOOTER},       {w.furniture[5], 6, 6, 6, RPI_HF_FOOTER_LEFT},
      {w.furniture[6], 7, 7, 7, RPI_HF_FOOTER_RIGHT}, {w.furniture[7], 5, 5, 5, RPI_HF_FOOTER_FIRST},
  };
  const kind_s* kind = nullptr;
  for (const kind_s& k : kinds)
    if (k.word == code) kind = &k;
  if (!kind) return 0;
  // Clearing works on the image's current layer, so that is switched for each one and restored
  // afterwards.
  const int body_layer = image.layer;
  for (int l = kind->first_cleared; l <= kind->last_cleared; ++l) {
    if (const int result = image.set_buffer_pointers(l); result < 0) return result;
    image.layer = l;
    image.clear_page();
  }
  image.layer = body_layer;
  header_footer_flags |= kind->flag;
  switch (kind->flag) {
    case RPI_HF_HEADER: image.left_right_headers = 0; break;
    case RPI_HF_HEADER_FIRST: image.first_header = 1; break;
    case RPI_HF_HEADER_LEFT:
    case RPI_HF_HEADER_RIGHT: image.left_right_headers = 1; break;
    case RPI_HF_FOOTER: image.left_right_footers = 0; break;
    case RPI_HF_FOOTER_FIRST: image.first_footer = 1; break;
    default: image.left_right_footers = 1; break;
  }
  rpi_state_s& s = state();
  s.layer = kind->layer;
  if (const int result = image.set_buffer_pointers(kind->layer); result < 0) return result;
  image.layer = kind->layer;
  // The layer's line buffer may still hold text from an earlier header or footer of this kind.
  std::fill(lines[kind->layer].begin(), lines[kind->layer].end(), char16_t(0));
  std::fill(line_attributes[kind->layer].begin(), line_attributes[kind->layer].end(), 0u);
  s.line = 0;
  // A break waiting from \sect is meant for the body and must not act on the first paragraph of
  // the header.
  s.section_break = 0;
  return 0;
}

// The layers used on ordinary pages: a right header or footer given alone
// (without facing pages) stands for every page.
void rtf_to_print_image::choose_header_footer_layers() {
  // The choice stands until header_footer_begin clears this flag.
  if (header_footer_flags & RPI_HF_LAYERS_CHOSEN) return;
  // The layers that \header and \footer fill, and with them the left ones.
  header_layer = 3;
  footer_layer = 6;
  const bool facing = (header_footer_flags & RPI_HF_FACING_PAGES) != 0;
  if (!(header_footer_flags & (RPI_HF_HEADER | RPI_HF_HEADER_LEFT)) && (header_footer_flags & RPI_HF_HEADER_RIGHT) &&
      !facing) {
    header_layer = 4;
    // Must be off here, or odd and even pages would still be told apart and even ones would not be
    // sure to get the one header there is.
    image.left_right_headers = 0;
  }
  if (!(header_footer_flags & (RPI_HF_FOOTER | RPI_HF_FOOTER_LEFT)) && (header_footer_flags & RPI_HF_FOOTER_RIGHT) &&
      !facing) {
    footer_layer = 7;
    image.left_right_footers = 0;
  }
  header_footer_flags |= RPI_HF_LAYERS_CHOSEN;
}

// Copies the lines of a header or footer layer onto the page at the
// record's line, with the page numbers filled in.
int rtf_to_print_image::copy_layer_onto_page(int from_layer) {
  const int count = std::clamp(image.line_count[from_layer], 0, image.page_lines);
  if (count == 0) return 0;
  const int width = image.page_width;
  // A copy is needed because image.text points at one layer at a time, and because page numbers
  // are filled in here; the layer itself stays unchanged for the next page.
  std::vector<char16_t> run(size_t(width) + 1);
  std::vector<uint32_t> run_words(size_t(width) + 1);
  for (int l = 0; l < count; ++l) {
    if (const int result = image.set_buffer_pointers(from_layer); result < 0) return result;
    const char16_t* row = image.text + size_t(l) * size_t(width);
    const uint32_t* row_words = image.attributes + size_t(l) * size_t(width);
    int length = 0;
    // Stops one short of the width, which leaves room for the closing zero.
    while (length < width - 1 && row[length] != 0) {
      run[size_t(length)] = row[length];
      run_words[size_t(length)] = row_words[length] ? row_words[length] : PI_PLAIN;
      ++length;
    }
    run[size_t(length)] = 0;
    run_words[size_t(length)] = 0;
    if (const int result = image.set_buffer_pointers(0); result < 0) return result;
    if (state().line + 1 >= image.page_lines)
      if (const int result = flush_grid(); result < 0) return result;
    // An empty row copies nothing, but the line still advances, so blank lines inside a header are
    // kept.
    if (length > 0) {
      image.insert_page_numbers(run.data(), run_words.data());
      if (const int result = image.layer_section(run.data(), run_words.data(), state().line, 0); result < 0)
        return result;
    }
    ++state().line;
  }
  return count;
}

int rtf_to_print_image::header_write() {
  if (options.insert_headers_and_footers != 1) return 0;
  choose_header_footer_layers();
  // A first-page header goes before the others. With left and right headers, odd pages take layer
  // 4 and even pages the ordinary layer 3.
  int from = header_layer;
  if (image.section_page_number == 1 && image.first_header) from = 2;
  else if (image.left_right_headers && (image.section_page_number & 1)) from = 4;
  const int copied = copy_layer_onto_page(from);
  if (copied < 0) return copied;
  if (copied > 0) state().line += 2;  // two blank lines below the header
  // Tells paragraph_begin that this page has its header, even if the layer was empty.
  image.page_started = 0;
  return 0;
}

int rtf_to_print_image::footer_write() {
  if (options.insert_headers_and_footers != 1) return 0;
  choose_header_footer_layers();
  int from = footer_layer;
  if (image.section_page_number == 1 && image.first_footer) from = 5;
  else if (image.left_right_footers && (image.page_number & 1)) from = 7;
  // Tested before the blank lines are added, so a page without a footer does not get them.
  if (std::clamp(image.line_count[from], 0, image.page_lines) == 0) return 0;
  state().line += 2;  // two blank lines above the footer
  if (state().line + 1 >= image.page_lines)
    if (const int result = flush_grid(); result < 0) return result;
  const int copied = copy_layer_onto_page(from);
  return copied < 0 ? copied : 0;
}

int rtf_to_print_image::paragraph_end(uint32_t code) {
  const rpi_words_s& w = rpi_words();
  // An empty paragraph is started too, so that its space, border and blank line appear.
  if (state().paragraph_pending)
    if (const int result = paragraph_begin(1); result < 0) return result;
  if (const int result = line_end(1); result < 0) return result;
  if (code == w.page) {
    flags |= RPI_HARD_PAGE;
    if (const int result = page_end(true); result < 0) return result;
  }
  rpi_state_s& s = state();
  if (code == w.par) {
    if (s.bottom_border.active)
      if (const int result = border_bottom_write(&s.bottom_border); result < 0) return result;
    // A paragraph that ended with a flushed grid leaves no space at the top of the next page.
    state().space_after_pending = state().line != 0 ? state().space_after : 0;
  }
  rpi_state_s& t = state();
  t.tab_kind = 1;
  t.tab_leader = 0;
  t.tab_fill_char = ' ';
  // The stops themselves stay for the next paragraph. A count of 0 makes its first \tx or \li
  // clear them.
  t.tab_count = 0;
  // Tells the next paragraph_begin to leave out the space before and the first-line indent.
  if (code == w.line) t.after_line_break = 1;
  flags &= ~RPI_TEXT_ON_BODY;
  // The next paragraph starts with its first text or tab, so formatting words read until then
  // still count for it.
  t.paragraph_pending = 1;
  t.flowing = 1;
  t.column = 0;
  t.position = 0;
  return 0;
}

// Keeps the stops sorted by position, with kind 0 marking the end; do_tab relies on both. The
// kinds are 1 left, 2 right, 4 centred and 5 decimal.
int rtf_to_print_image::tab_stop_add(int kind, int position, uint32_t leader_word) {
  rpi_state_s& s = state();
  const rpi_words_s& w = rpi_words();
  char leader = ' ';
  if (leader_word == w.tldot) leader = '.';
  else if (leader_word == w.tleq) leader = '=';
  else if (leader_word == w.tlhyph || leader_word == w.tlth) leader = '-';
  else if (leader_word == w.tlul) leader = '_';
  int at = 0;
  while (at < RPI_TAB_STOPS && s.tabs[at].kind != 0 && s.tabs[at].position < position) ++at;
  if (at < RPI_TAB_STOPS && s.tabs[at].kind != 0 && s.tabs[at].position == position) {
    // A second stop at the same place changes the first instead of using up another entry.
    s.tabs[at].kind = kind;
    return 0;
  }
  // Tested before the move, which would push the last stop out of the array. The callers ignore
  // the error, so a stop beyond the limit is left out.
  if (s.tabs[RPI_TAB_STOPS - 1].kind != 0) return ERROR_OVERFLOW;
  std::move_backward(s.tabs + at, s.tabs + RPI_TAB_STOPS - 1, s.tabs + RPI_TAB_STOPS);
  s.tabs[at] = {position, kind, leader};
  return 0;
}

int rtf_to_print_image::do_tx() {
  rpi_state_s& s = state();
  const int position = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  if (position < 0) return 0;
  // The first \tx of a paragraph replaces the inherited stops instead of adding to them.
  if (s.tab_count == 0) std::fill(s.tabs, s.tabs + RPI_TAB_STOPS, rpi_tab_stop_s{});
  tab_stop_add(s.tab_kind, position, s.tab_leader);
  // A stop that do_left_indent added by itself does not count as an earlier one.
  const bool first = s.tab_count == 0 || (s.tab_count == 1 && s.implicit_tab);
  // Holds while the decimal stop is the only one given for the cell. \tqdec\tx1440 sets 1440;
  // another \tx then finds it nonzero and sets it back to 0.
  s.cell_decimal_tab = s.cell_decimal_tab == 0 && s.tab_kind == 5 && first && s.in_table ? position : 0;
  // \tqr, \tldot and the like apply to one stop, so kind and leader go back to left and blank.
  s.tab_leader = 0;
  s.tab_fill_char = ' ';
  s.tab_kind = 1;
  ++s.tab_count;
  return 0;
}

int rtf_to_print_image::do_left_indent() {
  rpi_state_s& s = state();
  int value = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  if (value < 0) {
    // Negative indents count as 0. The sixteenth brings both messages, and after it they stop.
    value = 0;
    ++negative_indent_count;
    if (negative_indent_count <= RPI_NEGATIVE_INDENT_REPORTS) add_message(5006);
    if (negative_indent_count == RPI_NEGATIVE_INDENT_REPORTS) add_message(5007);
  }
  s.left_indent = value;
  if (value > 0 && no_tab_at_indent == 0) {
    if (s.tab_count == 0) std::fill(s.tabs, s.tabs + RPI_TAB_STOPS, rpi_tab_stop_s{});
    // With a hanging indent the tab after a number should end where the text begins, so the indent
    // serves as a stop.
    tab_stop_add(s.tab_kind, value, s.tab_leader);
    s.implicit_tab = 1;
    s.tab_leader = 0;
    s.tab_fill_char = ' ';
    ++s.tab_count;
  }
  return 0;
}

int rtf_to_print_image::do_tab() {
  if (state().paragraph_pending)
    if (const int result = paragraph_begin(0); result < 0) return result;
  // Text collected for an earlier stop is placed first, since it can move the position from which
  // the next stop is sought.
  if (const int result = line_end(0); result < 0) return result;
  rpi_state_s& s = state();
  // 2. The stop reached.
  int target = 0;
  const rpi_tab_stop_s* stop = nullptr;
  for (const rpi_tab_stop_s& candidate : s.tabs) {
    if (candidate.kind == 0) break;
    // The stops are sorted, so the first one beyond the position is the nearest. A stop exactly at
    // the position is passed over.
    if (candidate.position > s.position) {
      stop = &candidate;
      break;
    }
  }
  if (stop) {
    s.tab_kind = stop->kind;
    s.tab_fill_char = stop->leader ? stop->leader : ' ';
    target = stop->position;
  } else {
    s.tab_kind = 1;
    s.tab_fill_char = ' ';
    // The next multiple of 720: from 800 the tab goes to 1440, and from exactly 720 also to 1440.
    target = s.position < 0 ? 0 : (s.position / RPI_DEFAULT_TAB + 1) * RPI_DEFAULT_TAB;
  }
  // 3.
  s.position = target;
  int column = target > 0 ? std::min((target + s.char_width - 1) / s.char_width, RPI_LINE_SIZE) : 0;
  // Rounding can put the stop on the current column; a tab still moves on by at least one.
  if (column <= s.column) column = s.column + 1;
  column = std::min(column, RPI_LINE_SIZE - 2);
  // 4.-5. The leader.
  s.tab_fill_attribute =
      (s.attributes & PI_UNDERLINE_MASK) && s.word_underline == 0 ? (s.attributes & PI_UNDERLINE_MASK) : PI_PLAIN;
  char16_t* line = line_text();
  uint32_t* words = line_words();
  if (s.tab_kind == 1) {
    // Runs back from the stop to the nearest filled cell, so text before the tab is not
    // overwritten. For other stops the leader waits for tab_text_place, which knows where the text
    // will begin.
    for (int c = column - 1; c >= 0 && line[c] == 0; --c) {
      line[c] = char16_t(uint8_t(s.tab_fill_char));
      words[c] = s.tab_fill_attribute;
    }
  }
  s.column = column;
  // 6.-7.
  s.tab_column = s.column;
  s.tab_text_length = 0;
  s.align_from = -1;
  if (s.tab_kind == 1) {
    // Just the text behind the tab is aligned later. Centred lines are the exception and move as a
    // whole.
    if (s.alignment != 4) s.align_from = s.tab_column;
    s.flowing = 1;
    s.tab_pending = 0;
  } else {
    // From here word_add collects the text until line_end places it.
    s.flowing = 0;
    s.tab_pending = 1;
  }
  return 0;
}

int rtf_to_print_image::list_tab() {
  rpi_state_s& s = state();
  // Bit 0 is set by \pard and cleared by \fi. Without a first indent of its own, or with one not
  // left of the left indent, a single space takes the tab's place.
  if ((s.para_flags & 1u) || s.first_indent >= s.left_indent) {
    const char16_t space = u' ';
    return word_add(&space, 1);
  }
  return do_tab();
}

// Places the collected text around its stop and fills the gap before it with the leader. e is the
// number of units that go left of the stop, lowered where the text would run into what is already
// on the line. Returns the column after the text, which may lie past the stop.
int rtf_to_print_image::tab_text_place(int stop_column) {
  rpi_state_s& s = state();
  char16_t* line = line_text();
  uint32_t* words = line_words();
  char16_t* text = tab_text[s.layer].data();
  uint32_t* text_words = tab_attributes[s.layer].data();
  int last = RPI_LINE_SIZE - 2;
  while (last >= 0 && (line[last] == 0 || line[last] == u' ')) --last;
  // The first free column: the search passes over trailing spaces, so the leader can cover them.
  const int start = last + 1;
  int length = s.tab_text_length;
  const int a = stop_column;
  int e = 0;
  if (s.tab_kind == 2) {
    // With start 5 and stop 20, 8 units begin at 12 and end at the stop. 18 units do not fit, so
    // they begin at 5 and end at 23.
    e = a >= length + start ? length : a - start;
    // A lone sign, such as a bullet, with its stop two columns on is put at the start with a space
    // behind it, so it ends at the stop without a gap before it.
    if (length == 1 && !rpi_is_digit(text[0]) && a == last + 3) {
      text[1] = u' ';
      text_words[1] = PI_PLAIN;
      text[2] = 0;
      length = 2;
      e = 2;
    }
  } else if (s.tab_kind == 5) {
    // Without a digit the whole text goes left of the stop. Otherwise the count ends after the
    // first run of digits and commas: for "$1,234.50" g is 6, and the point stands on the stop.
    int g = length;
    int first_digit = 0;
    while (first_digit < length && !rpi_is_digit(text[first_digit])) ++first_digit;
    if (first_digit < length) {
      g = first_digit;
      while (g < length && (rpi_is_digit(text[g]) || text[g] == u',')) ++g;
    }
    // Here the point comes before the first digit, so the digits cannot be used to find it.
    if (length > 0 && text[0] == u'.') g = 0;
    if (length > 1 && text[0] == u'(' && text[1] == u'.') g = 1;
    e = a < last + g + 1 ? a - start : g;
  } else {
    // Half the text goes before the stop; an odd unit falls to the right.
    e = length / 2;
    if (a < e + start) e = a - start;
  }
  const int from = std::max(a - e, 0);
  for (int c = std::max(start, 0); c < from && c < RPI_LINE_SIZE - 1; ++c) {
    line[c] = char16_t(uint8_t(s.tab_fill_char));
    words[c] = s.tab_text_attribute;
  }
  int c = from;
  for (int k = 0; k < length && c < RPI_LINE_SIZE - 1; ++k, ++c) {
    line[c] = text[k];
    words[c] = text_words[k];
  }
  // Emptied for the next stop, which collects into the same buffer.
  std::fill(text, text + RPI_LINE_SIZE + 1, char16_t(0));
  s.tab_text_length = 0;
  return c;
}

int rtf_to_print_image::border_top_write(rpi_border_s* border) {
  rpi_state_s& s = state();
  char16_t draw = char16_t(uint8_t(border->character & 0xFF));
  // A plain line of 60 twips or more is drawn as a double one.
  if (draw == u'-' && border->width > 59) draw = u'=';
  if (draw) {
    char16_t* line = line_text();
    uint32_t* words = line_words();
    for (int c = 0; c < std::min(s.width, RPI_LINE_SIZE - 1); ++c) {
      line[c] = draw;
      words[c] = PI_PLAIN;
    }
    // write_line_buffer starts at the cell's left edge, but the border starts at column 0. The
    // edge is put back before the result is tested, so a failure does not leave it changed.
    const int saved_left = s.cell_left;
    s.cell_left = 0;
    const int result = write_line_buffer();
    state().cell_left = saved_left;
    if (result < 0) return result;
    ++state().line;
    if (state().layer == 0 && state().line + 2 >= image.page_lines)
      if (const int flushed = flush_grid(); flushed < 0) return flushed;
  }
  rpi_state_s& t = state();
  const int spacing = std::max(border->spacing, 0);
  if (spacing + t.line + 2 >= image.page_lines) {
    const int beyond = std::max(t.line + spacing - image.page_lines, 0);
    if (const int result = flush_grid(); result < 0) return result;
    state().line = beyond;
  } else {
    t.line += spacing;
  }
  // paragraph_begin draws an active border, so this keeps it from being drawn again.
  border->active = 0;
  border->spacing = 0;
  return 0;
}

// At the bottom the spacing lies between text and border, so it is added first, and the line is
// then drawn by border_top_write.
int rtf_to_print_image::border_bottom_write(rpi_border_s* border) {
  rpi_state_s& s = state();
  const int spacing = std::max(border->spacing, 0);
  if (spacing + s.line + 2 >= image.page_lines) {
    const int beyond = std::max(s.line + spacing - image.page_lines, 0);
    if (const int result = flush_grid(); result < 0) return result;
    state().line = beyond;
  } else {
    s.line += spacing;
  }
  rpi_border_s drawn = *border;
  // The copy has no spacing, or it would be added a second time below the line. Because the copy
  // is what gets switched off, the caller's border is reset separately.
  drawn.spacing = 0;
  const int result = border_top_write(&drawn);
  border->active = 0;
  border->spacing = 0;
  return result;
}

int rtf_to_print_image::paragraph_word() {
  const rpi_words_s& w = rpi_words();
  rpi_state_s& s = state();
  const uint32_t code = reader->code;
  const int value = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  if (code == w.pard) {
    // Text waiting for a tab is placed before the stop's kind and the other settings it depends on
    // are reset.
    if (const int result = line_end(0); result < 0) return result;
    rpi_state_s& t = state();
    t.left_indent = t.right_indent = t.first_indent = t.space_before = t.space_after = 0;
    t.alignment = 1;
    t.page_break_before = 0;
    // Sets bit 0 again, which list_tab reads as no \fi since \pard.
    t.para_flags = 0xFFFFFFFFu;
    std::fill(t.tabs, t.tabs + RPI_TAB_STOPS, rpi_tab_stop_s{});
    t.implicit_tab = t.tab_count = 0;
    t.tab_kind = 1;
    t.cell_decimal_tab = 0;
    t.flowing = 1;
    // \pard can come in the middle of a line; the column moves past the text already there, so
    // that what follows does not overwrite it.
    const char16_t* line = line_text();
    while (t.column < RPI_LINE_SIZE - 1 && line[t.column] != 0) ++t.column;
  } else if (code == w.fi) {
    s.first_indent = value;
    s.para_flags &= ~1u;
  } else if (code == w.li) {
    return do_left_indent();
  } else if (code == w.ri) {
    s.right_indent = value;
  } else if (code == w.sb) {
    s.space_before = value;
  } else if (code == w.sa) {
    s.space_after = value;
  } else if (code == w.ql) {
    s.alignment = 1;
  } else if (code == w.qr) {
    s.alignment = 2;
  } else if (code == w.qj) {
    s.alignment = 3;
  } else if (code == w.qc) {
    s.alignment = 4;
  } else if (code == w.pagebb) {
    // Headers and footers have no pages of their own, so the setting is left out there.
    if (s.layer == 0) s.page_break_before = 1;
  } else if (code == w.s) {
    if (value == 1 && reader->styles.size() > 1) {
      // The breaks are injected as RTF, so they pass through the reader and paragraph_end like
      // words of the document.
      for (const rtf_style_s& style : reader->styles)
        if (style.number == 1 && style.scheme != 0) reader->inject_text("\\par\\page\\par\\par");
    }
  } else if (code == w.par || code == w.line || code == w.column || code == w.page) {
    return paragraph_end(code);
  } else if (code == w.sect) {
    // A paragraph still open ends; the page break waits for the next
    // paragraph, so the new section's \sbknone can still cancel it.
    if (!s.paragraph_pending)
      if (const int result = paragraph_end(code); result < 0) return result;
    state().section_break |= 0x10000;
    return 0;
  } else if (code == w.tab) {
    return do_tab();
  } else if (code == w.tldot || code == w.tleq || code == w.tlhyph || code == w.tlth || code == w.tlul) {
    // Kept as the code of the word; tab_stop_add turns it into a character.
    s.tab_leader = code;
  } else if (code == w.tqr) {
    s.tab_kind = 2;
  } else if (code == w.tqc) {
    s.tab_kind = 4;
  } else if (code == w.tqdec) {
    s.tab_kind = 5;
  } else if (code == w.tx) {
    return do_tx();
  } else if (code == w.list_tab) {
    return list_tab();
  }
  return 0;
}

int rtf_to_print_image::border_word() {
  const rpi_words_s& w = rpi_words();
  rpi_state_s& s = state();
  const uint32_t code = reader->code;
  if (code == w.shp) {
    // The whole group is passed over, as a shape in hidden text must not be drawn.
    if (s.deleted_hidden || s.hidden) return reader->skip_group();
    // Reset for the outermost shape; shapes nested inside it share the mark.
    if (shape_depth == 0) metafile_placed = 0;
    ++shape_depth;
    const int result = process_shape();
    // Lowered before the result is returned, so a failed shape does not leave the depth too high.
    --shape_depth;
    return result;
  }
  if (s.deleted_hidden || s.hidden) return 0;
  const int value = reader->parameter == RTF_NO_PARAMETER ? 0 : reader->parameter;
  if (code == w.brdrt || code == w.brdrb || code == w.brdrl || code == w.brdrr) {
    // The width and style words that follow do not name a side, so it is remembered for them.
    s.border_side = code;
    return 0;
  }
  if (code == w.box) {
    s.top_border.active = s.bottom_border.active = 1;
    return 0;
  }
  // Left and right borders give null here: their style words are recognised but draw nothing.
  rpi_border_s* side = s.border_side == w.brdrt     ? &s.top_border
                       : s.border_side == w.brdrb   ? &s.bottom_border
                       : s.border_side == w.clbrdrt ? &s.cell_top_border
                       : s.border_side == w.clbrdrb ? &s.cell_bottom_border
                                                    : nullptr;
  const bool cell_side = s.border_side == w.clbrdrt || s.border_side == w.clbrdrb;
  if (cell_side && code == w.brdrhair && options.table_financial_mode == 1) return 0;
  if (code == w.brdrw) {
    if (side) side->width = value;
    return 0;
  }
  if (code == w.brsp) {
    // From twips to whole lines of the current font size: 480 at 240 gives 2, and less than one
    // line gives 0. It goes to both borders, whichever side was named.
    const int spacing = value / (s.font_size > 0 ? s.font_size : 240);
    s.top_border.spacing = s.bottom_border.spacing = spacing;
    return 0;
  }
  // -1 means that the word is no border style, while 0 is \brdrnone, which must still reach the
  // side to switch it off.
  int draw = -1;
  if (code == w.brdrnone) draw = 0;
  else if (code == w.brdrdot) draw = '.';
  for (uint32_t dash : w.border_dash)
    if (code == dash) draw = '-';
  for (uint32_t twice : w.border_double)
    if (code == twice) draw = '=';
  for (uint32_t wave : w.border_wave)
    if (code == wave) draw = '/';
  if (draw < 0 || !side) return 0;
  side->character = draw;
  side->active = draw != 0 ? 1 : 0;
  return 0;
}

// page_image: alignment inside a line buffer (left, right, justified,
// centred, decimal) and inside a block of the current layer, trimming a line
// and filling in page-number placeholders.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_roman.h"
#include "FrameWork/Translate/conversion/page_image.h"

namespace {

// Rearranges text in place in rows of cells, each a UTF-16 unit paired with an attribute word that
// has to move with it. The line methods work on caller buffers of page_width cells, while
// align_block_vertically works on the grid of the current layer. A null unit ends a line for a
// reader coming from the left, so the code fills the gaps it opens in front of text with plain
// spaces, and trim_line brings a whole line into that form. insert_page_numbers scans only up to
// the first null, so inner nulls have to be filled before it runs.
constexpr int PI_GAP_SLOTS = 200;

// A blank with any attribute other than plain counts as content here, so a row holding only
// specially marked spaces still belongs to the block being moved.
bool pi_blank_cell(char16_t c, uint32_t word) {
  return (c == 0 || c == u' ' || c == 0x00A0) && (word == 0 || word == PI_PLAIN);
}

// A space that carries underline bits counts as text.
bool pi_is_text(char16_t c, uint32_t word) { return !(c == 0 || c == u' ') || (word & PI_UNDERLINE_MASK); }

struct pi_gap_s {
  int position;  // index in the compacted text of the gap's space
  // Length of the word before the gap, doubled after a sentence end, plus the length of the word
  // behind it.
  int weight;
  int order;
};

// The compacted text from `from` up to `end` (exclusive): each run of spaces
// reduced to one. Gaps are collected for justification.
void pi_compact(const char16_t* line, const uint32_t* words, int from, int end, std::vector<char16_t>* out_text,
                std::vector<uint32_t>* out_words) {
  bool in_space = false;
  for (int n = from; n < end; ++n) {
    // Underlined blanks are copied one by one, because folding them would shorten a visible
    // underline.
    const bool space = (line[n] == u' ' || line[n] == 0) && !(words[n] & PI_UNDERLINE_MASK);
    if (space) {
      if (in_space) continue;
      in_space = true;
      out_text->push_back(u' ');
      // The first space of a run gives its attribute word to the gap that is left; an unset word
      // becomes PI_PLAIN.
      out_words->push_back(words[n] ? words[n] : PI_PLAIN);
    } else {
      in_space = false;
      out_text->push_back(line[n]);
      out_words->push_back(words[n]);
    }
  }
}

}  // namespace

// Mode 1 packs the text to the left, 2 moves it to the right, 3 justifies, 4 centres and 5 lines
// up a decimal point; other modes change nothing. The columns run from start_column up to, but not
// including, end_column and are clamped to the page. Both buffers must hold page_width cells,
// because the end of the text is searched for from the page's last cell, not from end_column.
int page_image::align_text(char16_t* line, uint32_t* line_attributes, int start_column, int end_column, int mode,
                           char16_t alignment_char) {
  if (!line || !line_attributes) return ERROR_PARAMETER;
  if (end_column <= start_column) return ERROR_SOFT;
  start_column = std::max(start_column, 0);
  end_column = std::min(end_column, page_width);
  if (end_column <= start_column) return ERROR_SOFT;
  // The text ends at its last character that is not a plain space.
  int text_end = page_width;
  while (text_end > 0 && !pi_is_text(line[text_end - 1], line_attributes[text_end - 1])) --text_end;
  if (text_end == 0) return 0;
  int first = start_column;
  while (first < text_end && !pi_is_text(line[first], line_attributes[first])) ++first;
  // With only blanks from start_column on, the packing modes reset those cells to null, while
  // modes 2 and 5 leave the line as it is.
  if ((mode == 1 || mode == 3 || mode == 4) && first >= text_end) {
    std::fill(line + start_column, line + page_width, char16_t(0));
    std::fill(line_attributes + start_column, line_attributes + page_width, 0u);
    return 0;
  }
  if (first >= text_end) return 0;
  // The modes read from these copies, since source and target cells overlap in the line itself.
  const std::vector<char16_t> old_text(line, line + page_width);
  const std::vector<uint32_t> old_words(line_attributes, line_attributes + page_width);

  auto clear_span = [&](int from, int to) {
    for (int n = std::max(from, 0); n < std::min(to, page_width); ++n) {
      line[n] = 0;
      line_attributes[n] = 0;
    }
  };
  auto space_span = [&](int from, int to) {
    for (int n = std::max(from, 0); n < std::min(to, page_width); ++n) {
      line[n] = u' ';
      line_attributes[n] = PI_PLAIN;
    }
  };
  auto put_at = [&](int at, const std::vector<char16_t>& t, const std::vector<uint32_t>& w) {
    for (size_t n = 0; n < t.size() && at + int(n) < page_width; ++n) {
      line[at + n] = t[n];
      line_attributes[at + n] = w[n];
    }
  };

  switch (mode) {
    case 1:
    case 3:
    case 4: {
      std::vector<char16_t> compact;
      std::vector<uint32_t> words;
      pi_compact(old_text.data(), old_words.data(), first, text_end, &compact, &words);
      // The old text is wiped first because the compacted text can be shorter and would leave its
      // tail behind.
      clear_span(start_column, text_end);
      const int length = int(compact.size());
      const int span = end_column - start_column;
      // Text that already fills the span or is longer is not spread; it is put at start_column and
      // may run past end_column.
      if (mode == 3 && length < span) {
        // Weights: the words either side of each gap, a sentence end counting double.
        std::vector<pi_gap_s> gaps;
        int word_start = 0;
        // The extra pass at n == length closes the last word, so that its length is added to the
        // gap before it.
        for (int n = 0; n <= length; ++n) {
          if (n < length && compact[n] != u' ') continue;
          const int word_length = n - word_start;
          if (!gaps.empty()) gaps.back().weight += word_length;
          if (n < length) {
            const bool sentence = word_length > 0 && xString::is_sentence_delimiter(compact[n - 1]);
            const int previous_length = sentence ? 2 * word_length : word_length;
            // Past PI_GAP_SLOTS no further gap is recorded; the weight goes to the last one, and
            // later spaces keep their single width.
            if (int(gaps.size()) < PI_GAP_SLOTS) gaps.push_back({n, previous_length, int(gaps.size())});
            else gaps.back().weight += previous_length;
          }
          word_start = n + 1;
        }
        // A single word has no gap to widen and stays at the left.
        if (!gaps.empty()) {
          std::vector<int> extra(gaps.size(), 0);
          std::vector<size_t> order(gaps.size());
          for (size_t n = 0; n < order.size(); ++n) order[n] = n;
          std::stable_sort(order.begin(), order.end(),
                           [&](size_t a, size_t b) { return gaps[a].weight < gaps[b].weight; });
          // Missing spaces are dealt out one at a time, lightest gap first, going round until none
          // is left. "a bb ccc" has 8 cells and gaps of weight 3 and 5; for a span of 11 the first
          // gap gets two extra spaces and the second gets one.
          for (int missing = span - length, k = 0; missing > 0; --missing, ++k) ++extra[order[k % order.size()]];
          std::vector<char16_t> spread;
          std::vector<uint32_t> spread_words;
          size_t gap = 0;
          for (int n = 0; n < length; ++n) {
            spread.push_back(compact[n]);
            spread_words.push_back(words[n]);
            if (gap < gaps.size() && gaps[gap].position == n) {
              spread.insert(spread.end(), size_t(extra[gap]), u' ');
              // Added spaces take the attribute word of the gap's own space, so an underlined gap
              // stays underlined over its full width.
              spread_words.insert(spread_words.end(), size_t(extra[gap]), words[n]);
              ++gap;
            }
          }
          compact.swap(spread);
          words.swap(spread_words);
        }
      }
      if (mode == 4 && length < span) {
        // An odd remainder goes to the right: 7 characters in a span of 10 get one cell before
        // them and two after.
        const int shift = (span - length) / 2;
        space_span(start_column, start_column + shift);
        put_at(start_column + shift, compact, words);
        clear_span(start_column + shift + length, end_column);
      } else {
        put_at(start_column, compact, words);
      }
      return 0;
    }
    case 2: {
      // Text that reaches or passes end_column is already as far right as this mode takes it.
      if (text_end >= end_column) return 0;
      const int shift = end_column - text_end;
      // Everything from start_column on moves by the same distance, so inner spacing is kept. Text
      // ending before column 6 with end_column 10 moves by 4.
      for (int n = text_end - 1; n >= start_column; --n) {
        line[n + shift] = old_text[n];
        line_attributes[n + shift] = old_words[n];
      }
      space_span(start_column, start_column + shift);
      return 0;
    }
    case 5: {
      std::vector<char16_t> body(old_text.begin() + first, old_text.begin() + text_end);
      std::vector<uint32_t> body_words(old_words.begin() + first, old_words.begin() + text_end);
      bool dollar = false;
      uint32_t dollar_word = 0;
      // A dollar sign followed by a space is split off and stays at start_column, while the amount
      // behind it is aligned by itself.
      if (body.size() >= 2 && body[0] == u'$' && body[1] == u' ') {
        dollar = true;
        dollar_word = body_words[0];
        size_t skip = 1;
        while (skip < body.size() && body[skip] == u' ') ++skip;
        body.erase(body.begin(), body.begin() + long(skip));
        body_words.erase(body_words.begin(), body_words.begin() + long(skip));
      }
      const int length = int(body.size());
      int point = length;
      bool at_end = false;
      // Without a given character the point is the first full stop or, if a digit or comma comes
      // first, the end of that run. In "1,234 x" it is 5, the cell just behind the number.
      if (alignment_char == 0) {
        for (int n = 0; n < length; ++n) {
          if (body[n] == u'.') {
            point = n;
            break;
          }
          if ((body[n] >= u'0' && body[n] <= u'9') || body[n] == u',') {
            int e = n;
            while (e < length && ((body[e] >= u'0' && body[e] <= u'9') || body[e] == u',')) ++e;
            point = e;
            break;
          }
        }
      } else {
        point = -1;
        for (int n = 0; n < length; ++n) {
          // A closing bracket also serves as the alignment point, whichever of the two comes
          // first.
          if (body[n] == alignment_char || body[n] == u')') {
            point = n;
            break;
          }
        }
        if (point < 0) at_end = true;
      }
      // The point lands on end_column itself: "12.50" has its point at 2, so with end_column 20 it
      // starts at 18 and ends before 23.
      const int place = at_end ? end_column - length : end_column - point;
      const int lands = place + length;
      // The checks come before the first write, so text that does not fit between start_column,
      // the dollar sign and the page edge leaves the line untouched.
      if (place < start_column + (dollar ? 1 : 0) || length + (dollar ? 1 : 0) >= lands || lands > page_width)
        return 0;
      // Spaces are laid over both the old and the new extent, so nothing of the old text shows
      // beside the moved body.
      space_span(start_column, std::max(text_end, lands));
      put_at(place, body, body_words);
      if (dollar) {
        line[start_column] = u'$';
        line_attributes[start_column] = dollar_word;
      }
      return 0;
    }
    default: return 0;
  }
}

// Mode 1 centres the block and other modes move it to the bottom. Lines and columns are half-open
// ranges, and cells outside the columns are not touched.
int page_image::align_block_vertically(int mode, int first_line, int end_line, int first_column, int end_column) {
  if (!text || !attributes) return ERROR_CONDITION;
  first_line = std::max(first_line, 0);
  end_line = std::min(end_line, page_lines);
  first_column = std::max(first_column, 0);
  end_column = std::min(end_column, page_width);
  // The layer's line count grows to cover the block even when nothing is moved below.
  line_count[layer] = std::max(line_count[layer], end_line);
  if (end_line - first_line < (mode == 1 ? 3 : 2) || end_column <= first_column) return 0;
  int last = -1;
  for (int l = end_line - 1; l >= first_line && last < 0; --l) {
    for (int c = first_column; c < end_column; ++c) {
      const size_t at = size_t(l) * page_width + c;
      if (!pi_blank_cell(text[at], attributes[at])) {
        last = l;
        break;
      }
    }
  }
  if (last < 0 || last == end_line - 1) return 0;
  const int target = mode == 1 ? end_line - 1 - (end_line - 1 - last) / 2 : end_line - 1;
  const int shift = target - last;
  if (shift <= 0) return 0;
  const size_t span = size_t(end_column - first_column);
  // Rows are copied from the bottom up, because going down would overwrite rows that have not been
  // moved yet.
  for (int l = last; l >= first_line; --l) {
    const size_t from = size_t(l) * page_width + first_column;
    const size_t to = size_t(l + shift) * page_width + first_column;
    memcpy(text + to, text + from, span * 2);
    memcpy(attributes + to, attributes + from, span * 4);
  }
  for (int l = first_line; l < first_line + shift; ++l) {
    const size_t from = size_t(l) * page_width + first_column;
    std::fill(text + from, text + from + span, char16_t(u' '));
    std::fill(attributes + from, attributes + from + span, PI_PLAIN);
  }
  return 0;
}

// Afterwards the line has no null before its end and no plain trailing spaces, and its last cell
// is null, so at most page_width - 1 cells carry text.
int page_image::trim_line(char16_t* line, uint32_t* line_attributes) {
  if (!line || !line_attributes || page_width <= 0) return ERROR_PARAMETER;
  int n = page_width - 1;
  line[n] = 0;
  line_attributes[n] = 0;
  // An underlined space or a no-break space stops the trimming and stays as text.
  for (--n; n >= 0 && (line[n] == 0 || (line[n] == u' ' && !(line_attributes[n] & PI_UNDERLINE_MASK))); --n) {
    line[n] = 0;
    line_attributes[n] = 0;
  }
  for (; n >= 0; --n) {
    if (line[n] == 0) {
      line[n] = u' ';
      line_attributes[n] = PI_PLAIN;
    }
  }
  return 0;
}

// Replaces each placeholder by its number, which may take several cells. Text behind it moves
// right, and the length stays at most page_width - 1.
int page_image::insert_page_numbers(char16_t* line, uint32_t* line_attributes) {
  if (!line || !line_attributes || page_width <= 0) return ERROR_PARAMETER;
  int length = 0;
  while (length < page_width - 1 && line[length] != 0) ++length;
  for (int n = 0; n < length; ++n) {
    const char16_t c = line[n];
    if (c < 0xF300 || c > 0xF33F) continue;
    // Bits 3 and 4 choose the counter and the low three bits the style: 0xF30A gives counter kind
    // 1 and style 2. Bit 0x8000 in number_format makes its own low bits override the style of
    // every placeholder.
    const int counter_kind = (c >> 3) & 3;
    const int value = counter_kind == 1 ? fixed_counter : counter_kind == 2 ? page_number : section_page_number;
    const int style = (number_format & 0x8000) ? (number_format & 7) : (c & 7);
    char number[64] = {};
    switch (style) {
      case 1: std::snprintf(number, sizeof number, "- %d -", value); break;
      case 2:
      case 3:
        // The letter conversion is handed a count from zero, so page 1 goes in as 0.
        xString::int_to_alpha(value - 1, number);
        if (style == 3)
          for (char* p = number; *p; ++p)
            if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
        break;
      case 4:
      case 5:
        xString::int_to_roman(value, number);
        if (style == 4)
          for (char* p = number; *p; ++p)
            if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
        break;
      default: std::snprintf(number, sizeof number, "%d", value); break;
    }
    const int digits = int(strlen(number));
    // The rest of the line moves right; what would pass the last cell is cut.
    const int room = page_width - 1 - length;
    // The placeholder's own cell takes the first character, so only the others need room. When
    // room is short the number is cut, not the text behind it: "123" with one free cell becomes
    // "12".
    const int grow = std::min(digits - 1, room);
    const uint32_t word = line_attributes[n];
    if (grow > 0) {
      memmove(line + n + 1 + grow, line + n + 1, size_t(length - n - 1) * 2);
      memmove(line_attributes + n + 1 + grow, line_attributes + n + 1, size_t(length - n - 1) * 4);
      length += grow;
    }
    const int written = std::min(digits, grow + 1);
    for (int k = 0; k < written; ++k) {
      line[n + k] = char16_t(uint8_t(number[k]));
      line_attributes[n + k] = word;
    }
    // A conversion that gave no text leaves a question mark, so the placeholder code does not
    // reach the output.
    if (written < 1) line[n] = u'?';
    n += std::max(written, 1) - 1;
  }
  return 0;
}

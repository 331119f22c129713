// List markers: the number and style a list item takes from its list
// container, the marker's text for each list-style code, and the marker
// object placed left of the item (or at its start, the item moving right,
// when it stands in no list).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_measure.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_roman.h"

namespace {

// Numbers a list item, builds its marker text and stores the marker as a render object in the
// item's chain. list_marker_open takes the number from the list container's counter, or from the
// level 0 counter when there is none, and has list_marker_text turn it into characters. Those
// characters are measured in the item's font, and the object is then inserted, given its area
// entry and linked. The counters advance before the text is built, so an item whose style yields
// no text still uses up a number.
constexpr char16_t MARKER_IMPLIED = 0x25CF, MARKER_DISC = 0x2022, MARKER_CIRCLE = 0x25CB, MARKER_SQUARE = 0x25AA;
constexpr char16_t GREEK_LOWER_ALPHA = 0x03B1, GREEK_UPPER_ALPHA = 0x0391, HEBREW_ALEF = 0x05D0;
constexpr int GREEK_LETTERS = 24, GREEK_SKIPPED_AFTER = 17, HEBREW_LETTERS = 9;
// How far left of the item its marker stands: bullets, then numbers.
constexpr int32_t MARKER_BULLET_OFFSET = 240, MARKER_NUMBER_OFFSET = 160;
// An item in no list moves right by this much.
constexpr int32_t MARKER_NO_LIST_INDENT = 240;

// The n-th Greek letter (1 to 24) after the final sigma's place is skipped.
char16_t greek_letter(int n, bool upper) {
  n = std::clamp(n, 1, GREEK_LETTERS);
  // The 17th letter is rho (0x03B1 + 16 = 0x03C1). The 18th skips 0x03C2, the final sigma, and
  // gives 0x03C3; the capitals have an unassigned code at the same place.
  return static_cast<char16_t>((upper ? GREEK_UPPER_ALPHA : GREEK_LOWER_ALPHA) + n - 1 + (n > GREEK_SKIPPED_AFTER ? 1 : 0));
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

// Returns the number of units without the terminator, or 0 for a code that has no marker text.
// Either output may be null; a wide buffer must hold LIST_MARKER_TEXT_SIZE units, because the
// whole array is copied.
int compose::list_marker_text(int code, int number, char* text, char16_t* wide) {
  char ascii[LIST_MARKER_TEXT_SIZE] = "";
  char16_t units[LIST_MARKER_TEXT_SIZE] = {};
  int count = 0;
  auto from_ascii = [&] {
    // Stops one unit short of the array's end to leave room for the terminator. The cast keeps
    // bytes above 127 from being sign-extended.
    for (count = 0; ascii[count] && count < LIST_MARKER_TEXT_SIZE - 1; ++count) units[count] = static_cast<unsigned char>(ascii[count]);
  };
  switch (code) {
    case LIST_STYLE_IMPLIED: units[count++] = MARKER_IMPLIED; break;
    case LIST_STYLE_DISC: units[count++] = MARKER_DISC; break;
    case LIST_STYLE_CIRCLE: units[count++] = MARKER_CIRCLE; break;
    case LIST_STYLE_SQUARE: units[count++] = MARKER_SQUARE; break;
    case LIST_STYLE_DECIMAL_ZERO:
      // Pads to two digits: 7 gives "07." and 12 gives "12.".
      std::snprintf(ascii, sizeof ascii, "%02d.", number);
      from_ascii();
      break;
    case LIST_STYLE_LOWER_ROMAN:
    case LIST_STYLE_UPPER_ROMAN: {
      char numeral[16] = "";
      xString::int_to_roman(number, numeral);
      for (char& c : numeral) c = code == LIST_STYLE_UPPER_ROMAN ? ascii_upper(c) : ascii_lower(c);
      std::snprintf(ascii, sizeof ascii, "%s.", numeral);
      from_ascii();
      break;
    }
    case LIST_STYLE_LOWER_ALPHA:
    case LIST_STYLE_UPPER_ALPHA: {
      char letters[16] = "";
      // The conversion counts from 0, so item 1 is passed as 0.
      xString::int_to_alpha(number - 1, letters);
      for (char& c : letters) c = code == LIST_STYLE_UPPER_ALPHA ? ascii_upper(c) : ascii_lower(c);
      std::snprintf(ascii, sizeof ascii, "%s.", letters);
      from_ascii();
      break;
    }
    case LIST_STYLE_LOWER_GREEK:
    case LIST_STYLE_UPPER_GREEK: {
      const bool upper = code == LIST_STYLE_UPPER_GREEK;
      if (number <= GREEK_LETTERS) {
        units[count++] = greek_letter(number, upper);
      } else {
        // Past 24 an alpha is put in front and the count starts again: 25 gives alpha alpha, 26
        // gives alpha beta. greek_letter clamps, so from 48 on the second letter stays omega.
        units[count++] = greek_letter(1, upper);
        units[count++] = greek_letter(number - GREEK_LETTERS, upper);
      }
      units[count++] = u'.';
      break;
    }
    case LIST_STYLE_HEBREW:
      // Numbers outside 1 to 9 take the nearest end of the range, so 12 shows the ninth letter.
      units[count++] = static_cast<char16_t>(HEBREW_ALEF + std::clamp(number, 1, HEBREW_LETTERS) - 1);
      units[count++] = u'.';
      break;
    default:
      // These codes fall back to plain decimal numbers; other codes not handled above leave count
      // at 0.
      if (code == LIST_STYLE_DECIMAL || code == 11 || code == 12 || (code >= 16 && code <= LIST_STYLE_LAST)) {
        std::snprintf(ascii, sizeof ascii, "%d.", number);
        from_ascii();
      }
      break;
  }
  units[count] = 0;
  if (wide) std::memcpy(wide, units, sizeof units);
  if (text) {
    // The loop runs through count so that the terminator is copied too. A disc (0x2022) does not
    // fit a byte and becomes a question mark here, while wide keeps it.
    for (int i = 0; i <= count; ++i) text[i] = units[i] <= 0xFF ? static_cast<char>(units[i]) : '?';
  }
  return count;
}

int compose::list_marker_open(int32_t start_value) {
  if (measuring_pass) return 0;
  box_state_s& item = top_box();
  // 1. and 2. The container, the number and the counters.
  const int container = list_container_below(box_depth);
  int32_t number = 0;
  if (container >= 0) {
    box_state_s& list = box_stack[static_cast<size_t>(container)];
    // A negative start_value means that none was given. With a counter of 3 the item gets 3 and
    // leaves 4; with a start of 10 it gets 10 and leaves 11.
    number = start_value >= 0 ? start_value : list.list_counter;
    // The counter is 16 bits wide, so it stops at 32767 instead of wrapping to a negative number.
    list.list_counter = static_cast<int16_t>(std::clamp(number + 1, INT16_MIN + 0, INT16_MAX + 0));
  } else {
    number = start_value >= 0 ? start_value : list_levels[0].counter;
    list_levels[0].counter = number + 1;
  }
  if (list_level > 0 && list_level < LIST_LEVELS) ++list_levels[list_level].counter;
  // 3. and 4. The style and the text.
  const int code = item.list_style;
  char text[LIST_MARKER_TEXT_SIZE];
  char16_t wide[LIST_MARKER_TEXT_SIZE];
  const int units = list_marker_text(code, number, text, wide);
  // An item in no list is indented instead of its marker hanging left.
  const int32_t marker_x = container >= 0 ? item.border.x - (code <= LIST_STYLE_SQUARE ? MARKER_BULLET_OFFSET : MARKER_NUMBER_OFFSET)
                                          : item.border.x;
  if (container < 0) {
    // marker_x was taken before this shift, so the marker stands at the old left edge and the
    // content starts 240 further right.
    item.border.x += MARKER_NO_LIST_INDENT;
    item.content.x += MARKER_NO_LIST_INDENT;
    item.content.width = std::max(item.content.width - MARKER_NO_LIST_INDENT, 0);
    item.border.width = std::max(item.border.width - MARKER_NO_LIST_INDENT, 0);
    // The line has to start again because the content's left edge and width have just changed.
    // This comes before the test for empty text, so the indent applies without a marker too.
    int result = line_start(false, &item);
    if (result < 0) return result;
  }
  if (units == 0) return 0;
  // 5. The marker's width in the item's font.
  const line_measure_s m = line_measure_of(*this, item.style);
  int32_t width = 0;
  for (int i = 0; i < units; ++i) {
    const char16_t c = wide[i];
    if (c <= 0xFF) {
      width += line_char_width(*this, m.table, static_cast<unsigned char>(c));
      continue;
    }
    int32_t page = -1;
    // Widths are kept in pages of 256 characters: 0x2022 loads page 0x2000 and reads entry 0x22. A
    // failure that is not severe falls back to the question mark's width.
    const int loaded = font_load_widths(m.style.font, c & ~0xFF, &page);
    if (IsSevere(loaded)) return loaded;
    width += loaded < 0 ? line_char_width(*this, m.table, '?') : line_char_width(*this, page, c & 0xFF);
  }
  // 6. The marker object, the item's first render object.
  ro_box_s marker{};
  marker.size = RO_BOX_SIZE;
  marker.type = RO_LIST_MARKER;
  marker.p_ox = item.ox;
  marker.l_ox = item.ro_last >= 1 ? item.ro_last : -1;
  marker.n_ox = marker.link = marker.ra_index = -1;
  marker.a_x = marker_x;
  marker.a_y = item.content.y;
  marker.width = width;
  marker.height = std::max(item.line_height, m.height);
  marker.style = item.style;
  marker.flow_key = item.flow_key;
  marker.char_code = number;
  marker.run_f = static_cast<uint8_t>(code);
  marker.s_pos = marker.e_pos = item.s_x;
  marker.s_line = marker.e_line = marker.e_line2 = item.s_y;
  if (access) marker.e_pos = access->parse.item_start_y == item.s_y ? access->parse.item_end_x : item.s_x;
  marker.table_id = item.table_words[0];
  marker.table_depth = item.table_level;
  // Gives the marker the index that its area entry refers to; the second write below adds the
  // entry's slot.
  int result = insert_object(&marker);
  if (result < 0) return result;
  ra_entry_s area{};
  area.flags = RO_LIST_MARKER;
  area.s_page = item.page;
  area.flow_key = item.flow_key;
  area.r_y = marker.a_y;
  area.height = marker.height;
  area.a_x = marker.a_x;
  area.a_w = marker.width;
  area.z = item.z;
  area.px = item.ox;
  area.ox = marker.ox;
  area.s_pos = marker.s_pos;
  area.e_pos = marker.e_pos;
  area.s_line = marker.s_line;
  area.e_line = marker.e_line;
  int32_t slot = -1;
  if ((result = ra_put_entry(&area, &slot)) < 0) return result;
  marker.ra_index = slot;
  if ((result = put_object(&marker)) < 0) return result;
  // An item that already has render objects gets the marker at the end of its chain, so the former
  // tail must point forward to it.
  if (marker.l_ox >= 1) {
    ro_box_s previous{};
    previous.size = RO_BOX_SIZE;
    if ((result = get_object(marker.l_ox, &previous)) < 0) return result;
    previous.n_ox = marker.ox;
    if ((result = put_object(&previous)) < 0) return result;
  }
  if (item.r_ox < 1) item.r_ox = marker.ox;
  item.ro_last = marker.ox;
  return 0;
}

// What a cell shows by its display type: text (one line or several, with
// leading icons and a placeholder for empty cells), check boxes, radio
// buttons, push buttons and combo arrows (which register their mouse
// regions), accounting numbers, progress bars, text decorations and the
// corner marks.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet_attributes.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/font_metrics.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"

using namespace win;
using namespace grid_detail;

namespace {

// Paints one cell at a time from the paint record that paint_cell receives. paint_cell picks font
// and colour, draws the control that belongs to the display type, then the text, a placeholder,
// the combo arrow and the corner marks, in that order. The helpers share that record:
// paint_cell_get_text_point turns alignment, indents and line index into a text position, and
// paint_cell_text and the numeric and progress painters start from it. It also sets the text
// alignment of the drawing context, which gives the x position its meaning. Fonts are kept per
// style until release_paint_fonts deletes them.
constexpr uint32_t DECORATIONS = 0x704, LINE_THROUGH = 0x4, UNDERLINES = 0x700, DOUBLE_UNDERLINE = 0x200;
constexpr int DECORATION_PEN = 3;

// "On" for a check box, radio button or toggle: not empty, not "0...", not "FALSE".
bool is_on(const char* text) {
  if (!text || !*text || *text == '0') return false;
  static const char false_text[] = "false";
  // Six characters are compared, the closing zero included, so only the whole word counts as off:
  // "falsey" differs at its sixth character and is on. A shorter text differs at its own zero,
  // which ends the loop before anything behind it is read.
  for (int i = 0; i < 6; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != false_text[i]) return true;
  }
  return false;
}

// Field 0 of an edit-attribute string read as a CSV record.
std::string caption_field(const char* attributes) {
  if (!attributes || !*attributes) return {};
  csvString reader;
  reader.set_record(attributes);
  char field[513] = {};
  if (reader.get_field(field, sizeof field) < 0) return {};
  return field;
}

// A caption cut at its first single "|" (a doubled "||" stays).
std::string cut_at_single_bar(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '|') continue;
    // The second bar of a pair is stepped over so that it can't count as a single one: "A||B|C"
    // gives "A||B".
    if (i + 1 < text.size() && text[i + 1] == '|') {
      ++i;
      continue;
    }
    return text.substr(0, i);
  }
  return text;
}

}  // namespace

// The layer font of a style, made on first use in a pass.
HFONT data_control::paint_font(int style_index) {
  for (auto& entry : paint_fonts)
    if (entry.first == style_index) return entry.second;
  platform::font_request_s request{};
  platform::font_info_s info{};
  // A failed lookup is not remembered, so the next cell of this style tries again. paint_cell then
  // draws with the font already set.
  if (platform::get_font_info(sheet->style_get_font(style_index), &request, &info) < 0) return nullptr;
  HFONT font = CreateFontA(request.height, 0, 0, 0, request.weight, request.italic ? 1 : 0, 0, 0, 0, 0, 0, 0, 0,
                           request.face);
  paint_fonts.emplace_back(style_index, font);
  return font;
}

// Deletes the font handles that paint_font made and forgets them, so that the next paint_font call
// builds new ones. A handle taken from paint_font must not be used after this.
void data_control::release_paint_fonts() {
  for (auto& entry : paint_fonts)
    if (entry.second) DeleteObject(entry.second);
  paint_fonts.clear();
}

int data_control::paint_cell(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  if (c->cell.flags & DS_CF_NON_CELL) return 0;
  const uint32_t type = c->cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  const char* text = c->cell.text ? c->cell.text : "";
  const bool has_attributes = c->cell.attributes && *c->cell.attributes;
  // A plain text cell with neither text nor attributes ends here, before any font work.
  if (type == DS_CF_DISPLAY_TEXT && !*text && !has_attributes) return 0;
  c->text = text;
  c->text_length = c->cell.text_length ? static_cast<int>(c->cell.text_length) : static_cast<int>(std::strlen(text));
  if (HFONT font = paint_font(c->cell.style_index)) gdi->set_font(font);
  // The metrics are refreshed after the font change, because the height measured next and every
  // later text position depend on the font now set.
  gdi->text_refresh_metrics();
  if (c->cell.text_height == 0) c->cell.text_height = static_cast<uint16_t>(std::max(gdi->text_measure_height(), 0));
  auto style_color = [&] {
    // The NO_COLOR bit marks a style without a text colour of its own, which falls back to the
    // colour of the grid. The disabled colour overrides both.
    COLORREF color = c->style && !(c->style->text_color & gdi_object::NO_COLOR) ? c->style->text_color : text_color;
    return c->disabled ? disabled_text_color : color;
  };
  // Selection wins over the disabled state here; push buttons set the style colour again later and
  // so ignore the selection.
  gdi->text_set_color(c->selected ? select_text_color : style_color());
  c->line_index = 0;
  c->text_x_offset = 0;
  const UINT inactive = c->disabled ? UINT{DFCS_INACTIVE} : 0u;
  const RECT& r = c->rect;
  // Declared outside the switch because c->text may point into it until the text has been drawn
  // further down.
  std::string caption;
  bool draw_text = true, placeholder = false, arrow = false;

  switch (type) {
    case DS_CF_DISPLAY_CHECKBOX:
    case DS_CF_DISPLAY_CHECKBOX_AUTO:
    case DS_CF_DISPLAY_RADIO:
    case DS_CF_DISPLAY_RADIO_AUTO: {
      const bool radio = type == DS_CF_DISPLAY_RADIO || type == DS_CF_DISPLAY_RADIO_AUTO;
      UINT state = radio ? UINT{DFCS_BUTTONRADIO} : 0u;
      // A text starting with "2" gives a check box its third state; a radio button shows it as
      // plain checked.
      if (is_on(text)) state |= DFCS_CHECKED | (!radio && text[0] == '2' ? UINT{DFCS_BUTTON3STATE} : 0u);
      const int middle = r.top + (r.bottom - r.top) / 2;
      RECT box{r.left + 4, middle - 5, r.left + 16, middle + 7};
      // Moves the caption past the box: without indents, left-aligned text starts at left + 4 + 15
      // = left + 19, three pixels after the box ends at left + 16.
      c->text_x_offset = 15;
      gdi->text_set_align(TA_LEFT_);
      // A cell too narrow for the box leaves it out, but its caption is still drawn and clipped.
      if (box.right < r.right) gdi->draw_windows_control(DFC_BUTTON, state | inactive, &box);
      caption = caption_field(c->cell.attributes);
      if (radio) caption = cut_at_single_bar(caption);
      c->text = caption.c_str();
      c->text_length = static_cast<int>(caption.size());
      draw_text = !caption.empty();
      break;
    }
    case DS_CF_DISPLAY_PUSHBUTTON:
    case DS_CF_DISPLAY_PUSHBUTTON_TOGGLE: {
      gdi->text_set_color(style_color());
      UINT state = DFCS_BUTTONPUSH;
      // The button looks pressed only while column, row and part all match the pressed ones.
      bool pressed = pressed_column == c->column && pressed_row == c->row && pressed_part == DC_REGION_BUTTON;
      if ((type == DS_CF_DISPLAY_PUSHBUTTON_TOGGLE && is_on(text)) || pressed) state |= DFCS_PUSHED;
      RECT button{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
      gdi->text_set_align(TA_CENTER_);
      gdi->draw_windows_control(DFC_BUTTON, state | inactive, &button);
      draw_text = false;
      // Without attributes the button face is drawn, but it gets no caption and no mouse region.
      if (has_attributes) {
        caption = cut_at_single_bar(caption_field(c->cell.attributes));
        int result = add_region(button, DC_REGION_BUTTON, 0, -1, c->row, c->column);
        if (result < 0) return result;
        c->text = caption.c_str();
        c->text_length = static_cast<int>(caption.size());
        draw_text = !caption.empty();
      }
      break;
    }
    case DS_CF_DISPLAY_COMBOBOX:
    case DS_CF_DISPLAY_COMBOBOX_EDIT:
      // Right-aligned text moves 12 pixels to the left to make room for the arrow drawn later.
      if (c->style && (c->style->align_bits & 0x1C00) == 0xC00) c->text_x_offset = -12;
      arrow = true;
      break;
    case DS_CF_DISPLAY_LISTBOX: {
      draw_text = false;
      int result = paint_list_box(c);
      if (result < 0) return result;
      break;
    }
    case DS_CF_DISPLAY_NUMERIC:
      paint_cell_numeric(c);
      draw_text = false;
      // This takes effect only when the cell's own text is empty, since the placeholder step tests
      // that again.
      placeholder = true;
      break;
    // The text is still drawn afterwards, so the percentage appears on top of the bar.
    case DS_CF_DISPLAY_PROGRESS: paint_cell_progress(c); break;
    default: break;
  }

  if (draw_text && c->text_length > 0) {
    if ((c->cell.flags & DS_CF_D_DATA_LINES) || type == DS_CF_DISPLAY_HTML) {
      const char* all = c->text;
      const int length = c->text_length;
      int start = 0;
      // Runs one step past the last character so that a final line without a line end is drawn
      // too.
      for (int i = 0; i <= length; ++i) {
        if (i < length && all[i] != '\r' && all[i] != '\n') continue;
        c->text = all + start;
        c->text_length = i - start;
        // paint_cell_text reports an overflow once a line would start below the cell, and the
        // lines after it would lie lower still.
        if (paint_cell_text(c) == ERROR_OVERFLOW) break;
        ++c->line_index;
        start = i + 1;
      }
    } else {
      const char* run = c->text;
      int length = c->text_length;
      if (length > 0 && run[0] == 0x01 && icons && icon_count > 0) {
        // Fixes the text position before the icons are drawn; paint_cell_text works it out again
        // and adds the offset that the icons have built up.
        paint_cell_get_text_point(c);
        int i = 1;
        while (i < length && run[i] == 'I') {
          int index = 0, digits = 0;
          ++i;
          while (i < length && run[i] >= '0' && run[i] <= '9' && digits < 511) {
            // The cap keeps a long run of digits from overflowing the index; a capped value is
            // then tested against icon_count like any other.
            index = std::min(index * 10 + (run[i] - '0'), 1 << 20);
            ++i, ++digits;
          }
          if (index > 0 && index < icon_count && icons[index]) {
            DrawIconEx(gdi->hdc, c->text_x + c->text_x_offset, c->text_y - 2, icons[index], 16, 16, 0, nullptr,
                       DI_NORMAL);
            c->text_x_offset += 16;
          }
        }
        c->text_x_offset += 2;
        // Skips the mark that closes the icon list, and a 0x02 mark together with the character
        // after it. A text of 0x01, "I3I12", 0x01, "Name" draws icons 3 and 12 if both exist, adds
        // 16 + 16 + 2 = 34 to the offset and leaves "Name" to be drawn.
        if (i < length && run[i] == 0x01) {
          ++i;
          if (i < length && run[i] == 0x02) i += 2;
        } else if (i < length && run[i] == 0x02) {
          i += 2;
        }
        // Stepping over the 0x02 pair can pass the end of the text, and the remaining length must
        // not become negative.
        i = std::min(i, length);
        run += i;
        length -= i;
      } else if (length >= 2 && run[0] == 0x02) {
        run += 2;
        length -= 2;
      }
      c->text = run;
      c->text_length = length;
      paint_cell_text(c);
    }
  } else if (!draw_text || c->text_length == 0) {
    placeholder = placeholder || c->text_length == 0;
  }

  if (placeholder && !*text && has_attributes && std::strncmp(c->cell.attributes, "Placeholder:", 12) == 0) {
    std::string shown, color_name;
    std::string parameters(c->cell.attributes);
    size_t at = 0;
    // Splits the attributes at ";" and each part at its first ":", so a value may itself contain
    // colons. "Placeholder:Time 10:30;Color:red" gives the text "Time 10:30" and the colour name
    // "red". Parts without a colon are passed over.
    while (at <= parameters.size()) {
      size_t end = parameters.find(';', at);
      if (end == std::string::npos) end = parameters.size();
      std::string item = parameters.substr(at, end - at);
      size_t colon = item.find(':');
      if (colon != std::string::npos) {
        std::string name = item.substr(0, colon), value = item.substr(colon + 1);
        if (name == "Placeholder") shown = value.substr(0, 512);
        else if (name == "Color") color_name = value.substr(0, 128);
      }
      at = end + 1;
    }
    COLORREF color = 0xC0C0C0;
    if (!color_name.empty()) {
      unsigned long parsed = 0;
      // A colour name that can't be resolved leaves the light grey set above.
      if (color_palette::string_to_rgb(color_name.c_str(), &parsed, 2) >= 0) color = static_cast<COLORREF>(parsed);
    }
    gdi->text_set_color(color);
    c->text = shown.c_str();
    c->text_length = static_cast<int>(shown.size());
    // A stored width would belong to another text; zero makes paint_cell_text measure the
    // placeholder.
    c->cell.text_width = 0;
    paint_cell_text(c);
  }

  if (arrow) {
    RECT drop{r.right - 13, r.top + 1, r.right, r.bottom};
    gdi->text_set_align(TA_LEFT_);
    if (r.left < drop.left) {
      RECT shown = drop;
      shown.top -= 2;
      gdi->draw_windows_control(DFC_SCROLL, DFCS_SCROLLCOMBOBOX | inactive, &shown);
    }
    // A plain combo box opens from anywhere in the cell, an editable one only from the arrow,
    // which leaves the rest of the cell free for the text. The region is registered even when the
    // cell is too narrow for the arrow to be drawn.
    int result = add_region(type == DS_CF_DISPLAY_COMBOBOX ? r : drop, DC_REGION_COMBO_DROP, 0, -2, c->row, c->column);
    if (result < 0) return result;
  }
  if (c->cell.flags & DS_CF_DOG_EAR_MASK) paint_cell_dog_ears(c);
  return 0;
}

// Works out where the current line starts and sets the matching text alignment, so that x is the
// left edge, middle or right edge of the text. The font must be set beforehand, since the line
// height is measured here. Extra offsets are left to the caller.
int data_control::paint_cell_get_text_point(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  uint32_t align = c->style ? c->style->align_bits & 0x3F00 : 0;
  const uint32_t type = c->cell.flags & DS_CF_DISPLAY_TYPE_MASK;
  // Column and row defaults count only when the style sets no alignment bit at all: the column
  // gives the text mode and the row can add vertical bits.
  if (align == 0) {
    if (sheet->has_column_array() && c->column >= 0 && c->column < static_cast<int>(sheet->column_store().size()))
      align = sheet->column_store()[static_cast<size_t>(c->column)].flags & DS_CC_TEXT_MODE_MASK;
    if (sheet->has_row_array() && c->row >= 0 && c->row < static_cast<int>(sheet->row_store().size()))
      align |= sheet->row_store()[static_cast<size_t>(c->row)].flags & 0x300;
  }
  if (type == DS_CF_DISPLAY_HTML) align = 0x400 | 0x200;
  const RECT& r = c->rect;
  const uint32_t horizontal = align & 0x1C00;
  if (horizontal == 0xC00 || horizontal == 0x1400) {
    c->text_x = r.right - 4 - (c->style ? c->style->right_indent_px : 0);
    gdi->text_set_align(TA_RIGHT_);
  } else if (horizontal == 0x800) {
    c->text_x = r.left + (r.right - r.left + 2) / 2;
    gdi->text_set_align(TA_CENTER_);
  } else {
    gdi->text_set_align(TA_LEFT_);
    const int indent = c->style ? c->style->first_indent_px : 0, padding = c->style ? c->style->left_indent_px : 0;
    c->text_x = indent == 0 && padding == 0 ? r.left + 4 : r.left + padding + (c->line_index == 0 ? indent : 0);
  }
  const int t = c->cell.text_height, line = std::max(gdi->text_measure_height(), 1);
  switch (align & 0x300) {
    case 0x200: c->text_y = r.top + 2; break;
    case 0x300: c->text_y = r.bottom - t - 2; break;
    // Centres on the stored text height: a cell from 0 to 20 with a height of 14 gives y = 10 - 7
    // = 3.
    default: c->text_y = r.top + (r.bottom - r.top) / 2 - t / 2; break;
  }
  c->text_y += line * c->line_index;
  return 0;
}

int data_control::paint_cell_text(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  const bool lines = (c->cell.flags & DS_CF_D_DATA_LINES) || (c->cell.flags & DS_CF_DISPLAY_TYPE_MASK) == DS_CF_DISPLAY_HTML;
  int width = 0;
  // Each line of a multi-line cell is measured by itself, because the width kept in the cell
  // record stands for one single run.
  if (lines) {
    width = gdi->text_measure_width(c->text, c->text_length);
  } else {
    if (c->cell.text_width == 0 && c->text_length > 0)
      c->cell.text_width = static_cast<uint16_t>(std::clamp(gdi->text_measure_width(c->text, c->text_length), 0, 65535));
    width = c->cell.text_width;
  }
  // The position is computed afresh on each call, so the offset added next does not pile up from
  // line to line.
  paint_cell_get_text_point(c);
  c->text_x += c->text_x_offset;
  std::string shortened;
  const char* run = c->text;
  int length = c->text_length;
  // A very long text is drawn as its first 253 characters and three dots, 256 in all.
  if (length > 4096) {
    shortened.assign(run, 253);
    shortened += "...";
    run = shortened.c_str();
    length = static_cast<int>(shortened.size());
  }
  std::string copy(run, static_cast<size_t>(std::max(length, 0)));
  if (!(c->cell.flags & DS_CF_NO_CLIP)) {
    if (c->rect.bottom < c->text_y) return ERROR_OVERFLOW;
    RECT clip = c->rect;
    if (in_dialog()) clip.bottom += 2;
    gdi->text_draw_utf(c->text_x, c->text_y, copy.data(), length, &clip, ETO_CLIPPED, nullptr);
  } else {
    gdi->text_draw_utf(c->text_x, c->text_y, copy.data(), length);
  }
  // The cell's own text must be non-empty, so a placeholder gets no underline or strike-through.
  if (c->style && (c->style->font_style_bits & DECORATIONS) && c->cell.text && *c->cell.text)
    paint_cell_lines(c, &c->rect, c->text_x, c->text_y, width);
  return 0;
}

int data_control::paint_cell_lines(dcp_paint_s* c, RECT*, int x, int y, int width) {
  gdi_object* gdi = paint_gdi;
  const uint32_t bits = c->style ? c->style->font_style_bits : 0;
  gdi->set_pen(c->style && !(c->style->text_color & gdi_object::NO_COLOR) ? c->style->text_color : text_color, PS_SOLID,
               1, DECORATION_PEN);
  int left = x, right = x + width;
  const int align = gdi->text_get_align();
  // The centre value contains the bit for right alignment, so it is compared as a whole and tested
  // first. With x = 100 and a width of 21 the line runs from 90 to 111, before one pixel is added
  // at each end.
  if ((align & TA_CENTER_) == TA_CENTER_) left = x - width / 2, right = x + width - width / 2;
  else if (align & TA_RIGHT_) left = x - width, right = x;
  ++right;
  --left;
  const int font = std::max(gdi->text_measure_height(), 1);
  if (bits & LINE_THROUGH) gdi->line(left, y + font / 2 + 2, right, y + font / 2 + 2);
  if (bits & UNDERLINES) gdi->line(left, y + font + 2, right, y + font + 2);
  // The double-underline bit is also one of the underline bits, so the line above has already been
  // drawn and this adds a second one two pixels lower.
  if (bits & DOUBLE_UNDERLINE) gdi->line(left, y + font + 4, right, y + font + 4);
  return 0;
}

int data_control::paint_cell_numeric(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  if (!c->text || c->text_length <= 0) return 0;
  paint_cell_get_text_point(c);
  const int previous = gdi->text_get_align();
  // The space of a closing parenthesis is kept free at the right of every number, so that the
  // digits of "(12)" and "12" end at the same place.
  const int p = gdi->text_measure_width(")", 1) + 4;
  std::string number(c->text, static_cast<size_t>(c->text_length));
  const int whole = gdi->text_measure_width(number.c_str(), static_cast<int>(number.size()));
  const RECT& r = c->rect;
  // A number that doesn't fit is replaced by a clipped row of signs, since a cut-off number could
  // be read as a smaller one. With a text of 60 and p = 9, the cell must be at least 71 wide.
  if (r.right - r.left < whole + p + 2) {
    std::string signs(32, '\xA4');
    RECT clip = r;
    gdi->text_draw(c->text_x, c->text_y, signs.data(), 32, &clip, ETO_CLIPPED, nullptr);
    return 0;
  }
  if (xString::is_currency(number[0])) {
    gdi->text_set_align(TA_LEFT_);
    std::string sign = number.substr(0, 1);
    gdi->text_draw(c->text_x, c->text_y, sign.data(), 1);
    number.erase(0, 1);
  }
  bool closing = !number.empty() && number.back() == ')';
  if (closing) number.pop_back();
  gdi->text_set_align(TA_RIGHT_);
  gdi->text_draw_utf(r.right - p, c->text_y, number.data(), static_cast<int>(number.size()));
  if (closing) {
    gdi->text_set_align(TA_LEFT_);
    char paren[] = ")";
    gdi->text_draw(r.right - p + 1, c->text_y, paren, 1);
  }
  if (c->style && (c->style->font_style_bits & DECORATIONS)) {
    gdi->text_set_align(TA_LEFT_);
    paint_cell_lines(c, &c->rect, c->text_x, c->text_y, r.right - r.left - p - 4);
  }
  gdi->text_set_align(previous);
  return 0;
}

int data_control::paint_cell_progress(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  if (!c->text || c->text_length <= 0) return 0;
  paint_cell_get_text_point(c);
  std::string text(c->text, static_cast<size_t>(c->text_length));
  if (!xString::is_percentage(text.c_str())) return 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  RECT bar{c->rect.left + 1, c->rect.top + 1, c->rect.right - 1, c->rect.bottom - 1};
  gdi->draw_progress_control(1, 0, &bar);
  RECT filled = bar;
  // The share is taken from the inner width and rounded down: a cell 102 wide has 100 inside, so
  // "45%" fills 45 pixels. Values above 100 fill the bar, and negative ones draw no filled part.
  filled.right = bar.left + static_cast<int>(std::clamp<long>(value, 0, 100) * (c->rect.right - c->rect.left - 2) / 100);
  if (filled.right > filled.left) gdi->draw_progress_control(3, 0, &filled);
  return 0;
}

int data_control::paint_cell_dog_ears(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  const RECT& r = c->rect;
  auto ear = [&](const dc_dog_ear_s& e, bool east) {
    // The mark grows into the cell from its corner: a size of 6 at a right edge of 100 reaches to
    // 94, and at a left edge of 0 to 6.
    const int s = e.size, x = east ? r.right : r.left, toward = east ? -s : s;
    POINT shape[4];
    int count = 3;
    // Style 1 is a triangle of three points; every other style is a square and needs the fourth.
    if (e.style == 1) {
      shape[0] = {x, r.top}, shape[1] = {x + toward, r.top}, shape[2] = {x, r.top + s};
    } else {
      shape[0] = {x, r.top}, shape[1] = {x + toward, r.top}, shape[2] = {x + toward, r.top + s}, shape[3] = {x, r.top + s};
      count = 4;
    }
    gdi->fill_poly(shape, count, e.color, PS_SOLID, 1);
  };
  if (c->cell.flags & DS_CF_DOG_EAR_TIP_NW) ear(dog_ears[0], false);
  if (c->cell.flags & DS_CF_DOG_EAR_TIP_NE) ear(dog_ears[1], true);
  return 0;
}

// status_array: the entries of a status report, their nine styles from the
// theme's fonts, building and committing entries, the split between labels
// and values, wrapped values and the tab columns of tabbed lines.
#include "FrameWork/Dialog/controls/status_array.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Builds a status report one entry at a time and lays the entries out from top to bottom. Calls
// such as `set_header` or `set_line_item` start the `building` record afresh, later calls adjust
// it, and `finish_entry` gives it a y position and appends it to `entries`, so overrides, caller
// data and tab data go between the two. Line heights come from the styles and wrapping from the
// column widths, so `initialize_style_array` and `set_window_width` belong before the first entry.
// The rows below give each style its alignment, band colour, theme font number and text colour.
struct style_row {
  uint32_t alignment, background;
  int font;
  uint32_t color;
};
// Header, section, label, accent label, value (normal, plain, warning,
// caution) and rule.
const style_row style_table[status_array::STYLES] = {
    {6, 0xE9E2DF, 1, 0x402020},    {0, 0xFF000000, 3, 0xC00000}, {0, 0xFF000000, 0, 0x404040},
    {0, 0xFF000000, 1, 0x404040},  {0, 0xFF000000, 0, 0x106410}, {0, 0xFF000000, 0, 0x404040},
    {0, 0xFF000000, 0, 0x0000C0},  {0, 0xFF000000, 0, 0x0080C0}, {0, 0xFF000000, 0, 0xA0A0A0},
};

// Looks at the low two bits alone: 0 gives style 4, 1 gives 6, and both 2 and 3 give 7. Style 5 is
// not reachable from here, so it has to be set with `override_data_style`.
int value_style_for(unsigned long option) {
  switch (option & 3) {
    case 0: return 4;
    case 1: return 6;
    default: return 7;
  }
}

}  // namespace

// The line heights of 16, and 4 for the rule, let entries advance the cursor even before the fonts
// have been measured. Tab 0 starts as one left-aligned column over the full width.
status_array::status_array() : size_stamp(sizeof(status_array)), building{}, styles{}, default_tabs{} {
  default_tabs[0] = sw_tab_s{0, 0, 100, 1};
  for (sw_style_s& s : styles) s.line_height = 16;
  styles[8].line_height = 4;
}

// The constructor stores the class size and the destructor zeroes it, so a null pointer or a
// mismatched stamp gives 0.
int status_array::is_good_class_pointer(const status_array* array) {
  return array && array->size_stamp == sizeof(status_array) ? 1 : 0;
}

// Measures each style's font in a device context of the main window, or of the screen when there
// is none. If the theme or the context is missing, it returns before the loop and the styles keep
// their earlier values.
int status_array::initialize_style_array() {
  theme* look = shared_theme();
  if (!look) {
    mb::internal("status_array::set_up_fonts", 1, 0);
    return ERROR_CONDITION;
  }
  HWND main = support::app() ? support::app()->hwFrame : nullptr;
  HDC dc = GetDC(main);
  if (!dc) {
    mb::internal("status_array::set_up_fonts", 2, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  for (int i = 0; i < STYLES; ++i) {
    sw_style_s& s = styles[i];
    s.alignment = style_table[i].alignment;
    s.background = style_table[i].background;
    s.text_color = style_table[i].color;
    s.font = look->getfont(style_table[i].font);
    // Text metrics describe the font that is selected at the time, so each font goes in before
    // measuring, and the old one comes back before the context is released.
    HGDIOBJ old = SelectObject(dc, s.font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    s.external_leading = tm.tmExternalLeading;
    s.average_width = tm.tmAveCharWidth;
    // A font 15 high with external leading 1 gives 15 + 1 + 2 = 18. The rule style ignores its
    // font and stays at 4.
    s.line_height = i == 8 ? 4 : tm.tmHeight + tm.tmExternalLeading + 2;
  }
  ReleaseDC(main, dc);
  return 0;
}

// Drops the entries and the one being built; styles, default tabs and the split position stay.
int status_array::reset() {
  entries.clear();
  building = sw_entry_s{};
  cursor_x = cursor_y = 0;
  return 0;
}

// With a 500 pixel window and a 50 percent split, split_x is 250, the label column 242 and the
// value column 250. A positive max_split_x of 200 would move the split to 200 and widen the values
// to 300; zero means no cap.
void status_array::set_window_width(int width) {
  window_width = std::max(width, 0);
  split_x = split_percent * window_width / 100;
  if (max_split_x > 0) split_x = std::min(split_x, max_split_x);
  label_width = split_x - 8;
  value_width = window_width - split_x;
}

// Accepts 10 to 80 and recomputes the columns from the last known width. Values already wrapped
// keep their line breaks, so the split is best set before they are added.
int status_array::set_split_position(int percent) {
  if (percent < 10 || percent > 80) {
    mb::internal("status_array::set_split_position", 1, percent);
    return ERROR_PARAMETER + 1;
  }
  split_percent = percent;
  set_window_width(window_width);
  return 0;
}

int status_array::update_display(HWND target) {
  HWND w = target ? target : window;
  if (!w) return 0;
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  return 0;
}

// Both -1 and `count()` mean the entry still being built. A pointer to a committed entry lasts
// only until `entries` changes, since `finish_entry` may move the vector's storage.
sw_entry_s* status_array::get_entry_record(int index) {
  if (index == -1) return &building;
  if (index < 0 || index > count()) {
    mb::internal("status_array::get_entry_record", 1, index);
    return nullptr;
  }
  return index == count() ? &building : &entries[static_cast<size_t>(index)];
}

int status_array::start_entry(int label_style, const char* label) {
  building = sw_entry_s{};
  building.label_style = label_style;
  building.value_style = 4;
  if (label) building.label.assign(label, strnlen(label, 0xFFFE));
  return 0;
}

// A null value still marks the value as present, so the colon is drawn with nothing after it.
void status_array::set_value(const char* value, unsigned long options) {
  building.has_value = true;
  if (value) building.value.assign(value, strnlen(value, 0xFFFE));
  if (options & 0x1000) building.flags |= sw_entry_s::UTF8;
}

// Breaks the text to the width in the style's font; the number of lines.
int status_array::wrap_lines(int style, int width, std::string* text) {
  HWND w = window ? window : (support::app() ? support::app()->hwFrame : nullptr);
  HDC dc = GetDC(w);
  if (!dc) return 1;
  gdi_object gdi;
  gdi.set_up_dc(dc, std::max(width, 1), 1);
  if (styles[style].font) gdi.set_font(styles[style].font);
  // The wrapping works in place on a character buffer, so it gets a terminated copy, which is then
  // written back with its line breaks.
  std::vector<char> copy(text->begin(), text->end());
  copy.push_back(0);
  int lines = 1;
  gdi.text_measure_and_wrap(copy.data(), std::max(width, 1), &lines);
  ReleaseDC(w, dc);
  text->assign(copy.data());
  return lines;
}

int status_array::set_header(const char* text) { return start_entry(0, text); }
int status_array::set_section(const char* text) { return start_entry(1, text); }

int status_array::set_line_item(const char* label, const char* value, unsigned long options) {
  start_entry(2, label);
  set_value(value, options);
  building.value_style = value_style_for(options);
  return 0;
}

int status_array::set_line_item(const char* label) { return start_entry(2, label); }

// The value style is always 4 here; the low option bits do not choose it as they do in
// `set_line_item`. The text is wrapped 4 pixels short of the value column.
int status_array::set_line_item_wrap(const char* label, const char* value, unsigned long options) {
  start_entry(2, label);
  set_value(value, options);
  building.value_style = 4;
  int lines = std::min(wrap_lines(4, value_width - 4, &building.value), max_wrap_lines);
  if (lines > 1) {
    building.flags |= sw_entry_s::VALUE_WRAPS;
    // Further lines are packed 2 pixels tighter than the style's height, the same step the painter
    // uses. With a height of 18, three lines add 16 * 2 = 32.
    building.extra_height = (styles[4].line_height - 2) * (lines - 1);
  }
  return 0;
}

// The wide value is kept and drawn on one line.
int status_array::set_line_item_wrap(const char* label, const char16_t* value, unsigned long options) {
  start_entry(2, label);
  building.has_value = true;
  building.wide = true;
  if (value) building.wide_value = value;
  if (options & 0x1000) building.flags |= sw_entry_s::UTF8;
  return 0;
}

int status_array::set_line_item_wrap(const char* label) {
  start_entry(2, label);
  std::string copy = building.label;
  int lines = std::min(wrap_lines(2, window_width - 4, &copy), max_wrap_lines);
  if (lines > 1) {
    building.flags |= sw_entry_s::LABEL_WRAPS;
    building.extra_height = (styles[2].line_height - 2) * (lines - 1);
  }
  return 0;
}

int status_array::set_general_item(const char* label, const char* value, int option) {
  set_line_item(label, value, static_cast<unsigned long>(option) & 3);
  return 0;
}

int status_array::set_accent_item(const char* label, const char* value, int option) {
  set_line_item(label, value, static_cast<unsigned long>(option) & 3);
  building.label_style = 3;
  return 0;
}

// The tabs are copied from the defaults, so `set_tab_data` has to follow this call, and later
// changes to the defaults leave this entry alone.
int status_array::set_tabbed_item(const char* text) {
  start_entry(4, text);
  building.flags |= sw_entry_s::TABBED;
  std::memcpy(building.tabs, default_tabs, sizeof building.tabs);
  return 0;
}

int status_array::set_tabbed_rule(const char* text) {
  start_entry(8, text);
  building.flags |= sw_entry_s::TABBED | sw_entry_s::RULE;
  std::memcpy(building.tabs, default_tabs, sizeof building.tabs);
  return 0;
}

// Call this before `finish_entry`, which takes the entry's height from the label style.
int status_array::override_title_style(int style) {
  if (style < 0 || style >= STYLES) return ERROR_PARAMETER + 1;
  building.label_style = style;
  return 0;
}

int status_array::override_data_style(int style) {
  if (style < 0 || style >= STYLES) return ERROR_PARAMETER + 1;
  building.value_style = style;
  return 0;
}

// The third value shares storage with unsigned slot 0, so whichever of this and `set_caller_data`
// comes last wins.
int status_array::set_location(int a, int b, unsigned long c) {
  building.location[0] = a;
  building.location[1] = b;
  building.unsigned_slots[0] = static_cast<uint32_t>(c);
  return 0;
}

namespace {
// Has three outcomes: 0 to store, 1 to accept without storing, and an error code. The callers pass
// on only results below zero, so the 1 becomes success.
int check_slot(int slot) {
  if (slot < 0 || slot > 4) {
    mb::internal("status_array::set_caller_data", 1, slot);
    return ERROR_PARAMETER + 1;
  }
  return slot == 4 ? 1 : 0;  // slot 4 is accepted and stores nothing
}
int check_tab(int tab) {
  if (tab < 0 || tab >= status_array::TABS) {
    mb::internal("status_array::set_tab_data", 1, tab);
    return ERROR_PARAMETER + 1;
  }
  return 0;
}
}  // namespace

int status_array::set_caller_data(int value, int slot) {
  int r = check_slot(slot);
  if (r == 0) building.signed_slots[slot] = value;
  return r < 0 ? r : 0;
}

int status_array::set_caller_data(unsigned long value, int slot) {
  int r = check_slot(slot);
  if (r == 0) building.unsigned_slots[slot] = static_cast<uint32_t>(value);
  return r < 0 ? r : 0;
}

int status_array::set_caller_data(void* value, int slot) {
  int r = check_slot(slot);
  if (r == 0) building.pointers[slot] = value;
  return r < 0 ? r : 0;
}

int status_array::set_tab_data(int tab, int width, int alignment, unsigned long color) {
  if (int r = check_tab(tab)) return r;
  building.tabs[tab] = sw_tab_s{alignment, static_cast<uint32_t>(color), std::clamp(width, 1, 100), 1};
  return 0;
}

int status_array::set_tab_data_color(int tab, unsigned long color) {
  if (int r = check_tab(tab)) return r;
  building.tabs[tab].color = static_cast<uint32_t>(color);
  return 0;
}

int status_array::set_default_tab_data(int tab, int width, int alignment, unsigned long color) {
  if (int r = check_tab(tab)) return r;
  default_tabs[tab] = sw_tab_s{alignment, static_cast<uint32_t>(color), std::clamp(width, 1, 100), 1};
  return 0;
}

// A `pad` of 2 adds half a line: an 18 high entry with 32 extra moves the cursor 18 + 32 + 9 = 59.
// The padding is a share of the single line, not of the wrapped height, and zero adds none.
int status_array::finish_entry(int pad) {
  building.y = cursor_y;
  building.x_indent = cursor_x;
  const int line = styles[std::clamp(building.label_style, 0, STYLES - 1)].line_height;
  cursor_y += line + building.extra_height;
  if (pad != 0) cursor_y += line / pad;
  entries.push_back(std::move(building));
  // A moved-from record keeps its plain numbers and flags, so it is replaced to start the next
  // entry blank.
  building = sw_entry_s{};
  return 0;
}

int status_array::pad_for_next_entry(int divisor, int style) {
  if (divisor == 0) return 0;
  cursor_y += styles[std::clamp(style, 0, STYLES - 1)].line_height / divisor;
  return 0;
}

// At width 500 with tabs of 40 and 60 percent, "a\tb" gives columns 0 to 200 and 200 to 500.
// Left-aligned text starts at 4 and 204; right-aligned text in the second would be anchored at
// 496. Segments beyond the fifth are dropped.
std::vector<status_array::tab_place> status_array::tab_places(const sw_entry_s& entry) const {
  std::vector<tab_place> out;
  int start = 0;
  size_t from = 0;
  // The test includes the end of the text, so a trailing tab still yields an empty last segment.
  for (int i = 0; i < TABS && from <= entry.label.size(); ++i) {
    size_t tab = entry.label.find('\t', from);
    std::string segment = entry.label.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
    if (segment.size() > 255) segment.resize(255);
    sw_tab_s t = entry.tabs[i];
    if (!t.defined) {
      // An undefined first tab falls back to one full-width, left-aligned column, so a tabbed
      // entry shows at least its first segment.
      if (i > 0) break;
      t = sw_tab_s{0, entry.tabs[0].color, 100, 1};
    }
    const int width = window_width * t.width / 100;
    tab_place p{segment, start, 0, start + width, t.alignment, t.color};
    p.x = t.alignment == 2 ? start + width - 4 : t.alignment == 6 ? start + width / 2 : start + 4;
    out.push_back(p);
    start += width;
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return out;
}

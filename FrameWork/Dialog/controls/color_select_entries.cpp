// The colour select control's entries and choosing among them: the fixed
// slots, the sections drawn, and selection by colour, by special code and by
// text (names, #hex, functional forms, "(default" and "(mixed" prefixes).
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/color_select.h"
#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/color_palette.h"
#include "Platform/win/window.h"

namespace {

// Keeps a fixed table of 100 slots and turns a colour, a special code or a text into an index in
// it, held in `selected`. The constructor seeds the slots by copying the shared tables, and
// `set_select` routes a request to `select_color` or `select_text`, the latter handing parsed
// values and special words on to the former. A successful choice stores the index and repaints,
// while a refused one leaves the previous selection standing. `selected_entry` then reads the
// index back.
void fill(csc_color_s& entry, uint32_t color, const char* name, const char* description) {
  entry = csc_color_s{};
  entry.color = color;
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  std::snprintf(entry.description, sizeof entry.description, "%s", description);
}

// Lowers ASCII capitals in the text only, so the prefix must be given in lower case. A text
// shorter than the prefix fails at its terminating zero.
bool starts_no_case(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    char x = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text + 32) : *text;
    if (x != *prefix) return false;
  }
  return true;
}

}  // namespace

// Slots not filled here stay zeroed by the vector, and their empty description or name keeps the
// searches from matching them.
color_select::color_select() : size_stamp(sizeof(color_select)), text{}, entries(ENTRY_COUNT) {
  std::snprintf(text, sizeof text, "Automatic");
  fill_recent_colors();
  fill(entries[AUTOMATIC], CSC_AUTOMATIC, "(auto)", "Automatic/Default Color");
  fill(entries[CUSTOM], CSC_TRANSPARENT, "", "Enter RGB Custom Color");
  std::memcpy(&entries[STANDARD], standard_colors(), sizeof(csc_color_s) * STANDARD_COUNT);
  // This is a snapshot in slots 50 to 65; a later `add_to_history` changes the shared table but
  // not this copy.
  std::memcpy(&entries[RECENT], recent_colors(), sizeof(csc_color_s) * RECENT_COUNT);
  sections = {{SECTION_TEXT_ROW, AUTOMATIC}, {SECTION_RECENT, RECENT}, {SECTION_STANDARD, STANDARD},
              {SECTION_CUSTOM, CUSTOM},      {SECTION_SELECTION, -1},  {SECTION_MORE, MORE}};
}

// Fills slot 1, whose empty description makes `select_color` refuse the mixed code until then. A
// repeated call writes the same values, and the selection is not touched.
int color_select::enable_mixed() {
  fill(entries[MIXED], CSC_MIXED, "(mixed)", "Mixed Settings");
  return 0;
}

// Call this before selecting, because it drops the current selection. An unknown kind returns
// before anything is changed.
int color_select::set_auto_state(int kind, uint32_t automatic) {
  switch (kind) {
    case 0: fill(entries[AUTOMATIC], CSC_AUTOMATIC, "(auto)", "Automatic/Default Color"); break;
    case 1: fill(entries[AUTOMATIC], CSC_TRANSPARENT, "(clear)", "Transparent"); break;
    case 2: break;
    case 3: fill(entries[AUTOMATIC], CSC_AUTOMATIC, "(default)", "Default Color"); break;
    default: mb::internal("CSM_SET_AUTO_STATE", 1, 0); return ERROR_PARAMETER | 1;
  }
  // The automatic row is recognised only at the front of the sections, so repeated calls neither
  // add a second row nor remove another section. Kind 2 takes away the row but leaves entry 0 as
  // it was.
  bool has_row = !sections.empty() && sections.front().type == SECTION_TEXT_ROW;
  if (kind == 2 && has_row) sections.erase(sections.begin());
  if (kind != 2 && !has_row) sections.insert(sections.begin(), section_s{SECTION_TEXT_ROW, AUTOMATIC});
  automatic_color = automatic;
  selected = -1;
  hot = -1;
  repaint();
  return 0;
}

int color_select::select_color(uint32_t color) {
  int found = -1;
  if (color < 0x1000000u) {
    // Covers slots 0 to 44, which takes in the standard colours but not the recent ones. The
    // description test matters for black: colour 0 would otherwise stop at the zeroed slot 1
    // instead of slot 5.
    for (int i = 0; i < SEARCHED && found < 0; ++i)
      if (entries[i].description[0] && entries[i].color == color) found = i;
    if (found < 0) {
      csc_color_s& custom = entries[CUSTOM];
      if (!custom.description[0]) return ERROR_EOD;
      // An unlisted colour overwrites the single custom slot, so a pointer got earlier for that
      // slot now shows the new colour. Asking for the same colour again finds slot 2 in the loop
      // above.
      custom.color = color;
      std::snprintf(custom.description, sizeof custom.description, "(custom)");
      found = CUSTOM;
    }
  } else if ((color >> 24) == 0xFD) {
    // The mixed entry answers only once the mixed state is enabled.
    if (!entries[MIXED].description[0]) return ERROR_EOD;
    found = MIXED;
  } else if ((color >> 24) >= 0xFE) {
    // Codes 0xFE and 0xFF both choose entry 0, whichever of the two it holds at the time.
    found = AUTOMATIC;
  } else {
    return ERROR_EOD;
  }
  selected = found;
  repaint();
  return 0;
}

int color_select::select_text(const char* given) {
  if (!given) return ERROR_PARAMETER | 2;
  size_t length = strnlen(given, 256);
  // The count stops at 256, so an unterminated text is not read further; 254 characters are the
  // most accepted.
  if (length > 254) return ERROR_OVERFLOW;
  if (length == 0 || starts_no_case(given, "(default")) return select_color(CSC_AUTOMATIC);
  if (starts_no_case(given, "(mixed")) return select_color(CSC_MIXED);
  std::string wanted(given, length);
  // Everything from the first exclamation mark on is dropped, with the blanks before it: "Red !
  // note" becomes "Red", and "! note" selects automatic.
  size_t bang = wanted.find('!');
  if (bang != std::string::npos) {
    wanted.erase(bang);
    while (!wanted.empty() && (wanted.back() == ' ' || wanted.back() == '\t')) wanted.pop_back();
    if (wanted.empty()) return select_color(CSC_AUTOMATIC);
  }
  unsigned long color = 0;
  // The bracket search starts at the second character, so "rgb(1,2,3)" is parsed as a colour while
  // "(auto)" goes on to the name search and matches entry 0.
  if (wanted[0] == '#' || wanted.find('(', 1) != std::string::npos) {
    int read = wanted[0] == '#' ? color_palette::hex_to_rgb(wanted.c_str(), &color)
                                : color_palette::decimal_to_rgb(wanted.c_str(), &color);
    if (read < 0) return read;
    return select_color(static_cast<uint32_t>(color));
  }
  // Entries without a name are skipped, among them the custom slot and many standard colours,
  // which can be reached by value only. "red" gives slot 21.
  for (int i = 0; i < SEARCHED; ++i) {
    if (entries[i].name[0] && control_common::same_no_case(entries[i].name, wanted.c_str())) {
      selected = i;
      repaint();
      return 0;
    }
  }
  return ERROR_EOD;
}

int color_select::set_select(WPARAM kind, LPARAM value) {
  switch (kind) {
    case 0: return select_color(static_cast<uint32_t>(value));
    case 1: return select_text(reinterpret_cast<const char*>(value));
    case 2: return 0;
    default: mb::internal("CSM_SET_SELECT", 1, 0); return ERROR_PARAMETER | 1;
  }
}

// Null when nothing is selected. The pointer leads into this control's own table, so it must not
// outlive the control.
const csc_color_s* color_select::selected_entry() const {
  return selected >= 0 && selected < ENTRY_COUNT ? &entries[static_cast<size_t>(selected)] : nullptr;
}

// The six default sections give four rows of 23, 41 for two recent lines, 95 for five standard
// lines and five gaps of 3, 243 in all. Without the automatic row it is 217.
int color_select::content_height() {
  int y = 0;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) y += 3;
    switch (sections[i].type) {
      case SECTION_RECENT: y += 18 * (RECENT_COUNT / 8) + 5; break;
      case SECTION_STANDARD: y += 18 * (STANDARD_COUNT / 8) + 5; break;
      default: y += 23; break;
    }
  }
  return y;
}

// Does nothing without a window, so selection also works on a bare record. `UpdateWindow` paints
// at once instead of waiting for the message queue, so the fields must be final before this call.
void color_select::repaint() {
  if (window) {
    win::InvalidateRect(window, nullptr, FALSE);
    win::UpdateWindow(window);
  }
}

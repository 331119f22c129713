// The text layout's working records: the flags of text runs, the break
// list's entries (where a line may be broken) and the float list's entries
// (images floated to a side, which narrow the lines beside them).
#pragma once
#include <cstdint>
#include <string>

// Run flags.
constexpr uint32_t RUN_SPACE_AFTER = 0x2, RUN_SPACE_MARK = 0x1, RUN_NO_SPACE = 0x8, RUN_ADDED_SPACE = 0xC;
constexpr uint32_t RUN_MARKED = 0x100, RUN_SPECIAL = 0x200, RUN_HIDDEN_BACKGROUND = 0x800;
constexpr uint32_t RUN_PREFORMATTED = 0x1000, RUN_PLAIN_TEXT = 0x2000, RUN_FORCED_END = 0x4000;
constexpr uint32_t RUN_MARKER = 0x8000, RUN_NBSP_LINE = 0x80000, RUN_BALLOT_LETTER = 0x1000000;
// The inline marks of the box a run is made in: part of a link (every run
// of it), an anchor (only the first run).
constexpr uint32_t RUN_LINK = 0x10000, RUN_ANCHOR = 0x20000;
// Render-area flags of runs.
constexpr uint32_t RA_RUN_MARKED = 0x100, RA_RUN_SPECIAL = 0x200, RA_RUN_NBSP_LINE = 0x400;
constexpr uint32_t RA_RUN_SPACE_AFTER = 0x10, RA_RUN_ADDED_SPACE = 0x20;

// Line end kinds.
constexpr int LINE_END_OTHER = 0, LINE_END_FULL = 1, LINE_END_NO_HEIGHT = 2, LINE_END_MARK_LAST = 0x1000;

// Vertical placement of a display object in its line (bits 30-31).
constexpr uint32_t DISPLAY_VALIGN_MASK = 0xC0000000u;
constexpr uint32_t DISPLAY_VALIGN_TOP = 0x40000000u, DISPLAY_VALIGN_MIDDLE = 0x80000000u,
                   DISPLAY_VALIGN_BOTTOM = 0xC0000000u;
// Image record flags.
constexpr uint32_t IMAGE_WIDTH_GIVEN = 0x20, IMAGE_HEIGHT_GIVEN = 0x80, IMAGE_IN_MARKED_BOX = 0x10000;
constexpr uint16_t IMAGE_HAS_ALT = 0x100, IMAGE_HAS_LONGDESC = 0x200, IMAGE_HAS_USEMAP = 0x400;

// One place a line may be broken: before the word starting in `run`.
struct line_break_s {
  int32_t run;
  uint32_t flags;  // bit 0: a space comes before the word
  int32_t s_line, s_pos;
  int32_t line_before;  // the line width before the word
  int32_t line_width;   // the line's width with the word
  int32_t run_before;   // the width of the run before the word
  int32_t run_spaces;   // the run's spaces before the word
};
constexpr uint32_t BREAK_AFTER_SPACE = 0x1;

// One floating image of a flow.
struct float_entry_s {
  int16_t flow_key;
  uint32_t side;  // FLOAT_SIDE_ bits
  int32_t top, x, height;
  int32_t width;  // a left float: its right side from the box's border x
  int32_t ox;
  int32_t reserved;
  int32_t ra_index;
};
constexpr uint32_t FLOAT_SIDE_LEFT = 0, FLOAT_SIDE_RIGHT = 0x10000, FLOAT_NOT_PLACED = 0x1;

// An image as the image cache reports it: its index (-1 none) and its
// own size in pixels (0 when unknown).
struct image_lookup_s {
  int32_t index;
  int32_t width, height;
};

// The texts an image keeps, and what its display record holds besides.
struct image_texts_s {
  std::string display, alt, longdesc, usemap;
};
// In the image record's object data: the image index and the text index.
// In its payload: the border (pixels), HSPACE and VSPACE (twips), ISMAP.
struct image_payload_s {
  int16_t border;
  int16_t hspace, vspace;
  uint8_t ismap;
};
constexpr const char* IMAGE_NO_SRC_TEXT = "[ERROR - No SRC Given]";

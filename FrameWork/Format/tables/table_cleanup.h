// Column clean-up's options (remembered for the process) and the rules that
// read them from the options page's texts and turn a column's widths into
// its padding targets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t CC_KEEP = -2;     // "(keep as is)"
constexpr int32_t CC_DEFAULT = -1;  // "(default)" for paddings, "(none)" for spacings

struct table_cc_options_s {
  int32_t financial_mode;  // 0 keep spaces, 1 remove 0xA0, 2 remove all spaces
  uint32_t padding[4];     // left, right, top, bottom: CC_KEEP, CC_DEFAULT or a measure
  int32_t currency_spacing, gutter_spacing;  // CC_KEEP, CC_DEFAULT or 0 to 20
  int32_t text_mode;       // 0 keep spaces, 1 remove 0xA0
  int32_t repeat;
};

table_cc_options_s& cleanup_column_options();

// A padding text: "(keep as is)", "(default)" or a measure. 0, or 7185.
int cc_read_padding(const char* text, uint32_t* value);
// A spacing text: "(keep as is)", "(none)" or a whole number. 0, 7185 for
// no number, 7186 for one outside 0 to 20.
int cc_read_spacing(const char* text, int32_t* value);
// A column's currency (P) and gutter (G) targets from its widest leading
// and trailing widths; -1 adds no padding.
void cc_column_targets(int max_leading, int max_trailing, const table_cc_options_s& options, int* currency,
                       int* gutter);

// A cell's style words as the clean-up writes them back (property values;
// -1 removes the property, -2 keeps it).
struct cc_style_s {
  uint32_t text_align, vertical_align, text_indent, padding_top, padding_right, padding_bottom, padding_left;
};

constexpr uint32_t CC_CONTENT_CHANGED = 0x20000000u, CC_REWRITE_TAG = 0x10000000u;

// One cell of the column: 16 words.
struct cc_cell_s {
  uint32_t flags;      // CC_CONTENT_CHANGED, CC_REWRITE_TAG
  uint32_t type;       // the exchange's cell flags: low 4 bits the type
  int32_t tag_sx, tag_sy;          // the start tag's start
  int32_t content_sx, content_sy;  // the start tag's end
  int32_t content_ex, content_ey;  // the end tag's start
  int32_t text;                    // index of the cell's text
  cc_style_s style;
};
static_assert(sizeof(cc_cell_s) == 16 * 4, "a clean-up cell record is 16 words");

// The cells' texts, by a record's `text`.
using cc_texts = std::vector<std::string>;

// The model the "Table Properties" dialog edits: the table's layout and
// spacing values and one item per row, loaded from the table map and, on OK,
// put back into it before the map writes the whole table again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class html_table_map;

// The layout page's alignment and wrapping buttons.
constexpr int TP_ALIGN_LEFT = 203, TP_ALIGN_CENTER = 204, TP_ALIGN_RIGHT = 205;
constexpr int TP_WRAP_NONE = 206, TP_WRAP_AROUND = 207;

// One row of the Rows page.
struct tp_row_item_s {
  int record = -1;  // the row's start record in the map
  int32_t start_x = -1, start_y = -1, end_x = -1, end_y = -1;
  uint32_t height = 0xFFFFFFFFu;
  uint32_t horizontal = 0xFFFFFFFFu, vertical = 0xFFFFFFFFu;
  std::string background_color, background_image, background_position;
  uint32_t background_repeat = 0xFFFFFFFFu, background_attachment = 0xFFFFFFFFu;
  bool changed = false;
};

struct table_properties_s {
  // Layout.
  uint32_t width = 0xFFFFFFFFu, height = 0xFFFFFFFFu;
  int align_button = TP_ALIGN_LEFT, wrap_button = TP_WRAP_NONE;
  // Spacing: space before, right indent, space after, left indent; cell
  // spacing and padding as integers (-1 default); collapse.
  uint32_t margins[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  int cell_spacing = -1, cell_padding = -1;
  uint32_t collapse = 0xFFFFFFFFu;
  std::vector<tp_row_item_s> rows;
};

namespace table_properties {

// The buttons of a map's alignment code (ALIGN keyword word) and wrap flag.
void layout_from_code(uint32_t align, int no_wrap, int* align_button, int* wrap_button);
// A button pressed on the layout page: Center forces None, Around while
// Center moves the alignment to Left.
void layout_press(int button, int* align_button, int* wrap_button);
// The alignment code and wrap flag of the buttons; 1 when the caution about
// wrapping (7010) is due.
int layout_to_code(int align_button, int wrap_button, uint32_t* align, int* no_wrap);
// The label of an alignment pair ("Align Middle and Center", "Mixed" ...).
const char* alignment_label(uint32_t horizontal, uint32_t vertical);

// Loads the model from a mapped table.
int load(html_table_map& map, table_properties_s* model);
// A row whose values differ from what was loaded is marked changed.
int leave_row(tp_row_item_s* item, uint32_t height, uint32_t horizontal, uint32_t vertical);
// Puts the model back into the map (changed rows, spacing, layout); 1 when no
// width row was found (7045 is due), else 0, or an error.
int apply(html_table_map& map, const table_properties_s& model);

}  // namespace table_properties

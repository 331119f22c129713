// The page view's cursor table: which cursor each slot holds. The CSS
// cursor shapes are the toolkit's own pointers; the library's other
// cursors are pictures drawn as SVG and compiled in (cursors/).
#include "FrameWork/PageControl/view/pc_cursor_table.h"

#include "Platform/win/cursor_shapes.h"
#include "Platform/win/input.h"

// Made at build time from cursors/*.svg.
int register_page_cursor_pictures(HINSTANCE module);

namespace {

constexpr const char* css_names_over_text[16] = {
    "I_CROSSHAIR", "I_DEFAULT",   "I_POINTER",  "I_MOVE",     "I_E_RESIZE", "I_NE_RESIZE", "I_NW_RESIZE", "I_N_RESIZE",
    "I_SE_RESIZE", "I_SW_RESIZE", "I_S_RESIZE", "I_W_RESIZE", "I_TEXT",     "I_WAIT",      "I_HELP",      "I_AUTO"};
constexpr const char* css_names_elsewhere[16] = {
    "A_CROSSHAIR", "A_DEFAULT",   "A_POINTER",  "A_MOVE",     "A_E_RESIZE", "A_NE_RESIZE", "A_NW_RESIZE", "A_N_RESIZE",
    "A_SE_RESIZE", "A_SW_RESIZE", "A_S_RESIZE", "A_W_RESIZE", "A_TEXT",     "A_WAIT",      "A_HELP",      "A_AUTO"};

// The CSS shapes 1 to 16 in the order of the names above; "auto" is the
// I-beam over text and the arrow elsewhere.
constexpr uintptr_t css_shapes[16] = {
    win::IDC_CROSS,    win::IDC_ARROW,    win::IDC_HAND,   win::IDC_SIZEALL, win::IDC_SIZEWE,  win::IDC_SIZENESW,
    win::IDC_SIZENWSE, win::IDC_SIZENS,   win::IDC_SIZENWSE, win::IDC_SIZENESW, win::IDC_SIZENS, win::IDC_SIZEWE,
    win::IDC_IBEAM,    win::IDC_WAIT,     win::IDC_HELP,   0};

// Slots 0 to 21; a system cursor by its IDC_ shape, a library cursor by name.
const pc_cursor_slot fixed_slots[22] = {
    {nullptr, win::IDC_ARROW},         {nullptr, win::IDC_IBEAM},    {"LINK_CUR", 0},
    {nullptr, win::IDC_SIZEWE},        {nullptr, win::IDC_SIZENS},   {nullptr, win::IDC_SIZENESW},
    {nullptr, win::IDC_SIZENESW},      {nullptr, win::IDC_SIZENWSE}, {"COL_DRAG_CUR", 0},
    {"COL_POINTER_CUR", 0},            {"ROW_POINTER_CUR", 0},       {"CELL_POINTER_CUR", 0},
    {"IMAGE_CUR", 0},                  {"RULE_CUR", 0},              {"LIST_ITEM_CUR", 0},
    {"FORM_CUR", 0},                   {"EMBED_CUR", 0},             {"GUIDE_CUR", 0},
    {nullptr, win::IDC_HAND},          {"PARTITION_CUR", 0},         {"MULTI_SELECT_CUR", 0},
    {"POSITION", 0}};

}  // namespace

pc_cursor_slot pc_cursor_table_slot(int slot) {
  if (slot >= 0 && slot < 22) return fixed_slots[slot];
  if (slot >= 31 && slot <= 46) return {css_names_over_text[slot - 31], 0};
  if (slot >= 51 && slot <= 66) return {css_names_elsewhere[slot - 51], 0};
  return {nullptr, 0};
}

uintptr_t pc_css_cursor_shape(int slot) {
  if (slot == 46) return win::IDC_IBEAM;
  if (slot == 66) return win::IDC_ARROW;
  if (slot >= 31 && slot <= 46) return css_shapes[slot - 31];
  if (slot >= 51 && slot <= 66) return css_shapes[slot - 51];
  return 0;
}

bool pc_add_cursor_pictures(HINSTANCE module) {
  bool all = register_page_cursor_pictures(module) == 0;
  for (int slot = 31; slot < 67; slot++) {
    const char* name = pc_cursor_table_slot(slot).name;
    if (name == nullptr) continue;
    all = win::add_cursor_shape_resource(module, name, pc_css_cursor_shape(slot)) && all;
  }
  return all;
}

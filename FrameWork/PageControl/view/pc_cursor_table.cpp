// The page view's cursor table: which cursor each slot holds, and the
// pictures of the library's own named cursors, drawn here in code.
#include "FrameWork/PageControl/view/pc_cursor_table.h"

#include <cstring>
#include <vector>

#include "Platform/win/input.h"

namespace {

constexpr const char* css_names_over_text[16] = {
    "I_CROSSHAIR", "I_DEFAULT",   "I_POINTER",  "I_MOVE",     "I_E_RESIZE", "I_NE_RESIZE", "I_NW_RESIZE", "I_N_RESIZE",
    "I_SE_RESIZE", "I_SW_RESIZE", "I_S_RESIZE", "I_W_RESIZE", "I_TEXT",     "I_WAIT",      "I_HELP",      "I_AUTO"};
constexpr const char* css_names_elsewhere[16] = {
    "A_CROSSHAIR", "A_DEFAULT",   "A_POINTER",  "A_MOVE",     "A_E_RESIZE", "A_NE_RESIZE", "A_NW_RESIZE", "A_N_RESIZE",
    "A_SE_RESIZE", "A_SW_RESIZE", "A_S_RESIZE", "A_W_RESIZE", "A_TEXT",     "A_WAIT",      "A_HELP",      "A_AUTO"};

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

constexpr int PICTURE_SIZE = 32;

// A 32 by 32 picture: an arrow (or an I-beam for the shapes shown over text)
// with a mark in the corner that tells the named cursors apart by a pattern
// from their name, so no two library cursors look alike.
std::vector<uint32_t> cursor_picture(const char* name) {
  std::vector<uint32_t> argb(PICTURE_SIZE * PICTURE_SIZE, 0);
  auto dot = [&](int x, int y, uint32_t colour) { argb[y * PICTURE_SIZE + x] = colour; };
  if (name[0] == 'I' && name[1] == '_') {
    for (int y = 2; y < 20; y++) dot(5, y, 0xFF000000u);
    for (int x = 2; x < 9; x++) dot(x, 2, 0xFF000000u), dot(x, 19, 0xFF000000u);
  } else {
    for (int y = 0; y < 16; y++)
      for (int x = 0; x <= y / 2 + y / 4 && x < 12; x++) dot(x, y, x == 0 || x == y / 2 + y / 4 ? 0xFF000000u : 0xFFFFFFFFu);
  }
  uint32_t pattern = 0;
  for (const char* c = name; *c; c++) pattern = pattern * 31 + static_cast<unsigned char>(*c);
  for (int bit = 0; bit < 16; bit++)
    if (pattern & (1u << bit)) dot(18 + (bit % 4) * 3, 18 + (bit / 4) * 3, 0xFF000000u);
  return argb;
}

}  // namespace

pc_cursor_slot pc_cursor_table_slot(int slot) {
  if (slot >= 0 && slot < 22) return fixed_slots[slot];
  if (slot >= 31 && slot <= 46) return {css_names_over_text[slot - 31], 0};
  if (slot >= 51 && slot <= 66) return {css_names_elsewhere[slot - 51], 0};
  return {nullptr, 0};
}

bool pc_add_cursor_pictures(HINSTANCE module) {
  bool all = true;
  for (int slot = 0; slot < 67; slot++) {
    const char* name = pc_cursor_table_slot(slot).name;
    if (name == nullptr) continue;
    std::vector<uint32_t> picture = cursor_picture(name);
    all = win::add_cursor_resource(module, name, PICTURE_SIZE, PICTURE_SIZE, 0, 0, picture.data()) && all;
  }
  return all;
}

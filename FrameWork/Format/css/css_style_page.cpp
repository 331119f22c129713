// The aggregate style page: categories in a list, each showing its own
// control group; the font group shows the element's face, style and size.
#include <string>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_messages.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/window.h"

namespace {

// Shows one of eight control groups at a time, chosen by the row selected in the category list.
// The page keeps a pointer to the element and reads it when load runs, so the element must live
// until then. load fills the category list, then the font lists, and shows group 0 last.
constexpr int CATEGORY_LIST = 201;
constexpr int GROUP_COUNT = 8;
// Group n covers ids 1001 + 100n to 1100 + 100n. Group 1 is 1101 to 1200 and so holds the three
// font lists.
constexpr int GROUP_FIRST = 1001, GROUP_STEP = 100, GROUP_SIZE = 100;
constexpr int FACE_LIST = 1105, STYLE_LIST = 1108, SIZE_LIST = 1111;

constexpr uint32_t AGGREGATE_KEYWORD = 0x38000000u;
// Gives the low 16 bits of a keyword word, so 0x38000002 gives 2, and -1 for a word of another
// kind.
int aggregate_keyword_index(uint32_t word) { return (word & 0xFF000000u) == AGGREGATE_KEYWORD ? static_cast<int>(word & 0xFFFF) : -1; }

// As the font page builds it, but weight keywords 2, 3 and from 11 up are bold.
std::string aggregate_style_text(uint32_t style, uint32_t weight) {
  if (style == HE_NOT_SET && weight == HE_NOT_SET) return "(default)";
  if (style == HE_MIXED || weight == HE_MIXED) return "(mixed)";
  std::string text;
  const int w = aggregate_keyword_index(weight), s = aggregate_keyword_index(style);
  if (w == 1) text = "Normal";
  // Weight 2 with style 2 gives "Bold Italic", and weight 1 with style 2 "Normal Italic". Weights
  // 4 to 10 add no word.
  if (w == 2 || w == 3 || w >= 11) text = "Bold";
  if (s == 1 && text.rfind("Bold", 0) != 0) text = "Normal";
  if (s == 2 || s == 3) text += text.empty() ? "Italic" : " Italic";
  return text;
}

}  // namespace

css_style_page::css_style_page() : css_page("CSSAggregateStyle01aDlg") {}

css_style_page* css_style_page::create_page(html_element* given) {
  auto* page = new css_style_page;
  // Only the pointer is stored; no control exists yet to be filled.
  page->element = given;
  return page;
}

int css_style_page::element_data_to_page(html_element* given) {
  element = given;
  return 0;
}

void css_style_page::show_category(int index) {
  category = index;
  for (int group = 0; group < GROUP_COUNT; ++group)
    for (int id = GROUP_FIRST + group * GROUP_STEP; id < GROUP_FIRST + group * GROUP_STEP + GROUP_SIZE; ++id)
      if (HWND control = win::GetDlgItem(hw_page, id)) win::ShowWindow(control, group == index ? 5 : 0);
}

int css_style_page::font_load() {
  if (element == nullptr) return 0;
  char face[128];
  css_text_from_element(element, element->css_font_family, face, sizeof face);
  lb::add_string(hw_page, FACE_LIST, face);
  lb::add_string(hw_page, STYLE_LIST, aggregate_style_text(element->css_font_style, element->css_font_weight).c_str());
  sgml_dialog values;
  prepare(values);
  char size[64] = "";
  values.pv_to_string(element->css_font_size, size, sizeof size, format::css_property_token("font-size"));
  lb::add_string(hw_page, SIZE_LIST, size);
  return 0;
}

int css_style_page::load() {
  // The names have consecutive string ids, and the first missing one ends the list, so a gap would
  // cut it short.
  for (int id = format::LIST_STYLE_CATEGORIES;; ++id) {
    const char* text = support::load_module_string(module, id);
    if (text == nullptr) break;
    lb::add_string(hw_page, CATEGORY_LIST, text);
  }
  font_load();
  show_category(0);
  return 1;
}

int css_style_page::action() {
  if (c_id == CATEGORY_LIST) {
    const int selected = lb::get_current_selection(hw_page, CATEGORY_LIST);
    // The list row is used directly as the group number, so the names must be in group order.
    if (selected >= 0 && selected < GROUP_COUNT) show_category(selected);
  }
  return 0;
}

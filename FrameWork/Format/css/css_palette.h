// `css_palette`: the format library's CSS tool (not the SGML library's
// style palette `css`). It edits the CSS properties of the elements at the
// caret or in the selection, and its declaration dialog puts the CSS
// property pages for one element together into one tabbed dialog.
#pragma once
#include <cstdint>
#include <memory>

#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/SGML/html/html_element.h"

class css;

// Page flags of the declaration dialog; 0 stands for every page of the low
// 24 bits.
constexpr uint32_t CSS_PAGE_ELEMENT = 0x1;
constexpr uint32_t CSS_PAGE_FONT = 0x2;
constexpr uint32_t CSS_PAGE_SPACING = 0x4;
constexpr uint32_t CSS_PAGE_FORMAT = 0x8;
constexpr uint32_t CSS_PAGE_BOX = 0x10;
constexpr uint32_t CSS_PAGE_POSITION = 0x20;
constexpr uint32_t CSS_PAGE_BORDER = 0x40;
constexpr uint32_t CSS_PAGE_BACKGROUND = 0x100;
constexpr uint32_t CSS_PAGE_FLEX = 0x1000;
constexpr uint32_t CSS_PAGE_GRID_BOX = 0x2000;
constexpr uint32_t CSS_PAGE_GRID_ITEM = 0x4000;
constexpr uint32_t CSS_PAGE_UNSUPPORTED = 0x1000000;
constexpr uint32_t CSS_PAGE_SEC = 0x2000000;
constexpr uint32_t CSS_PAGE_SEC_EXPLAINED = 0x4000000;
constexpr uint32_t CSS_PAGE_PAGE_BREAKS = 0x20000000;
constexpr uint32_t CSS_PAGE_ALL = 0xFFFFFF;

// One collected element: the area of its start tag.
struct css_palette_record_s {
  int32_t start_x, start_y, end_x, end_y;
};

class css_palette : public element_tool {
 public:
  css_palette();
  ~css_palette() override;

  // Attach, with the style palette bound to the access and the document.
  int setup_sgml_stuff(edit_data_exchange* given) override;
  const css_palette_record_s* element_record(int index) { return static_cast<css_palette_record_s*>(record(index)); }

  // The CSS property dialog over `element` (caption at least 256 bytes,
  // changed in place for the SEC page alone): 0 after OK with every page's
  // values moved back, the dialog's negative result, or ERROR_CONDITION
  // when a page could not be made.
  int declaration_dialog(char* caption, html_element* element, uint32_t flags, int count, const char* base);

  // Pages the last declaration dialog made.
  int last_page_count = 0;

  // The merged properties of the collected elements.
  html_element element_properties;
  // The document's style rules (the SGML library's palette).
  std::unique_ptr<css> styles;

 protected:
  void fill_record(void* entry) override;
};

// `css_palette`: the format library's CSS tool (not the SGML library's
// style palette `css`). It edits the CSS properties of the elements at the
// caret or in the selection, the free-standing declaration the caret stands
// in, and the document's style rules in the style palette dialog; its
// declaration dialog puts the CSS property pages for one element together
// into one tabbed dialog.
#pragma once
#include <cstdint>
#include <memory>

#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/SGML/html/html_element.h"

class css;
struct edit_area_s;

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

  // The style palette dialog over the document's rules and sources: 0, the
  // palette's write-back error, or the dialog's negative result.
  int manager(edit_data_exchange* given);

  // The declaration around the caret: `text` (at least 4096 bytes) gets
  // what stands between its braces, `area` (when given) the place from the
  // "{" to just after the "}". 0; ERROR_EOD when the caret is in no
  // declaration; ERROR_OVERFLOW when it holds 4095 characters or more;
  // ERROR_CANCEL (no message) when the exchange has a selection.
  int get_declaration(edit_data_exchange* given, char* text, edit_area_s* area);
  int get_declaration(char* text, edit_area_s* area);

  // The declaration at the caret edited in the dialog and written back.
  int declaration_properties(edit_data_exchange* given);
  // The CSS properties of the element at the caret or of every selected
  // element edited at once; `flags` are the dialog's page flags.
  int element_properties(edit_data_exchange* given, uint32_t flags);

  // The CSS property dialog over `element` (caption at least 256 bytes,
  // changed in place for the SEC page alone): 0 after OK with every page's
  // values moved back, the dialog's negative result, or ERROR_CONDITION
  // when a page could not be made.
  virtual int declaration_dialog(char* caption, html_element* element, uint32_t flags, int count,
                                 const char* base);

  // The newer gap properties of `element` win over the older grid gaps,
  // which are cleared; message 1061 at most once when they disagreed.
  static void reconcile_gaps(html_element* element);

  // Pages the last declaration dialog made.
  int last_page_count = 0;

  // The merged properties of the collected elements.
  html_element merged;
  // The document's style rules (the SGML library's palette).
  std::unique_ptr<css> styles;

 protected:
  void fill_record(void* entry) override;
};

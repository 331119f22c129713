// `events_page`: the property page of the 18 intrinsic event attributes
// (ONBLUR to ONUNLOAD) of an html_element, which the form tools and the
// format library's block, division and link dialogs add to their sheets;
// and `events`, the library's event tool object, constructed and destroyed
// only.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/dialog_page.h"

class html_element;

class events_page : public dialog_page {
 public:
  // Control ids of the templates.
  static constexpr int EVENT_LIST = 201;
  static constexpr int TOOLS_BUTTON = 202;
  static constexpr int SUMMARY = 203;
  static constexpr int SCRIPT = 204;
  // The events (strings 2200 to 2217) and the slots the page keeps.
  static constexpr int FIRST_EVENT_STRING = 2200;
  static constexpr int EVENT_COUNT = 18;
  static constexpr int SLOT_COUNT = 20;
  // Longest script read from the box.
  static constexpr int SCRIPT_SIZE = 4096;

  events_page();
  ~events_page() override;

  // A new page for the element's events (the element may be null), on the
  // small template when `small` is non-zero. The caller's dialog owns it.
  static void* create_page(html_element* element, int small);
  // Deletes a page made by create_page; 0.
  static int delete_page(void* page);

  int element_data_to_page(html_element* element);
  int page_to_element_data(html_element* element);
  int prop_to_pool(const char* text, int slot);
  int pool_to_prop(html_element* element, int slot, char** field);

  int set_event_list();
  int set_event(int slot);
  int get_event(int slot);

  int load() override;
  int action() override;
  int validate() override;

  // Fields, in order.
  xStringPool pool{"events_page"};
  int32_t slots[SLOT_COUNT];
  int32_t current = -1;

  // The text of a slot's script, or null when it has none.
  const char* script(int slot);

 private:
  void reset_pool();
};

// The event tool object: a stamp, a parameter reader, an access bundle, a
// pool and cleared positions; it has no operations.
class events {
 public:
  events();
  ~events();
  events(const events&) = delete;
  events& operator=(const events&) = delete;

  uint32_t stamp = 8;
  char name[8] = "events";
  parameter parameters;
  sgml_access access;
  xStringPool pool{"events"};
  void* first = nullptr;
  void* second = nullptr;
  int32_t positions[4] = {-1, -1, -1, -1};
};

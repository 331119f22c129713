// The core page: the dialog page of html_core that shows the merged core
// values of the collected elements and reads them back, checked as their
// attributes. Used only by html_core::core_properties.
#pragma once
#include <cstdint>

#include "FrameWork/Forms/core/html_core.h"
#include "FrameWork/Support/ui/dialog_page.h"

class mapped_data;

class core_page : public dialog_page {
 public:
  // Control ids of the templates.
  static constexpr int ID_CONTROL = 201;
  static constexpr int TITLE_CONTROL = 203;
  static constexpr int CLASS_CONTROL = 204;
  static constexpr int LANG_CONTROL = 206;
  static constexpr int DIR_CONTROL = 207;

  core_page(const html_element& merged, uint32_t mask, int selected, mapped_data* document, const char* caption,
            const char* template_name);
  ~core_page() override;

  int load() override;
  int action() override { return 0; }
  int validate() override;

  // The values as read by the last validate that accepted them.
  void copy_values(core_values_s* out) const;

  // Fields, in order.
  uint32_t element_code;
  char css_class[128];
  uint32_t direction;
  char id[2048];
  char language[32];
  char title[1024];
  uint32_t mask;
  int selected;
  mapped_data* document;

 private:
  char caption[256];
};

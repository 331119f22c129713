// `html_page`: the property page that shows and edits the general markup of
// an element or a selection of like elements (its kind, ID, title, language
// and direction) on the template "HTMLPage01Dlg"; the values live in an
// element property object that the calling tool loads and writes back.
#pragma once
#include <cstdint>

#include "FrameWork/Support/ui/dialog_page.h"

class html_element;

class html_page : public dialog_page {
 public:
  html_page();
  ~html_page() override;

  int load() override;
  int action() override { return 0; }
  int validate() override;
  int set_state() { return 0; }

  html_element* element = nullptr;
  int element_control = 201;
  int title_control = 202;
  int id_control = 203;
  int language_control = 204;
  int direction_control = 205;
  const uint32_t* element_list = nullptr;  // ends with 0
  int element_count = 0;

  // A page over the object (null when it holds no element record), on the
  // given template of `instance` or on this library's own.
  static void* create_page(html_element* element, const char* template_name, HINSTANCE instance);
  static int delete_page(void* page);

 private:
  int read_text_field(class sgml_dialog& values, int control, const char* label, int limit, uint32_t attribute,
                      char* text);
};

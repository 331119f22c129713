// The form page: the FORM element's action, method, target, options,
// dimensions and identification, edited in a form record. Used by
// html_forms::form_properties with the event attributes page.
#pragma once
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/Support/ui/dialog_page.h"

// The library's handle with the form and control templates registered.
HINSTANCE forms_module_with_templates();

class form_page : public dialog_page {
 public:
  // Control ids of Form01aDlg.
  static constexpr int ACTION = 201;
  static constexpr int METHOD = 202;
  static constexpr int TARGET = 203;
  static constexpr int AUTOCOMPLETE = 206;
  static constexpr int NOVALIDATE = 207;
  static constexpr int WIDTH = 208;
  static constexpr int HEIGHT = 209;
  static constexpr int NAME = 210;
  static constexpr int ID = 211;

  form_page(form_record_s* record, mapped_data* document);
  ~form_page() override;

  int load() override;
  int action() override { return 0; }
  int validate() override;

  form_record_s* record;
  mapped_data* document;
};

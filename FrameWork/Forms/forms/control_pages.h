// The pages of the button and input sheets: button, input, size and access,
// each pointing into the record of its sheet. Used by the control sheets of
// html_forms (control_button_page, control_input_page).
#pragma once
#include "FrameWork/Forms/forms/html_forms.h"
#include "FrameWork/Support/ui/dialog_page.h"

// The button page (ControlGroup01aDlg).
class ctrl_01a_page : public dialog_page {
 public:
  enum { TYPE = 201, DISABLED = 202, CHECKED = 203, TEXT = 204, WIDTH = 205, HEIGHT = 206, VALUE = 207,
         NAME = 208, ID = 209 };
  explicit ctrl_01a_page(form_button_s* record);
  int load() override;
  int validate() override;
  form_button_s* record;
};

// The input page (ControlGroup02aDlg); the size page reads its text-type flag.
class ctrl_02a_page : public dialog_page {
 public:
  enum { TYPE = 201, DISABLED = 202, READ_ONLY = 203, CHECKED = 204, IMAGE_GROUP = 205, IMAGE_LABEL = 206,
         SOURCE_LABEL = 207, SOURCE = 208, BROWSE = 209, ALT_LABEL = 210, ALT = 211, VALUE = 213, NAME = 214,
         ID = 215 };
  explicit ctrl_02a_page(form_input_s* record);
  int load() override;
  int action() override;
  int validate() override;
  // Enables the controls that apply to the type chosen in 201.
  void set_control_states();
  form_input_s* record;
  char type_text[64] = "";
  int text_type = 0;
};

// The size page (ControlGroup02bDlg).
class ctrl_02b_page : public dialog_page {
 public:
  enum { WIDTH = 201, HEIGHT = 202, CHARACTERS_GROUP = 203, CHARACTERS_LABEL = 204, SIZE_LABEL = 205, SIZE = 206,
         MAX_LABEL = 207, MAX = 208 };
  ctrl_02b_page(form_input_s* record, const ctrl_02a_page* input);
  int load() override;
  int validate() override;
  int enterpage() override;
  form_input_s* record;
  const ctrl_02a_page* input;
};

// The access page (ControlGroup10aDlg) of both sheets.
class ctrl_10a_page : public dialog_page {
 public:
  enum { ACCESS_KEY = 201, TAB_POSITION = 202 };
  ctrl_10a_page(uint32_t* access_key, uint32_t* tab_index);
  int load() override;
  int validate() override;
  uint32_t* access_key;
  uint32_t* tab_index;
};

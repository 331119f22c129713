// `css_page`: what every CSS property page shares: the template and module,
// the element count, and a table binding each control to the page's copy of
// one value and to that value's field of the `html_element`. Loading,
// reading back and copying to and from the element run over the table; a
// page adds only what it does differently.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "FrameWork/Dialog/controls/color_select.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/ui/dialog_page.h"

class sgml_dialog;

namespace format {
// The token of a CSS property of the HTML 5 vocabulary (0 for none).
uint32_t css_property_token(const char* name);
// The token of an element of the HTML 5 vocabulary (0 for none).
uint32_t html_element_token(const char* name);
}  // namespace format
// A text into a buffer of `size` bytes, cut to fit and ended. Inline, so
// that the length of a fixed text such as "(default)" is known in place.
inline void css_copy_text(char* out, int size, const char* text) {
  if (size <= 0) return;
  size_t n = std::strlen(text);
  if (n >= static_cast<size_t>(size)) n = static_cast<size_t>(size) - 1;
  std::memcpy(out, text, n);
  out[n] = 0;
}
// "(default)", "(mixed)" or the text, for a text value of the element.
void css_text_from_element(const html_element* element, const char* value, char* out, int size);
// A text value back: default or empty sets the default marker, mixed the
// mixed marker, anything else a copy.
void css_text_to_element(html_element* element, const char* text, char** field);

class css_page : public dialog_page {
 public:
  // How a control shows its value.
  enum field_kind : uint8_t {
    VALUE,   // a value word in a combo box of the property's keywords
    TEXT,    // a text in a combo box (colours, names, positions)
    SHARED,  // a value word of the element itself, read on leaving the page
    COLOR,   // a text in a colour combo
  };
  struct field_s {
    int control;
    const char* label;     // the field's name in messages
    const char* property;  // the CSS property it edits
    field_kind kind;
    uint32_t* value;  // VALUE: the page's copy; SHARED: set to the element's field
    char* text;       // TEXT: the page's copy
    int text_size;
    uint32_t html_element::*element_value;
    char* html_element::*element_text;
    int color_slot;  // COLOR: its entry in shown_colors
    // VALUE shown in an edit box with a companion list: the list and the
    // first of the module's strings that fill it (0: a combo box).
    int list;
    int list_strings;
  };

  css_page(const char* template_name);
  ~css_page() override;

  int load() override;
  int validate() override;
  int enterpage() override;
  int exitpage(int cancelling) override;

  // Values in and out of the element, or pointers to its shared values.
  virtual int element_data_to_page(html_element* element);
  virtual int page_to_element_data(html_element* element);

  // Destroys a page through its virtual destructor; 0.
  static int delete_page(dialog_page* page);

  int element_count = 1;

 protected:
  void bind_value(int control, const char* label, const char* property, uint32_t* value,
                  uint32_t html_element::*member);
  void bind_text(int control, const char* label, const char* property, char* text, int size,
                 char* html_element::*member);
  void bind_color(int control, const char* label, const char* property, char* text, int size,
                  char* html_element::*member);
  void bind_shared(int control, const char* label, const char* property, uint32_t html_element::*member);
  // The helper bound to the page, accepting "(mixed)" for several elements.
  void prepare(sgml_dialog& values) const;
  int load_field(sgml_dialog& values, const field_s& field);
  // 0, or ERROR_SOFT with the control's id after the helper's message.
  int read_field(sgml_dialog& values, const field_s& field, uint32_t* word, char* text);
  // The fields of one kind (VALUE and TEXT, or SHARED) loaded or read.
  int load_fields(bool shared);
  int read_fields(bool shared);
  bool has_control(int control) const;
  // A combo box given one of the module's string lists in place of the
  // helper's keywords, still showing the text load put in it.
  void offer_list(int control, int first_string_id);
  // The bound value's control made an edit box whose list (`list`) holds
  // the module's string list; load selects the value in the list.
  void give_list(int control, int list, int first_string_id);
  // A picture of the module shown on a button; the page frees it when it goes.
  void set_button_bitmap(int control, const char* name);
  // A colour combo showing `text` ("(default)", "(mixed)" or a colour);
  // `shown` keeps the entry it showed.
  void load_color(int control, const char* text, csc_color_s* shown, char* shown_text);
  // The colour chosen, as text: `kept` when the box still shows what load
  // showed (so a colour the palette cannot show comes back as written),
  // else the entry's name or the colour's; a colour is added to the
  // box's history.
  void read_color(int control, const csc_color_s& shown, const char* shown_text, const char* kept, char* out,
                  int size);
  void add_field(const field_s& field) {
    if (field_count < FIELD_LIMIT) fields[field_count++] = field;
  }
  const field_s* begin_fields() const { return fields; }
  const field_s* end_fields() const { return fields + field_count; }

  // The table: a fixed array, as pages are made and freed per command.
  static constexpr int FIELD_LIMIT = 16, COLOR_LIMIT = 4;
  field_s fields[FIELD_LIMIT];
  int field_count = 0, color_count = 0;
  // The entries the colour combos showed on load, and the text each box
  // held then (a text given to the box afterwards is taken as written).
  csc_color_s shown_colors[COLOR_LIMIT];
  char shown_color_texts[COLOR_LIMIT][64];
  html_element* shared_element = nullptr;
  // The pictures the page loaded for its buttons.
  std::vector<win::HBITMAP> bitmaps;
};

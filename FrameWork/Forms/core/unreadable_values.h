// The rule the form tools share for values the tokenizer refused (a value
// over two lines, say): the element object reads them as "(error)" or as
// none, and writing that back would change or drop the attribute, so such
// values are kept as the tag holds them ("(mixed)").
#pragma once
#include <initializer_list>

class html_element;
class sgml_element;

namespace forms {

// One text field of an element object and its attribute's name.
struct text_field {
  const char* name;
  char** field;
};

// After `element` was loaded from or merged with `source`: every common
// text attribute, every one of `own` and every CSS text or colour property
// that `source` holds refused, or that reads "(error)", becomes "(mixed)".
void keep_unreadable_values(html_element* element, const sgml_element* source, std::initializer_list<text_field> own);

}  // namespace forms

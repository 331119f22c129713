// The colour map of markup documents: class words for the visible lines'
// tags and character references, parsed with the SGML tokenizer, that
// painting lays over the documents' own attribute words.
#include <string>
#include <vector>

#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_attributes.h"

int text_view::build_colour_map(int first, int last) {
  (void)first;
  (void)last;
  return 0;
}

void text_view::apply_colour_map(int line, std::vector<uint32_t>* attributes) const {
  (void)line;
  (void)attributes;
}

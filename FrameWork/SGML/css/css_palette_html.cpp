// Loading the palette of an HTML document: its STYLE blocks and the sheets
// its LINK elements name, found through the document's head map.
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/result_codes.h"

// The head map that lists a document's STYLE and LINK elements is not part
// of this library yet: an HTML document gives no style sources for now.
int css::load_palette_html(mapped_data* source, int) {
  if (!source) return ERROR_PARAMETER;
  release_linked_resources();
  rules.clear();
  selectors.clear();
  declarations.clear();
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

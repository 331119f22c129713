// The HTML elements the system treats as structure when it decides whether
// a text is HTML, in the system's own order (repeats included).
#include "FrameWork/Support/strings/xstring_html_data.h"

namespace xString::detail {

const char* const html_element_list =
    "!doctype html head body center div p ol ul li h1 h2 h3 h4 h5 h6 table tr td th br hr pre address "
    "blockquote dd dfn dl dt q span b big em font i u small strike strong sub super tt abbr acronym big br "
    "cite code kbd var";

}  // namespace xString::detail

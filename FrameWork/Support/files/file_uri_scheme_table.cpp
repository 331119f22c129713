// The URI scheme texts, indexed by their URI_SCHEME_ codes. Entry 0 never
// matches a scheme; the list ends with an empty text.
#include "FrameWork/Support/files/file_uri_detail.h"

namespace file::detail {

const char* const uri_scheme_table[] = {
    "\x01",      "http:",    "https:", "ftp:",      "gopher:",     "mailto:", "telnet:",   "news:",
    "file:",     "wais:",    "nntp:",  "prospero:", "javascript:", "data:",   "function:", "vfc:",
    "",
};

}  // namespace file::detail

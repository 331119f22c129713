// The markup of a hypertext link control ("SysLink"): a window text with
// <a href="..." id="..."> tags split into the text shown and its links.
// Kept apart from the control so that hostile texts can be read without a
// window.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace win::detail {

struct syslink_anchor {
  std::u16string id;   // at most MAX_LINKID_TEXT - 1 units
  std::u16string url;  // at most L_MAX_URL_LENGTH - 1 units
  size_t begin = 0;    // in the shown text
  size_t end = 0;
};

// A "<a" that is not a complete opening tag is shown as it stands; a link
// without its "</a>" runs to the end of the text. Time and memory are
// linear in the text.
void parse_syslink_markup(const std::u16string& markup, std::u16string* shown, std::vector<syslink_anchor>* links);

}  // namespace win::detail

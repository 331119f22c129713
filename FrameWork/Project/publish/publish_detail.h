// What the publishing files share: the module of their pages and messages,
// the file-type codes they list, the HTML list every publication starts
// from, and the Auto-TOC update of the field library.
#pragma once
#include <cstdint>
#include <string>

#include "Platform/win_types.h"

class edit_data_exchange;
class pfl_class;
class progress;
class xStringPool;

void register_publish_resources(HINSTANCE module);

namespace publish_detail {

constexpr uint32_t HTML_TYPE = 6401;
constexpr uint32_t SCRIPT_TYPE = 26640;

HINSTANCE instance();
// The project's HTML files (no open test) into the list: 0, or ERROR_CANCEL
// after message 2121 for none.
int build_html_list(pfl_class* list, progress* window);
// The remote path of a project entry below the upload's root ("/" ended),
// or "" for a name that is rooted or climbs out of it with "..".
std::string remote_path(const std::string& root, const char* name);
int auto_toc(edit_data_exchange* exchange, int column, int line, xStringPool* bookmarks, char* error);

}  // namespace publish_detail

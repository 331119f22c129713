// What the publishing files share: the module of their pages and messages,
// the file-type codes they list, the HTML list every publication starts
// from, and the Auto-TOC update of the field library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

class edit_data_exchange;
class pfl_class;
class progress;
class xStringPool;
struct ftp_copy_s;

void register_publish_resources(HINSTANCE module);

namespace publish_detail {

constexpr uint32_t HTML_TYPE = 6401;
constexpr uint32_t SCRIPT_TYPE = 26640;
// The progress window appears only when a run lasts longer than this.
constexpr int PUBLISH_WINDOW_DELAY_MS = 500;

HINSTANCE instance();
// The project's HTML files (no open test) into the list: 0, or ERROR_CANCEL
// after message 2121 for none.
int build_html_list(pfl_class* list, progress* window);
// The remote path of a project entry below the upload's root ("/" ended),
// or "" for a name that is rooted or climbs out of it with "..".
std::string remote_path(const std::string& root, const char* name);
// The help compiler's output as log lines: each line cut to 4,096 bytes
// and trimmed, empty ones left out, an error (4) when it holds "Error: ",
// else information (1).
struct compiler_line_s {
  int kind;
  std::string text;
};
void compiler_lines(const std::string& output, std::vector<compiler_line_s>* lines);
// Puts the files of one remote folder together (in their order otherwise),
// so that each folder is made and read back once.
void order_uploads(std::vector<ftp_copy_s>* copies);
int auto_toc(edit_data_exchange* exchange, int column, int line, xStringPool* bookmarks, char* error);

}  // namespace publish_detail

// Saving a link's target to a file, and the tag properties command.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_copy.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Tools/html/html_tools.h"

int html_tools::save_target_as(edit_data_exchange* edx, const char* destination) {
  std::string value;
  if (const int rc = find_link_reference(edx, "html_tools::save_target_as", false, true, &value); rc < 0) return rc;
  // Qualified against the document, within the address limit.
  std::vector<char> address(4096, '\0');
  int flags = 0;
  const int qualified = file::qualify_url(document, value.c_str(), address.data(), &flags);
  address[4095] = 0;
  if (qualified < 0 || (flags & (QU_ERROR | QU_NO_PATH_BASIS)) != 0 || address[0] == 0) {
    say(html_tools_messages::NO_BASIS);
    return ERROR_CANCEL;
  }
  if (value.size() + std::strlen(address.data()) >= 4092) {
    say(html_tools_messages::URI_TOO_LARGE);
    return ERROR_CANCEL;
  }
  // The destination, asked for with the target's file name proposed.
  std::string target = destination != nullptr ? destination : "";
  if (target.empty()) {
    file_browse_s request{};
    request.instance = instance();
    request.owner = exchange != nullptr ? exchange->window : nullptr;
    char title[] = "Save Target As...";
    request.title = title;
    std::string name = address.data();
    if (const size_t cut = name.find_first_of("#?"); cut != std::string::npos) name.resize(cut);
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
    if (const int rc = browse::save_file(&request); rc != 0) return rc;
    target = request.file_name;
  }
  // Once the copy has started the command has done its part.
  file::copy_file(address.data(), target.c_str());
  return 0;
}

int html_tools::tag_properties(edit_data_exchange*) {
  if (!silent) mb::ok("tag properties not complete");
  return 0;
}

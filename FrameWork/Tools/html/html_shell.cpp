// The link tools that hand a link to the desktop: "open" with the desktop's
// program for the address, and showing a target in its folder.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/desktop_shell.h"

// Takes the address of the link at the caret and hands it to the desktop, either to be opened or
// to be shown in its folder. Both methods get the written value from find_link_reference, which
// also sets the document that file::qualify_url then resolves it against. A failure on the way is
// returned before the desktop is called.
int html_tools::send_link_to_shell(edit_data_exchange* edx) {
  std::string value;
  if (const int rc = find_link_reference(edx, "html_tools::send_link_to_shell", true, false, &value); rc < 0)
    return rc;
  // A bare "#top" or "?x=1" only has meaning relative to the current document, so it is refused
  // before qualifying.
  if (value[0] == '#' || value[0] == '?') {
    say(html_tools_messages::CANNOT_QUALIFY, static_cast<unsigned>(ERROR_EOD));
    return ERROR_EOD;
  }
  std::string address = value;
  // A value that starts with a slash, such as "/docs/a.htm", goes on as written.
  if (value[0] != '/') {
    std::vector<char> qualified(4096, '\0');
    int flags = 0;
    const int rc = file::qualify_url(document, value.c_str(), qualified.data(), &flags);
    if (rc < 0 || (flags & QU_NO_PATH_BASIS) != 0) {
      // A missing basis is reported by flag while rc is not negative, so ERROR_SOFT gives the
      // caller a code.
      const int code = rc < 0 ? rc : ERROR_SOFT;
      say(html_tools_messages::CANNOT_QUALIFY, static_cast<unsigned>(code));
      return code;
    }
    qualified[4095] = 0;
    address = qualified.data();
  }
  // The desktop opens it; what it answers does not matter.
  platform::desktop_open(address);
  return 0;
}

int html_tools::open_target_folder(edit_data_exchange* edx) {
  std::string value;
  if (const int rc = find_link_reference(edx, "html_tools::open_target_folder", false, true, &value); rc < 0)
    return rc;
  std::vector<char> qualified(4096, '\0');
  int flags = 0;
  const int rc = file::qualify_url(document, value.c_str(), qualified.data(), &flags);
  qualified[4095] = 0;
  if (rc < 0 || (flags & (QU_ERROR | QU_NO_PATH_BASIS)) != 0 || qualified[0] == 0) {
    say(html_tools_messages::NO_BASIS);
    return ERROR_CANCEL;
  }
  if (value.size() + std::strlen(qualified.data()) >= 4092) {
    say(html_tools_messages::URI_TOO_LARGE);
    return ERROR_CANCEL;
  }
  std::string path = qualified.data();
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  if (const size_t cut = path.find_first_of("#?"); cut != std::string::npos) path.resize(cut);
  if (!platform::desktop_show_in_folder(path)) {
    mb::internal("html_tools::open_target_folder", 1, -1);
    return ERROR_WINDOWS_API;
  }
  return 0;
}

// ftp_tools::browse_server: the connection made once and kept, then the
// browsing dialog over it.
#include "FrameWork/Tools/ftp/ftp_tools.h"

#include <cstdio>

#include "FrameWork/Support/files/ftp.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Tools/ftp/ftp_browse_page.h"

void register_ftp_tools_resources(HINSTANCE module);

namespace {

const char ftp_tools_module_mark = 0;

// The page lives on the caller's stack: the dialog must not free it.
void ftp_tools_keep_page(dialog_page*) {}

}  // namespace

HINSTANCE ftp_tools::instance() {
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&ftp_tools_module_mark));
    register_ftp_tools_resources(mark);
    return mark;
  }();
  return module;
}

ftp_tools::ftp_tools() = default;
ftp_tools::~ftp_tools() = default;

int ftp_tools::browse_server(const char* server, const char* user, const char* password, const char* start_folder,
                             int port) {
  // 1. A refused connection answers before any dialog.
  if (!connection) connection = std::make_unique<::ftp>();
  if (const int rc = connection->connect(server, user, password, port == 0 ? 21 : port, 0); rc < 0) return rc;
  // 2.
  ftp_browse_page page(connection.get(), start_folder);
  page.release = ftp_tools_keep_page;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = instance();
  std::snprintf(box.caption, sizeof box.caption, "%s", "FTP Browse");
  box.pages[0] = &page;
  const int answer = box.open();
  box.pages[0] = nullptr;
  return answer < 0 ? answer : 0;
}

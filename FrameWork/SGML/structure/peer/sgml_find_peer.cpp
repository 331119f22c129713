// Finds texts in one HTML page for the peer check: for each search text
// after the page's name, a line with the number of matches the find loop
// reports from the start to the end without wrapping, then each match's
// area ("s_x s_y e_x e_y").
#include <cstdio>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/structure/peer/peer_output.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 3) {
    std::fprintf(stderr, "usage: sgml_find_peer page.html text...\n");
    return 2;
  }
  const std::string page = peer::read_page(argv[1]);
  for (int i = 2; i < argc; ++i) {
    sgml_access access;
    if (access.set_string(page.c_str()) < 0) return 1;
    sgml_tools tools;
    tools.flags |= ST_SILENT;
    tools.set_sgml_access(&access);
    sgml_find_s request{};
    std::string search = argv[i];
    request.search = search.data();
    request.flags = SF_NEVER_WRAP;
    std::string areas;
    int count = 0;
    for (int found = tools.find_string_loop(&request, 0, 0); found >= 0; found = tools.find_string_loop(&request, -1, -1)) {
      ++count;
      areas += std::to_string(request.match_sx) + " " + std::to_string(request.match_sy) + " " +
               std::to_string(request.match_ex) + " " + std::to_string(request.match_ey) + "\n";
      if (request.match_ex == request.match_sx && request.match_ey == request.match_sy) break;
    }
    std::printf("%d\n%s", count, areas.c_str());
  }
  return 0;
}

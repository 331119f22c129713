// Prints the code array of one HTML file, one "line<TAB>kind<TAB>text"
// per code (the line counted from 1), for the lxml check; "--backward"
// scans from the end.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vtq_scan_driver FILE [--backward]\n");
    return 2;
  }
  const bool backward = argc > 2 && std::strcmp(argv[2], "--backward") == 0;
  sgml_access access;
  if (const int rc = access.set_file(argv[1], 0xFFFFFFFFu); rc < 0) {
    std::fprintf(stderr, "cannot map %s: 0x%08X\n", argv[1], static_cast<unsigned>(rc));
    return 1;
  }
  vtq_support finder;
  finder.parser = &access.parse;
  const edit_area_s whole{0, 0, -1, -1};
  const int rc = finder.build_vtq_array(&whole, nullptr, nullptr, nullptr, backward ? 1 : 0);
  if (rc < 0) {
    std::fprintf(stderr, "scan failed: 0x%08X\n", static_cast<unsigned>(rc));
    return 1;
  }
  for (int i = 0; i < finder.array_count(); ++i)
    std::printf("%d\t%d\t%s\n", finder.array_entry(i)->start_y + 1, finder.array_entry(i)->type, finder.array_text(i));
  return 0;
}

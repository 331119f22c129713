// Peer-check driver of the context scanner: for an HTML file and positions
// read from standard input (one "line column" pair per line), scans the file
// to each position and prints the element names on the stack, bottom first
// and lower-cased (text runs and fields left out), one line per position,
// for tools/html_file_scan_peer_check.py to compare with html5lib.
#include <cctype>
#include <cstdio>
#include <string>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: html_file_scan_peer file.html < positions\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  sgml_access access;
  // A failure is told on standard error with its code, and the exit code
  // says it: the check never takes a short answer for the stacks.
  if (const int rc = access.set_file(argv[1], 0xFFFFFFFFu); rc < 0) {
    std::fprintf(stderr, "html_file_scan_peer: %s: not opened (error 0x%08X)\n", argv[1], static_cast<unsigned>(rc));
    return 1;
  }
  html_file_scan scan;
  scan.set_control_flags(HFS_SILENT);
  if (const int rc = scan.set_sgml_access(&access); rc < 0) {
    std::fprintf(stderr, "html_file_scan_peer: %s: no scanner (error 0x%08X)\n", argv[1], static_cast<unsigned>(rc));
    return 1;
  }
  int line = 0, column = 0;
  while (std::scanf("%d %d", &line, &column) == 2) {
    scan.reset();
    if (scan.set_data_range(0, 0, -1, -1) < 0 || scan.set_end_point(column, line) < 0 || scan.scan_section() < 0) {
      std::printf("!failed\n");
      continue;
    }
    std::string names;
    for (int i = 0; i < scan.stack_count(); ++i) {
      const cfs_stack_s* e = scan.stack_entry(i);
      if (e->element_token == CFS_TEXT_TOKEN || (e->element_token & 0x000F0000u)) continue;
      char name[DTD_NAME_BUFFER] = {};
      access.element.token_to_element(e->element_token, name);
      for (char* c = name; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
      if (!names.empty()) names += ' ';
      names += name;
    }
    std::printf("%s\n", names.c_str());
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "html_file_scan_peer: the stacks could not be written\n");
    return 1;
  }
  return 0;
}

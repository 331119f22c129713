// The reference rename over a folder of HTML files, for the check of real
// documents: every "*.htm*" file of FOLDER, in name order, gets its SRC and
// HREF attributes equal to OLD changed to NEW and is saved; each file's
// count of changed tags goes to standard output ("name count").
// Usage: image_rename_peer FOLDER OLD NEW
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/user_interface.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: image_rename_peer FOLDER OLD NEW\n");
    return 2;
  }
  platform::ui_set_quiet(true);
  format::keep_app_record(support::app());
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.path().extension().string().rfind(".htm", 0) == 0) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    const int changed = html_image::rename_resource(file.c_str(), argv[2], argv[3], nullptr);
    std::printf("%s %d\n", std::filesystem::path(file).filename().c_str(), changed);
  }
  return 0;
}

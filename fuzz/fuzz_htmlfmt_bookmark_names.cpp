// Bookmark names and link HREFs from random parts: the name check answers
// 0 or 0x80000000 and accepts only names that lead with a letter and hold
// letters, digits, '-', '.', ':' and '_'; an HREF built for a link type
// begins as that type requires, and a refusal names a control of the page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FrameWork/Format/links/linking.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool compliant(const std::string& name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.' && c != ':' && c != '_') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    return true;
  }();
  (void)quiet;
  // The parts: the input split at its first four 0x01 bytes.
  std::string parts[5];
  int part = 0;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 1 && part < 4) {
      ++part;
      continue;
    }
    if (data[i] != 0) parts[part] += static_cast<char>(data[i]);
  }
  char taken[] = "taken";
  const cfs_name_s known[] = {{taken, 1, 1, 0, 0, 0, 0}};
  const int checked = bookmark_name_check(parts[0].c_str(), known, 1);
  require(checked == 0 || checked == static_cast<int>(0x80000000u));
  require((checked == 0) == (compliant(parts[0]) && parts[0] != "taken"));

  link_location_s location;
  location.type = data[0] % 8;
  location.path = parts[1];
  location.file = parts[2];
  location.anchor = parts[3];
  location.script = parts[4];
  location.text = "text";
  std::string href;
  const bool edgar = (data[0] & 0x80) != 0;
  const int built = link_location::build_href(&location, edgar, "/nonexistent/doc.htm", &href);
  if (built != 0) {
    require((built & 0xFFFF0000) == static_cast<int>(0x80000000u));
    const int control = built & 0xFFFF;
    require(control == 201 || control == 205 || control == 209 || control == 211 || control == 214);
    return 0;
  }
  static const char* const starts[] = {"", "", "", "ftp://", "mailto:", "", "", "javascript:"};
  require(href.rfind(starts[location.type], 0) == 0);
  if (location.type == 0) require(href == parts[3] || href == "#" + parts[3]);
  if (location.type == 6) require(href == parts[2]);
  return 0;
}

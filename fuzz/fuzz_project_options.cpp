// Hostile settings for the project module: the first byte picks the input's
// use. 0: "Project Options" parameter text, read, written and read again,
// which must give the same text. 1: a user's "Project Defaults.ini" whose
// "Properties" become the open project's default properties, which stay
// inside their 2048 bytes. 2: variable and named-item names, each line read
// through get_environment_variable and the view's get_named_item, whose
// answers end inside their buffers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// Takes the length from the pool rather than from a terminator, so a zero byte inside the text
// still counts when two pools are compared. A null pointer becomes an empty string.
std::string pool_text(xStringPool& pool) {
  const char* text = pool.get_string_pointer(0);
  return text ? std::string(text, static_cast<size_t>(pool.get_pool_size())) : std::string();
}

// The settings object is shared by every input of the process, so it is reset before each read.
// Text that is refused ends the check, but text the options wrote themselves must be accepted.
void check_options(const std::string& text) {
  project_dll_options* options = project::settings_object();
  options->set_defaults();
  if (options->set_parameters(text.c_str()) < 0) return;
  xStringPool first{"first"};
  if (options->get_parameters(&first) < 0) return;
  const std::string written = pool_text(first);
  // Without this reset, a value missing from the written text would survive from the first read
  // and the second text would match anyway.
  options->set_defaults();
  if (options->set_parameters(written.c_str()) < 0) std::abort();
  xStringPool second{"second"};
  options->get_parameters(&second);
  if (pool_text(second) != written) std::abort();
}

// Builds the folder once per process and, as a side effect, points the application record's paths
// into it. It has to run before the defaults are loaded. The process number keeps parallel runs
// apart.
const fs::path& scratch() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / ("fuzz-project-options-" + std::to_string(getpid()));
    fs::create_directories(made / "user");
    dll_control_s* record = support::app();
    std::snprintf(record->app_path, sizeof record->app_path, "%s/program/", made.string().c_str());
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s/user/", made.string().c_str());
    return made;
  }();
  return folder;
}

// Null properties are allowed. The range test comes before memchr because a pointer past the end
// would make the length negative, and so huge as size_t.
void check_properties(pdb_class* pdb) {
  const char* begin = pdb->properties_text;
  const char* end = begin + sizeof pdb->properties_text;
  if (std::strncmp(begin, "--", 2) != 0) std::abort();
  for (const char* property : pdb->properties) {
    if (property == nullptr) continue;
    if (property < begin || property >= end) std::abort();
    if (std::memchr(property, 0, static_cast<size_t>(end - property)) == nullptr) std::abort();
  }
}

void check_defaults(const std::string& text, pdb_class* pdb) {
  const dll_control_s* record = support::app();
  const fs::path file = scratch() / "user" / (record->vendor_name[0] ? record->vendor_name : "Quorvane") /
                        "Project Defaults.ini";
  fs::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the load below.
  std::ofstream(file, std::ios::binary) << text;
  const int32_t changes = pdb->change_counter;
  // Takes no project: it works on the one that the entry point made current. Loading defaults must
  // not count as a change to it.
  project::project_load_defaults();
  if (pdb->change_counter != changes) std::abort();
  check_properties(pdb);
}

void check_names(const std::string& text, pdb_class* pdb) {
  project_view view;
  view.project = pdb;
  size_t start = 0;
  // Empty lines are tried as names too: "a\n\nb" gives "a", "" and "b". A final newline adds no
  // extra name.
  while (start < text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string name = text.substr(start, stop - start);
    start = stop + 1;
    for (int any : {0, 1}) {
      char out[64];
      // Refilled for each call, since a zero left by the call before would pass for a terminator.
      // The callee is told 32 bytes, so the end must lie in bytes 0 to 31 and byte 40 must still
      // be 'x'.
      std::memset(out, 'x', sizeof out);
      project::get_environment_variable(name.c_str(), out, 32, any);
      if (std::memchr(out, 0, 32) == nullptr || out[40] != 'x') std::abort();
    }
    static char item[4200];
    std::memset(item, 'x', sizeof item);
    // No size is passed here; the terminator must fall within the first 4096 bytes, and byte 4100
    // serves as the guard.
    view.get_named_item(name.c_str(), item);
    if (std::memchr(item, 0, 4096) == nullptr || item[4100] != 'x') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  platform::ui_set_quiet(true);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Zeros become spaces so that c_str() carries the whole input instead of stopping at the first
  // one.
  for (char& c : text)
    if (c == 0) c = ' ';
  pdb_class pdb;
  pdb.set_project_filename("/p/alpha.kvf");
  pdb_entry_s entry{};
  entry.name = const_cast<char*>("index.htm");
  entry.comment = const_cast<char*>("first");
  pdb.insert_entry(&entry, -1);
  pdb_class* held = project::set_pdb_class(&pdb);
  switch (data[0] % 3) {
    case 0: check_options(text); break;
    case 1: check_defaults(text, &pdb); break;
    default: check_names(text, &pdb); break;
  }
  // pdb is a local, so the former project is put back before it is destroyed; no path between the
  // two calls returns early.
  project::set_pdb_class(held);
  return 0;
}

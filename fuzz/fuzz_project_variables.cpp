// Hostile environment-variable names and values on a small project: lines of
// "get NAME", "set NAME=VALUE", "del NAME" and "any ..." run in turn. Reads
// never write past their buffer and end it, the properties stay within their
// 2048 bytes, and "Project-Filename" never changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/interface/project_variables.h"

namespace {

void add(pdb_class* pdb, const char* name) {
  pdb_entry_s entry{};
  entry.name = const_cast<char*>(name);
  entry.description = const_cast<char*>(name);
  entry.file_type = 6401;
  pdb->insert_entry(&entry, -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == 0) c = ' ';
  pdb_class pdb;
  pdb.set_project_filename("/p/alpha.kvf");
  add(&pdb, "index.htm");
  add(&pdb, "3");
  project::set_pdb_class(&pdb);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    int any = 0;
    if (line.compare(0, 4, "any ") == 0) {
      any = 1;
      line.erase(0, 4);
    }
    if (line.size() < 4) continue;
    const std::string verb = line.substr(0, 4);
    std::string rest = line.substr(4);
    if (verb == "get ") {
      // Size 0 would mean the library's 1 MB default: sizes run from 1 to 64.
      const int out_size = 1 + static_cast<int>(rest.size() % 64);
      char out[80];
      std::memset(out, 'Q', sizeof out);
      project::get_environment_variable(rest.c_str(), out, out_size, any);
      for (int i = out_size; i < static_cast<int>(sizeof out); ++i)
        if (out[i] != 'Q') abort();
      if (std::memchr(out, 0, out_size) == nullptr) abort();
    } else if (verb == "set ") {
      const size_t equals = rest.find('=');
      if (equals == std::string::npos) continue;
      const std::string value = rest.substr(equals + 1);
      project::set_environment_variable(rest.substr(0, equals).c_str(), value.c_str(), any);
    } else if (verb == "del ") {
      project::set_environment_variable(rest.c_str(), nullptr, any);
    }
  }
  for (char* property : pdb.properties)
    if (property && (property < pdb.properties_text ||
                     property + std::strlen(property) >= pdb.properties_text + sizeof pdb.properties_text))
      abort();
  if (std::strcmp(pdb.mapped_data::get_filename(), "/p/alpha.kvf") != 0) abort();
  project::set_pdb_class(nullptr);
  return 0;
}

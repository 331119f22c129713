// cadrel_cci: makes "Help/cadrel.cci", the call tips of script views, from
// the script engine's own name table: one CSV record a function (its
// category, its name, its parameter list, the category's description),
// after a first line that names this program and has no second field, so
// that readers skip it. With --check it reads the file back and fails
// unless every function of the engine has its record.
//
//   cadrel_cci CATEGORIES OUTPUT_FILE [--check]
//
// CATEGORIES is the function picker's category list
// (FrameWork/Tools/script_tools/generate/function_categories.txt).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/script/script_names.h"
#include "Platform/file_save.h"

namespace {

constexpr const char* FIRST_LINE = "Made by tools/call_tips/cadrel_cci from the script engine's name table";
// The engine's tables name no parameters: the list is shown empty, as the
// function picker shows it.
constexpr const char* PARAMETERS = "( )";

struct cci_category {
  std::string name, description;
};

bool cci_read_categories(const char* file, std::map<uint32_t, cci_category>* out) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('|'), b = line.find('|', a + 1);
    if (a == std::string::npos || b == std::string::npos) return false;
    const uint32_t group = static_cast<uint32_t>(std::strtoul(line.substr(0, a).c_str(), nullptr, 0));
    (*out)[group] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
  }
  return true;
}

// A CSV field, quoted, with its quotes doubled.
std::string cci_field(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The engine's functions (names whose codes carry a group), each once.
std::map<std::string, uint32_t> cci_functions() {
  std::map<std::string, uint32_t> out;
  for (const gtm_s_entry_s* e = script_name_table::base_table(); e->name != nullptr && e->name[0] != 0; ++e)
    if ((e->token & 0xFFF00000u) != 0) out.emplace(e->name, e->token & 0xFFF00000u);
  return out;
}

int cci_write(const std::map<uint32_t, cci_category>& categories, const char* output) {
  std::string text = std::string(FIRST_LINE) + "\r\n";
  for (const auto& [name, group] : cci_functions()) {
    const auto found = categories.find(group);
    const cci_category category = found != categories.end() ? found->second : cci_category{"Function", ""};
    text += cci_field(category.name) + "," + cci_field(name) + "," + cci_field(PARAMETERS) + "," +
            cci_field(category.description) + "\r\n";
  }
  return platform::save_whole_file(output, text.data(), text.size()) ? 0 : 1;
}

int cci_check(const char* output) {
  std::ifstream in(output, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line.rfind(FIRST_LINE, 0) != 0) {
    std::fprintf(stderr, "%s: the first line does not name its maker\n", output);
    return 1;
  }
  std::set<std::string> names;
  while (std::getline(in, line)) {
    // The second quoted field.
    const size_t a = line.find("\",\"");
    const size_t b = a == std::string::npos ? a : line.find("\",\"", a + 3);
    if (b != std::string::npos) names.insert(line.substr(a + 3, b - a - 3));
  }
  int missing = 0;
  for (const auto& [name, group] : cci_functions())
    if (names.count(name) == 0) {
      std::fprintf(stderr, "not in %s: %s\n", output, name.c_str());
      ++missing;
    }
  return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cadrel_cci CATEGORIES OUTPUT_FILE [--check]\n");
    return 2;
  }
  if (argc > 3 && std::string(argv[3]) == "--check") return cci_check(argv[2]);
  std::map<uint32_t, cci_category> categories;
  if (!cci_read_categories(argv[1], &categories)) {
    std::fprintf(stderr, "%s: cannot read the categories\n", argv[1]);
    return 1;
  }
  return cci_write(categories, argv[2]);
}

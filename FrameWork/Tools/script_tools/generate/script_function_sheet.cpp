// script_function_sheet: makes the function picker's data from the script
// engine's own name table and function_categories.txt: "cadrel.flt", the
// lookup sheet (categories, a sub-category per first letter, functions),
// and "cadrel.hxi", the help index. With --check it reads both back and
// fails unless every function of the engine is in them. The build runs it
// for the program's Help folder; CTest runs the check.
//
//   script_function_sheet CATEGORIES OUTPUT_FOLDER [--check]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/file_save.h"

namespace {

// Joins the engine's name table with the category file by the group bits of each function's code.
// main collects the functions first, then either compares them with files written before, or reads
// the categories, makes sure each function's group has one, and writes. The sheet's columns run
// category, letter, function, syntax, description, with data from row 5 on. The writing and the
// checking code both count on that layout, so a change to one needs the same change in the other.
struct sheet_category {
  std::string name, description;
};

// The group holds the high code bits unshifted, so it compares directly with the numbers read from
// the category file.
struct sheet_function {
  std::string name;
  uint32_t group;
};

// The engine's functions: the names whose codes carry a group (the bits
// above the function number).
std::vector<sheet_function> engine_functions() {
  std::vector<sheet_function> out;
  // The table ends at a null or an empty name. The mask keeps the top 12 bits: code 0x00300012
  // gives group 0x00300000, while 0x00000012 gives 0 and is left out.
  for (const gtm_s_entry_s* e = script_name_table::base_table(); e->name != nullptr && e->name[0] != 0; ++e)
    if ((e->token & 0xFFF00000u) != 0) out.push_back({e->name, e->token & 0xFFF00000u});
  return out;
}

// Fails on a file that does not open and on the first line with fewer than two bars. A group
// listed twice keeps the later line.
bool read_categories(const char* file, std::map<uint32_t, sheet_category>* out) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Only the first two bars cut the line, so a description may hold more: in
    // "0x00300000|Text|Cut|join" a is 10 and b is 15, which gives "Text" and "Cut|join".
    const size_t a = line.find('|'), b = line.find('|', a + 1);
    if (a == std::string::npos || b == std::string::npos) return false;
    // Base 0 takes the number in decimal or, with 0x in front, in hex.
    const uint32_t group = static_cast<uint32_t>(std::strtoul(line.substr(0, a).c_str(), nullptr, 0));
    (*out)[group] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
  }
  return true;
}

// Only A to Z change, whatever the locale: "StrLen" becomes "functions/strlen.htm".
std::string topic_of(const std::string& name) {
  std::string topic = "functions/";
  for (char c : name) topic += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return topic + ".htm";
}

// Both texts are finished in memory before either file is saved, so a failed export leaves the
// folder as it was. The result is the process's exit code.
int write_files(const std::map<uint32_t, sheet_category>& categories, const std::vector<sheet_function>& functions,
                const std::string& folder) {
  // Rows: five heading rows ("Level A" the last), then each category, its
  // letters and their functions in name order.
  std::vector<std::vector<std::string>> rows = {{"Cadrel Function Lookup Table"}, {}, {}, {}, {"Level A"}};
  for (const auto& [group, category] : categories) {
    std::map<char, std::set<std::string>> letters;
    // The first letter is raised to upper case, so "abs" and "Add" share the letter A. The set
    // sorts the names and drops repeats within the group.
    for (const sheet_function& f : functions)
      if (f.group == group) letters[f.name[0] >= 'a' && f.name[0] <= 'z' ? static_cast<char>(f.name[0] - 32) : f.name[0]].insert(f.name);
    if (letters.empty()) continue;
    rows.push_back({category.name, "", "", "", category.description});
    for (const auto& [letter, names] : letters) {
      rows.push_back({"", std::string(1, letter), "", "", "Functions beginning with " + std::string(1, letter) + "."});
      for (const std::string& name : names) rows.push_back({"", "", name, name + " ( )", category.description});
    }
  }
  data_sheet sheet;
  sheet.initialize_sheet();
  sheet.set_sheet_size(5, static_cast<int>(rows.size()), 0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) sheet.set_cell_text(static_cast<int>(r), static_cast<int>(c), rows[r][c].c_str());
  xStringPool pool;
  ds_export_s request{};
  request.pool = &pool;
  if (sheet.export_as_xml(&request) < 0) return 1;
  const std::string sheet_text = "<?xml version=\"1.0\"?>\r\n<xds>\r\n" +
                                 std::string(pool.get_string_pointer(0), pool.get_pool_size()) + "</xds>\r\n";
  std::string index_text = "Base: cadrel.chm\r\nIndex\r\n";
  // A name met again, even in another group, gets no second index line.
  std::set<std::string> written;
  for (const sheet_function& f : functions)
    if (written.insert(f.name).second) index_text += f.name + ": " + topic_of(f.name) + "\r\n";
  const bool saved =
      platform::save_whole_file((folder + "/cadrel.flt").c_str(), sheet_text.data(), sheet_text.size()) &&
      platform::save_whole_file((folder + "/cadrel.hxi").c_str(), index_text.data(), index_text.size());
  return saved ? 0 : 1;
}

// Reports every missing name before failing instead of stopping at the first. A function absent
// from both files counts twice.
int check_files(const std::vector<sheet_function>& functions, const std::string& folder) {
  data_sheet sheet;
  if (sheet.import_from_xml((folder + "/cadrel.flt").c_str(), 0) < 0) {
    std::fprintf(stderr, "%s/cadrel.flt does not load\n", folder.c_str());
    return 1;
  }
  std::set<std::string> in_sheet;
  char name[256];
  for (int row = 5; row < sheet.row_count; ++row)
    if (sheet.get_cell_text(row, 2, name, sizeof name) >= 0 && name[0]) in_sheet.insert(name);
  std::ifstream index_file(folder + "/cadrel.hxi");
  std::stringstream text;
  text << index_file.rdbuf();
  // The break put in front lets the first line match like the others. Searching for break, name
  // and colon finds whole names only, so "Len" is not taken for found in "StrLen: ".
  const std::string index = "\n" + text.str();
  int missing = 0;
  for (const sheet_function& f : functions) {
    if (in_sheet.count(f.name) == 0) {
      std::fprintf(stderr, "not in the sheet: %s\n", f.name.c_str());
      ++missing;
    }
    if (index.find("\n" + f.name + ": ") == std::string::npos) {
      std::fprintf(stderr, "not in the help index: %s\n", f.name.c_str());
      ++missing;
    }
  }
  std::printf("%zu functions, %d missing\n", functions.size(), missing);
  return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: script_function_sheet CATEGORIES OUTPUT_FOLDER [--check]\n");
    return 2;
  }
  const std::vector<sheet_function> functions = engine_functions();
  // The check never opens the category file, but its argument must still hold its place.
  if (argc > 3 && std::strcmp(argv[3], "--check") == 0) return check_files(functions, argv[2]);
  std::map<uint32_t, sheet_category> categories;
  if (!read_categories(argv[1], &categories)) {
    std::fprintf(stderr, "%s: unreadable category file\n", argv[1]);
    return 1;
  }
  // write_files walks the categories, so a function of an unlisted group would drop out of the
  // sheet silently. Stopping here comes before anything is written.
  for (const sheet_function& f : functions)
    if (categories.count(f.group) == 0) {
      std::fprintf(stderr, "%s: no category for group 0x%08X of %s\n", argv[1], f.group, f.name.c_str());
      return 1;
    }
  return write_files(categories, functions, argv[2]);
}

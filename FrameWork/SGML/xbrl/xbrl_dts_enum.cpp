// Extensible-enumeration data of a DTS: the data files of its taxonomy year
// (XBRL/<letters><year>ee.dat beside the program, one per taxonomy the DTS
// uses) read once, the domain of an enumeration concept, and the CSV
// template listing the enumeration concepts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_regex.h"

namespace {

constexpr uint32_t TYPE_ENUMERATION = 157;
constexpr uint32_t TYPE_ENUMERATION_SET = 158;
// Longest field asked of the CSV reader; the buffer in load_enumerated_data has one byte more.
constexpr int FIELD_LIMIT = 1048575;
// The data file names: letters, the year as two digits, "ee.dat".
const char* const DATA_FILE_PATTERN = ".+[\\\\/]([^0-9]+)[0-9]{2}ee\\.dat";

// Appends a zero-terminated text and returns its offset, which stays valid when the pool grows and
// moves. Offset 0 stands for empty text, so the pool must already hold its two filler bytes: the
// first text added, "abc", gets offset 2 and leaves the pool at 6 bytes.
int32_t pool_add(std::vector<char>* pool, const std::string& text) {
  if (text.empty()) return 0;
  const int32_t offset = static_cast<int32_t>(pool->size());
  pool->insert(pool->end(), text.begin(), text.end());
  pool->push_back(0);
  return offset;
}

// The taxonomy prefix a data file's letters stand for.
std::string prefix_of_letters(const std::string& letters) {
  if (letters == "usgp") return "us-gaap";
  if (letters == "ifrs") return "ifrs-full";
  return letters;
}

}  // namespace

int xbrl_dts::load_enumerated_data() {
  char program[1024] = {};
  file::get_module_path(program);
  std::string folder = program;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += "XBRL";
  return load_enumerated_data_folder(folder.c_str());
}

int xbrl_dts::load_enumerated_data_folder(const char* folder) {
  // The flag is set by reading a file, not by this search, so a folder without a suitable file is
  // searched again on the next call.
  if (ee_loaded) return 0;
  if (year_code() < 5 || !folder) return 0;
  char suffix[16];
  // The file year is the year code plus 7, cut to two digits: code 17 looks for names ending in
  // "24ee.dat".
  std::snprintf(suffix, sizeof suffix, "%02uee.dat", (year_code() + 7) % 100);
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().string();
    const size_t length = std::strlen(suffix);
    if (name.size() >= length && name.compare(name.size() - length, length, suffix) == 0) files.push_back(name);
  }
  // A missing folder just means that there is no data; other folder errors are reported.
  if (error && error != std::errc::no_such_file_or_directory) return ERROR_FILE_EXTERNAL;
  // Directory order is unspecified. Sorting fixes the order of the table entries, which matters
  // because the domain lookup takes the first match.
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    if (!xString::regex_match_trusted(DATA_FILE_PATTERN, name.c_str(), 1)) continue;
    const size_t slash = name.find_last_of("/\\");
    // The 8 characters cut off are the two year digits and "ee.dat": "usgp24ee.dat" leaves "usgp",
    // which becomes the prefix "us-gaap".
    const std::string letters = name.substr(slash + 1, name.size() - slash - 1 - 8);
    int index = -1;
    // Files of taxonomies that are not among the namespaces of this DTS are skipped.
    if (string_to_entry_index(&namespaces, prefix_of_letters(letters).c_str(), &index) < 0) continue;
    const int rc = load_enumerated_data(name.c_str());
    if (rc < 0) return rc;
  }
  return 0;
}

int xbrl_dts::load_enumerated_data(const char* file_name) {
  // Only the first file resets the table and the pool; the files after it add their entries.
  if (!ee_loaded) {
    ee_table.clear();
    ee_table.reserve(200);
    ee_pool.assign(2, 0);  // two empty texts: offset 0 is none
    ee_loaded = true;
  }
  std::string text;
  int system_error = 0;
  const int rc = xsd_file::read_local(file_name, &text, &system_error);
  if (rc < 0) {
    // A failure to open is reported as stage 1 with the system error, any other failure as stage 2
    // with its own code.
    const bool opened = rc != ERROR_FILE_EXTERNAL;
    mb::internal("xbrl_dts::load_enumerated_data", opened ? 2 : 1, opened ? rc : system_error);
    return opened ? rc : ERROR_FILE_EXTERNAL;
  }
  ee_pool.reserve(ee_pool.size() + text.size());
  std::vector<char> field(FIELD_LIMIT + 1);
  bool header = true;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // The last line may lack a line end; it then runs to the end of the text, and the next
    // position ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header) {
      header = false;
      continue;
    }
    csvString reader;
    reader.set_record(line.c_str());
    std::string fields[3];
    bool read_name = false;
    for (int i = 0; i < 3; ++i) {
      // Cleared so that text of the previous field cannot carry over.
      field[0] = 0;
      const int got = reader.get_field(field.data(), FIELD_LIMIT);
      // Fields missing at the end of a line stay empty and are stored as offset 0.
      if (got < 0) break;
      fields[i] = field.data();
      if (i == 0) read_name = !fields[0].empty();
    }
    int32_t number = 0;
    reader.get_field(&number);
    // A line without a concept name, such as a blank one, makes no entry.
    if (!read_name) continue;
    ee_table.push_back({pool_add(&ee_pool, fields[0]), pool_add(&ee_pool, fields[1]), pool_add(&ee_pool, fields[2]),
                        number});
  }
  return 0;
}

int xbrl_dts::is_enumerated_list(uint32_t token) {
  int index = -1;
  if (get_token_user_data_index(0, token, &index) < 0 || index < 0) return 0;
  // The type code shares data_1 with other bits, so it is masked out before the comparison.
  const uint32_t code = static_cast<uint32_t>(user_data.rows[static_cast<size_t>(index)].data_1) & XBRL_FLAG_TYPE_MASK;
  return code == TYPE_ENUMERATION || code == TYPE_ENUMERATION_SET ? 1 : 0;
}

// A null or unknown name counts as not being an enumeration.
int xbrl_dts::is_enumerated_list(const char* name) {
  uint32_t token = 0;
  if (!name || element_to_token(name, &token) < 0) return 0;
  return is_enumerated_list(token);
}

int xbrl_dts::get_enumerated_list_domain(const char* name, uint32_t* domain, const char** column3,
                                         const char** domain_name) {
  // The results are reset first, so the caller finds defined values on every error return.
  if (domain) *domain = 0;
  if (column3) *column3 = "";
  if (domain_name) *domain_name = "";
  if (!name) return ERROR_PARAMETER;
  if (ee_table.empty()) {
    const int rc = load_enumerated_data();
    if (rc < 0) return rc;
  }
  // ERROR_CONDITION tells that there is no enumeration data at all, while ERROR_EOD below tells
  // that the data does not list this name.
  if (ee_table.empty()) return ERROR_CONDITION;
  for (const xbrl_ee_entry_s& entry : ee_table) {
    if (std::strcmp(ee_text(entry.element), name) != 0) continue;
    if (domain) element_to_token(ee_text(entry.domain), domain);
    if (column3) *column3 = ee_text(entry.column3);
    if (domain_name) *domain_name = ee_text(entry.domain);
    return 0;
  }
  return ERROR_EOD;
}

int xbrl_dts::get_enumerated_list_domain(uint32_t token, uint32_t* domain, const char** column3,
                                         const char** domain_name) {
  char name[DTD_NAME_BUFFER] = {};
  if (token_to_element(token, name) < 0) return ERROR_CONDITION;
  return get_enumerated_list_domain(name, domain, column3, domain_name);
}

int xbrl_dts::build_ee_xbrl_template() {
  // A negative ee_template means not built yet; afterwards it is the offset of the text in
  // ee_pool. The template is built once, so entries loaded later do not appear in it.
  if (ee_template >= 0) return 0;
  // Without the filler bytes the template would get offset 0, which stands for empty text.
  if (ee_pool.empty()) ee_pool.assign(2, 0);
  std::string text = "Extensible Enumerations,,,\r\n";
  for (const xbrl_ee_entry_s& entry : ee_table) {
    // The first column stays empty and the concept name goes into the second, giving ",name,," to
    // match the four columns of the heading.
    text += ',';
    text += ee_text(entry.element);
    text += ",,\r\n";
  }
  ee_template = pool_add(&ee_pool, text);
  return 0;
}

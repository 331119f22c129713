// What the spelling tests share: the dictionaries of a scratch program
// folder (the fixture word list of tests/data/spell as the main dictionary),
// documents built from lines, and a run's mistakes collected in order.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Tools/spell/spell_check.h"

namespace spell_test {

struct mistake_s {
  std::string word;
  int line, start, end;
  bool markup = false;
  bool operator==(const mistake_s& o) const {
    return word == o.word && line == o.line && start == o.start && end == o.end && markup == o.markup;
  }
};

inline std::ostream& operator<<(std::ostream& out, const mistake_s& m) {
  return out << "{" << m.word << " " << m.line << ":" << m.start << "-" << m.end << (m.markup ? " markup" : "")
             << "}";
}

inline std::vector<mistake_s> mistakes(spell_check& check, int* last = nullptr) {
  std::vector<mistake_s> out;
  int result = 0;
  for (int guard = 0; guard < 200 && (result = check.get_next_mistake()) == 0; ++guard)
    out.push_back({check.word, check.range.start_line, check.range.start_column, check.range.end_column,
                   check.flags.markup});
  if (last) *last = result;
  return out;
}

inline std::string fixture_words() {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/spell/fixture_words.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the program folder at a scratch folder whose main dictionary is
// the fixture list; the other dictionaries are empty.
class dictionary_folder {
 public:
  dictionary_folder() {
    program = settings.folder / "program";
    std::filesystem::create_directories(program);
    for (const char* name : {"us-abb.dic", "us-hyp.dic", "us-nb.dic", "us-com.dic"})
      settings_test_folder::put((program / name).string(), "");
    settings_test_folder::put((program / "us-spl.dic").string(), fixture_words());
    saved_path = support::app()->app_path;
    const std::string folder = program.string() + "/";
    std::strncpy(support::app()->app_path, folder.c_str(), sizeof support::app()->app_path - 1);
    dictionary::cleanup();
    saved_options = spell_check::opt_flags;
  }
  ~dictionary_folder() {
    spell_check::opt_flags = saved_options;
    dictionary::cleanup();
    std::strncpy(support::app()->app_path, saved_path.c_str(), sizeof support::app()->app_path - 1);
  }
  dictionary_folder(const dictionary_folder&) = delete;
  dictionary_folder& operator=(const dictionary_folder&) = delete;

  settings_test_folder settings;
  std::filesystem::path program;

 private:
  std::string saved_path;
  uint32_t saved_options = 0;
};

// Fills a new document with lines; HTML documents take the HTML file type.
inline void fill(mapped_data& document, const std::vector<std::string>& lines, bool html) {
  ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
  if (html) document.file_type = 0x00001901u;
  for (size_t i = 0; i < lines.size(); ++i)
    ASSERT_GE(document.insert_line(static_cast<int>(i), lines[i].c_str()), 0);
}

}  // namespace spell_test

// What the reader tests share: a project library stand-in that keeps the
// "ProjectInfo" values, a scratch folder per test, a document mapped from
// a text with a file type, and the lines a load logged.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace reader_testing {

// The project library's keeper of the "ProjectInfo" values.
class project_values : public dll_settings {
 public:
  std::map<std::string, std::string> values;
  static bool mine(const char* name) { return std::strncmp(name, "ProjectInfo", 11) == 0; }
  int set_environment_variable(const char* variable, const char* group, const char* value) override {
    if (group || !mine(variable)) return ERROR_EOD;
    if (!value || !value[0]) values.erase(variable);
    else values[variable] = value;
    return 0;
  }
  int set_environment_variable(const char* variable, const char* value) override {
    return set_environment_variable(variable, nullptr, value);
  }
  int get_environment_variable(const char* variable, const char* group, char* out, int size) override {
    if (group || !mine(variable)) return ERROR_EOD;
    out[0] = 0;
    auto found = values.find(variable);
    if (found == values.end()) return 0;
    const size_t n = std::min(found->second.size(), size_t(size - 1));
    std::memcpy(out, found->second.data(), n);
    out[n] = 0;
    return int(n);
  }
  int get_environment_variable(const char* variable, char* out, int size) override {
    return get_environment_variable(variable, nullptr, out, size);
  }
};

inline project_values& values() {
  static project_values* made = [] {
    auto* object = new project_values;
    std::strcpy(object->name, "Project");
    app_settings::register_dll(object);
    return object;
  }();
  return *made;
}

inline std::string scratch(const std::string& tag) {
  const std::string folder = ::testing::TempDir() + "reader_" + tag + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
  EXPECT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
  return folder;
}

inline std::string read_file(const std::string& path) { return test_files::read_file(path); }

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A document over a file holding `text`, read as `type`.
inline int map_text(mapped_data& document, const std::string& path, const std::string& text, int type) {
  write_file(path, text);
  const int mapped = document.map_file(path.c_str(), MD_MAP_READ_ONLY);
  document.file_type = uint32_t(type);
  return mapped;
}

// The log's lines, one per message.
inline std::vector<std::string> lines(info_view_log& log) {
  std::vector<std::string> out;
  if (!log.text) return out;
  for (const std::string& line : text_lines(document_text(*log.text)))
    if (!line.empty()) out.push_back(line);
  return out;
}

inline int count_containing(const std::vector<std::string>& log, const std::string& part) {
  int n = 0;
  for (const std::string& line : log) n += line.find(part) != std::string::npos;
  return n;
}

inline std::string joined(const std::vector<std::string>& log) {
  std::string out;
  for (const std::string& line : log) out += line + "\n";
  return out;
}

// The shared project of a load, put in place for a test and taken back.
class project_scope {
 public:
  explicit project_scope(pdb_class* project) : saved(project::set_pdb_class(project)) {}
  ~project_scope() { project::set_pdb_class(saved); }
  project_scope(const project_scope&) = delete;
  project_scope& operator=(const project_scope&) = delete;

 private:
  pdb_class* saved;
};

// A small submission around `inner`: the declaration, the co-registrant
// root with its two namespaces, and the root's end.
inline const char* declaration() { return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"; }
inline const char* root() {
  return "<cor:edgarSubmission xmlns:cor=\"http://www.sec.gov/edgar/coreg\" "
         "xmlns:com=\"http://www.sec.gov/edgar/common\">\r\n";
}
inline const char* root_end() { return "</cor:edgarSubmission>\r\n"; }
inline std::string body(const std::string& inner) { return std::string(declaration()) + root() + inner + root_end(); }

// Loads texts into one model from files of a scratch folder, with a small
// forms library (10-K CoReg, N-1A SingleFiler_SC, S-1 CoReg_Fee, 8-K
// SingleFiler).
class reader_fixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string forms =
        "v\nskip\n"
        "[10-K]\nTemplate=CoReg\nDescription=Annual\n"
        "[N-1A]\nTemplate=SingleFiler_SC\nDescription=Fund\n"
        "[S-1]\nTemplate=CoReg_Fee\nDescription=Registration\n"
        "[8-K]\nTemplate=SingleFiler\nDescription=Current\n";
    ASSERT_EQ(qvxedgar_man::instance().load_forms_text(forms.data(), int(forms.size())), 0);
  }
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }

  void SetUp() override {
    values().values.clear();
    folder = scratch("fx");
  }

  // Loads `text` as `type`; the result, with the log's lines in `logged`.
  int load(const std::string& text, int type = 11026, const char* name = "in.xml") {
    mapped_data document;
    EXPECT_EQ(map_text(document, folder + "/" + name, text, type), 0);
    info_view_log log;
    const int result = model.load_eis_file(&document, &log, nullptr);
    logged = lines(log);
    return result;
  }

  qvxedgar model;
  std::string folder;
  std::vector<std::string> logged;
};

}  // namespace reader_testing

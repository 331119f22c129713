// A script loaded from a test folder whose resource section is run through
// the resource pass: its log lines and the bytes each resource stored.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

// One script over main.cx of a folder.
struct resource_script {
  explicit resource_script(const std::string& folder_path) : folder(folder_path) {}
  // Loads text as "main.cx" and runs the resource pass over each of its
  // resource sections: the first failure, or 0.
  int load(const std::string& text) {
    source.append_string(text.c_str(), static_cast<int>(text.size()));
    std::string path = folder + "/main.cx";
    std::snprintf(s.file_path, sizeof s.file_path, "%s", path.c_str());
    s.source = &source;
    int result = s.load_include(path.c_str());
    if (result < 0) return result;
    for (int n = 0; n < s.program.epm.count();) {
      if (!(s.program.epm.at(n)->word & SEP_RESOURCE_LINE)) {
        n++;
        continue;
      }
      result = s.process_resources(&n);
      if (result < 0) return result;
    }
    return 0;
  }
  // A resource section holding the lines.
  int section(const std::string& lines) { return load("#beginresource\n" + lines + "#endresource\n"); }
  std::vector<std::string> messages() {
    std::vector<std::string> all;
    class log* errors = s.error_log();
    for (int n = 0; n < errors->get_message_count(LOG_NONE); n++) {
      char text[4096] = "";
      errors->get_message(n, text, sizeof text);
      all.push_back(text);
    }
    return all;
  }
  std::vector<uint8_t> bytes_of(const char* name) {
    sl_resource_s entry = {};
    if (s.find_resource(name, &entry) < 0) return {};
    const auto* data = static_cast<const uint8_t*>(s.preprocess.resource_data.get_pointer());
    return std::vector<uint8_t>(data + entry.offset, data + entry.offset + entry.length);
  }

  std::string folder;
  xStringPool source{"source"};
  script s;
};

class ScriptResourcesFixture : public ::testing::Test {
 protected:
  void put(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(folder.path(name)).parent_path());
    std::ofstream out(folder.path(name), std::ios::binary);
    out << text;
  }
  int load(const std::string& text) { return main.load(text); }
  int section(const std::string& lines) { return main.section(lines); }
  std::vector<std::string> messages() { return main.messages(); }
  std::vector<uint8_t> bytes_of(const char* name) { return main.bytes_of(name); }

  settings_test_folder folder;
  box_counter boxes;
  resource_script main{folder.path("")};
  script& s = main.s;
};

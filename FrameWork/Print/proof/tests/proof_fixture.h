// A scratch folder per test, documents mapped from text, and a proof
// written into a file of that folder and read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/user_interface.h"

// The application's menu-function parameters for one test.
class current_parameters {
 public:
  explicit current_parameters(const char* text) : saved(support::app()->c_function_params) {
    std::snprintf(buffer, sizeof buffer, "%s", text);
    support::app()->c_function_params = buffer;
  }
  ~current_parameters() { support::app()->c_function_params = saved; }

 private:
  char* saved;
  char buffer[4096];
};

class ProofTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    const char* base = std::getenv("TMPDIR");
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = std::string(base ? base : "/tmp") + "/proof_" + std::to_string(getpid()) + "_" + name;
    shell("rm -rf '" + folder + "' && mkdir -p '" + folder + "'");
  }
  void TearDown() override {
    shell("rm -rf '" + folder + "'");
    platform::ui_set_quiet(false);
  }

  static int shell(const std::string& command) { return std::system(command.c_str()); }

  std::string write_file(const std::string& name, const std::string& text) {
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A document of that type holding the text, saved under the name.
  std::unique_ptr<mapped_data> document(const std::string& name, const std::string& text, int file_type) {
    auto result = std::make_unique<mapped_data>();
    const std::string path = write_file(name, text);
    EXPECT_EQ(result->map_file(path.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY), 0) << path;
    result->file_type = static_cast<uint32_t>(file_type);
    return result;
  }

  // Opens the output "out.htm" of the proof in the scratch folder.
  void open_output(proof* run) {
    output = folder + "/out.htm";
    int code = 0;
    file::stream_creates in_place;
    run->output_file = file::create(output.c_str(), file::FO_WRITE | file::FO_SHARE_READ, &code);
    ASSERT_NE(run->output_file, INVALID_HANDLE_VALUE) << code;
  }
  // Closes the output and answers its text.
  std::string close_output(proof* run) {
    file::close(run->output_file);
    run->output_file = INVALID_HANDLE_VALUE;
    return read_file(output);
  }

  std::string folder;
  std::string output;
};

// The validator's test jig: documents from text, a caller's log, and the
// log's lines with their kinds and positions.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "Platform/user_interface.h"

inline constexpr uint32_t HV_TEST_HTML_FILE = 6401;
// The name the documents of a test take: a page in the link fixtures'
// folder, so that its links resolve to files that exist.
inline const char* const HV_TEST_PAGE = CADREL_TEST_DATA "/validator/links/page.htm";
inline const std::string HV_TEST_FOLDER = CADREL_TEST_DATA "/validator/links/";

struct hv_test_line {
  std::string text;
  uint32_t type;
  int line, column;
};

class hv_test_jig : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    tools_record_before = html_tools::app();
    html_tools::keep_app_record(record.get());
    saved = hv_options::get();
    // Tests never reach the network: external links are tested only where
    // a test turns the switch on for its own server on 127.0.0.1.
    hv_options_s options = hv_options::defaults();
    options.external_links = 0;
    hv_options::set(options);
    html_tools::hv_xr_initialize(nullptr);
  }
  void TearDown() override {
    hv_options::set(saved);
    html_tools::keep_app_record(tools_record_before);
  }
  void load(mapped_data& document, const std::string& text, const char* name = HV_TEST_PAGE) {
    ASSERT_EQ(document.map_new(MD_MAP_SILENT, static_cast<int>(HV_TEST_HTML_FILE), 0), 0);
    document.file_type = HV_TEST_HTML_FILE;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    names.push_back(name);
    document.current_name = names.back().c_str();
  }
  // Validates the text into a fresh caller's log and gives its lines.
  std::vector<hv_test_line> run(const std::string& text, unsigned long flags = 0, int* result = nullptr) {
    mapped_data document;
    load(document, text);
    log = std::make_unique<info_view_log>();
    const int rc = html_tools::html_validator(1, &document, log.get(), nullptr, flags);
    if (result) *result = rc;
    std::vector<hv_test_line> lines;
    for (int i = 0; i < log->get_message_count(); ++i) {
      char line[4096] = "";
      int length = sizeof line - 1;
      iv_index_entry_s entry{};
      log->get_index_entry(i, &entry);
      if (log->text->read_line(i, line, &length) < 0) length = 0;
      lines.push_back({std::string(line, static_cast<size_t>(length)), entry.type, entry.start_line, entry.start_column});
    }
    document.map_close();
    return lines;
  }
  // Lines of the last log that hold a text.
  int count_of_log(const std::string& part) const {
    int n = 0;
    for (int i = 0; log && i < log->get_message_count(); ++i) {
      char line[4096] = "";
      int length = sizeof line - 1;
      if (log->text->read_line(i, line, &length) < 0) continue;
      n += std::string(line, static_cast<size_t>(length)).find(part) != std::string::npos ? 1 : 0;
    }
    return n;
  }
  static std::string joined(const std::vector<hv_test_line>& lines) {
    std::string out;
    for (const auto& l : lines) out += l.text + "\n";
    return out;
  }
  static int count_of(const std::vector<hv_test_line>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines) n += l.text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  std::unique_ptr<dll_control_s> record;
  dll_control_s* tools_record_before = nullptr;  // put back for the fixtures that follow
  std::unique_ptr<info_view_log> log;
  std::vector<std::string> names;
  hv_options_s saved{};
};

struct hv_test_finding {
  const char* text;  // the log line after the indentation
  uint32_t type;
  int line, column;
};

// The findings of a run: the lines after the header and "Checking with:",
// without the document-level ones that every fragment here shares.
inline std::vector<hv_test_line> hv_test_findings(const std::vector<hv_test_line>& lines) {
  std::vector<hv_test_line> out;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& t = lines[i].text;
    if (t.find("A DTD or XML schema") != std::string::npos || t.find("effectively empty") != std::string::npos)
      continue;
    out.push_back(lines[i]);
    out.back().text = t.substr(t.find_first_not_of(' '));
  }
  return out;
}

inline void hv_test_expect(const std::vector<hv_test_line>& all, const std::vector<hv_test_finding>& expected) {
  const auto found = hv_test_findings(all);
  std::string shown;
  for (const auto& l : all)
    shown += l.text + " [" + std::to_string(l.type) + " " + std::to_string(l.line) + ":" + std::to_string(l.column) + "]\n";
  EXPECT_EQ(found.size(), expected.size()) << shown;
  if (found.size() != expected.size()) return;
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].text, expected[i].text);
    EXPECT_EQ(found[i].type, expected[i].type) << found[i].text;
    EXPECT_EQ(found[i].line, expected[i].line) << found[i].text;
    EXPECT_EQ(found[i].column, expected[i].column) << found[i].text;
  }
}

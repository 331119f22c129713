// The XSD reference check on a real taxonomy schema (the Clorox 10-K of
// tests/data/ixbrl), compared with Python's xml.etree reading of the same
// file, and on small schemas: fragments, no references, no log, a missing
// file, and the document's DTD and type given back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_reference.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// The run-wide table's distinct targets.
std::set<std::string> collected() {
  std::set<std::string> out;
  char target[HV_TARGET_OUT_SIZE];
  // The call without a buffer sets the walk back to the start; the calls after it deliver one
  // target each until a negative result. The set drops the order, so tests compare contents only.
  html_tools::hv_get_next_unique_object(nullptr, nullptr, 0);
  while (html_tools::hv_get_next_unique_object(target, nullptr, sizeof target) >= 0) out.insert(target);
  return out;
}

// A line that cannot be read becomes an empty string, so the count of lines still equals the count
// of messages.
std::vector<std::string> log_texts(info_view_log& log) {
  std::vector<std::string> lines;
  for (int i = 0; i < log.get_message_count(); ++i) {
    char text[4096] = "";
    int length = sizeof text - 1;
    if (log.text->read_line(i, text, &length) < 0) length = 0;
    lines.emplace_back(text, static_cast<size_t>(length));
  }
  return lines;
}

// Python's reading: every linkbaseRef's xlink:href joined to the folder.
std::set<std::string> python_references(const std::string& schema) {
  // The script stands in double quotes for the shell, so its Python strings use single ones. The
  // schema's path is passed as its argument, and the folder part of that path is joined with each
  // href.
  const std::string command =
      "python3 -c \"import sys, os, xml.etree.ElementTree as E\n"
      "L='{http://www.xbrl.org/2003/linkbase}linkbaseRef'; X='{http://www.w3.org/1999/xlink}href'\n"
      "d=os.path.dirname(sys.argv[1])\n"
      "[print(os.path.join(d, e.get(X))) for e in E.parse(sys.argv[1]).iter(L)]\" '" + schema + "'";
  std::set<std::string> out;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty set also comes back when Python is absent or fails, which the caller takes as a
  // reason to skip.
  if (pipe == nullptr) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    out.insert(text);
  }
  pclose(pipe);
  return out;
}

// Every test gets an empty folder of its own and a freshly set up reference table.
struct xsd_fixture : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    platform::ui_set_quiet(true);
    folder = fs::temp_directory_path() / ("xsd-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The table outlives a single check. Mode 2 sets it up again, or targets from an earlier test
    // would show up in collected().
    ASSERT_EQ(html_tools::validate_schema_xref(2, nullptr, nullptr, nullptr, 0), 0);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string path(const std::string& name) const { return (folder / name).string(); }
};

// The schema is copied into the test's folder first, so both readings resolve the relative names
// against the same place.
TEST_F(xsd_fixture, TheLinkbasesOfARealSchema) {
  const std::string source = CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K/clx-20220630.xsd";
  fs::copy_file(source, path("clx-20220630.xsd"));
  const std::set<std::string> expected = python_references(path("clx-20220630.xsd"));
  if (expected.empty()) GTEST_SKIP() << "python3 did not read the schema";
  // Guards the comparison itself: two readings that agreed on too few references would otherwise
  // pass.
  ASSERT_EQ(expected.size(), 4u);
  info_view_log log;
  ASSERT_EQ(html_tools::validate_schema_xref(0, const_cast<char*>(path("clx-20220630.xsd").c_str()), &log, nullptr, 0),
            0);
  EXPECT_EQ(collected(), expected);
  // The closing words join the heading, so a run without messages leaves one line.
  EXPECT_EQ(log_texts(log), (std::vector<std::string>{"Checking XSD References for: clx-20220630.xsd, completed with no errors"}));
  EXPECT_EQ(html_tools::validate_schema_xref(3, nullptr, nullptr, nullptr, 0), 0);
}

TEST_F(xsd_fixture, FragmentsAndSchemasWithoutReferences) {
  // Each element tries one rule: leading spaces are dropped, a bare fragment means the schema
  // itself, an empty value is skipped, and an element other than linkbaseRef is passed over even
  // though it has an href.
  const std::string schema =
      "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
      "<xs:annotation><xs:appinfo>\n"
      "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"  lab.xml\"/>\n"
      "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"#part\"/>\n"
      "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"\"/>\n"
      "<link:roleRef xlink:href=\"other.xsd\"/>\n"
      "</xs:appinfo></xs:annotation>\n</xs:schema>\n";
  std::ofstream(path("a.xsd")) << schema;
  mapped_data document;
  ASSERT_EQ(document.map_file(path("a.xsd").c_str(), 0), 0);
  // Noted before the check, which swaps the document's vocabulary while it runs and must leave
  // both values as they were.
  const uint32_t type = document.file_type;
  void* own_dtd = document.document_dtd;
  info_view_log log;
  ASSERT_EQ(html_tools::validate_schema_xref(1, &document, &log, nullptr, 0), 0);
  EXPECT_EQ(collected(), (std::set<std::string>{path("lab.xml"), path("a.xsd")}));  // the fragment's file part
  EXPECT_EQ(document.file_type, type);
  EXPECT_EQ(document.document_dtd, own_dtd);
  // The check indents by 5 while it works and must come back to the caller's level.
  EXPECT_EQ(log.indent, 0);

  // A schema with no reference is not an error and ends with the same words as any other run
  // without messages.
  std::ofstream(path("bare.xsd")) << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>\n";
  info_view_log bare;
  ASSERT_EQ(html_tools::validate_schema_xref(0, const_cast<char*>(path("bare.xsd").c_str()), &bare, nullptr, 0), 0);
  EXPECT_EQ(log_texts(bare), (std::vector<std::string>{"Checking XSD References for: bare.xsd, completed with no errors"}));
}

TEST_F(xsd_fixture, WithoutALogOrAFile) {
  std::ofstream(path("a.xsd")) << "<xs:schema/>\n";
  // No log and an unusable log are told apart: a null pointer gives ERROR_FUNCTION_NOT_SUPPORTED,
  // a log that fails its class check ERROR_PARAMETER.
  EXPECT_EQ(html_tools::validate_schema_xref(0, const_cast<char*>(path("a.xsd").c_str()), nullptr, nullptr, 0),
            ERROR_FUNCTION_NOT_SUPPORTED);
  info_view_log broken;
  broken.size_stamp = 0;
  EXPECT_EQ(html_tools::validate_schema_xref(0, const_cast<char*>(path("a.xsd").c_str()), &broken, nullptr, 0),
            ERROR_PARAMETER);
  broken.size_stamp = 192;
  info_view_log log;
  EXPECT_LT(html_tools::validate_schema_xref(0, const_cast<char*>(path("gone.xsd").c_str()), &log, nullptr, 0), 0);
  const auto lines = log_texts(log);
  // The heading is written before the file is opened, so a failure has two lines: the file's name
  // and then the reason.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Checking XSD References for: gone.xsd");
  EXPECT_EQ(lines[1].rfind("    Unable to open file: ", 0), 0u);
  EXPECT_TRUE(collected().empty());
}

}  // namespace

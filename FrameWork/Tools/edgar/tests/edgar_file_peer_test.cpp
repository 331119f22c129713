// The PDF and image checks against peers: the findings for each fixture of
// tests/data/edgar agree with what qpdf, pdffonts and exiftool say of it
// (recorded in peers.txt by tools/edgar_peer/record_peers.sh), and the
// frame of the checks (header, no-error suffix, unopenable files).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/edgar/edgar_validate.h"

namespace {

std::string fixture(const std::string& name) { return std::string(CADREL_TEST_DATA) + "/edgar/" + name; }

// Message i of the log becomes element i. A line that can't be read is kept as an empty string, so
// the later messages hold their places.
std::vector<std::string> log_lines(info_view_log& log) {
  std::vector<std::string> out;
  for (int i = 0; i < log.get_message_count(); ++i) {
    char text[4096] = "";
    int length = 0;
    if (log.text->read_line(i, text, &length) < 0) text[0] = 0;
    out.emplace_back(text);
  }
  return out;
}

// The message ids found in the log's lines, by the start of their texts.
std::set<int> ids_in(const std::vector<std::string>& lines) {
  std::set<int> out;
  for (const std::string& line : lines)
    for (int id = 1001; id <= 1040; ++id) {
      const char* text = edgar_validate::message_text(id);
      if (text == nullptr) continue;
      // The head is the text before its first "%", where the arguments begin, cut to 30
      // characters; a text starting "Page %d" would give "Page ". An empty head is skipped below
      // because find() would report it in every line. Ids whose texts share a head are found
      // together.
      const std::string head = std::string(text).substr(0, std::min<size_t>(30, std::strcspn(text, "%")));
      if (!head.empty() && line.find(head) != std::string::npos) out.insert(id);
    }
  return out;
}

std::map<std::string, std::map<std::string, std::string>> peers() {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::ifstream in(fixture("peers.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, pair;
    words >> name;
    while (words >> pair) {
      const size_t eq = pair.find('=');
      // A word without "=" becomes both key and value, since npos + 1 wraps to 0.
      out[name][pair.substr(0, eq)] = pair.substr(eq + 1);
    }
  }
  return out;
}

TEST(EdgarFilePeer, PdfFindingsAgreeWithQpdfAndPdffonts) {
  const auto all = peers();
  int pdfs = 0;
  for (const auto& [name, said] : all) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".pdf") continue;
    SCOPED_TRACE(name);
    ++pdfs;
    info_view_log log;
    const std::string path = fixture(name);
    // The flag 0x40000000 asks for the text check; finding 1030 below depends on it, as the next
    // test shows.
    ASSERT_EQ(edgar_validate::validate_pdf(0, const_cast<char*>(path.c_str()), &log, nullptr, 0x40000000u), 0);
    const std::vector<std::string> lines = log_lines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("EDGAR PDF Errors for: ", 0), 0u) << lines[0];
    const std::set<int> found = ids_in(lines);
    // said.at() throws when a key was not recorded, so an incomplete peers.txt line fails the test
    // instead of passing as a default.
    const bool encrypted = said.at("encrypted") == "1";
    // An encrypted file gets exactly one of the two findings: 1034 when the peer says modify=0,
    // otherwise 1033. A file that isn't encrypted gets neither.
    EXPECT_EQ(found.count(1033) + found.count(1034), encrypted ? 1u : 0u);
    if (encrypted) {
      EXPECT_EQ(found.count(1034), said.at("modify") == "0" ? 1u : 0u);
    }
    EXPECT_EQ(found.count(1030), said.at("fonts") == "0" ? 1u : 0u);
    std::set<std::string> names;
    std::istringstream list(said.at("names"));
    for (std::string n; std::getline(list, n, ',');) names.insert(n);
    // Both sides are set counts, so they are 0 or 1 however often the name occurs in the PDF.
    EXPECT_EQ(found.count(1025), names.count("URI"));
    // Launch and GoToR share one finding, so their sum, which can be 2, is reduced to 0 or 1
    // before the comparison.
    EXPECT_EQ(found.count(1026), names.count("Launch") + names.count("GoToR") > 0 ? 1u : 0u);
    EXPECT_EQ(found.count(1028), names.count("JavaScript"));
    EXPECT_EQ(found.count(1035), names.count("AcroForm"));
    // Names holding "EF": each named once.
    std::set<std::string> ef, listed;
    std::istringstream ef_list(said.at("ef"));
    // A "-" in the recorded list stands for no names, and is left out so that the expected set is
    // empty.
    for (std::string n; std::getline(ef_list, n, ',');)
      if (n != "-") ef.insert(n);
    const std::string marker = "named object (\"";
    for (const std::string& line : lines)
      if (const size_t at = line.find(marker); at != std::string::npos)
        listed.insert(line.substr(at + marker.size(), line.find('"', at + marker.size()) - at - marker.size()));
    EXPECT_EQ(listed, ef);
    if (found.empty()) {
      EXPECT_NE(lines.back().find(", completed with no errors"), std::string::npos);
    }
  }
  // Without a minimum, an empty or badly read peers.txt would let the loop pass having compared
  // nothing.
  EXPECT_GE(pdfs, 6);
}

// With flags 0 the fixture's log holds a single line, the header with its no-error suffix, so
// nothing is said about fonts.
TEST(EdgarFilePeer, FontsAreAskedForOnlyWithTheTextFlag) {
  info_view_log log;
  const std::string path = fixture("no_fonts.pdf");
  ASSERT_EQ(edgar_validate::validate_pdf(0, const_cast<char*>(path.c_str()), &log, nullptr, 0), 0);
  const std::vector<std::string> lines = log_lines(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(", completed with no errors"), std::string::npos);
}

TEST(EdgarFilePeer, ImageOrientationAgreesWithExiftool) {
  const auto all = peers();
  int images = 0;
  for (const auto& [name, said] : all) {
    // truncated.jpg is left to BadFilesAndLogs, which asks merely that the check does not fail on
    // it.
    if (name.size() < 4 || name.substr(name.size() - 4) != ".jpg" || name == "truncated.jpg") continue;
    SCOPED_TRACE(name);
    ++images;
    info_view_log log;
    const std::string path = fixture(name);
    ASSERT_EQ(edgar_validate::validate_img(0, const_cast<char*>(path.c_str()), &log, nullptr, 0), 0);
    const std::vector<std::string> lines = log_lines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("EDGAR Image Errors for: ", 0), 0u) << lines[0];
    const std::string o = said.at("orientation");
    // Orientations 0 and 1 call for no finding; another value, such as 6, calls for 1038.
    EXPECT_EQ(ids_in(lines).count(1038), o != "0" && o != "1" ? 1u : 0u);
  }
  EXPECT_EQ(images, 3);
}

TEST(EdgarFilePeer, BadFilesAndLogs) {
  struct row {
    const char* what;
    // Both checks have this signature, so a row can select either of them by pointer.
    int (*check)(int, void*, info_view_log*, progress*, uint32_t);
    const char* file;
    bool fails;         // the call's result is negative
    int finding;        // a message id expected, or 0
  };
  const row rows[] = {
      {"missing PDF", edgar_validate::validate_pdf, "no-such.pdf", true, 0},
      {"image that is not a PDF", edgar_validate::validate_pdf, "logo_plain.jpg", false, 1032},
      {"truncated JPEG (read as far as it goes)", edgar_validate::validate_img, "truncated.jpg", false, 0},
      {"missing image", edgar_validate::validate_img, "no-such.jpg", true, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    info_view_log log;
    const std::string path = fixture(r.file);
    const int result = r.check(0, const_cast<char*>(path.c_str()), &log, nullptr, 0);
    EXPECT_EQ(result < 0, r.fails) << std::hex << result;
    const std::vector<std::string> lines = log_lines(log);
    if (r.fails) {
      // A file that can't be opened still gets the header line, followed by the message naming the
      // full path.
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1], "    Unable to open file: " + path + ")");
    }
    if (r.finding != 0) {
      EXPECT_EQ(ids_in(lines).count(r.finding), 1u);
    }
  }
  // Modes that do nothing, and a dead log.
  const std::string path = fixture("active.pdf");
  EXPECT_EQ(edgar_validate::validate_pdf(2, const_cast<char*>(path.c_str()), nullptr, nullptr, 0), 0);
  // The image check takes mode 0 alone, so mode 1, a document for the PDF check, returns 0 here
  // without touching the path as one.
  EXPECT_EQ(edgar_validate::validate_img(1, const_cast<char*>(path.c_str()), nullptr, nullptr, 0), 0);
  // These zeroed, aligned bytes have the size of a log but were never constructed as one. The
  // check must refuse them with ERROR_PARAMETER before writing to them.
  alignas(8) unsigned char dead[sizeof(info_view_log)] = {};
  EXPECT_EQ(edgar_validate::validate_pdf(0, const_cast<char*>(path.c_str()), reinterpret_cast<info_view_log*>(dead),
                                         nullptr, 0),
            ERROR_PARAMETER);
}

}  // namespace

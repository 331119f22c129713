// Web links with the external links switch on, against the tests' local HTTP
// server on 127.0.0.1: pages found and missing, the small error page that
// counts as missing, a server that stalls, a large answer, and HTTPS with and
// without the test CA trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/internet.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"
#include "Platform/http_transport.h"

namespace {

constexpr unsigned long HV_WEB_LINKS_HTML = 4 | HV_RUN_FRAGMENT | HV_RUN_EXTERNAL_LINKS;

// The server with a folder of pages under /pages/.
class hv_web_server : public local_test_server {
 public:
  explicit hv_web_server(bool tls) : local_test_server("hv-web", tls ? "tls" : "plain") {
    std::vector<std::string> extra = {"--pages", folder.string()};
    if (tls) extra.insert(extra.end(), {"--tls-folder", folder.string()});
    start("python3", "hv_web_server.py", extra, "FrameWork/Tools/validator/tests");
  }
  std::string ca_file() const { return (folder / "ca.pem").string(); }
  std::string folder_path() const { return folder.string(); }
};

class HvWebLinks : public hv_test_jig {
 protected:
  static void SetUpTestSuite() {
    plain = new hv_web_server(false);
    secure = new hv_web_server(true);
  }
  static void TearDownTestSuite() {
    internet::set_extra_ca_bundle("");
    delete plain;
    delete secure;
    plain = secure = nullptr;
  }
  void SetUp() override {
    hv_test_jig::SetUp();
    ASSERT_TRUE(plain->ready()) << "the local HTTP server did not start";
    ASSERT_TRUE(secure->ready()) << "the local TLS server did not start";
  }
  // A page the server hands out through its file path.
  static std::string page(const std::string& name, const std::string& text) {
    const std::string path = plain->folder_path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return "http://127.0.0.1:" + std::to_string(plain->port) + "/pages/" + name;
  }
  static std::string at(const std::string& path) { return "http://127.0.0.1:" + std::to_string(plain->port) + path; }
  // The link findings of one document holding one link, in a run of its own.
  std::string findings_of_link(const std::string& href) {
    html_tools::hv_xr_initialize(nullptr);
    std::string out;
    int rc = 0;
    const auto lines = run("<P><A HREF=\"" + href + "\">a</A></P>", HV_WEB_LINKS_HTML, &rc);
    EXPECT_EQ(rc, 0) << href;
    for (const auto& l : lines)
      if (l.text.find("external reference") != std::string::npos || l.text.find("position") != std::string::npos)
        out += l.text + "\n";
    return out;
  }
  static hv_web_server* plain;
  static hv_web_server* secure;
};
hv_web_server* HvWebLinks::plain = nullptr;
hv_web_server* HvWebLinks::secure = nullptr;

// "" wanted: the link passes; otherwise a part of the one finding.
TEST_F(HvWebLinks, RemotePagesAndTheirFindings) {
  const std::string error_page = "<HTML><BODY><H1>Error 404</H1><P>File not found.</P></BODY></HTML>\n";
  std::string large_error(9000, ' ');
  large_error.replace(0, error_page.size(), error_page);
  const struct {
    const char* name;
    std::string href;
    const char* wanted;
  } cases[] = {
      {"a page found", page("found.htm", "<P ID=\"Part1\">here</P>\n"), ""},
      {"a missing page", at("/pages/gone.htm"), "(File Not Found)"},
      {"a fragment the page defines", page("named.htm", "<P ID=\"Part1\">here</P>\n") + "#Part1", ""},
      {"a fragment the page lacks", page("lacking.htm", "<P ID=\"Part1\">here</P>\n") + "#nowhere",
       "Named position \"nowhere\" not found"},
      {"a fragment in other case", page("cased.htm", "<P ID=\"Part1\">here</P>\n") + "#part1", "text case did not match"},
      {"a missing page without a page type", at("/missing"), "(File Not Found)"},
      {"a server error", at("/status/500"), "Unable to locate external reference"},
      {"a small page telling of a missing file", page("error.htm", error_page), "(File Not Found)"},
      {"a small page with only some of the words", page("words.htm", "<P>Error 404 of the catalogue</P>\n"), ""},
      {"an error text in a page of 8,192 bytes or more", page("long.htm", large_error), ""},
      {"a large answer", at("/big?size=20000000&fill=x") + "#end", "Named position \"end\" not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string found = findings_of_link(c.href);
    if (*c.wanted == 0) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_NE(found.find(c.wanted), std::string::npos) << found;
      EXPECT_EQ(std::count(found.begin(), found.end(), '\n'), 1) << found;
    }
  }
}

// The validator's own link bounds: a server that never answers, or one that
// sends more than the size limit (announced or streamed without end), ends
// in a finding within the bounds, and the session's time-out is not waited.
TEST_F(HvWebLinks, LinkDownloadsKeepToTheValidatorsBounds) {
  const struct {
    const char* name;
    std::string href;
    int32_t timeout_ms, limit_kb;
    const char* wanted;
  } cases[] = {
      {"a stalled server", at("/silent"), 1000, 0, "(Server Request Timed Out)"},
      {"an endless answer", at("/stream") + "#end", 0, 1024, "(File Not Found)"},
      {"an announced answer past the limit", at("/big?size=5000000&fill=x"), 0, 1024, "(File Not Found)"},
      {"an answer within the limit", at("/stream?size=100000") + "#end", 0, 1024, "Named position \"end\" not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv_options_s options = hv_options::get();
    options.link_timeout_ms = c.timeout_ms;
    options.link_size_limit_kb = c.limit_kb;
    hv_options::set(options);
    const auto start = std::chrono::steady_clock::now();
    const std::string found = findings_of_link(c.href);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(found.find(c.wanted), std::string::npos) << found;
    EXPECT_EQ(file::get_download_limits().max_bytes, 0);  // the thread's own limits are back
  }
}

// Files of the temporary folder that hold a text.
int hv_web_copies_holding(const std::string& text) {
  char folder[4096 + 1] = "";
  if (file::get_temp_path(folder) < 0) return -1;
  int copies = 0;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored) || entry.file_size(ignored) != text.size()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    copies += held == text ? 1 : 0;
  }
  return copies;
}

// A web target that is no page (an image, a PDF, an address without a page
// type) is fetched into a temporary file that is deleted at once, under the
// same bounds: no copy stays in the temporary folder or the open-file cache.
TEST_F(HvWebLinks, WebTargetsThatAreNoPagesAreFetchedAndDeleted) {
  const std::string marker = "GIF89a link probe " + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string large = marker;
  large.resize(2u << 20, 'x');
  const struct {
    const char* name;
    std::string href;
    std::string body;  // what the server hands out, if anything
    int32_t limit_kb;
    const char* wanted;
  } cases[] = {
      {"an image found", page("logo.gif", marker), marker, 0, ""},
      {"a document found", page("annual.pdf", marker + " pdf"), marker + " pdf", 0, ""},
      {"an image missing", at("/pages/gone.gif"), "", 0, "(File Not Found)"},
      {"an image past the size limit", page("large.gif", large), large, 1024, "(File Not Found)"},
      {"an image within the size limit", page("small.gif", marker + " small"), marker + " small", 1024, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv_options_s options = hv_options::get();
    options.link_size_limit_kb = c.limit_kb;
    hv_options::set(options);
    const std::string found = findings_of_link(c.href);
    if (*c.wanted == 0) {
      EXPECT_EQ(found, "");
    } else {
      EXPECT_NE(found.find(c.wanted), std::string::npos) << found;
    }
    EXPECT_LT(file::icm_find_file(c.href.c_str()), 0) << "the open-file cache keeps the target";
    if (!c.body.empty()) EXPECT_EQ(hv_web_copies_holding(c.body), 0) << "a copy stays in the temporary folder";
  }
}

TEST_F(HvWebLinks, SecurePagesNeedATrustedCertificate) {
  const std::string path = secure->folder_path() + "/secure.htm";
  std::ofstream(path) << "<P ID=\"top\">secure</P>\n";
  const std::string href = "https://localhost:" + std::to_string(secure->port) + "/pages/secure.htm#top";
  internet::set_extra_ca_bundle("");
  EXPECT_NE(findings_of_link(href).find("Unable to locate external reference"), std::string::npos);
  internet::set_extra_ca_bundle(secure->ca_file().c_str());
  EXPECT_EQ(findings_of_link(href), "");
  internet::set_extra_ca_bundle("");
}

}  // namespace

// The HTML export posted on a real display's clipboard and read by another
// program (xclip) as text and as HTML. Runs under xvfb-run (CTest test
// qvxtranslate.export_html_xclip); skipped without a display or xclip.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/export_html.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

bool xclip_on_a_display() {
  const char* display = std::getenv("DISPLAY");
  const char* platform_name = std::getenv("QT_QPA_PLATFORM");
  return display && *display && platform_name && std::string(platform_name) == "xcb" &&
         std::system("command -v xclip > /dev/null 2>&1") == 0;
}

// xclip's output for one target while this process answers its request.
std::string xclip_read(const char* target) {
  const char* folder = std::getenv("TMPDIR");
  const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/export_html_xclip_" + target[5];
  HANDLE out = platform::file_create(path.c_str(), false, true);
  uint32_t id = 0;
  if (!platform::start_process("xclip", {"xclip", "-selection", "clipboard", "-o", "-t", target}, out, &id)) {
    platform::file_close(out);
    return "(not started)";
  }
  int exit_code = -1;
  for (int waited = 0; platform::wait_process(id, false, &exit_code) == 0 && waited < 10000; waited += 20)
    win::clipboard_serve(20);
  platform::file_close(out);
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  std::remove(path.c_str());
  std::string read = text.str();
  for (char& c : read) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return read;
}

TEST(ExportHtmlXclip, AnotherProgramReadsTheExportAsTextAndHtml) {
  if (!xclip_on_a_display()) GTEST_SKIP() << "needs a display and xclip";
  platform::ui_set_quiet(true);
  mapped_data source;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_GE(source.map_string("<HTML><BODY><P>posted &amp; read</P></BODY></HTML>", &flags, nullptr), 0);
  export_html exporter;
  exporter.default_options(nullptr);
  exporter.set_mapped_data(&source, -1, -1, -1, -1);
  exporter.set_dtd(-1);
  ASSERT_EQ(exporter.export_data(nullptr), 0);
  ASSERT_EQ(exporter.post_data(nullptr, nullptr), 0);
  // The toolkit may take a while to claim the selection on a busy machine.
  std::string html, text;
  for (int tries = 0; tries < 5 && html.find("<P>POSTED &AMP; READ</P>") == std::string::npos; ++tries)
    html = xclip_read("text/html");
  for (int tries = 0; tries < 5 && text.find("<P>POSTED &AMP; READ</P>") == std::string::npos; ++tries)
    text = xclip_read("text/plain");
  EXPECT_NE(html.find("<P>POSTED &AMP; READ</P>"), std::string::npos) << html;
  EXPECT_NE(text.find("<P>POSTED &AMP; READ</P>"), std::string::npos) << text;
}

}  // namespace

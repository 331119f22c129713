// The front end's HTML clean-up of one file: the converted body in the
// destination, the counts kept, sources that cannot be read, and the
// file query a missing name brings up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Runs the front end's html_to_html on real files in the test's temporary folder and reads the
// destination back. hth_put_file writes a source, the conversion runs with default options, and
// this function returns what was written, or an empty string when the file cannot be opened. The
// last test leaves out the names, so the call brings up a dialog, which is worked by steps handed
// over together with the call. That test also swaps the application's ini file name for a scratch
// one and puts it back at the end.
std::string hth_file_text(const std::string& name) {
  std::string text;
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

void hth_put_file(const std::string& name, const std::string& text) {
  // Binary mode keeps the bytes as given. A file that cannot be opened is passed over silently and
  // shows up only when the conversion then fails.
  if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

TEST(HthFrontEnd, AFileIsCleanedAndItsCountsKept) {
  const std::string source = ::testing::TempDir() + "hth_front_end_source.htm";
  const std::string destination = ::testing::TempDir() + "hth_front_end_destination.htm";
  hth_put_file(source, "<HTML><BODY><P>one</P><TABLE><TR><TD>x</TD></TR></TABLE><P>two</P></BODY></HTML>");
  // Removes what an earlier run may have left behind, so that the text read back comes from this
  // conversion.
  std::remove(destination.c_str());
  hth_options_s options{};
  translate_options::set_hth_defaults(&options);
  translate front_end;
  EXPECT_EQ(front_end.html_to_html(source.c_str(), destination.c_str(), 0, nullptr, &options), 0);
  const std::string out = hth_file_text(destination);
  EXPECT_NE(out.find("<P>one</P>"), std::string::npos) << out;
  EXPECT_NE(out.find("</HTML>"), std::string::npos) << out;
  EXPECT_EQ(front_end.clean_up_results[0], 3u);  // two paragraphs and the table
  EXPECT_EQ(front_end.clean_up_results[1], 1u);
  // The tidy conversion (mode 1) copies the body.
  EXPECT_EQ(front_end.html_to_html(source.c_str(), destination.c_str(), 1, nullptr, &options), 0);
  EXPECT_NE(hth_file_text(destination).find("<TD>x</TD>"), std::string::npos);
  std::remove(source.c_str());
  std::remove(destination.c_str());
}

TEST(HthFrontEnd, SourcesThatCannotBeReadWriteNothing) {
  const std::string destination = ::testing::TempDir() + "hth_front_end_missing.htm";
  std::remove(destination.c_str());
  translate front_end;
  hth_options_s options{};
  translate_options::set_hth_defaults(&options);
  EXPECT_LT(front_end.html_to_html("/nonexistent/folder/page.htm", destination.c_str(), 0, nullptr, &options), 0);
  // An empty string stands for a missing file as well as an empty one, so the check holds whether
  // or not the destination was created.
  EXPECT_TRUE(hth_file_text(destination).empty());
  // Other conversion kinds convert nothing.
  EXPECT_EQ(front_end.html_to_html("/nonexistent/page.htm", destination.c_str(), 2, nullptr, &options), 0);
}

// A missing name brings up the "Translate File" query under the converter's
// title: OK converts the pair typed there, a cancel converts nothing.
TEST(HthFrontEnd, AMissingNameIsAskedFor) {
  using namespace win;
  // The final 0 keeps a platform that the environment already names; otherwise Qt runs without a
  // display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static constexpr char QUERY_TITLE[] = "HTML to HTML Clean";
  // The ini name is shared by the whole application, so it is saved here and restored after the
  // query; otherwise later tests would go on using a file that has been deleted.
  const std::string saved_ini = support::app()->ini_name;
  const std::string ini_name = ::testing::TempDir() + "hth_front_end_query.ini";
  std::remove(ini_name.c_str());
  std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", ini_name.c_str());
  // The steps hold pointers to these strings, and static storage keeps them valid whenever a step
  // runs. They are assigned separately because a static initialiser would run only once.
  static std::string source, destination;
  source = ::testing::TempDir() + "hth_front_end_query_source.htm";
  destination = ::testing::TempDir() + "hth_front_end_query_destination.htm";
  hth_put_file(source, "<HTML><BODY><P>asked</P></BODY></HTML>");
  std::remove(destination.c_str());
  hth_options_s options{};
  translate_options::set_hth_defaults(&options);
  // Both outcomes go through here with a new front end each time. The destination is always null,
  // so even a good source name would leave the pair incomplete. A query that no step closes is
  // ended by the watchdog, which sets fired and fails the test instead of hanging it.
  auto run = [&](const char* given_source, std::vector<std::function<void()>> steps) {
    bool fired = false;
    translate front_end;
    const int result = posted_steps::run(
        QUERY_TITLE, {QUERY_TITLE}, std::move(steps),
        [&] { return front_end.html_to_html(given_source, nullptr, 0, nullptr, &options); }, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended the query";
    return result;
  };
  auto type = [](int id, const std::string* text) -> std::function<void()> {
    // The window is looked up when the step runs, not when it is built, since the dialog does not
    // exist yet at that time.
    return [id, text] { SetDlgItemTextA(FindWindowA(nullptr, QUERY_TITLE), id, text->c_str()); };
  };
  auto press = [](int id) -> std::function<void()> {
    // Posted and not sent, so the step returns before the dialog handles the command and closes.
    return [id] { PostMessageA(FindWindowA(nullptr, QUERY_TITLE), WM_COMMAND, static_cast<WPARAM>(id), 0); };
  };
  // An empty name counts as missing just as the null one below does.
  EXPECT_EQ(run("", {press(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_TRUE(hth_file_text(destination).empty());
  // The order matters: 201 takes the source and 203 the destination, and OK comes last because it
  // reads both.
  EXPECT_EQ(run(nullptr, {type(201, &source), type(203, &destination), press(IDOK)}), 0);
  EXPECT_NE(hth_file_text(destination).find("<P>asked</P>"), std::string::npos);
  std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", saved_ini.c_str());
  std::remove(source.c_str());
  std::remove(destination.c_str());
  std::remove(ini_name.c_str());
}

}  // namespace

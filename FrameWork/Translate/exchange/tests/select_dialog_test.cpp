// The "Open/Import File" dialog offscreen, driven by posted steps under a
// watchdog: no conversion for the format, a window that cannot take the
// destination, a window other than the one asked for, text accepted where a
// page view is, and the choice preselected at the next import.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace select_dialog_testing {

using namespace win;

constexpr char CAPTION[] = "Open/Import File";
constexpr int DESTINATIONS = 202, VIEWS = 203, SETUP = 204, DESCRIPTION = 205, SOURCE = 201;

HWND select_window() { return FindWindowA(nullptr, CAPTION); }

std::function<void()> choose(int id, int item) {
  return [id, item] {
    HWND d = select_window();
    SendDlgItemMessageA(d, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
  };
}
std::function<void()> press(int id) {
  return [id] { PostMessageA(select_window(), WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
// A step that notes what the dialog shows.
struct shown_s {
  int destination = -2, view = -2;
  bool setup = false;
  std::string source, description;
};
std::function<void()> look(shown_s* into) {
  return [into] {
    HWND d = select_window();
    into->destination = static_cast<int>(SendDlgItemMessageA(d, DESTINATIONS, CB_GETCURSEL, 0, 0));
    into->view = static_cast<int>(SendDlgItemMessageA(d, VIEWS, CB_GETCURSEL, 0, 0));
    into->setup = IsWindowEnabled(GetDlgItem(d, SETUP)) != 0;
    char text[512] = {};
    GetDlgItemTextA(d, SOURCE, text, sizeof text);
    into->source = text;
    GetDlgItemTextA(d, DESCRIPTION, text, sizeof text);
    into->description = text;
  };
}

struct select_dialog : ::testing::Test {
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    translate::initialize_conversion_list();
    translate::forget_recent_choices();
    translate::select_dialog = nullptr;
    support::app()->c_function_params = nullptr;
  }
  void TearDown() override {
    translate::forget_recent_choices();
    support::app()->c_function_params = nullptr;
    support::app()->cf_message[0] = 0;
  }
  static translate_select_s record(uint32_t source) {
    translate_select_s select{};
    std::snprintf(select.source, sizeof select.source, "%s", "/tmp/in.file");
    select.source_format = source;
    translate::get_format_translation(&select);
    return select;
  }
  // The watchdog cancels the inner windows first, then the dialog.
  static int run(translate_select_s* select, std::vector<std::function<void()>> steps,
                 std::vector<std::string> cancels = {}) {
    cancels.push_back(CAPTION);
    bool fired = false;
    const int result = posted_steps::run(CAPTION, std::move(cancels), std::move(steps),
                                         [select] { return translate::run_select_dialog(select); }, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended the dialog";
    return result;
  }
};

TEST_F(select_dialog, NoConversionForTheFormatIsReportedAndCancelled) {
  box_counter boxes;
  translate_select_s select = record(FT_GIF);
  EXPECT_EQ(run(&select, {}), ERROR_CANCEL);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("An appropriate translation module could not be located."),
            std::string::npos);
}

TEST_F(select_dialog, TheWindowMustTakeTheDestination) {
  box_counter boxes;
  translate_select_s select = record(FT_PDF);
  select.destination_format = FT_HTML;
  shown_s first;
  // Data view is refused for HTML (1011), text view is accepted where a
  // page view would be.
  ASSERT_EQ(run(&select, {look(&first), choose(VIEWS, XL_VIEW_DATA), press(IDOK), choose(VIEWS, XL_VIEW_TEXT),
                          press(IDOK)}),
            0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Destination View/Mode not compatible with conversion format."),
            std::string::npos);
  // PDF to ASCII, ANSI and HTML: the asked-for HTML line, its page view.
  EXPECT_EQ(first.destination, 2);
  EXPECT_EQ(first.view, XL_VIEW_PAGE);
  EXPECT_TRUE(first.setup);
  EXPECT_EQ(select.conversion, translate::xlcl_find_by_name("PDFtoHTML"));
  EXPECT_EQ(select.destination_format, FT_HTML);
  EXPECT_EQ(select.view, XL_VIEW_TEXT);

  // The next PDF import preselects HTML and the text view.
  translate_select_s again = record(FT_PDF);
  shown_s second;
  ASSERT_EQ(run(&again, {look(&second), press(IDOK)}), 0);
  EXPECT_EQ(second.destination, 2);
  EXPECT_EQ(second.view, XL_VIEW_TEXT);
  EXPECT_EQ(again.conversion, select.conversion);
  EXPECT_EQ(again.view, XL_VIEW_TEXT);
}

TEST_F(select_dialog, ChangingTheDestinationShowsItsDescriptionAndView) {
  translate_select_s select = record(FT_CSV);
  shown_s first, changed;
  ASSERT_EQ(run(&select, {look(&first), choose(DESTINATIONS, 1), look(&changed), press(IDOK)}), 0);
  // CSV to CSV first: a data view, no options; CSV to HTML: a page view, options.
  EXPECT_EQ(first.destination, 0);
  EXPECT_EQ(first.view, XL_VIEW_DATA);
  EXPECT_FALSE(first.setup);
  EXPECT_EQ(changed.view, XL_VIEW_PAGE);
  EXPECT_TRUE(changed.setup);
  EXPECT_EQ(changed.description, "Converts a comma delimited list to an HTML table.");
  EXPECT_EQ(select.conversion, translate::xlcl_find_by_name("CSVtoHTML"));
  EXPECT_EQ(select.view, XL_VIEW_PAGE);

  // Text sources are described as generic text.
  translate_select_s text = record(FT_ANSI);
  shown_s source;
  ASSERT_EQ(run(&text, {look(&source), press(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(source.source, "Text Format (generic)");
}

TEST_F(select_dialog, SetupOpensTheOptionsOfEverySet) {
  translate_select_s select = record(FT_CSV);
  bool opened = false;
  EXPECT_EQ(run(&select, {choose(DESTINATIONS, 1), press(SETUP), posted_steps::wait_for("Temporary Application Settings"),
                          [&opened] {
                            HWND options = FindWindowA(nullptr, "Temporary Application Settings");
                            opened = options != nullptr;
                            PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
                          },
                          press(IDCANCEL)},
                {"Temporary Application Settings"}),
            ERROR_CANCEL);
  EXPECT_TRUE(opened);
}

TEST_F(select_dialog, AnAskedForWindowMustBeKept) {
  box_counter boxes;
  translate_select_s select = record(FT_HTML);
  select.view = XL_VIEW_PAGE;
  shown_s first;
  ASSERT_EQ(run(&select, {look(&first), choose(VIEWS, XL_VIEW_CODE), press(IDOK), choose(VIEWS, XL_VIEW_PAGE),
                          press(IDOK)}),
            0);
  EXPECT_EQ(first.view, XL_VIEW_PAGE);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("The destination window type must match the requested type."),
            std::string::npos);
  EXPECT_EQ(select.view, XL_VIEW_PAGE);
  EXPECT_EQ(select.conversion, translate::xlcl_find_by_name("HTMLtoHTML"));
}

TEST_F(select_dialog, SelectFormatsRunsTheDialogAndAnswersTheChoice) {
  char parameters[] = "Type: RTFtoANSI";
  support::app()->c_function_params = parameters;
  translate_select_s select = record(FT_RTF);
  bool fired = false;
  const int result = posted_steps::run(CAPTION, {CAPTION}, {choose(VIEWS, XL_VIEW_TEXT), press(IDOK)},
                                       [&select] { return translate::select_formats(&select); }, &fired);
  EXPECT_FALSE(fired);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(select.view, XL_VIEW_TEXT);
  const std::string expected =
      std::string("Type: ") + translate::conversion_list()[select.conversion].name + "; View: TextView";
  EXPECT_EQ(support::app()->cf_message, expected);
}

}  // namespace select_dialog_testing

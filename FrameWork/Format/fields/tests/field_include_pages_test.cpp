// The Include-Text dialogs offscreen: the properties page's refusals and
// its named-area preview, a new field through the insert command, and the
// explorer, which runs the properties of a row and keeps it chosen.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Format/fields/field_include_pages.h"
#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/fields/tests/field_dialog_driver.h"
#include "FrameWork/Format/fields/tests/field_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/file_system.h"

namespace include_pages_test {

using namespace field_dialog_driver;

// Plays scripted steps into the Include-Text dialogs and then checks the records, the document and
// the files they leave behind. record_box takes the place of message boxes, keeping each text and
// giving a fixed answer, and a hidden window collects the caret messages the explorer sends. Steps
// write their readings into the test's locals, which are checked once run has returned. The lists
// behind shown and carets are static and shared by the tests, so SetUp empties them.
std::vector<std::string>& shown() {
  static std::vector<std::string> texts;
  return texts;
}
// The answer 1 serves every box here: it keeps the properties page open at the position question
// and confirms the removal on the remove page.
int record_box(mb::mb_control_s* box) {
  shown().push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return 1;
}

// Holds one received message: its word parameter and the position it pointed at, or -1 for both
// when it came without a pointer.
struct caret_s {
  uint64_t word;
  int x, y;
};
std::vector<caret_s>& carets() {
  static std::vector<caret_s> list;
  return list;
}
LRESULT edit_window_procedure(HWND window, UINT message, WPARAM word, LPARAM pointer) {
  if (message == 2436) {
    // The pointer is read as two ints, column then line, both from 0. They are copied at once,
    // since the sender's memory need not last beyond the call.
    const int* at = reinterpret_cast<const int*>(pointer);
    carets().push_back({word, at ? at[0] : -1, at ? at[1] : -1});
    return 0;
  }
  return win::DefWindowProcA(window, message, word, pointer);
}
HWND edit_window() {
  // Created on first use and then shared, because a window class can be registered only once under
  // its name. As a message-only window it is never shown, but it still receives messages.
  static HWND window = [] {
    win::WNDCLASSEXA kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = &edit_window_procedure;
    kind.lpszClassName = "include_test_edit_window";
    win::RegisterClassExA(&kind);
    return win::CreateWindowExA(0, "include_test_edit_window", "", 0, 0, 0, 10, 10, win::HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  }();
  return window;
}

// Paints the parent before its children, so that they end up on top of it. UpdateWindow paints at
// once instead of waiting for the message loop; a hidden child is skipped together with all it
// contains.
void paint_tree(HWND window) {
  win::InvalidateRect(window, nullptr, TRUE);
  win::UpdateWindow(window);
  for (HWND child = win::GetWindow(window, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT))
    if (win::IsWindowVisible(child)) paint_tree(child);
}

int distinct_colours(win::HBITMAP surface, const win::BITMAP& shape) {
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ old = win::SelectObject(dc, surface);
  std::vector<COLORREF> seen;
  // Looks at every third pixel in both directions and stops at 16 colours, which keeps the linear
  // search short. The result is thus a lower bound, enough to tell a drawn dialog from an empty
  // frame.
  for (int y = 0; y < shape.bmHeight && seen.size() < 16; y += 3)
    for (int x = 0; x < shape.bmWidth && seen.size() < 16; x += 3) {
      const COLORREF pixel = win::GetPixel(dc, x, y);
      if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) seen.push_back(pixel);
    }
  // The bitmap belongs to the window, so it is taken out of the device context before that is
  // deleted.
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  return static_cast<int>(seen.size());
}

void write_file(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// Sent, so the page has dealt with the command before the step returns. The notification code goes
// into the high word: CBN_KILLFOCUS, which is 4, for control 203 gives 0x400CB.
field_dialog_driver::step send(int control, int code = 0) {
  return [control, code](HWND page) {
    win::SendMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
  };
}
// Posted, for a command that opens another dialog: if sent, the step would not return until that
// dialog had closed.
field_dialog_driver::step post(int control) {
  return [control](HWND page) {
    win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(control),
                      reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
  };
}
field_dialog_driver::step read_combo_list(int id, std::vector<std::string>* out) {
  return [id, out](HWND page) {
    // Cleared first, so a second reading replaces the first.
    out->clear();
    for (int i = 0; i < cb::get_lb_item_count(page, id); ++i) {
      char line[512] = {};
      cb::get_lb_item(page, id, i, line);
      out->push_back(line);
    }
  };
}
field_dialog_driver::step read_text(int id, std::string* out) {
  return [id, out](HWND page) {
    char text[4096] = {};
    tc::get(page, id, text, sizeof text);
    *out = text;
  };
}

class IncludePages : public FieldTool {
 public:
  void SetUp() override {
    FieldTool::SetUp();
    // The grid's window class, as the application registers it at start-up.
    static const bool registered = [] {
      // Run through a static, so the classes are registered once for the whole process and not
      // once per test.
      dialog_module::register_window_classes();
      return true;
    }();
    (void)registered;
    mb::set_dialog_runner(record_box);
    shown().clear();
    carets().clear();
    char name[] = "/tmp/include_pages_XXXXXX";
    // mkdtemp fills in the array, so the folder is built from its result.
    folder = std::string(mkdtemp(name)) + "/";
    write_file(folder + "two.htm",
               "<BODY><!-- Field: Named-Area; Name: Alpha -->a<!-- Field: /Named-Area -->"
               "<!-- Field: Named-Area; Name: Beta -->b<!-- Field: /Named-Area --></BODY>");
    write_file(folder + "paper.pdf", "%PDF-1.4");
    for (const char* leaf : {"a.htm", "b.htm", "c.htm", "d.htm"}) write_file(folder + leaf, "<P>x</P>");
    // Drops the "NoQuery: true" set by the base fixture; with it the commands would run without
    // showing their dialogs.
    params("");
  }
  void TearDown() override {
    // Takes the recorder out again, so later tests do not have their boxes answered by it.
    mb::set_dialog_runner(nullptr);
    FieldTool::TearDown();
  }
  std::string folder;
};

TEST_F(IncludePages, PropertiesPageRefusesAndPreviews) {
  // A PDF is not an include type: 4021, and the page stays.
  {
    fld_include_s record{};
    int update = 1;
    // The refused OK leaves the page open, so the script needs its own Cancel to end the run; the
    // result is then negative.
    const int rc = run("Insert Include-Text Field",
                       {combo_text(203, "paper.pdf"), press(win::IDOK), press(win::IDCANCEL)},
                       [&] { return include_pages::run_properties(&record, folder.c_str(), &update, true); });
    EXPECT_LT(rc, 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].find("File type is not accepted for an include operation."), std::string::npos);
  }
  // Two named areas: both offered after "(select item)"; leaving none
  // chosen is questioned (answered No here), then one is chosen.
  shown().clear();
  fld_include_s record{};
  int update = 1;
  std::vector<std::string> names;
  // Setting the combo's text by code moves no focus, so the lost-focus notification is sent by
  // hand; it makes the page read two.htm and fill the position list in 205. The first OK only
  // raises the question and the page stays, and the second one, with "Beta" chosen, closes it.
  const int rc = run("Insert Include-Text Field",
                     {combo_text(203, "two.htm"), send(203, win::CBN_KILLFOCUS), read_combo_list(205, &names),
                      press(win::IDOK), combo_text(205, "Beta"), set_check(206, 1), set_check(208, 0),
                      press(win::IDOK)},
                     [&] { return include_pages::run_properties(&record, folder.c_str(), &update, true); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(names, (std::vector<std::string>{"(select item)", "Alpha", "Beta"}));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("do you want to continue without selecting a position?"), std::string::npos);
  EXPECT_STREQ(record.file, "two.htm");
  EXPECT_STREQ(record.name, "Beta");
  EXPECT_EQ(record.no_resources, 1);
  // Started at 1 and cleared because the script unticked 208, as ticking 206 set no_resources.
  EXPECT_EQ(update, 0);
}

TEST_F(IncludePages, InsertCommandWritesTheFieldWithItsPlaceholder) {
  load("<HTML><BODY>\n<P>text</P>\n</BODY></HTML>\n", (folder + "doc.htm").c_str());
  // The needle is 11 characters long, so the offset puts the caret at the end of its line.
  caret("<P>text</P>", 0, 11);
  html_field tool;
  // Ticking 213 writes the InhibitUpdate option. With 208 unticked the field is not updated on
  // insertion, so the placeholder text stays in it.
  const int rc = run("Insert Include-Text Field",
                     {combo_text(203, "a.htm"), set_check(208, 0), set_check(213, 1), press(win::IDOK)},
                     [&] { return tool.field_insert(&exchange, field_tokens::FN_INSERT_INCLUDE); });
  EXPECT_EQ(rc, 0);
  EXPECT_NE(text().find("<!-- Field: Include-Text; File: a.htm; Options: InhibitUpdate -->\n"
                        "<P STYLE=\"margin: 0\"><SPAN STYLE=\"font-weight: bold; color: red\">!Field Out of Date</SPAN></P>\n"
                        "<!-- Field: /Include-Text -->"),
            std::string::npos)
      << text();
}

TEST_F(IncludePages, ExplorerKeepsTheRowAfterItsProperties) {
  std::string document = "<HTML><BODY>\n";
  for (const char* leaf : {"a.htm", "b.htm", "c.htm", "d.htm"})
    document += std::string("<!-- Field: Include-Text; File: ") + leaf + " -->\n<P>old</P>\n<!-- Field: /Include-Text -->\n";
  document += "</BODY></HTML>\n";
  load(document, (folder + "doc.htm").c_str());
  // Gives the explorer a window to send its caret messages to.
  exchange.window = edit_window();
  // The qualified name is needed, because the local string hides the fixture's member of the same
  // name.
  FieldTool::document.register_window(exchange.window);
  html_field tool;
  int selected_after = -1, rows = 0;
  bool open_enabled_before = true, open_enabled = false;
  std::string file_label, position_label;
  bool saved = false;
  int width = 0, colours = 0;
  // Posting 203 opens the properties in front of the explorer. Their caption is passed as an extra
  // one, so the OK after it goes to them; once they have closed, the next steps find the explorer
  // again and can check its row.
  const int rc = run(
      "Explore \"Include-Text\" Fields",
      {read_enabled(202, &open_enabled_before),
       [](HWND page) {
         dc_ctrl::set_row_selection(page, 201, 2);
         // The notification is sent along with the new selection, so the page takes up the row: it
         // enables 202 and fills the labels that the next steps read.
         win::SendMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(DCN_SELECT_CHANGE) << 16) | 201,
                           reinterpret_cast<LPARAM>(win::GetDlgItem(page, 201)));
       },
       read_enabled(202, &open_enabled), read_text(301, &file_label), read_text(307, &position_label),
       post(203), press(win::IDOK),
       [&](HWND page) {
         selected_after = dc_ctrl::get_row_selection(page, 201);
         rows = dc_ctrl::get_row_count(page, 201);
       },
       [&](HWND) {
         HWND window = win::FindWindowA(nullptr, "Explore \"Include-Text\" Fields");
         // A failed assertion leaves only this step; the steps after it still run and close the
         // dialog.
         ASSERT_NE(window, nullptr);
         paint_tree(window);
         win::HBITMAP surface = win::window_surface(window);
         ASSERT_NE(surface, nullptr);
         const std::string path = platform::program_folder() + "/include_explore_dialog.png";
         saved = win::save_bitmap_png(surface, path.c_str()) != 0;
         win::BITMAP shape{};
         win::GetObjectA(surface, sizeof shape, &shape);
         width = shape.bmWidth;
         colours = distinct_colours(surface, shape);
       },
       press(win::IDCANCEL)},
      [&] { return tool.include_text_explore(&exchange); }, {"Include-Text Properties"});
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(open_enabled_before);
  EXPECT_TRUE(open_enabled);
  EXPECT_EQ(file_label, "c.htm");
  EXPECT_EQ(position_label, "8 : 1");
  ASSERT_FALSE(carets().empty());
  EXPECT_EQ(carets()[0].word, 2u);
  EXPECT_EQ(carets()[0].x, 0);
  EXPECT_EQ(carets()[0].y, 7);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(selected_after, 2);
  // The streamed text is built only when the check fails, so front is not called on an empty list.
  EXPECT_TRUE(shown().empty()) << shown().front();
  // The properties ran and updated the third field.
  EXPECT_NE(text().find("File: c.htm; Date: "), std::string::npos) << text();
  EXPECT_TRUE(saved);
  EXPECT_GT(width, 100);
  EXPECT_GE(colours, 3);  // text, grid and face, not an empty frame
}

TEST_F(IncludePages, ExplorerOpensTheChosenFileThroughTheFrame) {
  load("<HTML><BODY>\n<!-- Field: Include-Text; File: b.htm -->\n<!-- Field: /Include-Text -->\n</BODY></HTML>\n",
       (folder + "doc.htm").c_str());
  // Static, so that the lambda below can reach it without a capture; cleared because it keeps its
  // value when the test is repeated.
  static std::string opened;
  opened.clear();
  dll_control_s* app = support::app();
  void* saved_frame = app->frame;
  auto saved_open = app->open_file;
  int frame_stand_in = 0;
  // The explorer is given a frame that is not null. It points at a local variable, so the old one
  // is put back before the checks and before this function ends.
  app->frame = &frame_stand_in;
  app->open_file = [](void* request) {
    // The request points at a pointer to the file name; the name is copied while the call lasts.
    opened = *static_cast<const char* const*>(request);
    return 0;
  };
  html_field tool;
  // The script has no Cancel: opening the file closes the explorer by itself, with result 0.
  const int rc = run("Explore \"Include-Text\" Fields",
                     {[](HWND page) {
                        dc_ctrl::set_row_selection(page, 201, 0);
                        win::SendMessageA(page, win::WM_COMMAND,
                                          (static_cast<WPARAM>(DCN_SELECT_CHANGE) << 16) | 201,
                                          reinterpret_cast<LPARAM>(win::GetDlgItem(page, 201)));
                      },
                      post(202)},
                     [&] { return tool.include_text_explore(&exchange); });
  app->frame = saved_frame;
  app->open_file = saved_open;
  EXPECT_EQ(rc, 0);
  // The field holds only the leaf name, but the frame is given the full path, built from the
  // document's folder.
  EXPECT_EQ(opened, folder + "b.htm");
}

// Goes through three removals on one document, each starting from what the one before has left: a
// refusal, a confirmed removal and a refused removal of all.
TEST_F(IncludePages, RemovePagesRefuseUnreachableFilesAndConfirmTheOthers) {
  char name[] = "/tmp/include_trash_XXXXXX";
  const std::string trash = std::string(mkdtemp(name)) + "/";
  platform::fs_set_trash_folder(trash.c_str());
  const std::string document = "<HTML><BODY>\n<!-- Field: Include-Text; File: gone.htm -->\n<P>one</P>\n"
                               "<!-- Field: /Include-Text -->\n<!-- Field: Include-Text; File: a.htm -->\n<P>two</P>\n"
                               "<!-- Field: /Include-Text -->\n</BODY></HTML>\n";
  load(document, (folder + "doc.htm").c_str());
  // The unreachable file: 4033 and the page stays until cancelled.
  caret("<P>one</P>");
  std::string status, position;
  {
    html_field tool;
    // 213 asks for the file to be recycled as well, which is what makes the page refuse; the
    // script then has to cancel it.
    const int rc = run("Remove Include-Text Field",
                       {read_text(210, &status), read_text(207, &position), set_check(213, 1), press(win::IDOK),
                        press(win::IDCANCEL)},
                       [&] { return tool.include_text_remove(&exchange, -1, -1); });
    EXPECT_LT(rc, 0);
  }
  // Neither the refused OK nor the Cancel has changed the document.
  EXPECT_EQ(text(), document);
  EXPECT_EQ(status.rfind("Error", 0), 0u) << status;
  EXPECT_EQ(position, "2 : 1");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("The file is not accessible to recycle/delete."), std::string::npos);
  // A reachable one: 4031 confirmed, the field and its content gone, the file in the Trash.
  shown().clear();
  caret("<P>two</P>");
  {
    html_field tool;
    // 212 removes the content and 213 the file. The single OK is enough here, since record_box
    // confirms the warning.
    const int rc = run("Remove Include-Text Field", {set_check(212, 1), set_check(213, 1), press(win::IDOK)},
                       [&] { return tool.include_text_remove(&exchange, -1, -1); });
    EXPECT_EQ(rc, 0);
  }
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("cannot be undone"), std::string::npos);
  EXPECT_EQ(text().find("<P>two</P>"), std::string::npos) << text();
  EXPECT_NE(text().find("<P>one</P>"), std::string::npos);
  EXPECT_EQ(access((trash + "files/a.htm").c_str(), F_OK), 0);
  // Remove All counts the unreachable file and refuses to recycle it.
  shown().clear();
  std::string fields, files;
  {
    html_field tool;
    const int rc = run("Remove ALL Include-Text Fields",
                       {read_text(201, &fields), read_text(210, &files), set_check(213, 1), press(win::IDOK),
                        press(win::IDCANCEL)},
                       [&] { return tool.include_text_remove_all(&exchange); });
    EXPECT_LT(rc, 0);
  }
  // The a.htm field is already gone, so only the gone.htm field is counted.
  EXPECT_EQ(fields, "1");
  EXPECT_EQ(files, "A File is NOT Available");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("One or more files are not accessible"), std::string::npos);
  // IncludePages sets no Trash folder of its own, so the test resets the one it chose.
  platform::fs_set_trash_folder(nullptr);
}

}  // namespace include_pages_test

// The Project Properties sheet over a project in a real frame: the pages it
// shows, the Project page's information area, the server slots (Add when
// all five are used, Remove, drives and shares, the question on a row
// change), the base path with its delimiter, tracking and scopes, and
// Project Preferences, with and without an application manager.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Project/view/project_properties.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/ftp_test_server.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

using test_boxes::box_answers;
using test_boxes::box_texts;

// The sheet is found by its caption alone: props_sheet looks it up at each call and run passes the
// same text to modal_steps::run. It must match the real title exactly, because with another title
// the lookup gives null and the messages of the helpers below reach no sheet.
constexpr char SHEET[] = "Project Properties";

// Gives null when no sheet is open, so the helpers that build on it belong inside a step, while
// the sheet's modal loop runs.
HWND props_sheet() { return win::FindWindowA(nullptr, SHEET); }

// The page at `index` of the open sheet, made current.
HWND props_page(int index) {
  HWND sheet = props_sheet();
  // The page is selected before its window is asked for, because a property sheet creates a page's
  // window only when the page is first shown. The index counts the pages of this sheet and is no
  // fixed page number: Base Path is 3 in the full sheet but 0 when it is opened alone.
  win::SendMessageA(sheet, win::PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
}

// The tab captions of the open sheet.
std::vector<std::string> props_tabs() {
  HWND tabs = reinterpret_cast<HWND>(win::SendMessageA(props_sheet(), win::PSM_GETTABCONTROL, 0, 0));
  std::vector<std::string> captions;
  const int count = static_cast<int>(win::SendMessageA(tabs, win::TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = "";
    win::TCITEMA item{};
    item.mask = win::TCIF_TEXT;
    item.pszText = text;
    // The control writes at most this many characters with the string end, so a caption longer
    // than 63 would come back cut and fail the comparison.
    item.cchTextMax = sizeof text;
    win::SendMessageA(tabs, win::TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    captions.emplace_back(text);
  }
  return captions;
}

std::string props_text(HWND page, int id) {
  // Text beyond 8191 characters is cut. A missing control gives an empty string, so a wrong id
  // looks the same as an empty field.
  char text[8192] = "";
  win::GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

void props_click(HWND page, int id) {
  // Sent and not posted, so the page's handler has finished when this returns and the caller can
  // read the result at once. Only the notification is delivered: a check box does not change its
  // own state, and a test that needs it checked sets that first.
  win::SendMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(win::BN_CLICKED) << 16) | static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
}

void props_select_row(HWND page, int row) {
  // The row is set before the notification, so the page's handler finds the new row already
  // selected. The handler may move the selection back, as it does after a No to the update
  // question, so a test reads the row again instead of assuming it.
  dc_ctrl::set_row_selection(page, 201, row);
  win::SendMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(DCN_SELECT_CHANGE) << 16) | 201,
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, 201)));
}

std::vector<std::string> props_rows(HWND page) {
  std::vector<std::string> rows;
  for (int row = 0; row < dc_ctrl::get_row_count(page, 201); ++row) {
    char text[1024] = "";
    // The columns are joined by a tab, so name A with server a.example reads as "A\ta.example" in
    // the expected lists.
    dc_ctrl::get_row_text(page, 201, row, text, '\t');
    rows.emplace_back(text);
  }
  return rows;
}

// Posted, so the button is handled only after the step has returned to the sheet's message loop,
// and the rest of the step still has a live page. The window argument is unused, which lets these
// two serve as steps themselves and be called with null.
void press_ok(HWND) { win::PostMessageA(props_sheet(), win::PSM_PRESSBUTTON, win::PSBTN_OK, 0); }
void press_cancel(HWND) { win::PostMessageA(props_sheet(), win::PSM_PRESSBUTTON, win::PSBTN_CANCEL, 0); }

// The server fields in the order name, server, path, user id, password, port.
struct props_server_fields_s {
  const char* name;
  const char* url;
  const char* path;
  const char* uid;
  const char* upw;
  const char* port;
};

// The control ids do not follow the order of the fields: the path goes to 206, while user id and
// password take 204 and 205. All six are overwritten, so nothing from an earlier selected row or
// attempt is left in them.
void props_type_server(HWND page, const props_server_fields_s& f) {
  win::SetDlgItemTextA(page, 202, f.name);
  win::SetDlgItemTextA(page, 203, f.url);
  win::SetDlgItemTextA(page, 206, f.path);
  win::SetDlgItemTextA(page, 204, f.uid);
  win::SetDlgItemTextA(page, 205, f.upw);
  win::SetDlgItemTextA(page, 207, f.port);
}

class ProjectProperties : public project_view_jig::project_view_fixture {
 protected:
  void SetUp() override {
    project_view_fixture::SetUp();
    // Cleared after the base fixture is ready, so boxes from its set-up or from an earlier test do
    // not count, and no unused answer is given to the wrong question.
    box_texts().clear();
    box_answers().clear();
  }
  void TearDown() override {
    // The scopes and the flag are global state that would reach later tests. They are undone here
    // and not at the end of a test body, because a failing ASSERT leaves the body early while
    // TearDown still runs.
    browse::add_open_path_scope(nullptr);
    browse::add_save_path_scope(nullptr);
    support::app()->flags &= ~0x01000000u;
    project_view_fixture::TearDown();
  }
  // Runs the sheet with the steps, each on the open sheet.
  int run(std::vector<std::function<void(HWND)>> steps, std::function<int()> open = nullptr) {
    // Without an opener the full sheet is run; the Base Path tests pass their own. The result is
    // what the opener returns: 0 once OK is accepted, ERROR_CANCEL after Cancel.
    if (!open) open = [this] { return view->project_properties_query(); };
    return modal_steps::run(SHEET, steps, open);
  }
  void set_server(int slot, const char* name, const char* url) {
    pdb_server_s& s = project->servers[slot];
    // Emptying the slot first leaves path, port and type blank whatever an earlier use put there.
    // User id and password are then filled in, since the page refuses to add a server without a
    // user id.
    s = pdb_server_s{};
    std::snprintf(s.name, sizeof s.name, "%s", name);
    std::snprintf(s.url, sizeof s.url, "%s", url);
    std::snprintf(s.uid, sizeof s.uid, "%s", "user");
    std::snprintf(s.upw, sizeof s.upw, "%s", "secret");
  }
  // The check for an empty list matters because back() on an empty vector is undefined; a test
  // that expected a box then fails on an empty text instead.
  std::string last_box() const { return box_texts().empty() ? std::string() : box_texts().back(); }
};

TEST_F(ProjectProperties, PagesShownFollowTheModeAndOptions) {
  struct case_s {
    bool edgar;
    int server_list;
    int no_base_path_option;
    const char* base_path;
    std::vector<std::string> pages;
  };
  // The edgar rows have no Distribution page and show Server only with server_list on, while the
  // other rows show Server with it off. Base Path drops out only when the option is on and the
  // path is empty, so {true, 1, 1, ""} leaves Project and Server.
  const case_s cases[] = {
      {false, 0, 0, "", {"Project", "Distribution", "Server", "Base Path"}},
      // No Base Path page for an empty path when the option is on; a base path keeps it.
      {false, 0, 1, "", {"Project", "Distribution", "Server"}},
      {false, 0, 1, "/data/", {"Project", "Distribution", "Server", "Base Path"}},
      {true, 0, 0, "", {"Project", "Base Path"}},
      {true, 1, 1, "", {"Project", "Server"}},
  };
  for (const case_s& c : cases) {
    // The flag is written both ways, because it keeps its value from the case before.
    if (c.edgar) support::app()->flags |= 0x01000000u;
    else support::app()->flags &= ~0x01000000u;
    project->server_list_enabled = c.server_list;
    project->no_base_path_option = c.no_base_path_option;
    std::snprintf(project->base_path, sizeof project->base_path, "%s", c.base_path);
    std::vector<std::string> pages;
    // The captions are copied in a step, as the tab control is gone once the sheet closes. Cancel
    // then ends the sheet without storing the pages into the project that the next case uses.
    EXPECT_EQ(run({[&](HWND) { pages = props_tabs(); }, press_cancel}), ERROR_CANCEL);
    EXPECT_EQ(pages, c.pages) << c.edgar << c.server_list << c.no_base_path_option << c.base_path;
  }
}

TEST_F(ProjectProperties, ProjectPageStoresTheItemsAndRefusesOverflow) {
  project->change_counter = 0;
  // Values of 511 bytes: the fourth no longer fits behind the marker and three of them.
  const std::string long_value(511, 'v');
  HWND focus_at_refusal = nullptr, client_name = nullptr;
  std::string look_up_shown = "?";
  const int rc = run({[&](HWND) {
                        HWND page = props_page(0);
                        look_up_shown = win::IsWindowVisible(win::GetDlgItem(page, 223)) ? "shown" : "hidden";
                        // Four values make 2044 bytes before their string ends and the marker,
                        // which together pass the 2048 limit, while three make 1533 and fit. The
                        // fourth field, 204, is therefore the one refused.
                        for (const int id : {201, 202, 203, 204}) win::SetDlgItemTextA(page, id, long_value.c_str());
                        press_ok(page);
                      },
                      [&](HWND) {
                        HWND page = props_page(0);
                        // Focus and control handle are both taken while the sheet is still open,
                        // because neither can be asked for after Cancel. That this second step
                        // runs at all shows that the refused OK left the sheet open.
                        focus_at_refusal = win::GetFocus();
                        client_name = win::GetDlgItem(page, 204);
                        press_cancel(page);
                      }});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_EQ(look_up_shown, "hidden");
  EXPECT_EQ(last_box(), "There is insufficient space to store all the parameters. Limit the overall size to 2048 characters.");
  EXPECT_EQ(focus_at_refusal, client_name);
  // The fields before the refused one are kept.
  ASSERT_NE(project->properties[0], nullptr);
  // The refused OK had already stored this field, and the Cancel after it does not take it back.
  EXPECT_EQ(std::string(project->properties[0]), long_value);
  ASSERT_NE(project->properties[3], nullptr);  // Matter/Job
  EXPECT_EQ(project->properties[4], nullptr);  // Client Name
  // Short values fit; an emptied field leaves its item empty; Application stays empty.
  project->properties[2] = const_cast<char*>("Cadrel");
  const int stored = run({[&](HWND) {
                            HWND page = props_page(0);
                            // The long values kept from the first run fill the fields again when
                            // the sheet opens. Clear empties them first, and since the click is
                            // sent, it is done before the short texts are set.
                            props_click(page, 222);  // Clear
                            win::SetDlgItemTextA(page, 201, "Annual");
                            win::SetDlgItemTextA(page, 210, "C-7");
                            win::SetDlgItemTextA(page, 207, "two\r\nlines");
                            press_ok(page);
                          }});
  EXPECT_EQ(stored, 0);
  EXPECT_STREQ(project->properties[0], "Annual");
  // Control ids and property indexes do not run in step: field 210 is stored at index 5 and field
  // 207 at index 9.
  EXPECT_STREQ(project->properties[5], "C-7");
  EXPECT_STREQ(project->properties[9], "two\r\nlines");
  EXPECT_EQ(project->properties[1], nullptr);
  // This item held a text just before the sheet was opened, so null here shows that OK replaced
  // the stored items and did not merely add to them.
  EXPECT_EQ(project->properties[2], nullptr);
  // The counter was set to zero before both runs, so the refused attempt and the accepted one
  // together count as a single change.
  EXPECT_EQ(project::change_count(project), 1);
}

TEST_F(ProjectProperties, AddWithAllFiveSlotsUsedChangesNothing) {
  for (int slot = 0; slot < PDB_SERVER_COUNT; ++slot) set_server(slot, ("s" + std::to_string(slot)).c_str(), "ftp.example");
  pdb_server_s before[PDB_SERVER_COUNT];
  // A copy of the raw bytes, compared after OK. It also catches changes behind the string ends,
  // which comparing names and servers would miss.
  std::memcpy(before, project->servers, sizeof before);
  std::vector<std::string> rows;
  const int rc = run({[&](HWND) {
    HWND page = props_page(2);
    props_type_server(page, {"sixth", "ftp.sixth", "/", "u", "p", "21"});
    props_click(page, 208);
    // The rows are read before OK, while the grid still exists. The sixth server stays typed in
    // the fields, and OK must not store it in place of an existing one.
    rows = props_rows(page);
    press_ok(page);
  }});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(last_box(), "There are no slots available.");
  EXPECT_EQ(rows.size(), 5u);
  EXPECT_EQ(std::memcmp(before, project->servers, sizeof before), 0);
}

TEST_F(ProjectProperties, RemovingTheMiddleServerMovesTheLaterUp) {
  set_server(0, "A", "a.example");
  set_server(1, "B", "b.example");
  set_server(2, "C", "c.example");
  std::vector<std::string> rows;
  int selected = -2;
  std::string shown;
  const int rc = run({[&](HWND) {
    HWND page = props_page(2);
    props_select_row(page, 1);
    props_click(page, 210);
    rows = props_rows(page);
    // The selection stays on index 1, which held B and now holds C, and the fields must follow it
    // to the server that moved up.
    selected = dc_ctrl::get_row_selection(page, 201);
    shown = props_text(page, 202);
    press_ok(page);
  }});
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"A\ta.example", "C\tc.example"}));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(shown, "C");
  EXPECT_STREQ(project->servers[0].name, "A");
  EXPECT_STREQ(project->servers[1].name, "C");
  EXPECT_STREQ(project->servers[1].url, "c.example");
  // After A, B, C lose B, slot 1 holds C and slot 2 must be blank; otherwise C would be stored
  // twice. The used slots stay together at the front.
  EXPECT_STREQ(project->servers[2].name, "");
  EXPECT_STREQ(project->servers[2].url, "");
}

TEST_F(ProjectProperties, DriveOrShareServerStoresNoPathPortOrLogin) {
  struct case_s {
    const char* url;
    bool rooted;
  };
  const case_s cases[] = {{"\\\\server\\share", true}, {"C:\\web", true}, {"ftp.example", false}};
  for (const case_s& c : cases) {
    // Emptied for each case so that Add always fills slot 0, the one checked below.
    for (pdb_server_s& s : project->servers) s = pdb_server_s{};
    const int rc = run({[&](HWND) {
      HWND page = props_page(2);
      // Path, login and port are typed in every case, so blanks in the stored slot come from the
      // page's treatment of a share or drive and not from missing input.
      props_type_server(page, {"Site", c.url, "/www", "user", "secret", "2121"});
      props_click(page, 208);
      press_ok(page);
    }});
    EXPECT_EQ(rc, 0) << c.url;
    const pdb_server_s& s = project->servers[0];
    EXPECT_STREQ(s.name, "Site");
    EXPECT_STREQ(s.url, c.url);
    EXPECT_STREQ(s.path, c.rooted ? "" : "/www") << c.url;
    EXPECT_STREQ(s.port, c.rooted ? "" : "2121") << c.url;
    EXPECT_STREQ(s.uid, c.rooted ? "" : "user") << c.url;
    EXPECT_STREQ(s.upw, c.rooted ? "" : "secret") << c.url;
    EXPECT_EQ(s.type, 0u);
  }
}

TEST_F(ProjectProperties, RequiredServerFieldRefusesAdd) {
  std::vector<std::string> rows;
  const int rc = run({[&](HWND) {
    HWND page = props_page(2);
    props_type_server(page, {"Site", "ftp.example", "", "", "secret", ""});  // no user id
    props_click(page, 208);
    rows = props_rows(page);
    press_ok(page);
  }});
  // The refusal belongs to Add and not to the sheet: OK still succeeds, and the rejected fields
  // that remain on the page are not stored.
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(rows.empty());
  EXPECT_STREQ(project->servers[0].name, "");
}

TEST_F(ProjectProperties, RowChangeAfterAnEditAsksToUpdate) {
  set_server(0, "A", "a.example");
  set_server(1, "B", "b.example");
  // The answers are used in order, so the first row change gets No and the second Yes.
  box_answers() = {mb::IDNO, mb::IDYES};
  int after_no = -2, after_yes = -2;
  std::string kept_text, shown_after_yes;
  const int rc = run({[&](HWND) {
    HWND page = props_page(2);
    props_select_row(page, 0);
    win::SetDlgItemTextA(page, 202, "A2");
    props_select_row(page, 1);  // No: back on row 0, the edit kept
    after_no = dc_ctrl::get_row_selection(page, 201);
    kept_text = props_text(page, 202);
    props_select_row(page, 1);  // Yes: row 0 updated, then row 1 shown
    after_yes = dc_ctrl::get_row_selection(page, 201);
    shown_after_yes = props_text(page, 202);
    press_ok(page);
  }});
  EXPECT_EQ(rc, 0);
  // Exactly two questions: selecting row 0 at the start asks nothing because nothing was edited,
  // and OK asks nothing more once Yes has stored the edit. After No the edit is still pending,
  // which is why the same row change asks again.
  ASSERT_EQ(box_texts().size(), 2u);
  EXPECT_EQ(box_texts()[0], "Changes have been made to the existing record, update record?");
  EXPECT_EQ(after_no, 0);
  EXPECT_EQ(kept_text, "A2");
  EXPECT_EQ(after_yes, 1);
  EXPECT_EQ(shown_after_yes, "B");
  EXPECT_STREQ(project->servers[0].name, "A2");
  EXPECT_STREQ(project->servers[1].name, "B");
}

TEST_F(ProjectProperties, ManageBrowsesTheServerOrSaysWhyNot) {
  local_ftp_server server("unix");
  ASSERT_TRUE(server.ready());
  const std::string port = std::to_string(server.port);
  bool browsed = false;
  // Each step names its own window here, because the browser opens from the sheet while the
  // sheet's first step is still inside its click. The fixture's run knows only the one caption.
  const int rc = modal_steps::run(
      {{SHEET, [&](HWND) {
          HWND page = props_page(2);
          props_type_server(page, {"Local", "127.0.0.1", "", "user", "wrong", port.c_str()});
          props_click(page, 211);  // the log-in is refused: a box, no browser
          props_type_server(page, {"Local", "127.0.0.1", "", "user", "secret", port.c_str()});
          props_click(page, 211);  // the browser opens; the next step closes it
        }},
       {"FTP Browse", [&](HWND browser) {
          browsed = true;
          win::PostMessageA(browser, win::WM_COMMAND, win::IDOK, 0);
        }},
       {SHEET, press_ok}},
      [&] { return view->project_properties_query(); }, {"FTP Browse"});
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(browsed);
  // Just one box for two attempts: the wrong password gives it and the right one opens the browser
  // without a message.
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "Error 80002EEE");
}

TEST_F(ProjectProperties, CancelLeavesServersAndBasePath) {
  set_server(0, "A", "a.example");
  std::snprintf(project->base_path, sizeof project->base_path, "%s", "/data/");
  const int rc = run({[&](HWND) {
    HWND servers = props_page(2);
    props_select_row(servers, 0);
    props_click(servers, 210);
    // Going to another page leaves the Server page's window in place, so the removal there and the
    // new path here are both pending when Cancel is pressed.
    win::SetDlgItemTextA(props_page(3), 201, "/elsewhere");
    press_cancel(servers);
  }});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_STREQ(project->servers[0].name, "A");
  EXPECT_STREQ(project->base_path, "/data/");
}

TEST_F(ProjectProperties, BasePathGetsItsDelimiterOrTracksTheProjectFile) {
  struct case_s {
    const char* typed;
    bool track;
    const char* stored;
  };
  const case_s cases[] = {{"/data/site", false, "/data/site/"}, {"/data/site/", false, "/data/site/"},
                          {"/data/site", true, ""}};
  for (const case_s& c : cases) {
    // A value that no case expects is put in first, so each result must have been written by OK.
    // Without it the tracked case, which expects an empty path, could pass on a path that was
    // empty all along.
    std::snprintf(project->base_path, sizeof project->base_path, "%s", "/before/");
    const int rc = run({[&](HWND) {
      HWND page = props_page(3);
      win::SetDlgItemTextA(page, 201, c.typed);
      // Setting the check sends the page no notification, so the click that follows tells it about
      // the new state.
      win::SendDlgItemMessageA(page, 203, win::BM_SETCHECK, c.track ? 1 : 0, 0);
      props_click(page, 203);
      press_ok(page);
    }});
    EXPECT_EQ(rc, 0) << c.typed << c.track;
    EXPECT_STREQ(project->base_path, c.stored) << c.typed << c.track;
  }
}

TEST_F(ProjectProperties, BasePathOutsideTheScopesIsRefused) {
  ASSERT_EQ(browse::add_open_path_scope("/srv/allowed"), 0);
  ASSERT_EQ(browse::add_save_path_scope("/srv/allowed"), 0);
  std::snprintf(project->base_path, sizeof project->base_path, "%s", "/srv/allowed/");
  bool still_open = false;
  const int rc = run({[&](HWND) {
                        HWND page = props_page(3);
                        win::SetDlgItemTextA(page, 201, "/srv/other");
                        press_ok(page);
                      },
                      [&](HWND) {
                        // Reached only if the sheet is still open after OK. An accepted path would
                        // have closed it with 0 and left this false.
                        still_open = true;
                        press_cancel(nullptr);
                      }});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  EXPECT_FALSE(box_texts().empty());
  EXPECT_STREQ(project->base_path, "/srv/allowed/");
}

TEST_F(ProjectProperties, BasePathAloneStartsFromTheGivenPath) {
  std::string shown, note;
  // Starts as the opposite of what is expected, so false must have been read from the check box.
  // The second run relies on the same effect the other way round.
  bool tracked = true;
  const int rc = run({[&](HWND) {
                       HWND page = props_page(0);
                       shown = props_text(page, 201);
                       note = props_text(page, 204);
                       tracked = win::SendDlgItemMessageA(page, 203, win::BM_GETCHECK, 0, 0) != 0;
                       press_ok(page);
                     }},
                     [&] { return view->project_base_path_query("/given/path"); });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(shown, "/given/path");
  EXPECT_FALSE(tracked);
  // Searching backwards from position 0 can match only at the start, so this tests how the note
  // begins and leaves the rest of its text free.
  EXPECT_EQ(note.rfind("The Base Path is the folder location to which all project files are relative.", 0), 0u);
  EXPECT_STREQ(project->base_path, "/given/path/");
  // An empty path starts tracked, and OK keeps it empty.
  const int empty = run({[&](HWND) {
                          tracked = win::SendDlgItemMessageA(props_page(0), 203, win::BM_GETCHECK, 0, 0) != 0;
                          press_ok(nullptr);
                        }},
                        [&] { return view->project_base_path_query(""); });
  EXPECT_EQ(empty, 0);
  EXPECT_TRUE(tracked);
  EXPECT_STREQ(project->base_path, "");
}

// A library's settings as the override sheet shows and collects them.
class props_fake_page : public dialog_page {
 public:
  props_fake_page() {
    std::snprintf(template_name, sizeof template_name, "%s", "ProjectProperties01bDlg");
    // The page borrows a real dialog template, so the module must be the one that holds it; the
    // template name alone does not find the resource.
    module = project_properties::instance();
  }
};
class props_fake_settings : public dll_settings {
 public:
  // Offers one page: index 0 gets a new object on each call, other indexes get null.
  void* get_query_page(int index, uint32_t, int) override { return index == 0 ? new props_fake_page : nullptr; }
  int get_parameters(xStringPool* pool) override {
    ini writer;
    // The section has to be in the pool before its entry. A negative result ends the writing and
    // is passed on to the caller.
    const int rc = writer.put_section(pool, "Fake Options");
    return rc < 0 ? rc : writer.put_entry(pool, "Fake Setting", 7);
  }
  int restore_project_settings() override {
    ++restored;
    return 0;
  }
  int restored = 0;
};

TEST_F(ProjectProperties, PreferencesOverrideIsStoredInTheProject) {
  constexpr int SLOT = app_settings::SETTINGS_TABLE_SIZE - 1;
  props_fake_settings fake;
  app_settings::detail::put_settings(SLOT, &fake);
  app_manager manager;
  void* saved = support::app()->amc;
  support::app()->amc = &manager;
  project->change_counter = 0;
  project->preferences.reset();
  std::vector<std::string> captions;
  const auto pressed = [&](int button) {
    return modal_steps::run("Application Preference Project Override",
                            {[button](HWND sheet) { win::PostMessageA(sheet, win::PSM_PRESSBUTTON, button, 0); }},
                            [&] { return view->project_preferences_query(); });
  };
  // Cancel runs first on the same fake and project, so the single restore, flag and change counted
  // below cover both runs together.
  const int cancelled = pressed(win::PSBTN_CANCEL);
  const int accepted = pressed(win::PSBTN_OK);
  // The application's pointer and the table slot are put back before the checks, because both
  // refer to locals of this test that must not be reachable after it ends.
  support::app()->amc = saved;
  app_settings::detail::put_settings(SLOT, nullptr);
  EXPECT_EQ(cancelled, ERROR_CANCEL);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(fake.restored, 1);
  EXPECT_EQ(manager.project_settings, 1);
  EXPECT_EQ(project::change_count(project), 1);
  const char* text = project->preferences.get_string_pointer(0);
  // Built with the pool's size and not as a C string, so the search also covers text behind a
  // string end inside the pool.
  const std::string stored(text != nullptr ? text : "", project->preferences.get_pool_size());
  EXPECT_NE(stored.find("Fake Setting"), std::string::npos) << stored;
}

TEST_F(ProjectProperties, PreferencesNeedAnApplicationManager) {
  void* manager = support::app()->amc;
  support::app()->amc = nullptr;
  project->change_counter = 0;
  EXPECT_EQ(view->project_preferences_query(), ERROR_CONDITION);
  // Restored before the remaining checks, so later code finds the manager again whatever they
  // report. The count of 0 then shows that the refusal came before the project was touched.
  support::app()->amc = manager;
  EXPECT_EQ(project::change_count(project), 0);
  EXPECT_FALSE(box_texts().empty());
}

}  // namespace

// The project module's three pages offscreen, each in a one-page property
// sheet driven by posted steps with a watchdog: the "Project Wizard"
// checks, numbering modes and "Set Next"; the "Project Defaults" page over
// the program's template and the user's copy; the first-run page's four
// kinds of filer and what each writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Project/module/project_pages.h"
#include "FrameWork/Project/tools/project_tools.h"
#include "FrameWork/Project/module/tests/project_folders_test.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace project_pages_test {

// Runs each page in a real modal sheet, types and clicks through short steps, and then checks the
// settings, the files and the message boxes that result. The sheet is found by this caption, so
// the code that opens it and the helpers that press its buttons must share it. Commands are
// posted, not sent, so the page handles them after the step returns and their effect is looked at
// in a later step or after the run. Message boxes are never shown: a runner set by the fixture
// notes each one and gives the answer the test chose.
constexpr const char* SHEET = "Project Options Test";

// The text is kept as a copy, because the box's control block belongs to whoever asked and may be
// gone when the test looks.
struct box_s {
  int id;
  std::string text;
};
std::vector<box_s> boxes;
// What the runner answers to every box. Tests change it before a run, and SetUp puts it back to
// yes.
int box_answer = mb::IDYES;

// Takes the place of the real dialog, so no box waits for a user. Both remember fields are
// cleared, so the answer asks for nothing to be kept beyond this one box.
int record_box(mb::mb_control_s* box) {
  boxes.push_back({box->string_id, box->text});
  box->remember = 0;
  box->remember_choice = 0;
  return box_answer;
}

// The release function for pages that the test itself owns, on the stack or in a smart pointer. It
// does nothing, because a release that deleted the page would free it twice.
void keep_page(dialog_page*) {}

// The sheet with the page, its steps waiting for the sheet; the sheet's answer.
int run_page(dialog_page* page, const std::vector<std::function<void(HWND)>>& steps) {
  std::vector<std::function<void(HWND)>> on_page;
  // The window is read from the page when the step runs and not when it is wrapped, since the page
  // has no window until the sheet is open. The step runner passes a window of its own, which is
  // ignored.
  for (const auto& step : steps) on_page.push_back([page, step](HWND) { step(page->hw_page); });
  return modal_steps::run(SHEET, on_page, [page] {
    ::dialog sheet;
    sheet.mode = ::dialog::PROPERTY_SHEET;
    sheet.hinstance = page->module;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", SHEET);
    sheet.pages[0] = page;
    const int result = sheet.open();
    // The slot is emptied before the sheet is destroyed, so that the sheet's clean-up cannot reach
    // a page the test still owns.
    sheet.pages[0] = nullptr;
    return result;
  });
}

// The notification code goes in the upper 16 bits and the control id in the lower: code 768 for
// control 201 gives 50331849.
void command(HWND page, int id, int code) {
  win::PostMessageA(page, win::WM_COMMAND, static_cast<WPARAM>((code << 16) | id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
}
// The button is set by hand first, because a posted command only reports a click and does not
// change the button's state. Other buttons of a group are not cleared; a test that needs that does
// it itself.
void click(HWND page, int id) {
  bc::set(page, id, 1);
  command(page, id, 0);
}
void type(HWND page, int id, const char* text) { win::SetDlgItemTextA(page, id, text); }
std::string text_of(HWND page, int id) {
  char text[1024] = "";
  win::GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}
bool enabled(HWND page, int id) { return win::IsWindowEnabled(win::GetDlgItem(page, id)) != 0; }
// The page argument goes unused, but gives the function the shape of a step. Posting lets the step
// finish before the sheet closes.
void press_ok(HWND) { win::PostMessageA(win::FindWindowA(nullptr, SHEET), win::WM_COMMAND, win::IDOK, 0); }
void press_cancel(HWND) { win::PostMessageA(win::FindWindowA(nullptr, SHEET), win::WM_COMMAND, win::IDCANCEL, 0); }

class ProjectPages : public project_folders_test {
 protected:
  project_dll_options::tools_fields_s saved_tools{};

  // The last argument 0 keeps a platform already chosen in the environment. This runs before the
  // suite's first test, so the choice is in place before a sheet opens.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(record_box);
    boxes.clear();
    box_answer = mb::IDYES;
    use_folders("project-pages-");
    fs::create_directories(folder / "jobs");
    // The fields are saved before the defaults overwrite them. The defaults in turn come after
    // use_folders, because the template folder is built from the program path in the application
    // record.
    saved_tools = project::settings_object()->tools;
    project::settings_object()->set_defaults();
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    project::settings_object()->tools = saved_tools;
    restore_folders();
  }
  // Reads the file anew, so a test sees what was really written and not what the page holds. A
  // missing key and an empty value both come back as "".
  std::string user_value(const char* section, const char* key) {
    char value[1024] = "";
    ini::get_single_entry(user_defaults().string().c_str(), section, key, value, sizeof value);
    return value;
  }
  std::string jobs() const { return (folder / "jobs").string(); }
};

TEST_F(ProjectPages, FormatAndDateTests) {
  // As the rows show, a number format needs decimal digits between a pair of angle brackets, and
  // text around them does no harm: "x<12>y" passes, while "<>", "<0A>" and a lone bracket do not.
  const struct {
    const char* text;
    bool number_format;
  } formats[] = {{"<05>", true}, {"<5>", true}, {"JOB-<05>", true}, {"N-<0A>", false}, {"<>", false},
                 {"05", false},  {"<05", false}, {"05>", false},     {"x<12>y", true}, {"", false}};
  for (const auto& f : formats) EXPECT_EQ(pvt_options_page::is_valid_number_format(f.text), f.number_format) << f.text;
  // One letter of the date, in either case, is enough: "m-" passes, while digits and separators
  // alone do not.
  const struct {
    const char* text;
    bool letter;
  } dates[] = {{"2YMD", true}, {"m-", true}, {"D", true}, {"2-4", false}, {"", false}, {"-/", false}};
  for (const auto& d : dates) EXPECT_EQ(pvt_options_page::has_date_letter(d.text), d.letter) << d.text;
}

// Each row is typed into the page and OK pressed: a refused row shows its
// message, keeps the sheet open (it is then cancelled) and stores nothing.
TEST_F(ProjectPages, WizardPageValidates) {
  struct row {
    const char* path;
    const char* name;
    const char* format;
    const char* date;
    int answer;       // to the questions
    int message;      // the box shown, 0 none
    bool accepted;
  };
  const std::string root = jobs();
  // The answer column tells questions from plain refusals. Messages 2151 and 2154 refuse although
  // the answer is yes; 2153 and 2155 let a yes go on and stop at a no. The name ":p:" raises the
  // same question as ":P:", so case does not matter. The last row would answer no, but nothing is
  // asked.
  const row rows[] = {
      {"", ":N:", "<05>", "2YMD", mb::IDYES, 0, true},
      {"relative/path", ":N:", "<05>", "2YMD", mb::IDYES, 2151, false},
      {"", ":N:", "<>", "2YMD", mb::IDYES, 2154, false},
      {"", ":N:", "N-<0A>", "2YMD", mb::IDYES, 2154, false},
      {"", ":N:", "JOB-<05>", "2YMD", mb::IDYES, 0, true},
      {"", ":P:-:N:", "<05>", "2YMD", mb::IDNO, 2153, false},
      {"", ":p:", "<05>", "2YMD", mb::IDYES, 2153, true},
      {"", ":N:", "<05>", "2-4", mb::IDNO, 2155, false},
      {"", ":N:", "<05>", "2-4", mb::IDYES, 2155, true},
      {"", ":N:", "<05>", "m-", mb::IDNO, 0, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.path) + " " + r.name + " " + r.format + " " + r.date);
    // Each row starts from the defaults, so the values of an accepted row cannot pass for those of
    // the next. The page must be made after this, as it works on a copy of the fields.
    project::settings_object()->set_defaults();
    boxes.clear();
    box_answer = r.answer;
    pvt_options_page page(project::settings_object()->tools, keep_page);
    std::vector<std::function<void(HWND)>> steps = {[&](HWND w) {
      type(w, 201, r.path);
      type(w, 202, r.name);
      type(w, 204, r.format);
      type(w, 206, r.date);
      press_ok(w);
    }};
    // A refused OK leaves the modal sheet open, and without this extra step the run would not end
    // by itself.
    if (!r.accepted) steps.push_back(press_cancel);
    run_page(&page, steps);
    // Asserted and not just expected, because the next line reads the first box.
    ASSERT_EQ(boxes.size(), r.message ? 1u : 0u);
    if (r.message) EXPECT_EQ(boxes[0].id, r.message);
    const project_dll_options::tools_fields_s& stored = project::settings_object()->tools;
    if (r.accepted) {
      EXPECT_STREQ(stored.number_format, r.format);
      EXPECT_STREQ(stored.default_name, r.name);
      // The default flags are 0x10001 and an accepted page leaves 0x10010001: the bit 0x10000000
      // is added when the page stores, which tells stored fields from untouched ones.
      EXPECT_EQ(static_cast<uint32_t>(stored.flags), 0x10000000u | 1u | 0x10000u) << "stored, local, truncate";
    } else {
      EXPECT_STREQ(stored.number_format, "<05>");
      EXPECT_EQ(stored.flags, 65537);
    }
  }
}

// A relative or empty path leaves only the local value; a full path offers
// the shared one, read from the job-number file or reported missing.
TEST_F(ProjectPages, WizardNumberingModes) {
  project_dll_options* settings = project::settings_object();
  settings->tools.flags = 0x10000;  // shared
  settings->tools.project_number = 77;
  // Held by a smart pointer so that the page can be ended before the last check, which looks at
  // what its destruction does to the override folder.
  auto page = std::make_unique<pvt_options_page>(settings->tools, keep_page);
  const std::string root = jobs();
  // Index 0 is the empty path, 1 the full path and 2 the relative one.
  bool shared_enabled[3] = {};
  std::string value[3], status[3];
  run_page(page.get(), {[&](HWND w) {
                     shared_enabled[0] = enabled(w, 301);
                     value[0] = text_of(w, 205);
                     // The settings ask for shared mode, yet with no path the page opens with the
                     // local button on.
                     EXPECT_EQ(bc::get(w, 302), 1);
                     type(w, 201, root.c_str());
                     // Posted after the text so that the page looks at the new path. Whether the
                     // shared button became available is seen in the next step.
                     command(w, 201, 768);
                   },
                   [&](HWND w) {
                     shared_enabled[1] = enabled(w, 301);
                     click(w, 301);
                     // click does not clear the other button, so it is done here. The posted
                     // commands are handled after this step, when both buttons already have their
                     // final state.
                     bc::set(w, 302, 0);
                     command(w, 301, 0);
                   },
                   [&](HWND w) {
                     // No job-number file exists in the folder yet. The 0 is also what
                     // sf_read_value leaves in its output when the file is missing.
                     value[1] = text_of(w, 205);
                     status[1] = text_of(w, 501);
                     type(w, 201, "not/rooted");
                     command(w, 201, 768);
                   },
                   [&](HWND w) {
                     shared_enabled[2] = enabled(w, 301);
                     value[2] = text_of(w, 205);
                     status[2] = text_of(w, 501);
                     EXPECT_EQ(bc::get(w, 301), 0);
                     EXPECT_EQ(bc::get(w, 302), 1);
                     press_cancel(w);
                   }});
  EXPECT_FALSE(shared_enabled[0]) << "empty path";
  EXPECT_EQ(value[0], "77");
  EXPECT_TRUE(shared_enabled[1]);
  EXPECT_EQ(value[1], "0");
  EXPECT_EQ(status[1], "Could not get value. Control file not found.\rPress the Set button to create the file.");
  EXPECT_FALSE(shared_enabled[2]);
  EXPECT_EQ(value[2], "77");
  EXPECT_EQ(status[2], "");
  // The override takes the path as typed, even one that is not rooted. The sheet is closed by now
  // but the page still exists, so the text is still there.
  EXPECT_STREQ(project_tools::overPath, "not/rooted");
  page.reset();
  EXPECT_EQ(project_tools::overPath[0], 0) << "emptied with the page";
}

// "Set Next" in shared mode writes the job-number file, which the page
// then reads; cancelling afterwards says that the value stays set. In
// local mode the page's OK asks before ignoring a shared file there.
TEST_F(ProjectPages, WizardSetNextAndTheSharedFile) {
  project_dll_options* settings = project::settings_object();
  settings->tools.flags = 0x10000;
  std::snprintf(settings->tools.default_project_path, project_dll_options::PATH_SIZE, "%s", jobs().c_str());
  {
    // The inner block ends this page before the next one is made, so its hold on the override
    // folder does not reach into the later parts.
    pvt_options_page page(settings->tools, keep_page);
    std::string after;
    run_page(&page, {[&](HWND w) {
                       EXPECT_EQ(bc::get(w, 301), 1);
                       type(w, 205, "41");
                       command(w, 102, 0);
                     },
                     [&](HWND w) {
                       // Read one step after the command was posted, so this is the value the page
                       // shows once the setting has been done.
                       after = text_of(w, 205);
                       press_cancel(w);
                     }});
    EXPECT_EQ(after, "41");
    std::ifstream file(folder / "jobs" / "Penmarq.sjn", std::ios::binary);
    // The buffer is larger than the file should be, so a count of 4 proves the exact length. The
    // lowest byte comes first, so 41 stands in bytes[0].
    unsigned char bytes[8] = {};
    file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    EXPECT_EQ(file.gcount(), 4);
    EXPECT_EQ(bytes[0], 41);
    // Making the file asks about a folder that is not on the network first.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].id, 2163);
    EXPECT_EQ(boxes[1].id, 2156);
  }
  // A refused value changes nothing and shows nothing on cancel.
  boxes.clear();
  {
    pvt_options_page page(settings->tools, keep_page);
    // set_serial_value refuses "4x" because the x is left over. Nothing was set, so the cancel has
    // no set value to tell about.
    run_page(&page, {[&](HWND w) {
                       type(w, 205, "4x");
                       command(w, 102, 0);
                     },
                     press_cancel});
    EXPECT_TRUE(boxes.empty());
  }
  // Local mode over the folder that holds the shared file: question 2152.
  for (int answer : {mb::IDNO, mb::IDYES}) {
    // The order of the answers matters. After no the settings keep mode 0, and after yes they hold
    // mode 1, which would spoil the check for a no that came second. The question also needs the
    // file that the first part of this test left in the folder.
    boxes.clear();
    box_answer = answer;
    pvt_options_page page(settings->tools, keep_page);
    // OK is pressed in a step of its own, so that the page has handled the posted click on the
    // local button before it validates.
    std::vector<std::function<void(HWND)>> steps = {[&](HWND w) {
      bc::set(w, 301, 0);
      click(w, 302);
    },
                                                    press_ok};
    if (answer == mb::IDNO) steps.push_back(press_cancel);
    run_page(&page, steps);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, 2152);
    EXPECT_EQ(settings->tools.flags & 0xF, answer == mb::IDYES ? 1 : 0);
  }
}

// The page's copy of the next local value gives way to the settings' at
// wrapup: the project tools may have advanced it meanwhile.
TEST_F(ProjectPages, WizardWrapupTakesTheCurrentLocalNumber) {
  project_dll_options* settings = project::settings_object();
  settings->tools.project_number = 5;
  pvt_options_page page(settings->tools, keep_page);
  run_page(&page, {[&](HWND w) {
                     // Changes the settings behind the open page, as the project tools might. The
                     // page still holds the 5 it copied when it was made.
                     settings->tools.project_number = 9;
                     // The folder is edited as proof that the page stored its fields. Without it,
                     // a page that stored nothing would leave the 9 in place and pass as well.
                     type(w, 203, ":P:-:D:");
                     press_ok(w);
                   }});
  EXPECT_EQ(settings->tools.project_number, 9);
  EXPECT_STREQ(settings->tools.default_folder, ":P:-:D:");
}

TEST_F(ProjectPages, DefaultsPageKeepsKeysItDoesNotShow) {
  write_file(user_defaults(),
             "[Properties]\r\nCompany=Acme\r\nClient ID=C-9\r\nApplication=Filer\r\nManager=Pat\r\n"
             "[EDGAR Form]\r\nCIK=0000123456\r\n");
  pvd_options_page page;
  std::string company, cik, note;
  // The fields are read before anything is typed, so they show what was loaded from the file.
  run_page(&page, {[&](HWND w) {
                     company = text_of(w, 101);
                     cik = text_of(w, 110);
                     note = text_of(w, 301);
                     type(w, 101, "Acme Two");
                     type(w, 106, "Big Client");
                     type(w, 114, "filer@example.com");
                     press_ok(w);
                   }});
  EXPECT_EQ(company, "Acme");
  EXPECT_EQ(cik, "0000123456");
  // The note stays empty when the values come from the user's own file; the next test shows the
  // text it has for the program's template.
  EXPECT_EQ(note, "");
  EXPECT_EQ(user_value("Properties", "Company"), "Acme Two");
  EXPECT_EQ(user_value("Properties", "Client"), "Big Client");
  EXPECT_EQ(user_value("EDGAR Form", "Contact Email"), "filer@example.com");
  // These three keys were in the file but never touched in the page, so a save that rewrote the
  // file from the page's fields alone would lose them.
  EXPECT_EQ(user_value("Properties", "Client ID"), "C-9");
  EXPECT_EQ(user_value("Properties", "Application"), "Filer");
  EXPECT_EQ(user_value("Properties", "Manager"), "Pat");
}

// With the program's template both pages show it, also after the user's
// own file has been written.
TEST_F(ProjectPages, BothPagesShowTheProgramTemplate) {
  write_file(program / "Templates" / "Project Defaults.ini", "[Properties]\r\nCompany=Template Co\r\n");
  // In the second round the user's file already says "Mine", yet the pages must still show the
  // template's company. That also proves that the first round's OK did not write into the
  // template.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pvd_options_page defaults;
    std::string company, note;
    run_page(&defaults, {[&](HWND w) {
                           company = text_of(w, 101);
                           note = text_of(w, 301);
                           type(w, 101, "Mine");
                           press_ok(w);
                         }});
    EXPECT_EQ(company, "Template Co");
    EXPECT_EQ(note, "Loaded from Program Templates");
    EXPECT_EQ(user_value("Properties", "Company"), "Mine") << "written to the user's copy";
    // Made after the defaults page has written the user's file. It is cancelled because only what
    // it loads is of interest here.
    pvd_frw_p1 first_run;
    run_page(&first_run, {[&](HWND w) {
                            company = text_of(w, 101);
                            note = text_of(w, 301);
                            press_cancel(w);
                          }});
    EXPECT_EQ(company, "Template Co");
    EXPECT_EQ(note, "Loaded from Program Templates");
  }
}

// The four kinds of filer: what each enables and labels, and what the page
// writes when it is left.
TEST_F(ProjectPages, FirstRunPageFourChoices) {
  struct row {
    int button;
    bool enabled;
    const char* cik_label;
    const char* client, *cik, *ccc;  // written
  };
  // Choices 201 and 203 have no separate client, so the fields stay disabled and the client, CIK
  // and CCC are written empty. Choices 202 and 204 write what is typed, and only 202 changes the
  // labels to the client's.
  const row rows[] = {
      {201, false, "CIK:", "", "", ""},
      {202, true, "Client CIK:", "Client Co", "0000999999", "ccc#2"},
      {203, false, "CIK:", "", "", ""},
      {204, true, "CIK:", "Client Co", "0000999999", "ccc#2"},
  };
  const char* wizard_cik = "0000111111";
  const char* wizard_ccc = "wiz@1ccc";
  for (const row& r : rows) {
    SCOPED_TRACE(r.button);
    // Without this an entry from the row before could remain in the file and hide a value that the
    // page failed to write.
    fs::remove(user_defaults());
    pvd_frw_p1 page;
    const char* cik_text = wizard_cik;
    const char* ccc_text = wizard_ccc;
    // The page is given the addresses of these two local pointers, so they have to stay alive for
    // as long as the page may read them.
    page.shared_a = &cik_text;
    page.shared_b = &ccc_text;
    bool first_enabled = true, now_enabled = false;
    std::string first_cik, first_label, label, ccc_label;
    run_page(&page, {[&](HWND w) {
                       EXPECT_EQ(bc::get(w, 201), 1);
                       first_enabled = enabled(w, 106);
                       first_cik = text_of(w, 110);
                       first_label = text_of(w, 302);
                       type(w, 101, "My Co");
                       // All four buttons are set by hand so that exactly one is on. The command
                       // that follows then tells the page which was chosen.
                       for (int b = 201; b <= 204; ++b) bc::set(w, b, b == r.button);
                       command(w, r.button, 0);
                     },
                     [&](HWND w) {
                       // Looked at in the second step, because the page handles the posted choice
                       // only after the first one has returned.
                       now_enabled = enabled(w, 110);
                       label = text_of(w, 302);
                       ccc_label = text_of(w, 303);
                       if (r.enabled) {
                         type(w, 106, "Client Co");
                         type(w, 110, "0000999999");
                         type(w, 111, "ccc#2");
                       }
                       type(w, 112, "Pat Filer");
                       press_ok(w);
                     }});
    EXPECT_FALSE(first_enabled);
    EXPECT_EQ(first_cik, wizard_cik);
    EXPECT_EQ(first_label, "CIK:");
    EXPECT_EQ(now_enabled, r.enabled);
    EXPECT_EQ(label, r.cik_label);
    EXPECT_EQ(ccc_label, r.button == 202 ? "Client CCC:" : "CCC:");
    EXPECT_EQ(user_value("Properties", "Company"), "My Co");
    // The name typed as the company is written as the agent too, for each of the four choices.
    EXPECT_EQ(user_value("Properties", "Agent"), "My Co");
    EXPECT_EQ(user_value("Properties", "Client"), r.client);
    // The field opened with the wizard's 0000111111, but choices 201 and 203 must still write an
    // empty CIK: a number that is only offered does not reach the file.
    EXPECT_EQ(user_value("EDGAR Form", "CIK"), r.cik);
    EXPECT_EQ(user_value("EDGAR Form", "CCC"), r.ccc);
    EXPECT_EQ(user_value("EDGAR Form", "Contact Name"), "Pat Filer");
  }
}

}  // namespace project_pages_test

// The ribbon: reading ribbon files, the metrics, group layout and overflow,
// key tips, tool states and the tools' own rules, against function
// definitions of a small menu object whose statuses the tests set.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/frame_menu.h"
#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/key_tips.h"
#include "FrameWork/Frame/frame/ribbon_caption.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/menu.h"

using namespace win;

namespace {

// Function statuses by id; 1 (enabled) for the others.
class status_menu : public menu_support {
 public:
  // Ids without an entry answer 1, so a tool starts out enabled unless a test writes a status for
  // it. The second argument is ignored. A changed status reaches the tools at the next
  // update_ribbon, not at once.
  int get_function_status(int id, uint32_t) override {
    // Counts the questions as well as answering them, which lets the timed refresh test show that
    // the statuses were really asked for.
    ++asked;
    auto it = status.find(id);
    return it == status.end() ? 1 : it->second;
  }
  // Keyed by function id. The tests use 0 for disabled and 0x11 for enabled and checked.
  std::map<int, int> status;
  int asked = 0;
};

// The fields SetUp copies into a menu_function_s. The code is the word a ribbon file writes in its
// Data line, and the tip holds the letters typed after the tab's letter.
struct definition {
  int id;
  const char* code;
  const char* text;
  const char* tip;
};
// The order here does not matter, because SetUp sorts a copy by id. Two tips begin with F on
// purpose: with FD and FR a single F is a partial match, which the key-tip steps rely on.
// HELP_POPUP has an empty tip.
const definition menu_functions[] = {
    {11302, "FILE_OPEN", "&Open...", "O"},        {11312, "FILE_OPEN_POPUP", "Open Popup", "OP"},
    {11201, "FILE_SAVE", "&Save", "S"},           {11202, "FILE_SAVE_ALL", "Save All", "SA"},
    {11600, "HELP_POPUP", "Help", ""},            {12001, "EDIT_CUT", "Cu&t", "X"},
    {12002, "EDIT_COPY", "&Copy", "C"},           {12003, "EDIT_PASTE", "&Paste", "V"},
    {12004, "EDIT_UNDO", "Undo", "Z"},            {12005, "EDIT_REDO", "Redo", "Y"},
    {12006, "EDIT_FIND", "Find", "FD"},           {12007, "EDIT_REPLACE", "Replace", "FR"},
    {12008, "VIEW_TOOLBARS", "Show Toolbars", "T"}, {12009, "VIEW_STATUS", "Status Bar", "B"},
    {12010, "TOOLS_OPTIONS", "Options", "PO"},    {12011, "EDIT_PROPERTIES", "Document Properties", "DP"},
};

// A 24-bit bitmap file of one colour, its first pixel the transparent one.
std::vector<uint8_t> one_colour_bitmap(int width, int height, COLORREF colour) {
  // Bitmap rows are padded to a multiple of four bytes. A width of 35 gives 105 bytes of colour
  // and a row of 108.
  const int row = (width * 3 + 3) & ~3;
  // The pixels start at 54, after a file header of 14 bytes and an info header of 40. For 35 x 40
  // the pixel data takes 108 * 40 = 4320 bytes and the file 4374.
  const uint32_t data = static_cast<uint32_t>(row * height), size = 54 + data;
  std::vector<uint8_t> bytes(size, 0);
  // Writes a value lowest byte first, as the format stores its numbers, whatever the byte order or
  // alignment of the host.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  // The file size goes to offset 2, the start of the pixels to 10, the info header's own size to
  // 14 and the width to 18.
  put32(2, size), put32(10, 54), put32(14, 40), put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  // One plane and 24 bits per pixel. Both are two-byte fields whose high bytes stay zero from the
  // vector's initial fill.
  bytes[26] = 1, bytes[28] = 24;
  put32(34, data);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows run bottom-up: the file's last row is the picture's top.
      COLORREF c = (x == 0 && y == height - 1) ? RGB(0xCC, 0, 0xFF) : colour;
      // The row stride includes the padding, so y is multiplied by row and not by width * 3. The
      // padding bytes keep their zeros.
      uint8_t* p = &bytes[54 + static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3];
      // The format stores blue first, then green, then red.
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  return bytes;
}

// The picture is this one colour apart from its transparent corner, so a painted pixel equal to it
// must come from the picture.
constexpr COLORREF ribbon_test_picture_colour = RGB(10, 160, 40);

// Fixture with a manager that has its metrics but no ribbons yet. It changes process-wide state
// through support::app(), namely the menu, the system version and perhaps the theme, so a test
// that swaps one of these puts it back before its own replacement goes out of scope.
class RibbonTest : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    menus.load_functions(nullptr, 0, 0, 1);  // an empty table to add to
    std::vector<definition> sorted(std::begin(menu_functions), std::end(menu_functions));
    // The records go in by ascending id whatever the order of the table above, which starts with
    // 11302 before 11201.
    std::sort(sorted.begin(), sorted.end(), [](const definition& a, const definition& b) { return a.id < b.id; });
    for (const definition& d : sorted) {
      menu_function_s r{};
      r.FunctionID = d.id;
      std::snprintf(r.FunctionCode, sizeof r.FunctionCode, "%s", d.code);
      std::snprintf(r.RibbonText, sizeof r.RibbonText, "%s", d.text);
      std::snprintf(r.RibbonShortcut, sizeof r.RibbonShortcut, "%s", d.tip);
      std::snprintf(r.LongDescription, sizeof r.LongDescription, "About %s", d.code);
      menus.add_function_record(&r);
    }
    // The application holds a plain pointer to this member. It is set before a ribbon file is
    // read, since the reader resolves the codes in Data against the current menu.
    support::app()->menu = &menus;
    support::app()->win_major = 13;
    // The left side is tested first, so a theme is created just when the process has none. The
    // result remembers whether this fixture owns the theme and has to destroy it.
    made_theme = !support::app()->theme && theme_create_for_process() >= 0;
    manager = std::make_unique<ribbonmanager>();
    // Works out the button sizes from the system version set above. Loading and layout use those
    // sizes, so this comes before both.
    manager->on_settings_change();
  }
  void TearDown() override {
    // The manager goes first, while the frame window, the theme and the menu object it works with
    // still exist.
    manager.reset();
    for (const std::string& f : files) std::remove(f.c_str());
    // A test may have destroyed its frame already, so the handle is checked before it is used
    // again.
    if (description.frame_window && IsWindow(description.frame_window)) DestroyWindow(description.frame_window);
    // A theme that was there before SetUp is left alone for whoever made it.
    if (made_theme) theme_destroy_for_process();
    FrameTest::TearDown();
  }

  // A ribbon file of the test's own name.
  std::string file(const std::string& text) {
    // The count of files written so far keeps the names apart within one test: the first is
    // ribbon_ReaderCases_0.dat, the next ends in _1.dat. It is read before the new name is added
    // to the list.
    std::string name = ::testing::TempDir() + "ribbon_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(files.size()) + ".dat";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller hands the name to load.
    std::ofstream(name) << text;
    files.push_back(name);
    return name;
  }

  // "text(id,tip,fallback){label:tool tool ...}..." per ribbon; a tool is
  // CODE/kind/flags, with >ALT for an alternate.
  std::string summary() const {
    // Puts the whole loaded structure into one string, so that a single comparison covers tabs,
    // groups, tools and their order. One ribbon with one button reads
    // "Start(5,H,0){Clipboard:EDIT_CUT/0/0};".
    std::string out;
    for (int r = 0; r < manager->count(); ++r) {
      ribbon_tab* tab = manager->ribbon(r);
      char head[128];
      // A tab without a key tip holds 0, which would end the string early, so it is printed as a
      // dash.
      std::snprintf(head, sizeof head, "%s(%d,%c,%d)", tab->text, tab->id, tab->key_tip ? tab->key_tip : '-',
                    tab->fallback);
      out += head;
      for (int g = 0; g < tab->group_count; ++g) {
        ribbon_group* group = tab->groups[g];
        out += std::string("{") + group->label + ":";
        for (int t = 0; t < group->tool_count; ++t) {
          const ribbon_tool_s& d = group->tools[t]->description;
          char tool[128];
          // The kind is decimal but the flags are hexadecimal: "FILE_OPEN/1/22" means kind 1 with
          // flags 0x22.
          std::snprintf(tool, sizeof tool, "%s%s/%d/%X", t ? " " : "", d.function.FunctionCode, d.kind, d.flags);
          out += tool;
          // An alternate of -1 means the tool has none. Zero would not do as the mark, since it is
          // an ordinary int here.
          if (d.alt_id != -1) out += ">" + std::to_string(d.alt_id);
          if (d.kind == RT_CUSTOM)
            out += std::string("[") + d.class_name + "," + std::to_string(d.height_units) + "," +
                   std::to_string(d.width_units) + "," + std::to_string(d.style) + "]";
        }
        out += "}";
      }
      out += ";";
    }
    return out;
  }

  std::string boxes() const {
    std::string out;
    // Joined one to a line as the message of a failed check, so the log shows what was reported
    // and not just how many reports there were.
    for (const std::string& t : frame_jig::box_texts()) out += t + "\n";
    return out;
  }

  // Declared before the manager, so it is destroyed after it even if TearDown did not reset the
  // manager first.
  status_menu menus;
  std::unique_ptr<ribbonmanager> manager;
  std::vector<std::string> files;
  bool made_theme = false;
};

// The numbers hang together: the body height is four button heights plus 7, so 4 * 21 + 7 = 91
// and, with the taller button, 4 * 22 + 7 = 95. The full height adds the 20 pixels of the tab
// strip, 91 + 20 = 111.
TEST_F(RibbonTest, MetricsFollowTheMenuBarHeight) {
  EXPECT_EQ(ribbonmanager::bHeight, 21);
  EXPECT_EQ(ribbonmanager::bWidth, 22);
  EXPECT_EQ(ribbonmanager::tbWidth, 95);
  EXPECT_EQ(ribbonmanager::lbWidth, 40);
  EXPECT_EQ(ribbonmanager::lbHeight, 35);
  EXPECT_EQ(manager->ribbon_body_height(), 91);
  EXPECT_EQ(manager->get_height(), 111);
  // Up to system version 8 the menu bar counts one pixel more.
  support::app()->win_major = 8;
  // The metrics are stored values, so a new system version has no effect on them until this call
  // works them out again.
  manager->on_settings_change();
  EXPECT_EQ(ribbonmanager::bHeight, 22);
  EXPECT_EQ(manager->ribbon_body_height(), 95);
  support::app()->win_major = 13;
  // The metrics are static and outlive this manager, so the usual ones are restored here.
  manager->on_settings_change();
}

// Each row is read by a new manager and compared as one string. A row passes when the structure,
// the return value and the list of reported steps all agree.
TEST_F(RibbonTest, ReaderCases) {
  struct row {
    const char* name;
    const char* text;
    const char* expected;
    // Expected in the order of reporting. In the row with {2, 3, 5, 4, 5}, toolset N has no name
    // (2), P names an unknown launcher (3), and in G come an unknown tool (5), a known tool with
    // an unknown alternate (4) and another unknown tool (5). A broken custom control also gives 5,
    // and a file without Entry_000 gives 10.
    std::vector<int> steps;  // internal-error steps reported
  };
  // As the expected strings show, a plain code is kind 0, and the suffixes L, T and C give kinds
  // 1, 2 and 3. S adds flag 0x10. D adds an arrow part whose flags depend on the kind: 0x21 for
  // small and wide tools, 0x22 for large ones. EDIT_REDO_LS therefore becomes 1/10 and
  // TOOLS_OPTIONS_LD becomes 1/22.
  const row rows[] = {
      {"entries stop at a gap",
       "[Ribbons]\nEntry_000=Home\nEntry_002=Late\n[Ribbon_Home]\nID=5\nSC=H\nName=Start\nData=Clip\n"
       "[Toolset_Clip]\nName=Clipboard\nData=EDIT_CUT\n[Ribbon_Late]\nData=Clip\n",
       "Start(5,H,0){Clipboard:EDIT_CUT/0/0};", {}},
      {"a missing name takes the key word",
       "[Ribbons]\nEntry_000=Home\n[Ribbon_Home]\nData=Clip\n[Toolset_Clip]\nName=Clipboard\nData=EDIT_CUT\n",
       "Home(0,-,0){Clipboard:EDIT_CUT/0/0};", {}},
      {"blanks in data are ignored",
       "[Ribbons]\nEntry_000=Home\n[Ribbon_Home]\nFallback=7\nData= Cl ip ,\t Edit\n[Toolset_Clip]\nName=Clipboard\n"
       "Data=EDIT_CUT , EDIT _COPY\n[Toolset_Edit]\nName=Editing\nData=EDIT_FIND_T\n",
       "Home(0,-,7){Clipboard:EDIT_CUT/0/0 EDIT_COPY/0/0}{Editing:EDIT_FIND/2/0};", {}},
      {"every suffix form",
       "[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=T\n[Toolset_T]\nName=All\n"
       "Data=EDIT_CUT,EDIT_COPY_L,EDIT_PASTE_T,EDIT_UNDO_S,EDIT_REDO_LS,EDIT_FIND_TS,EDIT_REPLACE_D,VIEW_STATUS_TD,"
       "TOOLS_OPTIONS_LD\n",
       "A(0,-,0){All:EDIT_CUT/0/0 EDIT_COPY/1/0 EDIT_PASTE/2/0 EDIT_UNDO/0/10 EDIT_REDO/1/10 EDIT_FIND/2/10 "
       "EDIT_REPLACE/0/21 VIEW_STATUS/2/21 TOOLS_OPTIONS/1/22};",
       {}},
      {"split buttons take their arrow part from the kind",
       "[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=F\n[Toolset_F]\nName=File\n"
       "Data=FILE_OPEN_L|FILE_OPEN_POPUP,FILE_SAVE|FILE_SAVE_ALL\n",
       "A(0,-,0){File:FILE_OPEN/1/22>11312 FILE_SAVE/0/21>11202};", {}},
      {"custom controls",
       "[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=F\n[Toolset_F]\nName=Fonts\n"
       "Data=EDIT_FIND_C(ComboBox#20#100#50010003),EDIT_CUT_C(Edit#20),EDIT_COPY_C(#1#2#3),EDIT_PASTE_C(X#1#2#zz)\n",
       "A(0,-,0){Fonts:EDIT_FIND/3/0[ComboBox,20,100,1342242819]};", {5, 5, 5}},
      {"a toolset without a name, an unknown launcher and unknown tools are skipped",
       "[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=N,P,G\n[Toolset_N]\nData=EDIT_CUT\n[Toolset_P]\nName=Pop\n"
       "Popup=NO_SUCH\nData=EDIT_CUT\n[Toolset_G]\nName=Good\nPopup=TOOLS_OPTIONS\nData=NOPE|EDIT_CUT,EDIT_CUT|NOPE,"
       "NOPE_L,EDIT_COPY\n",
       "A(0,-,0){Good:EDIT_COPY/0/0};", {2, 3, 5, 4, 5}},
      {"an empty data ends the list",
       "[Ribbons]\nEntry_000=A\nEntry_001=B\nEntry_002=C\n[Ribbon_A]\nData=T\n[Ribbon_B]\nName=Bee\n"
       "[Ribbon_C]\nData=T\n[Toolset_T]\nName=One\nData=EDIT_CUT\n",
       "A(0,-,0){One:EDIT_CUT/0/0};Bee(0,-,0);", {}},
      {"a failed last look-up ends the list too",
       "[Ribbons]\nEntry_000=A\nEntry_001=B\n[Ribbon_A]\nData=T\n[Ribbon_B]\nData=T\n[Toolset_T]\nName=One\n"
       "Data=EDIT_CUT,NOPE\n",
       "A(0,-,0){One:EDIT_CUT/0/0};", {5}},
      {"no first entry",
       "[Ribbons]\nEntry_001=A\n[Ribbon_A]\nData=T\n", "", {10}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Loading appends to what a manager already has, so reusing one would carry the ribbons of
    // earlier rows into this one.
    manager = std::make_unique<ribbonmanager>();
    manager->on_settings_change();
    // The list of message texts is shared, so it is emptied to leave just the reports of this row.
    frame_jig::box_texts().clear();
    int result = manager->load(file(r.text).c_str());
    EXPECT_EQ(summary(), r.expected);
    // An empty expected string stands for a file that yields no ribbon, and that is the case where
    // load fails. Skipped tools or toolsets still count as success.
    EXPECT_EQ(result, r.expected[0] ? 0 : ERROR_CONDITION);
    // This has to stop the test when it fails, because the loop below indexes both lists with the
    // same counter.
    ASSERT_EQ(frame_jig::box_texts().size(), r.steps.size()) << boxes();
    for (size_t i = 0; i < r.steps.size(); ++i) {
      // The blank after the number matters: without it a search for "error 1" would also be
      // satisfied by "error 10".
      EXPECT_NE(frame_jig::box_texts()[i].find("error " + std::to_string(r.steps[i]) + " "), std::string::npos)
          << frame_jig::box_texts()[i];
      EXPECT_NE(frame_jig::box_texts()[i].find("ribbonmanager::load"), std::string::npos);
    }
  }
}

// Exceeds several limits in one file: one ribbon, one toolset and one tool too many, plus names
// that are too long. The surplus is dropped and load still returns 0.
TEST_F(RibbonTest, ReaderLimits) {
  // 33 ribbons of 16 toolsets each; the toolsets hold 25 tools, the names
  // are longer than 63 characters and a sub-group takes six tools. (The
  // ignored sixteenth toolset's reads still count for the list's end: its
  // "Width" is there.)
  std::string text = "[Ribbons]\n";
  // Entry numbers have three digits, as in Entry_009 and Entry_032. The 33 entries all name the
  // same section, so one description serves for every ribbon.
  for (int i = 0; i < 33; ++i) text += "Entry_" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + "=R\n";
  std::string toolsets;
  for (int i = 0; i < 16; ++i) toolsets += (i ? "," : "") + std::string("T");
  std::string long_name(70, 'n');
  // SG opens a sub-group and no EG follows, so the reader itself has to close it when it is full.
  text += "[Ribbon_R]\nName=" + long_name + "\nData=" + toolsets + "\n[Toolset_T]\nName=" + long_name + "\nWidth=10\nData=SG";
  for (int i = 0; i < 25; ++i) text += ",EDIT_CUT";
  text += "\n";
  ASSERT_EQ(manager->load(file(text).c_str()), 0);
  ASSERT_EQ(manager->count(), 32);
  // Index 31 is the last of the 32 ribbons kept, which shows that the limit does not spoil the
  // ribbon next to it.
  ribbon_tab* tab = manager->ribbon(31);
  // The 70 characters are cut to 63, which leaves room for the terminating zero in a field of 64.
  EXPECT_EQ(std::string(tab->text), std::string(63, 'n'));
  ASSERT_EQ(tab->group_count, 15);
  ribbon_group* group = tab->groups[0];
  EXPECT_EQ(std::string(group->label), std::string(63, 'n'));
  // The SG word takes no place among the tools: 25 buttons were named, and 24 of them are kept.
  EXPECT_EQ(group->tool_count, 24);
  ASSERT_EQ(group->sub_group_count, 1);
  // The seventh tool closed the sub-group instead of joining it.
  EXPECT_EQ(group->sub_groups[0].count, 6);
  // A value of -1 means that no sub-group is open for further tools.
  EXPECT_EQ(group->open_sub, -1);
  // The six small buttons lie in one row, so the width is 6 * 22 = 132 and the height that of one
  // button.
  EXPECT_EQ(group->sub_groups[0].width, 6 * ribbonmanager::bWidth);
  EXPECT_EQ(group->sub_groups[0].height, ribbonmanager::bHeight);
  // At most three sub-groups.
  manager = std::make_unique<ribbonmanager>();
  manager->on_settings_change();
  // Four sub-groups are asked for. The third, SG directly followed by EG, is empty but still uses
  // up a place, so the fourth is the one left out.
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=T\n[Toolset_T]\nName=S\n"
                               "Data=SG,EDIT_CUT,EG,SG,EDIT_COPY,EDIT_PASTE,EG,SG,EG,SG,EDIT_UNDO,EG\n")
                              .c_str()),
            0);
  group = manager->ribbon(0)->groups[0];
  EXPECT_EQ(group->sub_group_count, 3);
  EXPECT_EQ(group->sub_groups[1].count, 2);
  EXPECT_EQ(group->sub_groups[1].width, 2 * ribbonmanager::bWidth);
  EXPECT_EQ(group->sub_groups[2].count, 0);
}

// Checks that load adds to the ribbons already there, and that a value of 1500 characters used as
// an id, a toolset key word and the arguments of a custom control does no more than lose those
// items.
TEST_F(RibbonTest, ASecondFileAppendsAndValuesOfAnyLengthAreSafe) {
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=T\n[Toolset_T]\nName=One\nData=EDIT_CUT\n")
                              .c_str()),
            0);
  std::string huge(1500, 'X');
  // Both files have a section Toolset_T, yet each ribbon gets the label of its own file, because a
  // key word is looked up in the file being read. The overlong ID counts as 0.
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=B\n[Ribbon_B]\nID=" + huge + "\nData=T," + huge +
                               "\n[Toolset_T]\nName=Two\nData=EDIT_COPY,EDIT_CUT_C(" + huge + ")\n")
                              .c_str()),
            0);
  // The long toolset key word names no section with a label; the broken
  // custom control is skipped.
  EXPECT_EQ(summary(), "A(0,-,0){One:EDIT_CUT/0/0};B(0,-,0){Two:EDIT_COPY/0/0};");
  // A missing file adds nothing but keeps what was loaded.
  EXPECT_EQ(manager->load("/nonexistent/ribbon.dat"), 0);
  // The failed read returned 0 with two ribbons present, unlike the file without entries in
  // ReaderCases, which left a new manager empty and gave ERROR_CONDITION.
  EXPECT_EQ(manager->count(), 2);
}

// A group of the given tools laid out at x = 5.
struct layout_fixture {
  std::unique_ptr<ribbon_group> group;
};

TEST_F(RibbonTest, GroupLayout) {
  // Loads a ribbon with a single toolset into a new manager and lays it out. The returned group
  // belongs to that manager, so the next call makes an earlier pointer invalid. That is why g is
  // assigned again each time and its tools are not kept across calls.
  auto group_of = [&](const std::string& data, const char* label = "G") {
    manager = std::make_unique<ribbonmanager>();
    manager->on_settings_change();
    EXPECT_EQ(manager->load(file("[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=T\n[Toolset_T]\nName=" +
                                 std::string(label) + "\nData=" + data + "\n")
                                .c_str()),
              0);
    manager->layout_groups(false);
    return manager->ribbon(0)->groups[0];
  };
  const int bW = ribbonmanager::bWidth, bH = ribbonmanager::bHeight;
  // Three small tools: rows of one.
  ribbon_group* g = group_of("EDIT_CUT,EDIT_COPY,EDIT_PASTE");
  // Group content starts 2 pixels inside the group's left edge at 5, hence x = 7. With a button
  // height of 21 the three rows start at 7, 28 and 49.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g->tools[i]->x, 7) << i;
    EXPECT_EQ(g->tools[i]->y, 7 + i * bH) << i;
  }
  // Seven: rows of three, three and one.
  g = group_of("EDIT_CUT,EDIT_COPY,EDIT_PASTE,EDIT_UNDO,EDIT_REDO,EDIT_FIND,EDIT_REPLACE");
  // Column and row of each tool. Seven tools fill rows of three from left to right, so the fourth
  // starts the second row and the seventh stands alone in the third.
  const int rows[7][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(g->tools[i]->x, 7 + rows[i][0] * bW) << i;
    EXPECT_EQ(g->tools[i]->y, 7 + rows[i][1] * bH) << i;
  }
  // With a button width of 22 the tools end at 7 + 66 = 73. Less the group's start of 5 and with 3
  // pixels of margin the content needs 71, unless the label is wider.
  EXPECT_EQ(g->width, std::max(g->label_width, 7 + 3 * bW - 5 + 3));
  // One large button: as wide as the larger of its width + 4 and its label.
  g = group_of("EDIT_CUT_L", "A label much wider than the button");
  EXPECT_EQ(g->width, std::max(g->tools[0]->width + 4, g->label_width));
  // Confirms that this label really is the wider of the two. Otherwise the centring check that
  // follows would say little.
  EXPECT_EQ(g->width, g->label_width);
  // The button is centred in the width the label forced on the group, so x no longer is the 7 used
  // when the button decides.
  EXPECT_EQ(g->tools[0]->x, 5 + (g->width - g->tools[0]->width) / 2);
  g = group_of("EDIT_CUT_L", "G");
  EXPECT_EQ(g->width, g->tools[0]->width + 4);
  EXPECT_EQ(g->tools[0]->y, 7);
  // Large, then wide tools in columns of three, then small ones under the
  // last column and in rows beside it.
  g = group_of("EDIT_CUT_L,EDIT_COPY_T,EDIT_PASTE_T,EDIT_UNDO_T,EDIT_REDO_T,EDIT_FIND,EDIT_REPLACE");
  // The tools are laid out by size in turn: the large button stands alone, the wide ones stack to
  // its right and the small ones fill the space that is left.
  ts_tool* large = g->tools[0];
  EXPECT_EQ(large->x, 7);
  int column = 7 + large->width;
  EXPECT_EQ(g->tools[1]->x, column);
  EXPECT_EQ(g->tools[2]->y, 7 + bH);
  EXPECT_EQ(g->tools[3]->y, 7 + 2 * bH);
  // A column of wide tools is as wide as its widest member, so the next column starts after that
  // and not after the tool beside it.
  int widest = std::max({g->tools[1]->width, g->tools[2]->width, g->tools[3]->width});
  EXPECT_EQ(g->tools[4]->x, column + widest);  // a fourth passes H - 21: a new column
  EXPECT_EQ(g->tools[4]->y, 7);
  // The small tools go under the second column's only tool.
  EXPECT_EQ(g->tools[5]->x, column + widest);
  EXPECT_EQ(g->tools[5]->y, 7 + bH);
}

// Collapsing starts at the first group that lacks room and takes in the groups after it, even
// where a later one might fit by itself.
TEST_F(RibbonTest, OverflowCollapsesFromTheFirstGroupThatDoesNotFit) {
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=T1,T2,T3\n"
                               "[Toolset_T1]\nName=One\nWidth=100\nData=EDIT_CUT\n"
                               "[Toolset_T2]\nName=Two\nWidth=100\nData=EDIT_COPY\n"
                               "[Toolset_T3]\nName=Three\nWidth=100\nData=EDIT_PASTE\n")
                              .c_str()),
            0);
  ribbon_tab* tab = manager->ribbon(0);
  // Groups keep their file widths only until layout; put them back.
  auto widths = [&] {
    // Layout replaces the widths from the file with measured ones, so they are set again before
    // each activation to keep the positions below exact.
    for (int i = 0; i < 3; ++i) tab->groups[i]->width = 100;
  };
  struct row {
    int client;
    int collapsed_from;  // 3: none
  };
  // Group starts: 5, 109, 213. Every group but the last keeps bWidth free.
  const int bW = ribbonmanager::bWidth;
  // Each pair lies on both sides of a limit. The third group ends at 213 + 100 = 313. The second
  // ends at 209 and must leave 22 for the overflow button, so it needs 231, and at 230 it
  // collapses. The first ends at 105 and needs 127.
  const row rows[] = {{313, 3}, {312, 2}, {209 + bW, 2}, {209 + bW - 1, 1}, {105 + bW, 1}, {105 + bW - 1, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.client);
    widths();
    // Activation does the fitting for the given client width, so no window is needed here.
    tab->activate(r.client);
    EXPECT_EQ(tab->overflow, r.collapsed_from < 3 ? 1 : 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tab->groups[i]->collapsed, i >= r.collapsed_from ? 1 : 0) << i;
    if (r.collapsed_from < 3) {
      // The overflow button stands where the first collapsed group would have started, plus 1: 5 +
      // 2 * 104 + 1 = 214 when the third group goes.
      EXPECT_EQ(tab->overflow_x, 5 + r.collapsed_from * 104 + 1);
      // A point inside a collapsed group's place must find no group, or the mouse would reach
      // tools that are not on view.
      EXPECT_EQ(tab->group_at(5 + r.collapsed_from * 104 + 10), -1);
    }
  }
}

TEST_F(RibbonTest, KeyTips) {
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=H\nEntry_001=E\nEntry_002=V\n"
                               "[Ribbon_H]\nID=1\nSC=H\nName=Home\nData=T\n"
                               "[Ribbon_E]\nID=2\nSC=E\nName=Edit\nData=U\n"
                               "[Ribbon_V]\nID=3\nSC=V\nName=View\nData=T\n"
                               "[Toolset_T]\nName=Tools\nData=EDIT_CUT,FILE_SAVE|FILE_SAVE_ALL,EDIT_FIND,EDIT_REPLACE\n"
                               "[Toolset_U]\nName=More\nData=EDIT_COPY,EDIT_PASTE\n")
                              .c_str()),
            0);
  HWND frame = make_frame(0);
  // Set by hand because this test does not call create. The tab commands are delivered to this
  // window.
  manager->frame = frame;
  manager->layout_groups(false);
  for (int i = 0; i < 3; ++i) manager->ribbon(i)->deactivate();
  manager->ribbon(0)->activate(800);
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  // The callback is a lambda without captures, which cannot reach an ordinary local variable, so
  // it finds the vector through this static pointer.
  static std::vector<std::pair<WPARAM, LPARAM>>* seen;
  seen = &commands;
  // The frame's command callback records what the ribbon sends.
  description.command_callback = [](fw_message_s* m) -> LRESULT {
    seen->push_back({m->wparam, m->lparam});
    return 0;
  };
  // Written before update_ribbon, which copies the statuses to the tools. The key-tip step for
  // this tool depends on it being disabled by then.
  menus.status[12007] = 0;  // EDIT_REPLACE disabled
  manager->update_ribbon();

  // One key or action with the state expected after it. The steps depend on one another, since the
  // typed letters, the active tab and the command count carry over, so a step cannot be moved or
  // removed alone. Negative vk values stand for calls to the manager instead of keys: -1 shows the
  // tips, -2 disables ribbon 2 and -3 restarts at the tab level.
  struct step {
    const char* what;
    int vk;
    bool shift;
    int result;
    int active;
    const char* typed;
    int commands;  // 10102 commands so far
  };
  // ERROR_SOFT means the key was not taken, ERROR_EOD that it was taken without choosing a
  // function, and other non-zero results are the chosen function. A disabled tool still gives its
  // id, marked by bit 0x10000: 12007 becomes 77543. The typed text keeps the letter V while Tab
  // and the arrow keys move to other tabs.
  const step steps[] = {
      {"not in key-tip mode", 'H', false, ERROR_SOFT, 0, "", 0},
      {"show", -1, false, 0, 0, "", 0},
      {"the active tab's letter shows the tool tips only", 'H', false, ERROR_EOD, 0, "H", 0},
      {"a partial match stays", 'F', false, ERROR_EOD, 0, "HF", 0},
      {"a disabled tool answers with bit 0x10000", 'R', false, 12007 | 0x10000, 0, "HFR", 0},
      {"escape steps back", 0x1B, false, 0, 0, "HF", 0},
      {"and again", 0x1B, false, 0, 0, "H", 0},
      {"the full tip", 'S', false, 11201, 0, "HS", 0},
      {"escape", 0x1B, false, 0, 0, "H", 0},
      {"shift picks the split alternate", 'S', true, 11202, 0, "HS", 0},
      {"escape", 0x1B, false, 0, 0, "H", 0},
      {"no match is not taken", 'Q', false, ERROR_SOFT, 0, "H", 0},
      {"escape to the tabs", 0x1B, false, 0, 0, "", 0},
      {"escape with nothing typed", 0x1B, false, ERROR_EOD, 0, "", 0},
      {"another tab's letter selects it", 'V', false, ERROR_EOD, 2, "V", 1},
      {"tab from the last goes to the first", VK_TAB, false, ERROR_EOD, 0, "V", 2},
      {"shift tab goes back to the last", VK_TAB, true, ERROR_EOD, 2, "V", 3},
      {"a disabled tab is skipped", -2, false, 0, 2, "V", 3},
      {"right wraps to the first", VK_RIGHT, false, ERROR_EOD, 0, "V", 4},
      {"right passes the disabled one", VK_RIGHT, false, ERROR_EOD, 2, "V", 5},
      {"back at the tab level", -3, false, 0, 2, "", 5},
      {"a disabled tab's letter", 'E', false, ERROR_SOFT, 2, "", 5},
      {"an unknown tab letter", 'Q', false, ERROR_SOFT, 2, "", 5},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    // The ribbon reads Shift from the key state and not from an argument, so the state is set
    // before the key goes in and cleared after it.
    set_key_state(VK_SHIFT, s.shift);
    int result = 0;
    if (s.vk == -1)
      manager->show_shortcuts();
    else if (s.vk == -2)
      manager->disable_ribbon(2);
    else if (s.vk == -3)
      manager->hide_shortcuts(), manager->show_shortcuts();
    else if (s.vk == 0x1B)
      result = manager->shortcut_escape();
    else
      result = manager->shortcut_key_down(static_cast<char>(s.vk), nullptr);
    set_key_state(VK_SHIFT, false);
    EXPECT_EQ(result, s.result);
    EXPECT_EQ(manager->get_active(), s.active);
    EXPECT_STREQ(manager->typed, s.typed);
    int tab_commands = 0;
    for (auto& c : commands)
      if (c.first == RB_TAB_COMMAND) ++tab_commands;
    EXPECT_EQ(tab_commands, s.commands);
  }
  // The tab commands carried the ribbons' ids.
  ASSERT_GE(commands.size(), 4u);
  // What is sent is the ID from the file and not the index: the tab at index 2 carries ID 3, and
  // the one at index 0 carries ID 1.
  EXPECT_EQ(commands[0].second, 3);
  EXPECT_EQ(commands[1].second, 1);
  // Eleven characters at most.
  manager->enable_ribbon(-1);
  manager->hide_shortcuts();
  manager->show_shortcuts();
  // Fills the buffer directly with H and ten times F. The next character would be the twelfth and
  // has to be refused, not written.
  std::strcpy(manager->typed, "HFFFFFFFFFF");
  EXPECT_EQ(manager->shortcut_key_down('F', nullptr), ERROR_SOFT);
}

TEST_F(RibbonTest, ToolNavigationWrapsAcrossGroups) {
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=H\n[Ribbon_H]\nSC=H\nData=T,U\n"
                               "[Toolset_T]\nName=A\nData=EDIT_CUT,EDIT_COPY\n[Toolset_U]\nName=B\nData=EDIT_PASTE,EDIT_UNDO\n")
                              .c_str()),
            0);
  manager->layout_groups(false);
  manager->ribbon(0)->activate(800);
  manager->show_shortcuts();
  EXPECT_EQ(manager->shortcut_key_down(VK_DOWN, nullptr), ERROR_EOD);
  ribbon_tab* tab = manager->ribbon(0);
  // The focus has two levels, the group within the tab and the tool within that group. This may be
  // called only while focus_group is not -1, since it is used as an index.
  auto focused = [&] {
    ribbon_group* g = tab->groups[tab->focus_group];
    return g->tools[g->focus]->function_id();
  };
  EXPECT_EQ(focused(), 12001);
  EXPECT_EQ(manager->shortcut_key_down(VK_LEFT, nullptr), ERROR_EOD);
  EXPECT_EQ(focused(), 12004);  // Left from the first tool: the last of the last group
  EXPECT_EQ(manager->shortcut_key_down(VK_RIGHT, nullptr), ERROR_EOD);
  EXPECT_EQ(focused(), 12001);  // Right from the last of the last group: the first of the first
  EXPECT_EQ(manager->shortcut_key_down(VK_RIGHT, nullptr), ERROR_EOD);
  EXPECT_EQ(manager->shortcut_key_down(VK_RIGHT, nullptr), ERROR_EOD);
  // Two steps on from EDIT_CUT: the first reaches EDIT_COPY, the last tool of its group, and the
  // second crosses into the next group.
  EXPECT_EQ(focused(), 12003);
  EXPECT_EQ(manager->shortcut_key_down(VK_RETURN, nullptr), 12003);
  menus.status[12003] = 0;
  manager->update_ribbon();
  // Enter on a disabled tool is not taken at all, unlike its key tip, which answers with the id
  // and bit 0x10000.
  EXPECT_EQ(manager->shortcut_key_down(VK_RETURN, nullptr), ERROR_SOFT);
  EXPECT_EQ(manager->shortcut_key_down(VK_UP, nullptr), ERROR_EOD);
  // Up leaves the tools, and -1 says that no group has the focus.
  EXPECT_EQ(tab->focus_group, -1);
  EXPECT_STREQ(manager->typed, "");
}

TEST_F(RibbonTest, UpdateRibbonFollowsTheFunctionStatus) {
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=A\nEntry_001=B\n[Ribbon_A]\nID=1\nFallback=2\nData=T\n"
                               "[Ribbon_B]\nID=2\nData=T\n[Toolset_T]\nName=T\nData=EDIT_CUT,VIEW_TOOLBARS_S\n")
                              .c_str()),
            0);
  manager->layout_groups(false);
  manager->ribbon(0)->activate(800);
  ts_tool* cut = manager->ribbon(0)->groups[0]->tools[0];
  ts_tool* toggle = manager->ribbon(0)->groups[0]->tools[1];
  EXPECT_EQ(manager->update_ribbon(), 0);
  EXPECT_EQ(cut->enabled, 1);
  EXPECT_EQ(std::string(toggle->text), "Toolbars");  // "Show " dropped
  // The tools see this at the next update_ribbon, where bit 0x10 sets the checked state and the 1
  // keeps the tool enabled.
  menus.status[12008] = 0x11;
  // Set by hand to show that the refresh clears it. A tool that becomes disabled under the mouse
  // must not stay highlighted.
  cut->hot = 1;
  menus.status[12001] = 0;
  manager->update_ribbon();
  EXPECT_EQ(toggle->checked, 1);
  EXPECT_EQ(cut->enabled, 0);
  EXPECT_EQ(cut->hot, 0);  // status 0 clears a hot tool
  // A disabled active ribbon gives way to its fallback.
  manager->disable_ribbon(1);
  manager->update_ribbon();
  // Ribbon 1 names ID 2 as its fallback, and that ribbon is at index 1.
  EXPECT_EQ(manager->get_active(), 1);
  // An active index outside the table.
  manager->set_active_index(40);
  EXPECT_EQ(manager->update_ribbon(), ERROR_SOFT);
  // A valid index is put back so that the manager does not end the test pointing outside its
  // table.
  manager->set_active_index(1);
}

TEST_F(RibbonTest, AFullRibbonRefreshIsTimed) {
  std::string text = "[Ribbons]\n";
  for (int i = 0; i < 32; ++i) text += "Entry_" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + "=R\n";
  // Fifteen toolsets for each ribbon, the most the reader keeps. With one EDIT_CUT and 23
  // EDIT_COPY each has 24 tools, also the limit.
  text += "[Ribbon_R]\nData=T,T,T,T,T,T,T,T,T,T,T,T,T,T,T\n[Toolset_T]\nName=T\nData=EDIT_CUT";
  for (int i = 1; i < 24; ++i) text += ",EDIT_COPY";
  text += "\n";
  ASSERT_EQ(manager->load(file(text).c_str()), 0);
  manager->layout_groups(false);
  int total = 0;
  for (int r = 0; r < 32; ++r)
    for (int g = 0; g < manager->ribbon(r)->group_count; ++g) total += manager->ribbon(r)->groups[g]->tool_count;
  // 11520 tools. The check makes sure the time below is measured on a full ribbon and not on one
  // the reader cut short.
  ASSERT_EQ(total, 32 * 15 * 24);
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < 32; ++r) {
    // A refresh works on the active ribbon, so each one is made active in turn. Setting the index
    // alone avoids the cost of a full tab change.
    manager->set_active_index(r);
    manager->update_ribbon();
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The time is recorded and printed but not checked, so a slow machine does not fail the test.
  // What is checked is the number of status questions.
  RecordProperty("refresh_ms", std::to_string(ms));
  std::printf("refreshing %d tools took %.2f ms (aim: under 16 ms)\n", total, ms);
  EXPECT_GE(menus.asked, total);
}

TEST_F(RibbonTest, ToolTextsAndSizes) {
  struct row {
    const char* short_text;
    const char* display;
  };
  // Ampersands are dropped, even a doubled one, which leaves two blanks in "Save  Close". The text
  // ends at three dots. A leading "Show" takes the character after it along without testing for a
  // blank, so five characters go and "Showcase" becomes "ase".
  const row rows[] = {{"&Open...", "Open"},       {"Show Toolbars", "Toolbars"}, {"Show", ""},
                      {"Save && Close", "Save  Close"}, {"Find...Next", "Find"},  {"Showcase", "ase"}};
  for (const row& r : rows) {
    char out[64];
    ts_tool::make_display_text(r.short_text, out, sizeof out);
    EXPECT_STREQ(out, r.display) << r.short_text;
  }
  ribbon_tool_s d{};
  // The zeroed description would otherwise name function 0 as an alternate, because -1 is the mark
  // for none.
  d.alt_id = -1;
  d.kind = RT_LARGE;
  std::snprintf(d.function.RibbonText, sizeof d.function.RibbonText, "%s", "Paste Special");  // 13, a blank
  ts_lbutton two;
  two.init(d);
  // A large button breaks its text in two lines when it is long enough and has a blank to break
  // at: 13 characters do, the 10 of "Paste Copy" below do not.
  EXPECT_TRUE(two.two_lines());
  std::snprintf(d.function.RibbonText, sizeof d.function.RibbonText, "%s", "Paste Copy");  // 10, a blank
  ts_lbutton one;
  one.init(d);
  EXPECT_FALSE(one.two_lines());
  EXPECT_EQ(one.height, 3 * ribbonmanager::bHeight);
  // Two lines measure the longer part only.
  EXPECT_LT(two.width, ribbonmanager::lbWidth + ts_tool::text_width("Paste Special", 9) + 16);
  // Small buttons with an arrow part are 10 wider; custom controls scale.
  d.kind = RT_SMALL;
  d.flags = RT_ARROW_RIGHT;
  ts_button arrow;
  arrow.init(d);
  // 22 + 10 = 32. The extra 10 pixels are the arrow part on which a click picks the alternate.
  EXPECT_EQ(arrow.width, ribbonmanager::bWidth + 10);
  d.kind = RT_CUSTOM;
  d.flags = 0;
  d.height_units = 20, d.width_units = 90;
  ts_custom custom;
  custom.init(d);
  int w, h;
  custom.get_size(&w, &h);
  // The width gets 5 pixels more than the units ask for, while the height is taken as it is.
  EXPECT_EQ(w, 90 + 5);
  EXPECT_EQ(h, 20);
  // Units a hostile ribbon file gives are bounded, never overflowed.
  d.width_units = 600000500, d.height_units = -600000500;
  ts_custom huge;
  huge.init(d);
  huge.get_size(&w, &h);
  // The bound is applied before the 5 pixels are added, so the result is 16777216 + 5. A negative
  // height is held at the same bound with its sign kept.
  EXPECT_EQ(w, (1 << 24) + 5);
  EXPECT_EQ(h, -(1 << 24));
}

TEST_F(RibbonTest, SplitPartsAndTooltips) {
  make_frame(0);  // the tooltip belongs to the frame
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=T\n[Toolset_T]\nName=T\n"
                               "Data=FILE_SAVE|FILE_SAVE_ALL,FILE_OPEN_L|FILE_OPEN_POPUP\n")
                              .c_str()),
            0);
  manager->layout_groups(false);
  manager->ribbon(0)->activate(800);
  ts_tool* save = manager->ribbon(0)->groups[0]->tools[0];
  ts_tool* open = manager->ribbon(0)->groups[0]->tools[1];
  save->window = nullptr;
  // Inside the main part, then on the right 10 pixels.
  EXPECT_EQ(save->mouse_move(0, POINT{save->x + 3, save->y + 5}), 0);
  EXPECT_EQ(save->hot, 1);
  EXPECT_EQ(save->split_hot, 0);
  // The tooltip is known by the function id of the part under the mouse, so crossing to the arrow
  // part has to replace 11201 by 11202.
  EXPECT_EQ(tooltip::ttid, 11201);
  // The arrow part is the last 10 pixels of the width: an offset of width - 9 lies in it, and
  // width - 11 is back in the main part.
  EXPECT_EQ(save->mouse_move(0, POINT{save->x + save->width - 9, save->y + 5}), 0);
  EXPECT_EQ(save->split_hot, 1);
  EXPECT_EQ(tooltip::ttid, 11202);
  // ERROR_CANCEL means nothing changed. The mouse moved one pixel within the same part, so no
  // repaint is due.
  EXPECT_EQ(save->mouse_move(0, POINT{save->x + save->width - 9, save->y + 6}), ERROR_CANCEL);
  EXPECT_EQ(save->mouse_move(0, POINT{save->x + save->width - 11, save->y + 6}), 0);
  EXPECT_EQ(save->split_hot, 0);
  // The large one splits at its lowest 10 pixels.
  EXPECT_EQ(open->mouse_move(0, POINT{open->x + 5, open->y + open->height - 9}), 0);
  EXPECT_EQ(open->split_hot, 1);
  EXPECT_EQ(open->mouse_leave(), 0);
  EXPECT_EQ(open->mouse_leave(), ERROR_CANCEL);
  // A disabled tool shows no tooltip.
  tooltip::close(tooltip::ttid);
  // Cleared so that the check at the end can tell whether the disabled tool opened a tooltip of
  // its own.
  tooltip::ttid = 0;
  save->mouse_leave();
  menus.status[11201] = 0;
  manager->update_ribbon();
  EXPECT_EQ(save->mouse_move(0, POINT{save->x + 3, save->y + 5}), ERROR_CANCEL);
  EXPECT_EQ(save->hot, 0);
  EXPECT_EQ(tooltip::ttid, 0);
}

}  // namespace

namespace {

// A ribbon on a real frame, clicked by posted mouse messages.
class RibbonWindowTest : public RibbonTest {
 protected:
  // The ribbons are loaded before create, which fails on a manager without ribbons. The recorder
  // and the callback are in place by then too, so a command sent during creation is not lost.
  void SetUp() override {
    RibbonTest::SetUp();
    ASSERT_EQ(manager->init(), 0);
    ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=H\nEntry_001=E\n"
                                 "[Ribbon_H]\nID=1\nSC=H\nName=Home\nData=F,C\n"
                                 "[Ribbon_E]\nID=2\nSC=E\nName=Edit\nData=C\n"
                                 "[Toolset_F]\nName=File\nPopup=TOOLS_OPTIONS\n"
                                 "Data=FILE_OPEN_L|FILE_OPEN_POPUP,SG,FILE_SAVE|FILE_SAVE_ALL,EDIT_UNDO_S,EG,VIEW_STATUS_T\n"
                                 "[Toolset_C]\nName=Clipboard\nData=EDIT_CUT,EDIT_COPY,EDIT_PASTE,EDIT_PROPERTIES_L\n")
                                .c_str()),
              0);
    frame = make_frame(0, 700, 400);
    // Points at this object's own vector, which is new for each test. Commands of an earlier test
    // cannot show up here.
    seen = &commands;
    description.command_callback = [](fw_message_s* m) -> LRESULT {
      seen->push_back({m->wparam, m->lparam});
      return 0;
    };
    SetActiveWindow(frame);
    ASSERT_EQ(manager->create(frame), 0);
    frame_jig::pump();
  }
  void TearDown() override {
    // Ends the manager and its windows while the frame still exists. The base TearDown destroys
    // the frame afterwards.
    manager.reset();
    RibbonTest::TearDown();
  }
  static LPARAM at(int x, int y) { return MAKELPARAM(x, y); }
  // Indexes the ribbon active at the moment of the call, so the same numbers mean other tools
  // after a tab change. SG and EG are not counted: in the File group FILE_SAVE has index 1.
  ts_tool* tool(int group, int index) { return manager->ribbon(manager->get_active())->groups[group]->tools[index]; }
  // Runs a tool's click with the button released at (x, y).
  void click_tool(ts_tool* t, POINT down, POINT up) {
    // The move comes first because it sets which part of the tool is hot, and the click acts on
    // that part.
    t->mouse_move(0, down);
    // Queued before the click is made, because click waits for the release in its own loop and
    // returns when it has it. The coordinates of the release decide whether the function runs.
    PostMessageA(manager->body, WM_LBUTTONUP, 0, at(up.x, up.y));
    frame_jig::watchdog dog;
    t->click(0, down);
  }
  int count(WPARAM id) const {
    int n = 0;
    for (auto& c : commands)
      if (c.first == id) ++n;
    return n;
  }
  void snapshot(const char* name) {
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    frame_jig::pump();
    std::string path = platform::program_folder() + "/" + name;
    // An older picture of the same name is removed, so a file found afterwards comes from this
    // run.
    std::remove(path.c_str());
    EXPECT_TRUE(save_bitmap_png(window_surface(frame), path.c_str())) << path;
  }

  HWND frame = nullptr;
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  // Static for the sake of the callback, a lambda without captures that has no access to the
  // object.
  static std::vector<std::pair<WPARAM, LPARAM>>* seen;
};
std::vector<std::pair<WPARAM, LPARAM>>* RibbonWindowTest::seen = nullptr;

TEST_F(RibbonWindowTest, WindowsSitAtTheFrameTop) {
  char name[64];
  GetClassNameA(manager->strip, name, sizeof name);
  EXPECT_STREQ(name, "rbm_rbm_class");
  GetClassNameA(manager->body, name, sizeof name);
  EXPECT_STREQ(name, "rbm_rb_class");
  RECT strip{}, body{};
  GetWindowRect(manager->strip, &strip);
  GetWindowRect(manager->body, &body);
  // Strip and body together take the height get_height gives: 20 + 91 = 111, with no gap between
  // them.
  EXPECT_EQ(strip.bottom - strip.top, 20);
  EXPECT_EQ(body.top, strip.bottom);
  EXPECT_EQ(body.bottom - body.top, 91);
  RECT client{};
  GetClientRect(frame, &client);
  EXPECT_EQ(manager->side_x, client.right - ribbonmanager::bWidth - 1);
  // Creating without ribbons fails at its first step.
  ribbonmanager empty;
  frame_jig::box_texts().clear();
  // A separate manager is used, so the ribbon shown by the fixture is not disturbed.
  EXPECT_EQ(empty.create(frame), ERROR_CONDITION);
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("error 1 at \"ribbonmanager::create\""), std::string::npos);
}

TEST_F(RibbonWindowTest, TheFramesRibbonRequestsReachTheManager) {
  // The last argument is the ribbon's ID, so 2 selects index 1. In the enable requests below the
  // first argument is the new state and 1 is again an ID, that of index 0.
  SendMessageA(frame, FWM_SELECT_RIBBON, 0, 2);
  EXPECT_EQ(manager->get_active(), 1);
  SendMessageA(frame, FWM_ENABLE_RIBBON, 0, 1);
  EXPECT_EQ(manager->ribbon(0)->enabled, 0);
  SendMessageA(frame, FWM_ENABLE_RIBBON, 1, 1);
  EXPECT_EQ(manager->ribbon(0)->enabled, 1);
  // Starts as a value that is not null, so the null found afterwards must have been written by the
  // request.
  HWND out = reinterpret_cast<HWND>(1);
  SendMessageA(frame, FWM_GET_TOOL_HANDLE, 12001, reinterpret_cast<LPARAM>(&out));
  EXPECT_EQ(out, nullptr);  // a button has no window of its own
  // Gone with the manager.
  manager.reset();
  // A name before :: is looked up as a type or namespace, so the window member of the same name in
  // this class does not get in the way.
  EXPECT_EQ(frame::ribbon(), nullptr);
}

TEST_F(RibbonWindowTest, TabClicksAndTheSideButton) {
  // The tab positions are worked out during painting. Without a forced paint the edges used below
  // might still be unset.
  RedrawWindow(manager->strip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  frame_jig::pump();
  ribbon_tab* edit = manager->ribbon(1);
  ASSERT_GT(edit->tab_right, edit->tab_left);
  // The active tab: nothing. The other: 10102 with its id.
  SendMessageA(manager->strip, WM_LBUTTONDOWN, 0, at(manager->ribbon(0)->tab_left + 3, 5));
  EXPECT_EQ(count(RB_TAB_COMMAND), 0);
  SendMessageA(manager->strip, WM_LBUTTONDOWN, 0, at(edit->tab_left + 3, 5));
  EXPECT_EQ(manager->get_active(), 1);
  ASSERT_EQ(count(RB_TAB_COMMAND), 1);
  EXPECT_EQ(commands.back().second, 2);
  // The side button released outside sends nothing; inside, HELP_POPUP.
  {
    frame_jig::watchdog dog;
    // The release is queued before the press is sent, since the press does not return until it has
    // seen the button go up. A release at x = 10 lies far from the side button and cancels the
    // click.
    PostMessageA(manager->strip, WM_LBUTTONUP, 0, at(10, 5));
    SendMessageA(manager->strip, WM_LBUTTONDOWN, 0, at(manager->side_x + 2, 5));
  }
  EXPECT_EQ(count(11600), 0);
  // The pressed look must go away after a cancelled click as well, not just after one that ran.
  EXPECT_EQ(manager->side_pressed, 0);
  {
    frame_jig::watchdog dog;
    PostMessageA(manager->strip, WM_LBUTTONUP, 0, at(manager->side_x + 2, 5));
    SendMessageA(manager->strip, WM_LBUTTONDOWN, 0, at(manager->side_x + 2, 5));
  }
  EXPECT_EQ(count(11600), 1);
  // The mouse over a tab makes it hot; leaving clears it.
  SendMessageA(manager->strip, WM_MOUSEMOVE, 0, at(manager->ribbon(0)->tab_left + 3, 5));
  EXPECT_EQ(manager->hot_tab, 0);
  SendMessageA(manager->strip, WM_MOUSELEAVE, 0, 0);
  // The value -1 means no tab is hot, since 0 is the index of the first tab.
  EXPECT_EQ(manager->hot_tab, -1);
}

TEST_F(RibbonWindowTest, ToolClicks) {
  ts_tool* open = tool(0, 0);
  ts_tool* save = tool(0, 1);
  ts_tool* undo = tool(0, 2);
  // Released outside: nothing runs.
  click_tool(save, POINT{save->x + 3, save->y + 5}, POINT{save->x + 200, save->y + 5});
  EXPECT_TRUE(commands.empty());
  // The main part, the right 10 pixels of a small split, the bottom of a
  // large one.
  click_tool(save, POINT{save->x + 3, save->y + 5}, POINT{save->x + 3, save->y + 5});
  click_tool(save, POINT{save->x + save->width - 4, save->y + 5}, POINT{save->x + save->width - 4, save->y + 5});
  click_tool(open, POINT{open->x + 5, open->y + open->height - 4}, POINT{open->x + 5, open->y + open->height - 4});
  // Stops here if a click sent nothing, because the checks below index the list.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].first, 11201u);
  EXPECT_EQ(commands[1].first, 11202u);
  EXPECT_EQ(commands[2].first, 11312u);
  // A toggle shows the other look while pressed and keeps its state.
  EXPECT_EQ(undo->checked, 0);
  click_tool(undo, POINT{undo->x + 3, undo->y + 5}, POINT{undo->x + 3, undo->y + 5});
  // The click sends the function but does not change the tool's state. That follows the function's
  // status at the next refresh.
  EXPECT_EQ(undo->checked, 0);
  // A disabled tool reacts to nothing.
  commands.clear();
  menus.status[11201] = 0;
  manager->update_ribbon();
  click_tool(save, POINT{save->x + 3, save->y + 5}, POINT{save->x + 3, save->y + 5});
  frame_jig::pump();  // the release that nobody took
  EXPECT_TRUE(commands.empty());
  // The launcher: bottom right of the group.
  ribbon_group* group = manager->ribbon(0)->groups[0];
  int H = manager->ribbon_body_height();
  // A point near the group's lower right corner: 8 pixels in from its right edge and, with a body
  // height of 91, at y = 81, below the rows of tools.
  POINT launcher{group->right() - 8, H - 10};
  PostMessageA(manager->body, WM_LBUTTONUP, 0, at(launcher.x, launcher.y));
  {
    frame_jig::watchdog dog;
    SendMessageA(manager->body, WM_LBUTTONDOWN, 0, at(launcher.x, launcher.y));
  }
  EXPECT_EQ(count(12010), 1);
}

TEST_F(RibbonWindowTest, OverflowPopupListsTheCollapsedGroups) {
  MoveWindow(frame, 10, 10, 120, 400, TRUE);
  // Called directly so that the groups are fitted to the new width at this point, without waiting
  // for a size message.
  manager->onsize();
  ribbon_tab* tab = manager->ribbon(0);
  ASSERT_EQ(tab->overflow, 1);
  EXPECT_EQ(tab->groups[0]->collapsed, 1);
  EXPECT_EQ(tab->groups[1]->collapsed, 1);
  // The caller owns the returned menu and destroys it below. It has one submenu for each collapsed
  // group, in the order of the ribbon.
  HMENU popup = tab->overflow_menu();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(GetMenuItemCount(popup), 2);
  char text[64];
  GetMenuStringA(popup, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "File");
  HMENU clipboard = GetSubMenu(popup, 1);
  ASSERT_EQ(GetMenuItemCount(clipboard), 4);
  // The items carry the function ids themselves, so a choice in the popup can be handled like a
  // click on the tool.
  EXPECT_EQ(GetMenuItemID(clipboard, 0), 12001u);
  DestroyMenu(popup);
  // Wide again: every group fits.
  MoveWindow(frame, 10, 10, 700, 400, TRUE);
  manager->onsize();
  EXPECT_EQ(tab->overflow, 0);
  EXPECT_EQ(tab->groups[1]->collapsed, 0);
}

TEST_F(RibbonWindowTest, CustomControlsHearWhetherTheirGroupIsHot) {
  // Static because the window procedure below is a lambda without captures. It is cleared first,
  // since its contents would otherwise survive a repeated run in the same process.
  static std::vector<LPARAM> heard;
  heard.clear();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpszClassName = "RibbonTestControl";
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == RB_GROUP_HOT_MESSAGE) heard.push_back(lp);
    return DefWindowProcA(w, m, wp, lp);
  };
  // The class must exist before create, which makes the control's window by the class name the
  // ribbon file gives.
  RegisterClassExA(&wc);
  manager = std::make_unique<ribbonmanager>();
  manager->init();
  // The style 50000000 is hexadecimal and combines WS_CHILD and WS_VISIBLE. The parts before it
  // are a height of 20 and a width of 100.
  ASSERT_EQ(manager->load(file("[Ribbons]\nEntry_000=A\n[Ribbon_A]\nData=T\n[Toolset_T]\nName=T\n"
                               "Data=EDIT_FIND_C(RibbonTestControl#20#100#50000000)\n")
                              .c_str()),
            0);
  ASSERT_EQ(manager->create(frame), 0);
  HWND control = nullptr;
  manager->get_tool_handle(12006, &control);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(GetDlgCtrlID(control), 12006);
  ASSERT_FALSE(heard.empty());
  // The control has already been told that its group is not hot, so it does not have to assume a
  // state.
  EXPECT_EQ(heard.back(), 0);
  ribbon_group* group = manager->ribbon(0)->groups[0];
  SendMessageA(manager->body, WM_MOUSEMOVE, 0, at(group->left + 3, 30));
  // The paint is forced before the list is looked at, both here and after the mouse leaves, so the
  // notice has reached the control by the time of the check.
  RedrawWindow(manager->body, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(heard.back(), 1);
  SendMessageA(manager->body, WM_MOUSELEAVE, 0, 0);
  RedrawWindow(manager->body, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(heard.back(), 0);
  // Disabled by its status: the window is disabled.
  menus.status[12006] = 0;
  manager->update_ribbon();
  EXPECT_FALSE(IsWindowEnabled(control));
  // The manager and its control go first, because a window class cannot be unregistered while a
  // window of it exists.
  manager.reset();
  UnregisterClassA("RibbonTestControl", nullptr);
}

// The looks of a small button as pixels of a memory bitmap.
TEST_F(RibbonWindowTest, ToolLooksAndBadges) {
  ts_tool* cut = tool(1, 0);
  int w = cut->width, h = cut->height;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The tool paints at its own position in the ribbon body, so the bitmap reaches from 0,0 to
  // beyond the tool's lower right corner.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, cut->x + w + 40, cut->y + h + 10);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Clears the canvas, sets the three states, paints and returns one pixel near the left edge at
  // half height, away from the picture in the middle. The clearing keeps one look from showing
  // through in the next.
  auto look = [&](int hot, int pressed, int checked) {
    RECT all{0, 0, cut->x + w + 40, cut->y + h + 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    cut->hot = hot, cut->checked = checked;
    // The pressed state belongs to ts_button. The cast is valid because the tool was loaded as a
    // small button.
    static_cast<ts_button*>(cut)->pressed = pressed;
    cut->paint(dc);
    return GetPixel(dc, cut->x + 2, cut->y + h / 2);
  };
  ASSERT_EQ(cut->visible, 1);
  ASSERT_NE(shared_theme(), nullptr);
  COLORREF plain = look(0, 0, 0), hot = look(1, 0, 0), pressed = look(1, 1, 0), checked = look(0, 0, 1);
  EXPECT_EQ(plain, RGB(0, 0, 0));  // no background of its own
  EXPECT_NE(hot, plain);
  EXPECT_NE(pressed, hot);
  EXPECT_NE(checked, plain);
  // The key-tip badge covers the centre.
  look(0, 0, 0);
  cut->key_tip_shown = 1;
  cut->paint(dc);
  EXPECT_NE(GetPixel(dc, cut->x + w / 2 - 6, cut->y + h / 2 + 4), RGB(0, 0, 0));
  cut->key_tip_shown = 0;
  // The split alternate's badge: "Sh+S" is wider than a one-letter badge.
  ts_tool* save = tool(0, 1);
  RECT all{0, 0, cut->x + w + 40, cut->y + h + 10};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT wide{0, 0, 80, 20};
  save->paint_alt_key_tip(dc, wide);
  int first = -1, last = -1;
  for (int x = 0; x < 80; ++x)
    if (GetPixel(dc, x, 10) != RGB(0, 0, 0)) {
      if (first < 0) first = x;
      last = x;
    }
  // Text width + 5 wide (its outline may be as dark as the canvas).
  EXPECT_NEAR(last - first + 1, ts_tool::text_width("Sh+S", 9) + 5, 2);
  // The badge is centred in the rectangle it is given, 80 pixels wide, so its middle lies near 40.
  EXPECT_NEAR((first + last) / 2, 40, 2);
  // The old bitmap is selected back first, as GDI does not delete a bitmap that is still selected
  // into a device context.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// A large split button's drop arrow stands clear of its label: below a label
// of one line, after the second line of a label of two, and inside the tool.
TEST_F(RibbonWindowTest, ALargeSplitButtonsArrowStandsClearOfItsLabel) {
  ts_tool* open = tool(0, 0);  // FILE_OPEN_L|FILE_OPEN_POPUP: arrow part at the bottom
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->arrow_at_bottom());
  // The labels differ in length and in where they break, so the arrow is looked for both below one
  // line and beside the second of two.
  const char* labels[] = {"Open", "Library Edit CIK", "Paste Special", "Check Mail Messages"};
  for (const char* label : labels) {
    SCOPED_TRACE(label);
    std::snprintf(open->text, sizeof open->text, "%s", label);
    // The size and the line break were worked out for the old text, so the tool has to be measured
    // again before it is painted.
    open->remeasure();
    const int w = open->width, h = open->height, right = open->x + w + 20, bottom = open->y + h + 10;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, right, bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, right, bottom};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A hot or checked button would get a background, and the search below needs white paper
    // around the arrow.
    open->hot = 0, open->checked = 0;
    open->paint(dc);
    auto ink = [&](int x, int y) { return GetPixel(dc, x, y) != RGB(255, 255, 255); };
    // The arrow: rows of 5, 3 and 1 pixels from the arrow part's top + 4,
    // with nothing else drawn in the 7 x 7 pixels around them.
    const int top = open->y + h - 10 + 4;
    int found = -1;
    // Tries each column as the arrow's centre and stops at the first match. The margin of 3 on
    // both sides keeps the 7 x 7 window within the columns that are examined.
    for (int c = open->x + 3; c < right - 3 && found < 0; ++c) {
      bool arrow = true;
      for (int dy = -2; dy <= 4 && arrow; ++dy)
        for (int dx = -3; dx <= 3 && arrow; ++dx) {
          // Half the width of the arrow's row: at dy = 0 it is 2, so dx runs from -2 to 2 and the
          // row has 5 pixels. At dy = 1 there are 3, and at dy = 2 just the tip.
          const int half = 2 - dy;
          const bool in_arrow = dy >= 0 && dy <= 2 && dx >= -half && dx <= half;
          // Compares both ways: a missing arrow pixel and a stray pixel beside the arrow both
          // reject the column. A label that touches the arrow therefore counts as no arrow.
          arrow = ink(c + dx, top + dy) == in_arrow;
        }
      if (arrow) found = c;
    }
    EXPECT_GE(found, open->x + 2) << "no arrow clear of the label";
    // The arrow reaches 2 pixels to the right of its centre, and that last pixel still has to lie
    // within the tool.
    EXPECT_LE(found + 2, open->x + w - 1);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

TEST_F(RibbonWindowTest, ToolsShowTheirFunctionsPictures) {
  const COLORREF large = ribbon_test_picture_colour;
  ts_tool* open = tool(0, 0);  // FILE_OPEN_L: a large button
  ASSERT_NE(open, nullptr);
  // A menu object that looks pictures up in a module of the test's own,
  // which holds FILE_OPEN's large picture ("ribbon_test_open_l").
  const auto module = reinterpret_cast<HINSTANCE>(0x5A51);
  auto picture = one_colour_bitmap(35, 40, large);
  ASSERT_TRUE(add_bitmap_resource(module, "ribbon_test_open_l", picture.data(), picture.size()));
  HINSTANCE saved_instance = support::app()->hAppInst;
  // The module is swapped just while the menu object is constructed, since that is when the object
  // takes it over. The saved handle returns right after, so other code does not see the false
  // module.
  support::app()->hAppInst = module;
  status_menu pictured;
  support::app()->hAppInst = saved_instance;
  pictured.load_functions(nullptr, 0, 0, 1);
  menu_function_s r{};
  r.FunctionID = 11302;
  std::snprintf(r.FunctionCode, sizeof r.FunctionCode, "%s", "FILE_OPEN");
  std::snprintf(r.RibbonText, sizeof r.RibbonText, "%s", "&Open...");
  // The name stops before its size letter. The ribbon asks for a large picture, and the letter l
  // completes it to the name of the resource added above.
  std::snprintf(r.BitmapName, sizeof r.BitmapName, "%s", "ribbon_test_open_");
  pictured.add_function_record(&r);
  support::app()->menu = &pictured;
  HDC dc = CreateCompatibleDC(nullptr);
  // With 32 bits per pixel the colour is kept exactly, so the count below can compare for
  // equality.
  HBITMAP bitmap = CreateBitmap(open->x + open->width + 10, open->y + open->height + 10, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, open->x + open->width + 10, open->y + open->height + 10};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  open->paint(dc);
  int found = 0;
  for (int y = open->y; y < open->y + open->height; ++y)
    for (int x = open->x; x < open->x + open->width; ++x) found += GetPixel(dc, x, y) == large;
  // The global pointer goes back to the fixture's menu before the local object is destroyed, and
  // also before a check can fail.
  support::app()->menu = &menus;
  // The picture is scaled to the button, so its exact area is not checked. A hundred pixels of the
  // exact colour are far more than chance would give.
  EXPECT_GT(found, 100);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(RibbonWindowTest, Snapshots) {
  manager->show_shortcuts();
  snapshot("ribbon_flat_snapshot.png");
  manager->hide_shortcuts();
  support::app()->theme_3x_flag = 1;
  // Makes the second tab hot, so the picture holds an active and a hot tab side by side.
  SendMessageA(manager->strip, WM_MOUSEMOVE, 0, at(manager->ribbon(1)->tab_left + 3, 5));
  snapshot("ribbon_gradient_snapshot.png");
  // The active tab is filled with the ribbon colour.
  RECT strip{};
  GetWindowRect(manager->strip, &strip);
  // The flag belongs to the whole application, so it is put back for the tests that follow.
  support::app()->theme_3x_flag = 0;
}

}  // namespace

namespace {

// The functions the shipped ribbon files name, as the frame's table has them.
const std::pair<int, const char*> shipped_frame_functions[] = {
      {10201, "COLLABORATE_FILE_OPEN"}, {10211, "COLLABORATE_CALENDAR"}, {10227, "COLLABORATE_NOTIFY_LIST"},
      {10221, "COLLABORATE_NOTIFY_NEW"}, {10241, "COLLABORATE_NOTE_NEW"}, {10244, "COLLABORATE_NOTE_LIST"},
      {10261, "COLLABORATE_LOCK_LOCK"}, {10262, "COLLABORATE_LOCK_UNLOCK"}, {10281, "COLLABORATE_TASK_LIST"},
      {10282, "COLLABORATE_TASK_NEW"}, {10291, "COLLABORATE_TOOLS_POPUP"}, {10297, "COLLABORATE_UAC"},
      {10802, "EDGAR_CHECK_MAIL_MESSAGES"}, {10821, "EDGAR_LIB_EDIT_CIK"}, {10822, "EDGAR_LIB_EDIT_POPUP"},
      {10824, "EDGAR_LIB_EDIT_SERIES"}, {10831, "EDGAR_LIB_TOOLS_PASSWORD"}, {11018, "EDIT_FIND"},
      {11019, "EDIT_FIND_POPUP"}, {11021, "EDIT_FIND_IN_FILES"}, {11042, "EDIT_PASTE"}, {11043, "EDIT_PASTE_POPUP"},
      {11068, "EDIT_PASTE_TO_NEW_FILE"}, {11205, "FILE_CLOSE"}, {11208, "FILE_DOWNLOAD"}, {11209, "FILE_EXIT"},
      {11251, "FILE_NEW"}, {11252, "FILE_NEW_POPUP"}, {11302, "FILE_OPEN"}, {11303, "FILE_OPEN_CLOUD"},
      {11312, "FILE_OPEN_POPUP"}, {11320, "FILE_OPEN_SHARE"}, {11321, "FILE_OPEN_URL"}, {11327, "FILE_PRINT_SETUP"},
      {11336, "FILE_PUBLISH_POPUP"}, {11344, "FILE_SAVE_ALL"}, {11365, "FILE_SETTINGS_POPUP"}, {11600, "HELP_POPUP"},
};

// The shipped ribbon files name only functions of the frame's table.
TEST_F(RibbonTest, TheShippedRibbonFilesNameDefinedFunctions) {
  menu_support frame_menu;
  frame_menu.load_functions(nullptr, 0, 0, 1);
  std::vector<std::pair<int, const char*>> sorted(std::begin(shipped_frame_functions), std::end(shipped_frame_functions));
  // Pairs compare by their first member, so this sorts by id before the records are added.
  std::sort(sorted.begin(), sorted.end());
  for (auto& [id, code] : sorted) {
    menu_function_s r{};
    r.FunctionID = id;
    std::snprintf(r.FunctionCode, sizeof r.FunctionCode, "%s", code);
    // The code also serves as the display text, because this test looks at names being found and
    // not at how they are shown.
    std::snprintf(r.RibbonText, sizeof r.RibbonText, "%s", code);
    frame_menu.add_function_record(&r);
  }
  support::app()->menu = &frame_menu;
  struct row {
    const char* file;
    int ribbons;
  };
  const row rows[] = {{"ribbon.dat", 3}, {"ribbon_wc.dat", 2}, {"custom_ribbon.dat", 1}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.file);
    manager = std::make_unique<ribbonmanager>();
    manager->on_settings_change();
    frame_jig::box_texts().clear();
    EXPECT_EQ(manager->load((std::string(CADREL_FRAME_SHIPPED) + "/" + r.file).c_str()), 0);
    EXPECT_EQ(manager->count(), r.ribbons);
    // A code missing from the table would be reported as a skipped tool or launcher while load
    // still returned 0, so the empty list is the real check here.
    EXPECT_TRUE(frame_jig::box_texts().empty()) << boxes();
    for (int i = 0; i < manager->count(); ++i) {
      EXPECT_GT(manager->ribbon(i)->group_count, 0);
      EXPECT_NE(manager->ribbon(i)->key_tip, 0);
    }
  }
  // The manager goes before the local menu object leaves scope, and the global pointer then
  // returns to the fixture's own menu.
  manager.reset();
  support::app()->menu = &menus;
}

// The frame as the program starts it with its shipped ribbon and the frame's
// function definitions: the tabs by name, the first tab's groups with their
// tools and pictures (grey where no document answers for the function).
TEST_F(RibbonTest, TheFrameWithTheShippedRibbon) {
  menu frame_menu;
  ASSERT_EQ(frame_menu.load_frame_functions(-1, -1), 0);
  support::app()->menu = &frame_menu;
  std::snprintf(description.ribbon_file, sizeof description.ribbon_file, "%s/ribbon.dat", CADREL_FRAME_SHIPPED);
  // The file name is in the description before the frame is made, because with FW_RIBBON the frame
  // loads the ribbon itself while it is being created.
  HWND window = make_frame(1 | FW_RIBBON);
  ASSERT_NE(window, nullptr);
  // This is the frame's own manager and not the fixture's, which stays empty in this test.
  ribbonmanager* shown = frame_detail::ribbon_manager();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->count(), 3);
  EXPECT_STREQ(shown->ribbon(0)->text, "Home");
  EXPECT_EQ(shown->ribbon(0)->group_count, 3);
  EXPECT_STREQ(shown->ribbon(2)->text, "EDGAR");
  EXPECT_EQ(shown->ribbon(0)->groups[0]->tool_count, 5);
  EXPECT_STREQ(shown->ribbon(0)->groups[0]->label, "File");
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  frame_jig::pump();
  std::string path = platform::program_folder() + "/frame_shipped_ribbon.png";
  std::remove(path.c_str());
  EXPECT_TRUE(save_bitmap_png(window_surface(window), path.c_str())) << path;
  // The EDGAR tab, whose large split button has a two-line label.
  shown->select_ribbon(shown->ribbon(2)->id);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  frame_jig::pump();
  path = platform::program_folder() + "/frame_shipped_ribbon_edgar.png";
  std::remove(path.c_str());
  EXPECT_TRUE(save_bitmap_png(window_surface(window), path.c_str())) << path;
  EXPECT_TRUE(frame_jig::box_texts().empty()) << boxes();
  // The window goes first, and the queue is emptied, while the pictures and the menu object it
  // paints with still exist.
  DestroyWindow(window);
  frame_jig::pump();
  frame_menu.release_icon_cache();
  support::app()->menu = &menus;
}

// Every tool of the shipped ribbon files, and the tab strip's help button,
// shows a picture of the frame's definitions in the size the ribbon scales
// from (small 20 x 20, large 35 x 40): drawn on the ribbon's transparent
// colour from its corner, and with a grey copy for the disabled tool that
// keeps the transparent pixels and turns the others grey.
TEST_F(RibbonTest, EveryShippedToolHasItsPicture) {
  menu frame_menu;
  ASSERT_EQ(frame_menu.load_frame_functions(-1, -1), 0);
  support::app()->menu = &frame_menu;
  // Checks one function's picture in one size, 1 for small and 2 for large. The ASSERT lines
  // return from this lambda alone, so a bad picture does not keep the remaining tools from being
  // checked.
  auto check = [&](int id, uint32_t size) {
    char code[64] = "";
    frame_menu.find_function(id, code, nullptr);
    SCOPED_TRACE(std::string(code) + (size == 2 ? " large" : " small"));
    HBITMAP normal = nullptr, grey = nullptr;
    ASSERT_EQ(menu_static::get_icon(id, size, &normal), 0);
    // The added bit asks for the disabled look of the same picture in the same size.
    ASSERT_EQ(menu_static::get_icon(id, size | 0x10000000u, &grey), 0);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(grey, nullptr);
    int w = 0, h = 0, gw = 0, gh = 0;
    std::vector<COLORREF> colours = frame_jig::bitmap_pixels(normal, &w, &h);
    std::vector<COLORREF> greys = frame_jig::bitmap_pixels(grey, &gw, &gh);
    EXPECT_EQ(w, size == 2 ? 35 : 20);
    EXPECT_EQ(h, size == 2 ? 40 : 20);
    // The loop below uses one index for both pictures, so they must have the same number of
    // pixels.
    ASSERT_EQ(gw * gh, w * h);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours[0], RB_TRANSPARENT);
    size_t drawn = 0, kept = 0, greyed = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
      COLORREF c = colours[i], g = greys[i];
      if (c == RB_TRANSPARENT) {
        // Adds 1 when a transparent pixel is also transparent in the grey copy. Equal counts at
        // the end mean that no transparent pixel was coloured in.
        kept += g == RB_TRANSPARENT;
        continue;
      }
      ++drawn;
      greyed += GetRValue(g) == GetGValue(g) && GetGValue(g) == GetBValue(g);
    }
    // An eighth of the area: more than 50 pixels of a small picture with 400, more than 175 of a
    // large one with 1400.
    EXPECT_GT(drawn, colours.size() / 8);  // a picture, not an empty square
    EXPECT_EQ(kept, colours.size() - drawn);
    EXPECT_EQ(greyed, drawn);
  };
  int tools = 0;
  for (const char* name : {"ribbon.dat", "ribbon_wc.dat", "custom_ribbon.dat"}) {
    SCOPED_TRACE(name);
    manager = std::make_unique<ribbonmanager>();
    manager->on_settings_change();
    ASSERT_EQ(manager->load((std::string(CADREL_FRAME_SHIPPED) + "/" + name).c_str()), 0);
    for (int t = 0; t < manager->count(); ++t)
      for (int g = 0; g < manager->ribbon(t)->group_count; ++g) {
        ribbon_group* group = manager->ribbon(t)->groups[g];
        for (int i = 0; i < group->tool_count; ++i, ++tools) {
          const ts_tool* tool = group->tools[i];
          // A custom control shows a window of its own, so the picture check does not apply to
          // one. The shipped files are expected to have none.
          ASSERT_NE(tool->description.kind, RT_CUSTOM);
          check(tool->function_id(), tool->description.kind == RT_LARGE ? 2 : 1);
        }
      }
  }
  // 45 in total. Without this a file that lost tools while loading would pass, since the loop
  // checks just what is there.
  EXPECT_EQ(tools, 23 + 13 + 9);
  check(11600, 1);  // HELP_POPUP, the strip's side button
  EXPECT_TRUE(frame_jig::box_texts().empty()) << boxes();
  manager.reset();
  // Released after the manager is gone and while the menu object still exists.
  frame_menu.release_icon_cache();
  support::app()->menu = &menus;
}

}  // namespace

namespace {

// The caption group painted into a memory device context of the frame's
// window size.
class CaptionTest : public RibbonTest {
 protected:
  void SetUp() override {
    RibbonTest::SetUp();
    frame = make_frame(0, 500, 300);
    // The caption group gets a plain pointer to the fixture's manager, so TearDown destroys it
    // before the base class destroys the manager.
    caption = std::make_unique<caption_group>(manager.get());
    caption->frame_window = frame;
    caption->width = 60;
    GetWindowRect(frame, &window);
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // As large as the whole window and not just its client area, because the caption lies outside
    // the client area and is measured from the window's corner.
    bitmap = CreateCompatibleBitmap(screen, window.right - window.left, window.bottom - window.top);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    caption.reset();
    RibbonTest::TearDown();
  }
  HWND frame = nullptr;
  std::unique_ptr<caption_group> caption;
  RECT window{};
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(CaptionTest, TitlePlacements) {
  struct row {
    int G, E, T, x;
  };
  // In the first row 300 - 60 leaves 240, less than 280, so x is 60 + 2. In the second, centring
  // in 300 would start at (300 - 150) / 2 = 75, inside the first 100, so the title is centred in
  // the remaining 200 and x is 125. In the third, (300 - 100) / 2 = 100 is past 40 and stands.
  const row rows[] = {
      {300, 60, 280, 62},  // wider than the room beside the group: just right of it
      {300, 100, 150, 100 + (300 - 100 - 150) / 2},  // centred right of the group
      {300, 40, 100, 100},  // centred in the caption
  };
  for (const row& r : rows) EXPECT_EQ(caption_group::title_x(r.G, r.E, r.T), r.x) << r.G << " " << r.E << " " << r.T;
  RECT c = caption_group::caption_rect(frame);
  EXPECT_EQ(c.left, GetSystemMetrics(SM_CXSMICON) + 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(c.top, GetSystemMetrics(SM_CYFRAME));
  EXPECT_EQ(c.bottom, c.top + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER));
  EXPECT_LT(c.right, window.right - window.left);
}

TEST_F(CaptionTest, ActiveAndInactiveLooks) {
  RECT c = caption_group::caption_rect(frame);
  // One point near the left end of the caption, within the group's width of 60, and one at the far
  // right, where the gradient has nearly reached its end colour.
  POINT in_group{c.left + 10, c.bottom - 4};
  POINT beyond{c.right - 3, c.top + 2};
  caption->active = 1;
  caption->paint_caption_into(frame, dc);
  COLORREF group_active = GetPixel(dc, in_group.x, in_group.y);
  COLORREF right_active = GetPixel(dc, beyond.x, beyond.y);
  caption->active = 0;
  caption->paint_caption_into(frame, dc);
  COLORREF group_inactive = GetPixel(dc, in_group.x, in_group.y);
  COLORREF right_inactive = GetPixel(dc, beyond.x, beyond.y);
  // Allows a difference of 3 in each colour part, because a point close to the end of a gradient
  // does not have exactly the end colour.
  auto near = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 3 && std::abs(GetGValue(a) - GetGValue(b)) <= 3 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 3;
  };
  // The gradient ends at the caption's gradient colour, active or not; the
  // inactive caption has no group frame, only its gradient.
  EXPECT_TRUE(near(right_active, GetSysColor(COLOR_GRADIENTACTIVECAPTION)));
  EXPECT_TRUE(near(right_inactive, GetSysColor(COLOR_GRADIENTINACTIVECAPTION)));
  EXPECT_NE(group_active, group_inactive);
  EXPECT_TRUE(near(GetPixel(dc, c.left + 1, c.top + 2), GetSysColor(COLOR_INACTIVECAPTION)));
  theme* look = shared_theme();
  ASSERT_NE(look, nullptr);
  // Fails just when both samples match the same theme colour, so at least one of the two looks
  // must differ from it.
  EXPECT_FALSE(near(group_inactive, look->getsyscolor(106)) && near(group_active, look->getsyscolor(106)));
}

TEST_F(CaptionTest, ClicksOutsideTheGroupAreNotTaken) {
  SetActiveWindow(frame);
  const int top = GetSystemMetrics(SM_CYFRAME);
  struct row {
    int x, y, result;
  };
  // The bounds are those the rows name: x over 4 and up to 65, which is the width of 60 plus 5,
  // and y over the frame's height. The pairs 4 and 5, and 65 and 66, pin down which side each
  // bound belongs to.
  const row rows[] = {
      {5, top + 5, 0},                    // just inside: 4 < x
      {4, top + 5, ERROR_EOD},            // the left bound
      {65, top + 5, 0},                   // x <= width + 5
      {66, top + 5, ERROR_EOD},
      {20, top, ERROR_EOD},               // y > SM_CYFRAME
      {20, top + 1, 0},
      {20, top + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION), ERROR_EOD},
  };
  for (const row& r : rows) {
    // Mouse messages for the area outside the client carry screen coordinates, so the window's
    // corner is added to the rows' window coordinates.
    LPARAM at = MAKELPARAM(window.left + r.x, window.top + r.y);
    EXPECT_EQ(caption->handle_nc_message(frame, WM_NCLBUTTONDOWN, 2, at), r.result) << r.x << "," << r.y;
  }
  // The manager hands non-client messages to it, or says it has none.
  EXPECT_EQ(manager->process_nc_command(frame, WM_NCLBUTTONDOWN, 2, 0), ERROR_SOFT);
  // A zero wParam says the window is becoming inactive. The answer carries bit 0x20000000, and the
  // group remembers the state for its next paint.
  int activated = caption->handle_nc_message(frame, WM_NCACTIVATE, 0, 0);
  EXPECT_EQ(activated & 0x20000000, 0x20000000);
  EXPECT_EQ(caption->active, 0);
}

}  // namespace

namespace {

// The frame's own key-tip routing over the real ribbon.
TEST_F(RibbonWindowTest, TheFramesKeyTipsReachTheRibbon) {
  // Set after the frame was made, so the frame did not create a ribbon of its own. The manager
  // from SetUp is the one that answers.
  description.flags |= FW_RIBBON;
  static std::vector<int> run;
  run.clear();
  description.command_callback = [](fw_message_s* m) -> LRESULT {
    // Leaves out the command a tab change sends, so the list holds just the functions that were
    // run.
    if (LOWORD(m->wparam) != RB_TAB_COMMAND) run.push_back(LOWORD(m->wparam));
    return 0;
  };
  SendMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, 0);  // Alt
  ASSERT_TRUE(key_tips::active());
  EXPECT_EQ(manager->key_tip_mode, 1);
  SendMessageA(frame, WM_KEYDOWN, 'E', 0);  // the Edit tab
  EXPECT_EQ(manager->get_active(), 1);
  EXPECT_EQ(manager->ribbon(1)->key_tips_shown, 1);
  // The letters are looked up on the tab the previous key selected. That tab holds the Clipboard
  // group, where X is the tip of EDIT_CUT.
  SendMessageA(frame, WM_KEYDOWN, 'X', 0);  // EDIT_CUT's tip
  // The queue is emptied first, so that a command which was posted has arrived before the list is
  // checked.
  frame_jig::pump();
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0], 12001);
  EXPECT_FALSE(key_tips::active());
  // Running a function ends the key tips in both places, the frame's routing and the ribbon's own
  // mode. If one stayed on, the next letter would be taken for a tip.
  EXPECT_EQ(manager->key_tip_mode, 0);
  // Gone with the manager.
  manager.reset();
  // The same request that started the key tips before must now do nothing, which shows that the
  // frame holds no pointer to the destroyed manager.
  SendMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, 0);
  EXPECT_FALSE(key_tips::active());
}

}  // namespace

// The clipboard map: formats in posting order with names and file types,
// and the source application by the control block, the OLE owner link, the
// names other programs leave and the owning program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/clipboard_detail.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/tests/global_block.h"
#include "Platform/win/window.h"

using namespace clipboard_detail;
using win_testing::block_with;

namespace {

std::vector<cb_enum_entry_s> entries_named(std::initializer_list<const char*> names) {
  std::vector<cb_enum_entry_s> out;
  unsigned code = 0xC100;
  for (const char* n : names) {
    cb_enum_entry_s e{};
    e.format = code++;
    std::snprintf(e.name, sizeof e.name, "%s", n);
    out.push_back(e);
  }
  out.push_back(cb_enum_entry_s{});
  return out;
}

class ClipboardMap : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(clipboard::register_formats(), 0);
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  int map_of(cb_enum_data_s* map) {
    clipboard reader;
    return reader.get_clipboard_map(map);
  }
};

TEST_F(ClipboardMap, EmptyClipboardHasNoFormatsAndNoSource) {
  clipboard writer;
  writer.create_new(nullptr);
  writer.close();
  cb_enum_data_s map;
  std::memset(&map, 0x5A, sizeof map);
  EXPECT_EQ(map_of(&map), 0);
  EXPECT_EQ(map.source_code, 0u);
  EXPECT_STREQ(map.source_name, "");
  EXPECT_EQ(map.entries[0].format, 0u);
}

TEST_F(ClipboardMap, FormatsKeepPostingOrderWithNamesAndTypes) {
  clipboard writer;
  writer.create_new(nullptr);
  writer.post_ansi("x");
  writer.post_html("<b>x</b>", nullptr, nullptr);
  writer.set_clipboard_data(0x2A5, block_with("private"));
  for (int i = 0; i < 50; ++i)
    writer.set_clipboard_data(win::RegisterClipboardFormatA(("Map Test " + std::to_string(i)).c_str()), block_with("m"));
  writer.close();
  cb_enum_data_s map;
  EXPECT_EQ(map_of(&map), CB_ENUM_MAX);
  EXPECT_EQ(map.entries[0].format, 1u);
  EXPECT_STREQ(map.entries[0].name, "ANSI Text");
  EXPECT_EQ(map.entries[0].file_type, 6145);
  EXPECT_STREQ(map.entries[1].name, "HTML Format");
  EXPECT_EQ(map.entries[1].file_type, 6401);
  EXPECT_STREQ(map.entries[2].name, "Private Format (000002A5)");
  EXPECT_STREQ(map.entries[46].name, "Map Test 43");
  EXPECT_EQ(map.entries[47].format, 0u);
  EXPECT_EQ(clipboard::is_format_enumerated(0x2A5, &map), 1);
  EXPECT_EQ(clipboard::is_format_enumerated(win::RegisterClipboardFormatA("Map Test 49"), &map), 0);
  // No rule names an unowned clipboard.
  EXPECT_EQ(map.source_code, 0u);
}

TEST_F(ClipboardMap, ControlBlockNamesTheFamilysApplication) {
  struct {
    const char* app;
    int type;
    unsigned code;
    const char* name;
  } cases[] = {
      {"Quorvane PENMARQ 12", 4, 0x10000100, "Quorvane PENMARQ 12 (Raw HTML)"},
      {"Quorvane Penmarq", 255, 0x10000100, "Quorvane Penmarq"},
      {"Cadrel IDE", 12, 0x10000000, "Cadrel IDE (Table)"},
  };
  for (auto& c : cases) {
    cb_control_s control{};
    std::strcpy(control.app_name, c.app);
    control.type = static_cast<uint8_t>(c.type);
    clipboard writer;
    writer.create_new(nullptr);
    writer.post_control(&control);
    writer.close();
    cb_enum_data_s map;
    clipboard reader;
    EXPECT_EQ(reader.get_clipboard_map(&map), 1);
    EXPECT_EQ(reader.is_clipboard_open(), 1);  // left open for the caller
    EXPECT_EQ(map.source_code, c.code) << c.app;
    EXPECT_STREQ(map.source_name, c.name);
  }
}

TEST_F(ClipboardMap, OwnerLinkClasses) {
  auto plain = entries_named({"OwnerLink"});
  auto with_html = entries_named({"OwnerLink", "HTML Format"});
  auto with_png = entries_named({"OwnerLink", "PNG"});
  struct {
    std::vector<cb_enum_entry_s>* entries;
    std::string data;
    int code;
    const char* name;
  } cases[] = {
      {&plain, std::string("Word.Document.8\0x", 17), 0x10043880, "Word 8 (Document)"},
      {&with_html, std::string("Word.Document.8\0", 16), 0x10043890, "Word 9.0/10.0 (Document)"},
      {&plain, std::string("Word.Document.6\0", 16), 0x10043860, "Word 6.0/95 (Document)"},
      {&plain, std::string("Word.Document.12\0", 17), 0x100438C0, "Word 12.0 (Document)"},
      {&plain, std::string("Word.Document.x\0", 16), 0x10043860, "Word x (Document)"},
      {&plain, std::string("Excel.Sheet.8\0", 14), 0x10043260, "Excel 8"},
      {&with_png, std::string("Excel.Sheet.8\0", 14), 0x10043260, "Excel 8 (Chart)"},
      {&with_html, std::string("Excel.Sheet.8\0", 14), 0x10043260, "Excel 9.0 (Sheet)"},
      {&plain, std::string("Paint.Picture\0", 14), 0x10041A00, "Paint (Picture)"},
      {&plain, std::string("MSPhotoEd.3\0", 12), 0x10041C00, "MS Photo Editor (Picture)"},
      {&plain, std::string("Other.Thing.2", 13), 0, "Other 2 (Thing)"},  // no NUL: the block's end stops it
      {&plain, std::string("Word\0.Doc.8", 11), 0x10043860, "Word"},     // a NUL ends the class
  };
  for (auto& c : cases) {
    char name[128] = "";
    EXPECT_EQ(source_by_owner_link(c.entries->data(), c.data.data(), c.data.size(), name), c.code) << c.data;
    EXPECT_STREQ(name, c.name) << c.data;
  }
}

TEST_F(ClipboardMap, OwningProgramsAndJoinedNames) {
  auto none = entries_named({});
  auto edge = entries_named({"msSourceUrl"});
  struct {
    std::vector<cb_enum_entry_s>* entries;
    const char* path;
    int code;
    const char* name;
  } cases[] = {
      {&none, "C:\\Program Files\\Google\\Chrome.EXE", 0x10030100, "Chrome"},
      {&edge, "/x/RuntimeBroker.exe", 0x10041200, "Microsoft Edge"},
      {&none, "/x/runtimebroker.exe", 0x10040200, "Windows Metro App"},
      {&none, "C:\\Program Files\\Microsoft Visual Studio 8\\devenv.exe", 0x10041000, "Visual Studio 8.0"},
      {&none, "/x/VaxelPad.exe", 0x10000400, "VaxelPad"},
      {&none, "/x/MyApp.EXE", 0, "Unknown Source (myapp.exe)"},
  };
  for (auto& c : cases) {
    char name[128] = "";
    EXPECT_EQ(source_by_program(c.entries->data(), c.path, name), c.code) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
  }

  char name[128];
  std::string long_name(120, 'n');
  cm_create_app_name(name, long_name.c_str(), "kind", "1.0");  // 120 + 3 < 127, then no room for the kind
  EXPECT_EQ(std::string(name), long_name + " 1.0");
  cm_create_app_name(name, "App", "", "");
  EXPECT_STREQ(name, "App");
}

TEST_F(ClipboardMap, FormatNamesOfOtherPrograms) {
  struct {
    std::initializer_list<const char*> names;
    const char* path;
    const char* name;
  } cases[] = {
      {{"Drag-n-Drop", "FileName"}, nullptr, "Explorer (File/Folder)"},
      {{"InDesignCS3Interchange", "Rich Text Format"}, nullptr, "InDesign 3.x- (Text)"},
      {{"PageMaker 6.5 Format", "DIB", "Rich Text Format"}, nullptr, "PageMaker 6.5 (Text)"},
      {{"XPRS 4.0 Clipboard Data", "ANSI Text"}, nullptr, "QuarkXPress 4.0 (Text Only)"},
  };
  for (auto& c : cases) {
    clipboard writer;
    writer.create_new(nullptr);
    for (const char* n : c.names) {
      unsigned format = std::strcmp(n, "Drag-n-Drop") == 0 ? 15u
                        : std::strcmp(n, "ANSI Text") == 0  ? 1u
                                                            : win::RegisterClipboardFormatA(n);
      writer.set_clipboard_data(format, block_with(std::string("x\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22)));
    }
    writer.close();
    cb_enum_data_s map;
    clipboard reader;
    reader.get_clipboard_map(&map);
    EXPECT_STREQ(map.source_name, c.name);
  }
}

TEST_F(ClipboardMap, OwnerOfThisProcess) {
  win::WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = win::DefWindowProcA;
  wc.lpszClassName = "clipboard_map_owner";
  win::RegisterClassExA(&wc);
  HWND owner = win::CreateWindowExA(0, "clipboard_map_owner", "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, nullptr, nullptr,
                                    nullptr);
  clipboard writer;
  writer.create_new(owner);
  writer.post_ansi("mine");
  writer.close();
  cb_enum_data_s map;
  clipboard reader;
  reader.get_clipboard_map(&map);
  EXPECT_EQ(map.source_code, 0u);
  EXPECT_STREQ(map.source_name, "Unknown Source (qvxbase_tests)");
  reader.close();
  win::DestroyWindow(owner);
}

}  // namespace

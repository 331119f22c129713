// The pane and its tabs on a real frame (offscreen): names at the limit, room
// made by closing the last tab not kept, closing by name and index, Shift
// hiding the pane, display_tab's box and function response, saved XML logs
// with the one-file command-line parameters, the script logs, and the counts
// of a document's line records.
#include <fstream>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/tests/pane_jig.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"

using namespace win;
using pane_jig::box_texts;

namespace {

class InfoViewTest : public pane_jig::PaneTest {};

std::string name_of(size_t length) { return std::string(length, 'n'); }

TEST_F(InfoViewTest, TabNamesMustBeShorterThan128Characters) {
  struct {
    size_t length;
    int result;
  } cases[] = {{127, 0}, {128, ERROR_PARAMETER}};
  for (const auto& c : cases) {
    HWND view = nullptr;
    EXPECT_EQ(info_view::tab_new(0, name_of(c.length).c_str(), nullptr, &view, 0), c.result) << c.length;
    EXPECT_EQ(view != nullptr, c.result == 0) << c.length;
  }
  EXPECT_EQ(tab_count(), 1);
  EXPECT_EQ(tab(0).name, name_of(127));
  // A kind other than log or table is refused after the name.
  EXPECT_EQ(info_view::tab_new(2, "other", nullptr, nullptr, 0), static_cast<int>(0xC6000001));
}

TEST_F(InfoViewTest, TheFirstTabMakesThePaneWithItsTabRack) {
  HWND view = nullptr;
  ASSERT_EQ(info_view::tab_new(0, "Log", nullptr, &view, 0), 0);
  HWND pane = support::app()->hwInfoView;
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(description.bottom_pane, pane);
  char text[64] = "";
  GetWindowTextA(pane, text, sizeof text);
  EXPECT_STREQ(text, "Information View");
  ASSERT_NE(rack(), nullptr);
  EXPECT_EQ(info_view::log_check_handle(view), 1);
  EXPECT_NE(info_view::log_get_class_pointer(view), nullptr);
  EXPECT_EQ(SendMessageA(view, 2328, 0, 0), static_cast<LRESULT>(IV_LOG_WINDOW_TYPE));
  HWND table = nullptr;
  ASSERT_EQ(info_view::tab_new(1, "Table", nullptr, &table, 0), 0);
  EXPECT_EQ(SendMessageA(table, 2328, 0, 0), static_cast<LRESULT>(IV_TABLE_WINDOW_TYPE));
  EXPECT_EQ(info_view::log_check_handle(table), 0);
  EXPECT_EQ(info_view::log_get_class_pointer(table), nullptr);
  // The new tab stands first and is active.
  EXPECT_EQ(tab(0).window, table);
  EXPECT_EQ(SendMessageA(rack(), TM_GET_ACTIVE, 0, 0), 0);
  char container[64] = "";
  EXPECT_EQ(info_view::get_container_class(container), 0);
  EXPECT_STREQ(container, "info_view_log_window");
}

TEST_F(InfoViewTest, AFullPaneClosesTheLastTabNotKept) {
  // 512 views fill the pane: the oldest tab is last.
  HWND kept_last = nullptr, oldest_free = nullptr;
  ASSERT_EQ(info_view::tab_new(1, "kept", nullptr, &kept_last, 1), 0);
  ASSERT_EQ(info_view::tab_new(1, "free", nullptr, &oldest_free, 0), 0);
  for (int i = 2; i < 512; i++) ASSERT_EQ(info_view::tab_new(1, "kept", nullptr, nullptr, 1), 0);
  ASSERT_EQ(tab_count(), 512);
  HWND made = nullptr;
  ASSERT_EQ(info_view::tab_new(1, "new", nullptr, &made, 0), 0);
  EXPECT_EQ(tab_count(), 512);
  EXPECT_FALSE(IsWindow(oldest_free));
  EXPECT_TRUE(IsWindow(kept_last));
  // Every tab is kept now but the new one, which is first: it is the last
  // not kept. Keep it too, and the last tab goes.
  SendMessageA(rack(), TM_KEEP_TAB, 3, 0);
  ASSERT_EQ(info_view::tab_new(1, "newer", nullptr, nullptr, 1), 0);
  EXPECT_FALSE(IsWindow(kept_last));
  EXPECT_TRUE(IsWindow(made));
}

TEST_F(InfoViewTest, ClosingTabsByNameAndIndex) {
  EXPECT_EQ(info_view::tab_close("none"), static_cast<int>(0x80000001));  // no pane yet
  HWND kept = nullptr, plain = nullptr;
  ASSERT_EQ(info_view::tab_new(0, "Kept", nullptr, &kept, 1), 0);
  ASSERT_EQ(info_view::tab_new(0, "Plain", nullptr, &plain, 0), 0);
  // A name only a kept tab has closes nothing.
  EXPECT_EQ(info_view::tab_close("Kept"), static_cast<int>(0x80000003));
  EXPECT_TRUE(IsWindow(kept));
  EXPECT_EQ(info_view::tab_close("plain"), static_cast<int>(0x80000003));  // exact name only
  EXPECT_EQ(info_view::tab_close("Plain"), 0x20000000);
  EXPECT_FALSE(IsWindow(plain));
  EXPECT_EQ(tab_count(), 1);
  EXPECT_EQ(info_view::tab_close(5), static_cast<int>(0x80000003));
  EXPECT_EQ(info_view::tab_close(0), 0x20000000);
  EXPECT_FALSE(IsWindow(kept));
}

TEST_F(InfoViewTest, ActivatingTabsByIndexAndView) {
  HWND first = nullptr, second = nullptr;
  ASSERT_EQ(info_view::tab_new(0, "A", nullptr, &first, 0), 0);
  ASSERT_EQ(info_view::tab_new(0, "B", nullptr, &second, 0), 0);
  EXPECT_EQ(info_view::tab_activate(first), 0);
  EXPECT_EQ(SendMessageA(rack(), TM_GET_ACTIVE, 0, 0), 1);
  EXPECT_EQ(info_view::tab_activate(0), 0);
  EXPECT_EQ(SendMessageA(rack(), TM_GET_ACTIVE, 0, 0), 0);
  EXPECT_EQ(info_view::tab_disable(first), 0);
  EXPECT_FALSE(IsWindowEnabled(first));
  EXPECT_EQ(info_view::tab_enable(first), 0);
  EXPECT_TRUE(IsWindowEnabled(first));
}

TEST_F(InfoViewTest, ShowViewTogglesAndShiftHides) {
  ASSERT_EQ(info_view::show_view(1), 0);
  HWND pane = support::app()->hwInfoView;
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(IsWindowVisible(pane));
  EXPECT_EQ(info_view::show_view(0), 0);  // toggled off
  EXPECT_FALSE(IsWindowVisible(pane));
  EXPECT_EQ(info_view::show_view(0), 0);  // and on
  EXPECT_TRUE(IsWindowVisible(pane));
  set_key_state(VK_SHIFT, true);
  EXPECT_EQ(info_view::show_view(0), 0);
  EXPECT_FALSE(IsWindowVisible(pane));
  EXPECT_EQ(info_view::show_view(0), 0);  // hidden again, not toggled
  EXPECT_FALSE(IsWindowVisible(pane));
  set_key_state(VK_SHIFT, false);
  EXPECT_EQ(info_view::show_view(1), 0);
  EXPECT_TRUE(IsWindowVisible(pane));
  EXPECT_EQ(info_view::show_view(7), 0);
  EXPECT_FALSE(IsWindowVisible(pane));
  EXPECT_EQ(support::app()->hwInfoView, pane);  // hiding keeps the pane
}

TEST_F(InfoViewTest, DisplayTabShowsTheSummaryUnlessSilentAndReportsTheCounts) {
  struct {
    const char* parameters;
    size_t boxes;
  } cases[] = {{nullptr, 1}, {"Silent: true", 0}};
  for (const auto& c : cases) {
    box_texts().clear();
    support::clear_function_response();
    char parameters[64] = "";
    if (c.parameters) std::snprintf(parameters, sizeof parameters, "%s", c.parameters);
    support::app()->c_function_params = c.parameters ? parameters : nullptr;
    info_view_log model;
    model.add_printf(IV_TYPE_ERROR, "bad");
    model.add_printf(IV_TYPE_WARNING, "odd");
    model.add_printf(IV_TYPE_WARNING, "odd again");
    model.add_printf(IV_TYPE_INFO, "note");
    HWND view = nullptr;
    ASSERT_EQ(model.display_tab("Checks", &view), 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(model.text, nullptr);  // the view owns the messages now
    ASSERT_EQ(box_texts().size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(box_texts()[0], "\"Checks\" had 1 error, 2 warnings.");
    }
    EXPECT_EQ(model.add_printf("more"), ERROR_CONDITION);
    char handle[32];
    std::snprintf(handle, sizeof handle, "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(view)));
    EXPECT_EQ(response(), std::string("InfoViewTab: ") + handle +
                              "; InfoMessages: 1; WarningMessages: 2; ErrorMessages: 1; TotalMessages: 4");
    iv_log_proc* shown = info_view::log_get_class_pointer(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->line_count(), 4);
    EXPECT_STREQ(shown->tab_name, "Checks");
  }
  support::app()->c_function_params = nullptr;
}

TEST_F(InfoViewTest, DisplayTabIconsByCode) {
  struct {
    intptr_t code;
    HICON icon;
  } cases[] = {{IV_TAB_ICON_INFO, info_view::info_icon()},
               {IV_TAB_ICON_ERROR, info_view::error_icon()},
               {IV_TAB_ICON_FATAL, info_view::error_icon()},
               {0, nullptr}};
  for (const auto& c : cases) {
    info_view_log model;
    model.no_summary_box = 1;
    model.tab_icon = c.code;
    model.keep_tab = 1;
    ASSERT_EQ(model.display_tab(nullptr, nullptr), 0);
    EXPECT_EQ(tab(0).icon, c.icon) << c.code;
    EXPECT_TRUE(tab(0).flags & TAB_KEPT);
    EXPECT_STREQ(tab(0).name, "Info");  // the model's own name
  }
  EXPECT_NE(info_view::info_icon(), nullptr);
  EXPECT_NE(info_view::info_icon(), info_view::error_icon());
}

TEST_F(InfoViewTest, UnsupportedFileTypesShowMessage1001) {
  const std::string text = file("plain.txt");
  std::ofstream(text) << "hello\n";
  EXPECT_EQ(info_view::mdi_open_tab(text.c_str(), 6145), static_cast<int>(0x86000000));
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "File format is not supported to be loaded into an Infomation View tab.");
  EXPECT_EQ(tab_count(), 0);
}

std::vector<info_view_parameter_s>& parameters() {
  static std::vector<info_view_parameter_s> list;
  return list;
}
info_view_parameter_s* find_parameter(const char* name) {
  for (info_view_parameter_s& p : parameters())
    if (strcasecmp(p.name, name) == 0) return &p;
  return nullptr;
}

// An XML log of three messages with relative targets.
void write_xml_log(const std::string& path, const char* name) {
  info_view_log model;
  std::snprintf(model.name, sizeof model.name, "%s", name);
  for (int line : {3, 7, 9}) {
    iv_index_entry_s entry{};
    entry.type = IV_TYPE_WARNING;
    entry.start_line = entry.end_line = line;
    entry.target = "doc.htm";
    model.add_string(&entry, ("message on " + std::to_string(line)).c_str());
  }
  ASSERT_EQ(model.export_xml(path.c_str()), 0);
}

TEST_F(InfoViewTest, XmlLogsTakeTheOpenLineAndBasePathOnce) {
  const std::string first = file("first.xml"), second = file("second.xml");
  write_xml_log(first, "First");
  write_xml_log(second, "Second");
  static char open_line[] = "2", base[] = "%INFILE%sub/";
  parameters() = {{"LogOpenLine", open_line, 0}, {"LogBasePath", base, 0}};
  info_view::set_parameter_seam(find_parameter);
  ASSERT_EQ(info_view::mdi_open_tab(first.c_str(), 0), 0);  // the type found from the file
  EXPECT_EQ(parameters()[0].taken, 1);
  EXPECT_EQ(parameters()[1].taken, 1);
  ASSERT_EQ(tab_count(), 1);
  EXPECT_STREQ(tab(0).name, "First");
  iv_log_proc* view = info_view::log_get_class_pointer(tab(0).window);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->line_count(), 3);
  // The open line arrives posted: message 2 becomes the selected message.
  pane_jig::pump();
  EXPECT_EQ(view->select_mode, IV_SELECT_MESSAGE);
  EXPECT_EQ(view->caret_line, 2);
  iv_index_entry_s entry{};
  ASSERT_EQ(info_view_log::get_index_entry(view->index_pool(), 0, &entry), 0);
  EXPECT_EQ(std::string(entry.target), (folder / "sub" / "doc.htm").string());
  // The second file ignores both.
  ASSERT_EQ(info_view::mdi_open_tab(second.c_str(), IV_XML_LOG_FILE_TYPE), 0);
  pane_jig::pump();
  iv_log_proc* other = info_view::log_get_class_pointer(tab(0).window);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->select_mode, IV_SELECT_NONE);
  ASSERT_EQ(info_view_log::get_index_entry(other->index_pool(), 0, &entry), 0);
  EXPECT_STREQ(entry.target, "doc.htm");
  info_view::set_parameter_seam(nullptr);
  // The XML log's messages read back equal.
  class log reread;
  ASSERT_GE(info_view_log::export_view_log(other, &reread), 0);
  EXPECT_EQ(reread.total, 3);
  EXPECT_STREQ(reread.get_message_pointer(1), "message on 7");
}

TEST_F(InfoViewTest, ScriptLogsAreShownAndThenDeleted) {
  const char* kept = std::getenv("XDG_CONFIG_HOME");
  const std::string kept_config = kept != nullptr ? kept : "";
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  EXPECT_EQ(info_view::script_present_logs(), ERROR_EOD);
  char data[4096] = "";
  file::get_application_data_path(data, 0);
  const std::filesystem::path logs = std::filesystem::path(data) / "CadrelLogs";
  std::filesystem::create_directories(logs);
  EXPECT_EQ(info_view::script_present_logs(), ERROR_EOD);
  write_xml_log((logs / "one.log").string(), "One");
  write_xml_log((logs / "two.log").string(), "Two");
  EXPECT_EQ(info_view::script_present_logs(), 0);
  EXPECT_EQ(tab_count(), 2);
  EXPECT_FALSE(std::filesystem::exists(logs / "one.log"));
  EXPECT_FALSE(std::filesystem::exists(logs / "two.log"));
  // The process's own folder again, for the tests that follow.
  if (kept != nullptr) setenv("XDG_CONFIG_HOME", kept_config.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

// A document of the line-record stream: each line's records as (column,
// flags, text).
struct record_s {
  uint32_t column, flags;
  std::string text;
};
std::string record_file(const std::string& path, const std::vector<std::vector<record_s>>& lines) {
  std::string bytes(148, '\0');
  const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  std::memcpy(bytes.data(), mark, 8);
  for (const auto& records : lines) {
    std::string extra;
    for (const record_s& r : records) {
      const uint32_t size = static_cast<uint32_t>(16 + r.text.size() + 1);
      const uint32_t words[4] = {size, 0xAE000000u, r.column, r.flags};
      extra.append(reinterpret_cast<const char*>(words), 16);
      extra += r.text;
      extra += '\0';
    }
    const uint32_t head[3] = {4, 0, static_cast<uint32_t>(extra.size())};
    bytes.append(reinterpret_cast<const char*>(head), 12);
    bytes += "line";
    bytes += extra;
  }
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_F(InfoViewTest, LineRecordsAreCountedAndShownAsATab) {
  const std::string path = record_file(file("records.qvx"), {{{2, 4, "error"}, {5, 3, "warning"}},
                                                             {},
                                                             {{0, 5, "fatal"}, {1, 2, "advisory"}, {1, 0x44, "other"}}});
  mapped_data document;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", path.c_str());
  request.map_flags = MD_MAP_READ_ONLY;
  ASSERT_EQ(document.map_file(&request), 0);
  ASSERT_EQ(document.get_total_lines(), 3);
  int errors = -1, warnings = -1, advisories = -1;
  EXPECT_EQ(info_view::tab_count_available_messages(&document, &errors, &warnings, &advisories), 5);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(advisories, 1);  // 0x44 carries further bits: counted only in the total
  EXPECT_EQ(info_view::tab_count_available_messages(&document, nullptr, nullptr, nullptr), 5);
  // As a tab: one message per record at its line and column, the whole flags
  // word as its type; the end line 2 stops before the last line.
  ASSERT_EQ(info_view::tab_create_from_mapped_data(&document, nullptr, "Records", nullptr, 0, 2), 0);
  iv_log_proc* view = info_view::log_get_class_pointer(tab(0).window);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->line_count(), 2);
  iv_index_entry_s entry{};
  ASSERT_EQ(info_view_log::get_index_entry(view->index_pool(), 1, &entry), 0);
  EXPECT_EQ(entry.start_column, 5);
  EXPECT_EQ(entry.start_line, 0);
  EXPECT_EQ(entry.type, 3u);
  // The model's own reading takes the kind from the low bits.
  info_view_log model;
  ASSERT_EQ(model.add_from_mapped_data(&document, "t.txt", nullptr, 2, 0), 0);
  EXPECT_EQ(model.get_message_count(), 3);
  ASSERT_EQ(model.get_index_entry(2, &entry), 0);
  EXPECT_EQ(entry.type, 4u);
  EXPECT_EQ(model.fatal_count, 1);
  EXPECT_EQ(model.add_from_object_list(&document, nullptr, nullptr, 0, 0), ERROR_EOD);
}

}  // namespace

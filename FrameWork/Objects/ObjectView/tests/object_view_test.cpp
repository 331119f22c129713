// The embedded-object view offscreen in a real MDI frame with an edit manager:
// the module's file types as the controls exist, empty and opened views (no
// ActiveX control exists here, so a PDF answers "not supported" and the view
// paints its notice), the private messages as a table, attaching documents,
// the edit data exchange, the menu functions and the properties sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Objects/ObjectView/object_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/automation.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

constexpr int FILE_COPY_PATH = 11207, FILE_PROPERTIES = 11335;

// A Flash control class of our own, so that the host finds one.
class flash_stand_in : public automation::dispatch {
 public:
  automation::hresult get_ids_of_names(const std::u16string&, uint32_t, int32_t*) override {
    return automation::DISP_E_UNKNOWNNAME;
  }
  automation::hresult invoke(int32_t, uint32_t, uint16_t, automation::variant*, int, automation::variant*) override {
    return automation::DISP_E_MEMBERNOTFOUND;
  }
};
void install_flash_control() {
  automation::register_class("ShockwaveFlash.ShockwaveFlash", afxportal::FLASH_CLASS_ID,
                             [] { return static_cast<automation::dispatch*>(new flash_stand_in); });
}

class ObjectView : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    dialog_module::register_window_classes();
    ASSERT_NE(make_frame(1 | FW_STATUS_BAR), nullptr);
    ASSERT_EQ(manager.init(), 0);
    support::app()->edit_manager = &manager;
    ASSERT_EQ(objects::set_app_data(support::app()), 0);
    folder = fs::temp_directory_path() /
             ("object_view_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    for (int i = 0; i < manager.get_total_entries(); ++i)
      if (em_entry_s* entry = manager.get_entry(i, 1); entry && (entry->flags & EM_IN_USE) && entry->container)
        DestroyWindow(entry->container);
    frame_jig::pump();
    support::app()->edit_manager = nullptr;
    fs::remove_all(folder);
    FrameTest::TearDown();
  }
  std::string file(const std::string& name) {
    const fs::path path = folder / name;
    std::ofstream(path) << "%PDF-1.4\n";
    return path.string();
  }
  // The view of the last entry the manager made.
  object_view* last_view(HWND* window = nullptr) {
    for (int i = manager.get_total_entries() - 1; i >= 0; --i) {
      em_entry_s* entry = manager.get_entry(i, 1);
      if (!entry || !(entry->flags & EM_IN_USE)) continue;
      HWND view = reinterpret_cast<HWND>(SendMessageA(entry->container, WM_MDI_GET_VIEW_HANDLE, 0, 0));
      if (window) *window = view;
      return static_cast<object_view*>(message::get_window_class(view));
    }
    return nullptr;
  }
  int open_entries() {
    int count = 0;
    for (int i = 0; i < manager.get_total_entries(); ++i)
      if (em_entry_s* entry = manager.get_entry(i, 1); entry && (entry->flags & EM_IN_USE)) ++count;
    return count;
  }
  // Whether the view's client area is white at its corner and holds
  // darker pixels (the notice's letters) on its middle row.
  static void paint_seen(HWND view, bool* white_corner, bool* text_in_middle) {
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    RECT area{};
    GetClientRect(view, &area);
    HDC dc = GetDC(view);
    *white_corner = GetPixel(dc, 2, 2) == RGB(255, 255, 255);
    *text_in_middle = false;
    const int middle = area.bottom / 2;
    for (int y = middle - 12; y <= middle + 12 && !*text_in_middle; ++y)
      for (int x = area.right / 4; x < area.right * 3 / 4 && !*text_in_middle; ++x)
        *text_in_middle = GetPixel(dc, x, y) != RGB(255, 255, 255);
    ReleaseDC(view, dc);
  }

  edit_manager manager;
  fs::path folder;
};

TEST(ObjectModule, TheClassIsRegisteredWhileTheLibraryIsLoaded) {
  char name[32] = "junk";
  EXPECT_EQ(object_view::get_edit_class(name), 0);
  EXPECT_STREQ(name, "object_view");
  EXPECT_EQ(object_view::register_class(), 0) << "already registered";
  dll_control_s wrong{};
  EXPECT_EQ(objects::set_app_data(&wrong), ERROR_PARAMETER);
}

TEST_F(ObjectView, TheModuleListsTheTypesWhoseControlExists) {
  dll_control* module = objects::module();
  EXPECT_STREQ(module->name, "Object View");
  EXPECT_EQ(module->view_type, OBJECT_VIEW_TYPE);
  EXPECT_EQ(module->version[0], 6);
  if (!objects::is_flash_available()) {
    EXPECT_EQ(module->open_types[0], 0u) << "no control, no file type";
    EXPECT_EQ(module->open_types_fallback[0], 0u);
  }
  install_flash_control();
  ASSERT_EQ(objects::set_app_data(support::app()), 0);
  EXPECT_EQ(objects::is_reader_available(), 0);
  EXPECT_EQ(module->open_types[0], FT_FLASH) << "Flash alone comes first";
  EXPECT_EQ(module->open_types_fallback[0], FT_FLASH);
  EXPECT_EQ(module->open_types[1], 0u);
  EXPECT_EQ(module->view_type, OBJECT_VIEW_TYPE);
}

TEST_F(ObjectView, AnEmptyViewPaintsTheNotice) {
  ASSERT_EQ(object_view::mdi_new_object(nullptr), 0);
  HWND window = nullptr;
  object_view* view = last_view(&window);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->view_window, window);
  em_entry_s* entry = manager.get_entry(0, 1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(view->document, entry->data) << "the entry's document is attached";
  EXPECT_EQ(view->attach_flags, OV_ATTACHED);
  EXPECT_GT(entry->untitled, 0);
  bool white = false, text = false;
  paint_seen(window, &white, &text);
  EXPECT_TRUE(white);
  EXPECT_TRUE(text);
  EXPECT_EQ(view->is_function_available(FILE_COPY_PATH), 0) << "an untitled view has no path";
  EXPECT_EQ(view->is_function_available(FILE_PROPERTIES), 1);
  EXPECT_EQ(view->is_function_available(11100), 0);
  EXPECT_EQ(view->is_function_available_setup(), ERROR_EOD);
  EXPECT_EQ(view->quick_key(1), ERROR_EOD);
}

TEST_F(ObjectView, OpeningFilesWithoutTheirControl) {
  const std::string pdf = file("report.pdf");
  // A PDF without the Reader control: the view stays with its notice.
  EXPECT_EQ(object_view::mdi_open_object(pdf.c_str(), FT_PDF, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  HWND window = nullptr;
  object_view* view = last_view(&window);
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view->document->get_filename(), pdf.c_str());
  EXPECT_EQ(view->document->file_type, FT_PDF);
  EXPECT_EQ(view->control_open, 0);
  EXPECT_EQ(view->is_function_available(FILE_COPY_PATH), 1) << "an opened file has a path";
  bool white = false, text = false;
  paint_seen(window, &white, &text);
  EXPECT_TRUE(white && text);

  // A type no control shows: an internal error, and still 0 with a view.
  frame_jig::box_texts().clear();
  EXPECT_EQ(object_view::mdi_open_object(pdf.c_str(), FT_OBJECT, nullptr), 0);
  EXPECT_EQ(open_entries(), 2);
  ASSERT_EQ(frame_jig::box_texts().size(), 1u);
  EXPECT_NE(frame_jig::box_texts()[0].find("object_view::mdi_open_object"), std::string::npos)
      << frame_jig::box_texts()[0];

  // A file that cannot be read leaves no entry behind.
  const int result = object_view::mdi_open_object((folder / "missing.pdf").string().c_str(), FT_PDF, nullptr);
  EXPECT_LT(result, 0);
  EXPECT_EQ(static_cast<uint32_t>(result) & 0xFF000000u, static_cast<uint32_t>(ERROR_SOFT)) << std::hex << result;
  EXPECT_EQ(open_entries(), 2);

  // Without an edit manager nothing opens.
  support::app()->edit_manager = nullptr;
  EXPECT_EQ(object_view::mdi_open_object(pdf.c_str(), FT_PDF, nullptr), ERROR_CONDITION);
  EXPECT_EQ(object_view::mdi_new_object(nullptr), ERROR_CONDITION);
}

TEST_F(ObjectView, AMovieOpensInTheFlashControl) {
  install_flash_control();
  const std::string movie = file("intro.swf");
  EXPECT_EQ(object_view::mdi_open_object(movie.c_str(), FT_FLASH, nullptr), 0);
  HWND window = nullptr;
  object_view* view = last_view(&window);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->control_open, 1);
  EXPECT_GE(view->portal.index, 0);
  HWND container = FindWindowExA(window, nullptr, nullptr, "Flash Container");
  EXPECT_NE(container, nullptr) << "the host's container is a child of the view";
  // Closing the view's window ends the portal's hold on its slot.
  const int slot = view->portal.index;
  HWND mdi_container = GetParent(window);
  DestroyWindow(mdi_container);
  frame_jig::pump();
  afxportal again;
  EXPECT_EQ(again.open_control(description.frame_window, movie.c_str(), FT_FLASH), 0);
  EXPECT_EQ(again.index, slot) << "the closed slot is taken again";
  again.close();
}

TEST_F(ObjectView, PrivateMessagesAreAnsweredAsAView) {
  ASSERT_EQ(object_view::mdi_new_object(nullptr), 0);
  HWND window = nullptr;
  object_view* view = last_view(&window);
  ASSERT_NE(view, nullptr);
  mapped_data* entry_document = view->document;
  entry_document->edits_since_save = 3;
  struct row {
    const char* what;
    UINT message;
    WPARAM wparam;
    LRESULT expected;
  };
  const row rows[] = {
      {"the view object", OVM_GET_OBJECT, 0, reinterpret_cast<LRESULT>(view)},
      {"the window kind", OVM_GET_KIND, 0, OBJECT_VIEW_KIND},
      {"idle", OVM_IDLE, 0, 0},
      {"a command", WM_COMMAND, 1, 0},
      {"changes counted", OVM_QUERY_CHANGES, 0, 3},
      {"changes no longer asked about", OVM_QUERY_CHANGES, 1, 0},
      {"then none", OVM_QUERY_CHANGES, 0, 0},
      {"status refresh", OVM_REFRESH_STATUS, 0, 0},
  };
  for (const row& r : rows) EXPECT_EQ(SendMessageA(window, r.message, r.wparam, 0), r.expected) << r.what;

  // 0x906: detach, attach an owned document, back to the view's own.
  EXPECT_EQ(SendMessageA(window, OVM_SET_DOCUMENT, 0, 0), 0);
  EXPECT_EQ(view->document, nullptr);
  EXPECT_EQ(view->attach_flags, OV_ATTACHED | OV_DETACHED);
  auto* outside = new mapped_data;
  ASSERT_EQ(outside->map_new(2, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window, OVM_SET_DOCUMENT, 2, reinterpret_cast<LPARAM>(outside)), 0);
  EXPECT_EQ(view->document, outside);
  EXPECT_EQ(view->attach_flags, OV_ATTACHED | OV_OWNED);
  EXPECT_TRUE(outside->state & 0x200) << "marked as held by a view";
  EXPECT_EQ(SendMessageA(window, OVM_SET_DOCUMENT, 1, 0), 0);
  EXPECT_EQ(view->document, &view->own_document);
  EXPECT_EQ(view->attach_flags, 0);
  // The owned document goes with the window once it is attached again.
  EXPECT_EQ(SendMessageA(window, OVM_SET_DOCUMENT, 2, reinterpret_cast<LPARAM>(outside)), 0);

  // 0xA56 goes to the container; when it agrees the view takes the focus.
  EXPECT_EQ(SendMessageA(window, OVM_FOCUS_REQUEST, 0, reinterpret_cast<LPARAM>(window)),
            reinterpret_cast<LRESULT>(window));
  EXPECT_EQ(GetFocus(), window);
}

TEST_F(ObjectView, TheExchangeNamesTheViewAndRefusesChanges) {
  const std::string pdf = file("report.pdf");
  EXPECT_EQ(object_view::mdi_open_object(pdf.c_str(), FT_PDF, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  HWND window = nullptr;
  object_view* view = last_view(&window);
  ASSERT_NE(view, nullptr);
  view->document->state |= MD_STATE_READ_ONLY;
  view->document->edits_since_save = 1;
  edit_data_exchange exchange;
  const LRESULT answer = SendMessageA(window, OVM_GET_EDX, 0, reinterpret_cast<LPARAM>(&exchange));
  EXPECT_EQ(answer, static_cast<int>(EDX_SIZE_STAMP | 0x20000000));
  EXPECT_STREQ(exchange.file_name, pdf.c_str());
  EXPECT_EQ(exchange.document_state, 3u) << "read only and changed";
  EXPECT_EQ(exchange.window, window);
  EXPECT_EQ(static_cast<uint32_t>(exchange.caller_word_1), OBJECT_VIEW_KIND);
  EXPECT_EQ(exchange.document, view->document);
  EXPECT_EQ(exchange.flags & 0x3u, 0x3u);
  // Through the edit manager, which reads the kind the view left.
  edit_data_exchange through;
  EXPECT_EQ(manager.get_edx(window, &through, 0, 1), 0);
  EXPECT_EQ(through.window, window);

  EXPECT_EQ(SendMessageA(window, OVM_CHECK_EDX, 0, reinterpret_cast<LPARAM>(&exchange)), 0x20000000);
  frame_jig::box_texts().clear();
  EXPECT_EQ(static_cast<int>(SendMessageA(window, OVM_CHECK_EDX, 0x8, reinterpret_cast<LPARAM>(&exchange))),
            ERROR_PARAMETER);
  char not_an_exchange[sizeof(edit_data_exchange)] = {};
  EXPECT_EQ(static_cast<int>(SendMessageA(window, OVM_GET_EDX, 0, reinterpret_cast<LPARAM>(not_an_exchange))),
            ERROR_CONDITION);
  EXPECT_EQ(frame_jig::box_texts().size(), 2u);
}

TEST_F(ObjectView, ReadOnlyPropertiesSayOpenForViewing) {
  const std::string pdf = file("report.pdf");
  EXPECT_EQ(object_view::mdi_open_object(pdf.c_str(), FT_PDF, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  object_view* view = last_view();
  ASSERT_NE(view, nullptr);
  struct properties_case {
    bool read_only;
    std::string status;
  };
  for (const properties_case& c : {properties_case{false, "Open for Viewing"},
                                   properties_case{true, "Open for Viewing (read only)"}}) {
    if (c.read_only) view->document->state |= MD_STATE_READ_ONLY;
    std::string status, name;
    bool fired = false;
    const char caption[] = "Object File Properties";
    const int result = posted_steps::run(
        caption, {caption},
        {[&] {
           HWND sheet = FindWindowA(nullptr, caption);
           std::pair<std::string*, std::string*> wanted(&status, &name);
           EnumChildWindows(
               sheet,
               [](HWND child, LPARAM found) -> BOOL {
                 char text[4096] = {};
                 GetWindowTextA(child, text, sizeof text);
                 auto* out = reinterpret_cast<std::pair<std::string*, std::string*>*>(found);
                 if (GetDlgCtrlID(child) == 204) *out->first = text;
                 if (GetDlgCtrlID(child) == 201) *out->second = text;
                 return TRUE;
               },
               reinterpret_cast<LPARAM>(&wanted));
           PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
         }},
        [view] { return view->file_properties(); }, &fired);
    EXPECT_FALSE(fired);
    EXPECT_EQ(result, ERROR_CANCEL);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(name, "report.pdf");
  }
}

}  // namespace

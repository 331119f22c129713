// RTF that LibreOffice Writer copied, offered on the display's clipboard by
// another program, pasted into an HTML document through Paste Special: the
// dialog offers the RTF conversions, the pick comes back through the frame
// and the view runs it. Started by tools/tv_writer_rtf_paste_check.py under
// xvfb-run (CTest test textview.writer_rtf_paste), which makes the copy in
// Writer, serves it with xclip and reads the document written here with
// html5lib; skipped when not started by it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

namespace {

std::vector<WPARAM>& writer_paste_commands() {
  static std::vector<WPARAM> commands;
  return commands;
}

LRESULT writer_paste_frame(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND) writer_paste_commands().push_back(wparam & 0xFFFF);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

constexpr int PASTE_SPECIAL_COMMAND = 11080, RTF_TO_ANSI_TEXT = 11066;

TEST(WriterRtfPaste, PasteSpecialOfWritersRtfIntoHtml) {
  const char* out_path = std::getenv("CADREL_WRITER_PASTE_OUT");
  if (out_path == nullptr || *out_path == 0) GTEST_SKIP() << "started by tools/tv_writer_rtf_paste_check.py";
  quiet_offscreen_defaults();
  ASSERT_EQ(clipboard::register_formats(), 0);
  // The other program may take a moment to own the clipboard.
  bool offered = false;
  for (int tries = 0; tries < 100 && !(offered = clipboard::rtf_available() != 0); ++tries) win::clipboard_serve(50);
  ASSERT_TRUE(offered) << "no RTF on the display's clipboard";

  win::WNDCLASSEXA frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = &writer_paste_frame;
  frame_class.lpszClassName = "tv_writer_paste_frame";
  win::RegisterClassExA(&frame_class);
  // The dialog's picture preview, which the program registers at start-up.
  win::WNDCLASSEXA preview{};
  preview.cbSize = sizeof preview;
  preview.lpfnWndProc = &img_preview_control_procedure;
  preview.lpszClassName = IMAGE_PREVIEW_CLASS;
  win::RegisterClassExA(&preview);
  HWND frame = win::CreateWindowExA(0, "tv_writer_paste_frame", "frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
  const HWND kept_frame = textview::app()->hwFrame;
  textview::app()->hwFrame = frame;
  HWND window = nullptr;
  text_view* view = nullptr;
  make_text_view(800, 400, &window, &view);
  ASSERT_FALSE(HasFatalFailure());
  const char* lines[] = {"<html><body>", "<p>before</p>", "", "<p>after</p>", "</body></html>"};
  for (int n = 0; n < 5; ++n) ASSERT_GE(view->document->insert_line(n, lines[n]), 0);
  view->document->file_type = FT_HTML;
  if (view->document->get_window(0) == nullptr) view->document->register_window(window);
  // A named document: Paste Special asks an untitled one to be saved first.
  const std::string name = std::string(out_path) + ".page.htm";
  view->document->set_path(nullptr);
  view->document->current_name = view->document->caller_local_alloc_data_a(name.c_str(), 0);
  view->clear_selection(0);
  view->caret_column = 0;
  view->caret_line = 2;

  // RTF is not among the preferred formats of an HTML document: the box
  // unticked, the list offers the RTF conversions first; the first, and OK.
  const int asked = modal_steps::run("Paste Special",
                                     {[](HWND d) {
                                        win::SendMessageA(win::GetDlgItem(d, 202), win::BM_SETCHECK, 0, 0);
                                        win::SendMessageA(d, win::WM_COMMAND,
                                                          static_cast<WPARAM>(202 | (win::BN_CLICKED << 16)), 0);
                                        win::SendMessageA(win::GetDlgItem(d, 203), win::LB_SETCURSEL, 0, 0);
                                        win::SendMessageA(d, win::WM_COMMAND,
                                                          static_cast<WPARAM>(203 | (win::LBN_SELCHANGE << 16)), 0);
                                        win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                                      }},
                                     [&] { return view->edit_clipboard_paste_special(PASTE_SPECIAL_COMMAND); });
  EXPECT_EQ(asked, 0) << platform::ui_last_box_text();
  win::MSG message;
  while (win::PeekMessageA(&message, frame, win::WM_COMMAND, win::WM_COMMAND, win::PM_REMOVE))
    win::DispatchMessageA(&message);
  ASSERT_EQ(writer_paste_commands(), std::vector<WPARAM>{RTF_TO_ANSI_TEXT});
  // What the frame does with the command: the view runs it.
  EXPECT_EQ(view->edit_clipboard_paste_special(RTF_TO_ANSI_TEXT), 0) << platform::ui_last_box_text();

  std::ofstream out(out_path, std::ios::binary);
  for (int n = 0; n < view->document->get_total_lines(); ++n) {
    std::string line(static_cast<size_t>(view->document->longest_line) + 16, '\0');
    int length = 0;
    view->document->read_line(n, line.data(), &length);
    out.write(line.data(), length);
    out << '\n';
  }
  out.close();
  EXPECT_TRUE(out.good());
  win::DestroyWindow(window);
  textview::app()->hwFrame = kept_frame;
  win::DestroyWindow(frame);
  platform::ui_set_quiet(false);
}

}  // namespace

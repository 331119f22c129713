// Shared fonts: equal descriptions share one entry, references count, freed
// entries are reused, standard numbers are checked, window fonts change
// relative or absolute, and reinitialize hands new fonts to windows.
#include "FrameWork/Support/ui/font_obj.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Stands for the font the test window currently uses. It is a global shared by all windows of this
// class, so tests set it back to null when they finish.
HFONT window_font = nullptr;
// Answers and stores the font in window_font, so a test can choose what the window reports and see
// what font_obj sends it.
LRESULT font_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(window_font);
  if (message == WM_SETFONT) window_font = reinterpret_cast<HFONT>(wparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

HWND font_window() {
  // The window class is registered once for the process, while each call makes a new window that
  // the caller must destroy.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = font_window_proc;
    wc.lpszClassName = "font_test_window";
    RegisterClassExA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "font_test_window", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

class FontObjTest : public ::testing::Test {
 protected:
  // The font table belongs to the class, not to one object. Clearing it after each test keeps
  // entries and counts from reaching the next; the test's own font_obj locals are already gone by
  // then.
  void TearDown() override { font_obj::shutdown(); }
};

TEST_F(FontObjTest, EqualDescriptionsShareOneCountedEntry) {
  font_obj a, b, c;
  ASSERT_EQ(a.create_font("Arial", 12, 1, 0, 0), 0);
  ASSERT_EQ(b.create_font("Arial", 12, 1, 0, 0), 0);
  EXPECT_EQ(a.index(), b.index());
  EXPECT_EQ(a.get_hfont(), b.get_hfont());
  // Two objects with the same description count as two references to one entry.
  EXPECT_EQ(font_obj::references(a.index()), 2);
  int shared = a.index();
  a.cleanup();
  // Releasing one holder drops the count to 1, so the handle must survive for the other.
  EXPECT_NE(b.get_hfont(), nullptr);
  b.cleanup();
  // An entry can still be asked for its count after its last holder has left.
  EXPECT_EQ(font_obj::references(shared), 0);
  ASSERT_EQ(c.create_font("Times New Roman", 10, 0, 1, 0), 0);
  EXPECT_EQ(c.index(), shared);  // the freed entry is reused
}

TEST_F(FontObjTest, StandardNumbers) {
  font_obj f;
  ASSERT_EQ(f.create_font(1), 0);
  HFONT bold = f.get_hfont();
  LOGFONTA lf{};
  GetObjectA(bold, sizeof lf, &lf);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(f.create_font(17), ERROR_PARAMETER);
  // A refused number must leave the object unchanged: neither its handle nor its reference is
  // given up before the new number is accepted.
  EXPECT_EQ(f.get_hfont(), bold);  // keeps the font it held
  EXPECT_EQ(f.create_font(-1), ERROR_PARAMETER);
  LOGFONTA menu{}, smaller{}, bolder{}, dialog{};
  // The record is shared by the whole program, so the version is saved here and put back at the
  // end.
  uint8_t saved_major = support::app()->win_major;
  support::app()->win_major = 10;
  font_obj::standard_description(0, &dialog);
  EXPECT_STREQ(dialog.lfFaceName, "Segoe UI");
  font_obj::standard_description(13, &menu);
  font_obj::standard_description(9, &smaller);
  font_obj::standard_description(14, &bolder);
  EXPECT_EQ(smaller.lfHeight, menu.lfHeight + 1);  // one unit smaller, negative heights
  // Bolder means 700, unless the menu font already has that weight, in which case it goes on to
  // 800.
  EXPECT_EQ(bolder.lfWeight, menu.lfWeight == 700 ? 800 : 700);
  support::app()->win_major = 6;  // an older system: smaller stays the same size
  font_obj::standard_description(9, &smaller);
  EXPECT_EQ(smaller.lfHeight, menu.lfHeight);
  font_obj::standard_description(0, &dialog);
  EXPECT_STREQ(dialog.lfFaceName, "MS Shell Dlg 2");
  support::app()->win_major = saved_major;
}

TEST_F(FontObjTest, WindowFontsChangeByModeAndReinitializeRenews) {
  font_obj base;
  base.create_font("Arial", 11, 0, 0, 0);
  window_font = base.get_hfont();
  HWND w = font_window();
  font_obj relative, absolute;
  // The third argument picks the mode and the fourth is the size. Mode 2 adds to the window's
  // font: a height of -11 plus 2 gives -9.
  ASSERT_EQ(relative.create_font(w, nullptr, 2, 2, 0, -1, -1, -1, -1), 0);
  LOGFONTA lf{};
  GetObjectA(relative.get_hfont(), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -9);
  // Mode 1 takes the size as it stands, so the same 2 becomes the height itself.
  ASSERT_EQ(absolute.create_font(w, nullptr, 1, 2, 0, -1, -1, -1, -1), 0);
  GetObjectA(absolute.get_hfont(), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, 2);

  font_obj::notify_font_change(w);
  HFONT old = window_font;
  // Reaches the registered window through WM_SETFONT, which font_window_proc stores in
  // window_font. The checks below rely on that path.
  EXPECT_EQ(font_obj::reinitialize(), 0);
  EXPECT_NE(window_font, old);
  EXPECT_EQ(window_font, base.get_hfont());
  // The old handle still serves as a key for finding its replacement.
  EXPECT_EQ(font_obj::get_new_handle(old), window_font);
  font_obj::remove_notify(w);
  window_font = nullptr;
  font_obj none;
  // With window_font null the window reports no font, so there is nothing to base the change on
  // and the call is refused.
  EXPECT_EQ(none.create_font(w, nullptr, 1, 2, 0, -1, -1, -1, -1), ERROR_PARAMETER);
  DestroyWindow(w);
}

TEST_F(FontObjTest, AWindowBeyondAFullChangeListKeepsItsFont) {
  // Fills every place in the change list with made-up handle values; no windows are created for
  // them.
  for (int i = 0; i < font_obj::WINDOW_SLOTS; ++i)
    font_obj::notify_font_change(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x100000 + i)));
  font_obj base;
  base.create_font("Arial", 11, 0, 0, 0);
  window_font = base.get_hfont();
  HWND w = font_window();
  font_obj::notify_font_change(w);  // the 8,193rd: not registered
  HFONT old = window_font;
  font_obj::reinitialize();
  // The window was not in the list, so it gets no message and keeps the old handle, although base
  // has moved to a new one.
  EXPECT_EQ(window_font, old);
  EXPECT_NE(base.get_hfont(), old);
  // The list is static, so the made-up handles are taken out again to leave room for later tests.
  for (int i = 0; i < font_obj::WINDOW_SLOTS; ++i)
    font_obj::remove_notify(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x100000 + i)));
  window_font = nullptr;
  DestroyWindow(w);
}

}  // namespace

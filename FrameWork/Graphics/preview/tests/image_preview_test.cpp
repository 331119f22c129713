// The preview object's texts for each kind of file (read back from a
// dialog's text controls), and the preview control: its painting, file
// names set as its text, and the large preview on a small work area with
// the messages between the two windows.
#include "FrameWork/Graphics/preview/image_preview.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Windows need a screen: the toolkit's offscreen one.
const bool offscreen_screen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// The control's class, registered for one test and taken away after it:
// the module's own start-up, tested in the same program, registers it too.
struct preview_class {
  preview_class() {
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.style = CS_DBLCLKS;
    c.lpfnWndProc = &img_preview_control_procedure;
    c.lpszClassName = IMAGE_PREVIEW_CLASS;
    EXPECT_NE(RegisterClassExA(&c), 0);
  }
  ~preview_class() { UnregisterClassA(IMAGE_PREVIEW_CLASS, nullptr); }
};

struct scratch_folder {
  std::string path;
  scratch_folder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/image_preview_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    path = mkdtemp(name.data());
  }
  ~scratch_folder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const char* name) const { return path + "/" + name; }
};

// A dialog stand-in with the HTML image tools' controls.
struct preview_dialog {
  preview_class registered;
  HWND window = nullptr;
  html_image_preview preview;
  preview_dialog() {
    window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, IMAGE_PREVIEW_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, window,
                    reinterpret_cast<HMENU>(501), nullptr, nullptr);
    for (int id = 401; id <= 407; ++id)
      CreateWindowExA(0, "STATIC", "old", WS_CHILD, 0, 0, 10, 10, window, reinterpret_cast<HMENU>(intptr_t(id)), nullptr,
                      nullptr);
    preview.dialog = window;
    preview.preview_id = 501;
    preview.size_id = 401, preview.type_id = 402, preview.dimensions_id = 403, preview.colors_id = 404;
    preview.note_id = 405, preview.software_id = 406, preview.description_id = 407;
  }
  ~preview_dialog() { DestroyWindow(window); }
  std::string text(int id) const {
    char buffer[512] = "";
    GetDlgItemTextA(window, id, buffer, sizeof buffer);
    return buffer;
  }
  image* shown() const {
    return reinterpret_cast<image*>(SendDlgItemMessageA(window, 501, IPC_GET_IMAGE, 0, 0));
  }
};

const std::string fixtures = IMAGE_FIXTURES;

// A BMP file of 2 by 2 pixels at 32 bits.
std::vector<char> bmp_32() {
  const int size = 54 + 16;
  std::vector<char> bmp(size, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  bmp[26] = 1, bmp[28] = 32;
  return bmp;
}

TEST(ImagePreview, EachKindOfPictureIsDescribed) {
  scratch_folder folder;
  const std::string deep = folder.file("deep.bmp");
  std::vector<char> bytes = bmp_32();
  std::ofstream(deep, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const struct {
    std::string file;
    const char* type;
    const char* colors;
  } cases[] = {
      {fixtures + "png/rgb8.png", "Portable Network Graphics (PNG)", "24 Bit (16,777,216 colors)"},
      {fixtures + "png/rgba16.png", "Portable Network Graphics (PNG)", "48 Bit (281,474,976,710,656 colors)"},
      {deep, "Windows Bitmap (BMP)", "32 Bit (4,294,967,296 colors)"},
      {fixtures + "png/p4.png", "Portable Network Graphics (PNG)", nullptr},
      {fixtures + "gif/plain.gif", "Graphics Interchange Format (GIF)", nullptr},
      {fixtures + "metafile/shapes.emf", "Enhanced Meta File (EMF)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    preview_dialog d;
    ASSERT_EQ(d.preview.preview(c.file.c_str()), 0);
    const image& shown = d.preview.image;
    EXPECT_EQ(d.text(402), c.type);
    char expected[128];
    std::snprintf(expected, sizeof expected, "Width: %d Height: %d", shown.width, shown.height);
    EXPECT_EQ(d.text(403), expected);
    // Colour counts: a depth as bits and their colours, a count as itself.
    if (c.colors) {
      EXPECT_EQ(d.text(404), c.colors);
    } else if (shown.colors > 0) {
      EXPECT_EQ(d.text(404), std::to_string(shown.colors));
    } else {
      EXPECT_EQ(d.text(404).rfind(std::to_string(-shown.colors) + " Bit (", 0), 0u) << d.text(404);
    }
    EXPECT_NE(d.text(401), "");
    EXPECT_EQ(d.text(405), shown.note[0] ? shown.note : "-");
    EXPECT_EQ(d.text(406), shown.software[0] ? shown.software : "-");
    EXPECT_EQ(d.text(407), shown.description[0] ? shown.description : "-");
    EXPECT_EQ(d.shown(), &d.preview.image);  // shown, and kept by the preview object
  }
}

TEST(ImagePreview, NamesOfNoOneFileLeaveEveryControlEmpty) {
  for (const char* name : {"(mixed)", "", "/some/folder/", "x(default)y"}) {
    SCOPED_TRACE(name);
    preview_dialog d;
    EXPECT_EQ(d.preview.preview(name), 0);
    for (int id = 401; id <= 407; ++id) EXPECT_EQ(d.text(id), "") << id;
    EXPECT_EQ(d.shown(), nullptr);
  }
}

TEST(ImagePreview, FilesThatCannotBeShownSayWhy) {
  scratch_folder folder;
  preview_dialog d;
  const std::string missing = folder.file("missing.png");
  EXPECT_LT(d.preview.preview(missing.c_str()), 0);
  EXPECT_EQ(d.text(401), "[Could not open file]");
  EXPECT_EQ(d.text(402), "[Error Code 2]");
  EXPECT_EQ(d.text(403), "");
  const std::string broken = folder.file("broken.png");
  std::ofstream(broken) << "no picture";
  EXPECT_LT(d.preview.preview(broken.c_str()), 0);
  EXPECT_EQ(d.text(401), "Could not open file.");
  EXPECT_EQ(d.shown(), nullptr);
}

TEST(ImagePreview, AFileHeldOpenNamesWhoHoldsIt) {
  scratch_folder folder;
  const std::string name = folder.file("held.bmp");
  image picture;
  ASSERT_EQ(picture.create(2, 2, 0), 0);
  ASSERT_EQ(picture.export_bmp(name.c_str()), 0);
  ASSERT_EQ(file::set_file_open_status(name.c_str(), "editing", nullptr, nullptr), 0);
  file::file_status_s status{};
  ASSERT_EQ(file::get_file_open_status(name.c_str(), &status), 0);
  const std::string who = status.user_full_name && *status.user_full_name ? status.user_full_name
                                                                          : status.user_short_name;
  // Held with every sharing denied, as another program's open would.
  int result = 0;
  HANDLE held = file::open(name.c_str(), file::FO_READ, &result);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  preview_dialog d;
  EXPECT_LT(d.preview.preview(name.c_str()), 0);
  EXPECT_EQ(d.text(401), "[Could not open file]");
  EXPECT_EQ(d.text(402), "[Error Code 32]");
  EXPECT_EQ(d.text(403), "[Open by \"" + who + "\" on \"" + std::string(status.workstation) + "\"]");
  file::close(held);
  file::reset_file_open_status(name.c_str());
}

// The control's pixels, read from its window.
COLORREF pixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

struct control_fixture {
  preview_class registered;
  HWND parent = nullptr, control = nullptr;
  explicit control_fixture(int width = 100, int height = 50) {
    parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
    control = CreateWindowExA(0, IMAGE_PREVIEW_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, parent,
                              reinterpret_cast<HMENU>(501), nullptr, nullptr);
  }
  ~control_fixture() { DestroyWindow(parent); }
  image* shown() const { return reinterpret_cast<image*>(SendMessageA(control, IPC_GET_IMAGE, 0, 0)); }
};

TEST(ImagePreviewControl, PaintsNoPreviewOrThePictureFittedAndCentred) {
  control_fixture f(100, 50);
  ASSERT_NE(f.control, nullptr);
  UpdateWindow(f.control);
  int dark = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) dark += pixel(f.control, x, y) == 0;
  EXPECT_GT(dark, 20);  // the words
  EXPECT_EQ(pixel(f.control, 2, 2), RGB(255, 255, 255));
  // A square blue picture: kept square, centred across.
  image square;
  ASSERT_EQ(square.create(10, 10, RGB(0, 0, 255)), 0);
  SendMessageA(f.control, IPC_SET_IMAGE, reinterpret_cast<WPARAM>(&square), 0);
  UpdateWindow(f.control);
  EXPECT_EQ(pixel(f.control, 50, 25), RGB(0, 0, 255));
  EXPECT_EQ(pixel(f.control, 10, 25), RGB(255, 255, 255));
  EXPECT_EQ(pixel(f.control, 90, 25), RGB(255, 255, 255));
  SendMessageA(f.control, IPC_SET_IMAGE, 0, 0);
}

TEST(ImagePreviewControl, AFileNameSetAsTextIsLoadedAndOwned) {
  control_fixture f;
  const std::string file = fixtures + "png/rgb8.png";
  SendMessageA(f.control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
  ASSERT_NE(f.shown(), nullptr);
  EXPECT_GT(f.shown()->width, 0);
  SendMessageA(f.control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("/no/such/file.png"));
  EXPECT_EQ(f.shown(), nullptr);
  SendMessageA(f.control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  EXPECT_EQ(f.shown(), nullptr);
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(f.control, WM_SETTEXT, 0, 0)), 0xC6000002u);
}

TEST(ImagePreviewControl, TheLargePreviewFitsTheWorkAreaAndOpensOnce) {
  RECT screen{0, 0, 800, 600}, work{0, 0, 800, 560};
  set_screen_geometry(screen, work);
  control_fixture f;
  image wide;
  ASSERT_EQ(wide.create(2000, 1000, RGB(0, 128, 0)), 0);
  SendMessageA(f.control, IPC_SET_IMAGE, reinterpret_cast<WPARAM>(&wide), 0);
  SendMessageA(f.control, WM_LBUTTONDBLCLK, 0, 0);
  HWND large = FindWindowA(IMAGE_PREVIEW_CLASS, "Large Preview");
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(reinterpret_cast<image*>(SendMessageA(large, IPC_GET_IMAGE, 0, 0)), &wide);
  // Usable: 800 - 2 * 3 across, 560 - 17 - 2 * 3 down; the picture scaled
  // by 794 / 2000 to 794 by 397, and the window 6 and 23 pixels larger.
  RECT r{};
  GetWindowRect(large, &r);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 420);
  EXPECT_EQ(r.left, 1);  // pushed back inside, then onto the screen
  EXPECT_GE(r.top, 1);
  // A second double click while it is open does nothing.
  SendMessageA(f.control, WM_LBUTTONDBLCLK, 0, 0);
  int count = 0;
  for (HWND w = FindWindowA(IMAGE_PREVIEW_CLASS, "Large Preview"); w; w = nullptr) ++count;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(FindWindowA(IMAGE_PREVIEW_CLASS, "Large Preview"), large);
  // A new picture closes it; its end is told to the control, so the next
  // double click opens another.
  SendMessageA(f.control, IPC_SET_IMAGE, reinterpret_cast<WPARAM>(&wide), 0);
  EXPECT_FALSE(IsWindow(large));
  SendMessageA(f.control, WM_LBUTTONDBLCLK, 0, 0);
  HWND again = FindWindowA(IMAGE_PREVIEW_CLASS, "Large Preview");
  ASSERT_NE(again, nullptr);
  SendMessageA(f.control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  EXPECT_FALSE(IsWindow(again));
  set_screen_geometry(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040});
}

TEST(ImagePreviewControl, ASmallPictureOpensAtItsOwnSizeBesideTheControl) {
  control_fixture f;
  image small;
  ASSERT_EQ(small.create(40, 30, RGB(0, 128, 0)), 0);
  SendMessageA(f.control, IPC_SET_IMAGE, reinterpret_cast<WPARAM>(&small), 0);
  SendMessageA(f.control, WM_LBUTTONDBLCLK, 0, 0);
  HWND large = FindWindowA(IMAGE_PREVIEW_CLASS, "Large Preview");
  ASSERT_NE(large, nullptr);
  RECT r{}, control{};
  GetWindowRect(large, &r);
  GetWindowRect(f.control, &control);
  EXPECT_EQ(r.right - r.left, 46);
  EXPECT_EQ(r.bottom - r.top, 53);
  EXPECT_EQ(r.left, control.right + 5);
  DestroyWindow(large);
  // Without a picture nothing opens.
  SendMessageA(f.control, IPC_SET_IMAGE, 0, 0);
  SendMessageA(f.control, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(FindWindowA(IMAGE_PREVIEW_CLASS, "Large Preview"), nullptr);
}

}  // namespace

// The copied pixels on a real display's clipboard, read by another program
// (xclip, as image/bmp) and decoded by Pillow. Runs under xvfb-run (CTest
// test qvximgedit.clipboard_xclip); skipped without a display or xclip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/win/clipboard.h"

using namespace image_jig;

namespace {

bool xclip_display() {
  const char* display = std::getenv("DISPLAY");
  const char* platform_name = std::getenv("QT_QPA_PLATFORM");
  return display && *display && platform_name && std::string(platform_name) == "xcb" &&
         std::system("command -v xclip > /dev/null 2>&1") == 0;
}

// xclip's image/bmp output, written to `path`, while this process answers.
bool xclip_bitmap(const std::string& path) {
  HANDLE out = platform::file_create(path.c_str(), false, true);
  uint32_t id = 0;
  if (!platform::start_process("xclip", {"xclip", "-selection", "clipboard", "-o", "-t", "image/bmp"}, out, &id)) {
    platform::file_close(out);
    return false;
  }
  int exit_code = -1;
  for (int waited = 0; platform::wait_process(id, false, &exit_code) == 0 && waited < 10000; waited += 20)
    win::clipboard_serve(20);
  platform::file_close(out);
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return exit_code == 0 && in.tellg() > 54;
}

using ImageClipboardXclip = ImageViewTest;

TEST_F(ImageClipboardXclip, AnotherProgramReadsTheCopiedPixels) {
  if (!xclip_display()) GTEST_SKIP() << "needs a display and xclip";
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs Pillow";
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  win::HBRUSH red = win::CreateSolidBrush(RED);
  const win::RECT left{10, 10, 13, 12};
  win::FillRect(view->image_dc, &left, red);
  win::DeleteObject(red);
  view->selection = ie_select_s{SEL_AREA, 10, 10, 16, 12};  // red on the left half, white on the right
  view->source = view->selection;
  ASSERT_EQ(view->edit_clipboard_copy(0), 0);
  const char* folder = std::getenv("TMPDIR");
  const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/image_clipboard_xclip.bmp";
  bool read = false;
  // The toolkit may take a while to claim the selection on a busy machine.
  for (int tries = 0; tries < 5 && !read; ++tries) read = xclip_bitmap(path);
  ASSERT_TRUE(read);
  const std::string command = "/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + path +
                              "').convert('RGB'); print(i.size, i.getpixel((2, 1)), i.getpixel((3, 0)))\"";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = "";
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  std::remove(path.c_str());
  ASSERT_TRUE(got);
  EXPECT_STREQ(line, "(6, 2) (255, 0, 0) (255, 255, 255)\n");
}

}  // namespace

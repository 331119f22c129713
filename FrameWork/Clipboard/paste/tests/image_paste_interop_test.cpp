// Pictures that another program puts on a real display's clipboard (xclip
// with an image target), pasted as each kind of image file: native data
// written byte for byte, conversions that pngcheck, gifsicle and djpeg
// accept, and lossless ones equal to the source by ImageMagick's compare.
// Runs under xvfb-run (CTest test clipboard_library.xclip); skipped without
// a display or xclip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Clipboard/paste/tests/html_paste_support.h"
#include "FrameWork/Clipboard/paste/tests/shell_commands.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"

namespace {

bool interop_ready() {
  const char* display = std::getenv("DISPLAY");
  return display && *display && paste_shell::tool_present("xclip") && paste_shell::tool_present("convert");
}

std::string bytes_of(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// xclip owns the selection until another program takes it (the next offer
// does; the display's end ends the last); it runs beside this process.
void offer_with_xclip(const std::string& type, const std::filesystem::path& file) {
  uint32_t id = 0;
  platform::start_process("xclip", {"xclip", "-selection", "clipboard", "-t", type, "-i", file.string()}, nullptr, &id);
  for (int tries = 0; tries < 250; ++tries) {
    win::clipboard_serve(20);
    if (paste_shell::output("xclip -selection clipboard -o -t TARGETS").find(type) != std::string::npos) return;
  }
}

class ImagePasteInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!interop_ready()) GTEST_SKIP() << "needs a display, xclip and ImageMagick";
    platform::ui_set_quiet(true);
    clipboard::register_formats();
    folder = std::filesystem::temp_directory_path() / ("image_interop_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The source picture: a small gradient with a hard edge.
    ASSERT_EQ(paste_shell::quiet("convert -size 24x16 gradient:red-blue -fill yellow -draw 'rectangle 4,4 10,10' " +
                    (folder / "source.png").string()),
              0);
    for (const char* kind : {"bmp", "gif", "jpg"})
      ASSERT_EQ(paste_shell::quiet("convert " + (folder / "source.png").string() + " " +
                      (kind == std::string("bmp") ? "BMP3:" : "") + (folder / ("source." + std::string(kind))).string()),
                0);
  }
  void TearDown() override {
    clip::option_copies() = clip::paste_option_copies{};
    std::filesystem::remove_all(folder);
    platform::ui_set_quiet(false);
  }
  int paste(int type, const char* name) {
    eii_options_s& eii = clip::option_copies().eii;
    eii = eii_options_s{};
    std::snprintf(eii.image_base_filename, sizeof eii.image_base_filename, "%s", name);
    std::snprintf(clip::eii_full_path(&eii), clip::EII_FULL_PATH_SIZE, "%s", (folder / name).c_str());
    clip::option_copies().eii_state = 2;
    paste_test::page doc("<p></p>", (folder / "page.htm").c_str());
    doc.caret(3, 0);
    html_paste object;
    const int result = object.paste_html_image(&doc.exchange, type, nullptr, nullptr);
    if (result == 0) EXPECT_NE(doc.text().find(std::string("src=\"") + name + "\""), std::string::npos);
    return result;
  }
  std::filesystem::path folder;
};

TEST_F(ImagePasteInterop, PicturesFromAnotherProgramBecomeImageFiles) {
  const struct {
    const char* target;
    const char* source;
    int type;
    const char* name;
    const char* check;  // empty: the file is the source byte for byte
    bool lossless;
  } rows[] = {
      {"image/png", "source.png", 11063, "native.png", "", false},
      {"image/png", "source.png", 11064, "from_png.gif", "gifsicle --info", false},
      {"image/png", "source.png", 11065, "from_png.jpg", "djpeg -outfile /dev/null", false},
      {"image/bmp", "source.bmp", 11050, "from_dib.png", "pngcheck -q", true},
      {"image/gif", "source.gif", 11051, "native.gif", "", false},
      {"image/gif", "source.gif", 11053, "from_gif.png", "pngcheck -q", true},
      {"image/jpeg", "source.jpg", 11054, "native.jpg", "", false},
      {"image/jpeg", "source.jpg", 11056, "from_jpeg.png", "pngcheck -q", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    offer_with_xclip(r.target, folder / r.source);
    int result = -1;
    for (int tries = 0; tries < 5 && result != 0; ++tries) result = paste(r.type, r.name);
    ASSERT_EQ(result, 0);
    const std::filesystem::path written = folder / r.name;
    if (r.check[0] == 0) {
      EXPECT_EQ(bytes_of(written), bytes_of(folder / r.source));
    } else {
      const std::string tool = r.check;
      if (paste_shell::tool_present(tool.substr(0, tool.find(' ')))) EXPECT_EQ(paste_shell::quiet(tool + " " + written.string()), 0);
    }
    if (r.lossless)
      EXPECT_EQ(paste_shell::output("compare -metric AE " + (folder / r.source).string() + " " + written.string() + " null:"), "0");
  }
}

}  // namespace

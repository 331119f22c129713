// The image cache over real files in a scratch folder: entries and their
// types, failed entries and the boxes they draw (compared with the box of
// the expected text drawn directly), reloads when a file changes with the
// message to the owners (stand-in windows), the owner table's limit,
// unloading, the retry and the info box's colours, lines and font.
#include "FrameWork/Graphics/cache/image_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/memory_canvas.h"
#include "Platform/win/window.h"

using namespace win;
using canvas = win::testing::memory_canvas;

namespace {

// Windows need a screen: the toolkit's offscreen one.
const bool offscreen_screen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

// COLORREF keeps red in its low byte, so 255 is pure red, and kCyan is its inverse: 255 ^ 0xFFFFFF
// = 0xFFFF00. The tests never set a cache's box colours, so kRed and kGrey must equal what a new
// cache uses for its unavailable and details boxes.
constexpr COLORREF kRed = 255, kGrey = 0x808080, kCyan = 0xFFFF00;

struct scratch_folder {
  std::string path;
  scratch_folder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/image_cache_XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, null-terminated
    // copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    path = mkdtemp(name.data());
  }
  // Tests declare the folder before the cache, so the cache is destroyed first and the files are
  // removed after it.
  ~scratch_folder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string file(const char* name) const { return path + "/" + name; }
};

// A picture file of one colour; its modification time set to `second`.
void write_picture(const std::string& name, int width, int height, COLORREF color, long second) {
  // The ASSERT macros return from the function they stand in, which is why this helper is void; a
  // failure here ends the helper but not the test that called it.
  image picture;
  ASSERT_EQ(picture.create(width, height, color), 0);
  // The length test comes first because compare throws when its start position lies beyond the
  // string, as size() - 4 would for a shorter name.
  const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
  ASSERT_EQ(png ? picture.export_png(name.c_str(), 6, 0) : picture.export_bmp(name.c_str()), 0);
  // Set after the export, since writing the file stamps it with the current time. Fixed seconds
  // let a test decide whether two writes look different, however quickly they follow each other.
  timespec times[2] = {{second, 0}, {second, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

// The box of a text, drawn by the cache itself, as the reference.
std::vector<COLORREF> box_of(const char* text, COLORREF background, int width = 300, int height = 80) {
  // The comparison is pixel by pixel, so the reference needs the same canvas size as the drawing
  // under test; the defaults here match those of drawn_entry.
  canvas c(width, height);
  image_cache reference;
  reference.display_info_box(c.dc, RECT{0, 0, width, height}, text, background, 0);
  return c.pixels();
}

// Usable for failed entries only: draw_unavailable returns ERROR_EOD after drawing its box, while
// a drawn details box returns 0.
std::vector<COLORREF> drawn_entry(image_cache& cache, int index, int width = 300, int height = 80) {
  canvas c(width, height);
  EXPECT_EQ(cache.draw_image(index, c.dc, RECT{0, 0, width, height}, nullptr, 0), ERROR_EOD);
  return c.pixels();
}

// The last rows fix the limits: a dot in a folder name does not count, and the extension must
// match as a whole, so ".pngx" has no type.
TEST(ImageCache, TypesComeFromTheExtensionWithoutRegardToCase) {
  const struct {
    const char* name;
    uint32_t type;
  } cases[] = {{"/a/b.PNG", FT_PNG}, {"/a/b.png", FT_PNG}, {"/a/b.Gif", FT_GIF}, {"/a/b.jpg", FT_JPEG},
               {"/a/b.JPEG", FT_JPEG}, {"/a/b.tif", 0}, {"/a/b", 0}, {"/a.png/b", 0}, {"/a/b.pngx", 0}};
  for (const auto& c : cases) EXPECT_EQ(image_cache::get_type_by_extension(c.name), static_cast<int>(c.type)) << c.name;
}

TEST(ImageCache, FilesThatCannotBeShownBecomeFailedEntriesWithTheirBox) {
  scratch_folder folder;
  image_cache cache;
  const std::string missing = folder.file("missing.png");
  // An error of 0 here means that only the low 16 bits are checked, against 2 (file not found),
  // because the full code may carry more in its upper bits.
  const struct {
    std::string name;
    int error;
    const char* message;
  } cases[] = {{"pictures/relative.png", 3, "Path Not Found"}, {missing, 0, "File Not Found"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int index = -1;
    ASSERT_EQ(cache.add_file(c.name.c_str(), &index), 0);
    ic_entry_s* entry = cache.get_ic_pointer(index);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->flags & IC_FLAG_FAILED, 0);
    if (c.error) {
      EXPECT_EQ(entry->error, c.error);
    }
    EXPECT_EQ(entry->error & 0xFFFF, c.error ? c.error : 2);
    image_stats_s stats;
    // A value that is no expected result, so the check for 0 below proves that get_props fills in
    // the placeholder header (28 by 30, type 0) even though it reports ERROR_EOD.
    stats.type = 99;
    EXPECT_EQ(cache.get_props(index, &stats, 0), ERROR_EOD);
    EXPECT_EQ(stats.width, 28);
    EXPECT_EQ(stats.height, 30);
    EXPECT_EQ(stats.type, 0);
    std::string text = std::string(c.message) + "\rName: " + c.name;
    EXPECT_EQ(drawn_entry(cache, index), box_of(text.c_str(), kRed));
    EXPECT_EQ(cache.get_image_data(index), nullptr);
  }
}

TEST(ImageCache, AFileThatIsNoPictureIsDrawnWithItsErrorCodeFromTheFirstDraw) {
  scratch_folder folder;
  const std::string name = folder.file("broken.png");
  std::ofstream(name) << "this is no picture";
  image_cache cache;
  int index = -1;
  ASSERT_EQ(cache.add_file(name.c_str(), &index), 0);
  EXPECT_EQ(cache.get_ic_pointer(index)->flags & IC_FLAG_FAILED, 0);  // it opens
  std::vector<COLORREF> first = drawn_entry(cache, index);
  ic_entry_s* entry = cache.get_ic_pointer(index);
  ASSERT_NE(entry->flags & IC_FLAG_FAILED, 0);
  const int error = entry->error;
  ASSERT_LT(error, 0);
  // The same condition by which draw_unavailable picks the syntax error text. For example
  // 0x84000005 >> 24 is 0x84, so it qualifies although its low word is 5.
  ASSERT_TRUE((static_cast<uint32_t>(error) >> 24) == 0x84 || (error & 0xFFFF) == 0) << std::hex << error;
  char message[128];
  std::snprintf(message, sizeof message, "Syntax error in source file format (%08X)\rName: %s",
                static_cast<unsigned>(error), name.c_str());
  // The first draw, which met the failure, and the later ones agree.
  EXPECT_EQ(first, box_of(message, kRed));
  EXPECT_EQ(drawn_entry(cache, index), box_of(message, kRed));
}

TEST(ImageCache, APictureIsStretchedIntoItsRectangle) {
  scratch_folder folder;
  const std::string name = folder.file("blue.png");
  write_picture(name, 4, 2, RGB(0, 0, 255), 1000000);
  image_cache cache;
  int index = -1;
  ASSERT_EQ(cache.add_file(name.c_str(), &index), 0);
  EXPECT_EQ(cache.find_file(name.c_str(), nullptr), 0);
  std::string other_case = name;
  // ".png" takes the last four characters, so size() - 5 is the final letter of "blue". Names are
  // compared with regard to case, unlike extensions.
  other_case[other_case.size() - 5] = 'E';  // "bluE.png": another file here
  EXPECT_EQ(cache.find_file(other_case.c_str(), nullptr), ERROR_EOD);
  image_stats_s stats{};
  ASSERT_EQ(cache.get_props(index, &stats, 0), 0);
  EXPECT_EQ(stats.width, 4);
  EXPECT_EQ(stats.height, 2);
  canvas c(40, 40);
  // The picture covers rows 0 to 19 but the clip ends at row 10: row 5 is painted, row 15 lies
  // inside the picture yet stays white, and row 30 is outside both.
  RECT clip{0, 0, 40, 10};
  EXPECT_GE(cache.draw_image(index, c.dc, RECT{0, 0, 40, 20}, &clip, 0), 0);
  EXPECT_EQ(c.at(20, 5), RGB(0, 0, 255));
  EXPECT_EQ(c.at(20, 15), RGB(255, 255, 255));  // clipped away
  EXPECT_EQ(c.at(20, 30), RGB(255, 255, 255));
  EXPECT_NE(cache.get_image_data(index), nullptr);
}

// Stand-in windows for the page views that lay out images.
struct stand_in {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ~stand_in() { DestroyWindow(window); }
  // Counts the recompose messages and removes them from the queue, so each call reports only those
  // posted since the previous one.
  int messages() {
    int count = 0;
    MSG msg;
    while (PeekMessageA(&msg, window, WM_IMAGE_CACHE_RECOMPOSE, WM_IMAGE_CACHE_RECOMPOSE, PM_REMOVE)) ++count;
    return count;
  }
};

TEST(ImageCache, AChangedFileIsReloadedAndItsOwnersToldWhenItsSizeChanged) {
  scratch_folder folder;
  const std::string name = folder.file("changing.bmp");
  write_picture(name, 10, 10, RGB(255, 0, 0), 1000000);
  image_cache cache;
  stand_in owner, display;
  ASSERT_NE(owner.window, nullptr);
  int index = -1;
  ASSERT_EQ(cache.add_file(name.c_str(), &index), 0);
  ASSERT_EQ(cache.add_owner(index, owner.window), 0);
  ASSERT_EQ(cache.add_display(index, display.window), 0);
  image_stats_s stats{};
  ASSERT_EQ(cache.get_props(index, &stats, 0), 0);
  EXPECT_EQ(cache.update_test(index), 0);
  // Step one has a new time but the same width, so the file is reloaded silently. Step two widens
  // the picture from 10 to 20, which posts one message. Step three repeats size and time, so
  // nothing counts as changed.
  const struct {
    int width;
    long second;
    int told;
  } steps[] = {{10, 1000100, 0}, {20, 1000200, 1}, {20, 1000200, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.second);
    write_picture(name, step.width, 10, RGB(0, 255, 0), step.second);
    ASSERT_EQ(cache.get_props(index, &stats, 0), 0);
    EXPECT_EQ(stats.width, step.width);
    EXPECT_EQ(owner.messages(), step.told);
    EXPECT_EQ(display.messages(), 0);
    // get_props has brought the entry up to date, including its stored time, so a further test
    // finds no difference.
    EXPECT_EQ(cache.update_test(index), 0);
  }
  // With the update test skipped, a change goes unseen.
  write_picture(name, 30, 10, RGB(0, 255, 0), 1000300);
  ASSERT_EQ(cache.get_props(index, &stats, 1), 0);
  EXPECT_EQ(stats.width, 20);
  // ERROR_EOD reports a changed file; the file that is gone, below, gives ERROR_SOFT instead, so
  // callers can tell the two apart.
  EXPECT_EQ(cache.update_test(index), ERROR_EOD);
  unlink(name.c_str());
  EXPECT_EQ(cache.update_test(index), ERROR_SOFT);
}

TEST(ImageCache, TheOwnerTableHoldsFiveHundredAndTwelveWindows) {
  image_cache cache;
  int index = -1;
  ASSERT_EQ(cache.add_file("/nowhere/x.png", &index), 0);
  // The handles are plain numbers, not real windows. They run from 0x100001 to 0x100200, as 512 is
  // 0x200, so the last one is looked up again below.
  for (int i = 1; i <= IC_WINDOWS; ++i) ASSERT_EQ(cache.add_owner(index, reinterpret_cast<HWND>(0x100000 + i)), 0);
  // The table is full at this point, so a window already listed must be recognised before room for
  // a new one is sought.
  EXPECT_EQ(cache.add_owner(index, reinterpret_cast<HWND>(0x100001)), 0);  // already there
  EXPECT_EQ(cache.add_owner(index, reinterpret_cast<HWND>(0x200000)), ERROR_FATAL);
  EXPECT_EQ(cache.is_entry_owner(index, reinterpret_cast<HWND>(0x100200)), 1);
  EXPECT_EQ(cache.is_entry_owner(index, reinterpret_cast<HWND>(0x200000)), 0);
  EXPECT_EQ(cache.get_ic_pointer(5), nullptr);
}

TEST(ImageCache, UnloadingAWindowFreesTheEntriesLeftWithoutOwnersAndTheyAreReused) {
  image_cache cache;
  HWND only = reinterpret_cast<HWND>(0x100001), other = reinterpret_cast<HWND>(0x100002);
  // The first three entries belong to `only`, the fourth to both windows, the fifth to `other`,
  // and the last to nobody. The last is freed as well, although the unloaded window never owned
  // it.
  const char* names[] = {"/n/a.png", "/n/b.png", "/n/c.png", "/n/shared.png", "/n/others.png", "/n/nobody.png"};
  for (int i = 0; i < 6; ++i) {
    int index = -1;
    ASSERT_EQ(cache.add_file(names[i], &index), 0);
    ASSERT_EQ(index, i);
    if (i < 4) cache.add_owner(i, only);
    if (i >= 3 && i < 5) cache.add_owner(i, other);
  }
  cache.add_display(3, only);
  EXPECT_EQ(cache.unload_images(only), 0);
  EXPECT_EQ(cache.release_objects(only), 0);
  const bool kept[] = {false, false, false, true, true, false};
  // A freed entry keeps its place in the table and is marked by an empty file name, so the indexes
  // of the surviving entries do not shift.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cache.get_ic_pointer(i)->file[0] != 0, kept[i]) << names[i];
  EXPECT_EQ(cache.get_ic_pointer(3)->flags & IC_FLAG_DISPLAYED, 0);
  EXPECT_EQ(cache.is_entry_owner(3, only), 0);
  EXPECT_EQ(cache.find_file("/n/a.png", nullptr), ERROR_EOD);
  int index = -1;
  ASSERT_EQ(cache.add_file("/n/new.png", &index), 0);
  EXPECT_EQ(index, 0);  // the first free entry
  // The count covers free entries too; reusing entry 0 leaves it at 6.
  EXPECT_EQ(cache.entry_count, 6);
}

TEST(ImageCache, TheTableGrowsPastItsFirstAllocation) {
  image_cache cache;
  for (int i = 0; i < 100; ++i) {
    std::string name = "/grow/" + std::to_string(i) + ".png";
    int index = -1;
    ASSERT_EQ(cache.add_file(name.c_str(), &index), 0);
    ASSERT_EQ(index, i);
  }
  EXPECT_GE(cache.entry_table.allocated, 100);
  // The oldest entry is looked up after the growth to show that its contents were carried over.
  EXPECT_EQ(cache.find_file("/grow/0.png", nullptr), 0);
  int index = -1;
  EXPECT_EQ(cache.find_file("/grow/99.png", &index), 0);
  EXPECT_EQ(index, 99);
}

TEST(ImageCache, RetryingReloadsFailedEntriesAndTellsEachOtherOwnerOnce) {
  scratch_folder folder;
  image_cache cache;
  stand_in first, second, asking;
  const std::string a = folder.file("a.bmp"), b = folder.file("b.bmp");
  int ia = -1, ib = -1;
  // Neither file exists yet, so both entries start out failed.
  cache.add_file(a.c_str(), &ia);
  cache.add_file(b.c_str(), &ib);
  for (int index : {ia, ib})
    for (HWND w : {first.window, second.window, asking.window}) cache.add_owner(index, w);
  // Still missing: nothing is told and the entries stay failed.
  EXPECT_EQ(cache.retry_image_cache_load(nullptr), 0);
  EXPECT_EQ(first.messages(), 0);
  EXPECT_NE(cache.get_ic_pointer(ia)->flags & IC_FLAG_FAILED, 0);
  write_picture(a, 3, 3, RGB(0, 0, 0), 1000000);
  write_picture(b, 3, 3, RGB(0, 0, 0), 1000000);
  // Both entries load now, yet `first` and `second`, which own both, get one message each rather
  // than two. The window passed in is left out.
  EXPECT_EQ(cache.retry_image_cache_load(asking.window), 0);
  EXPECT_EQ(first.messages(), 1);
  EXPECT_EQ(second.messages(), 1);
  EXPECT_EQ(asking.messages(), 0);
  EXPECT_EQ(cache.get_ic_pointer(ia)->flags & IC_FLAG_FAILED, 0);
  image_stats_s stats{};
  EXPECT_EQ(cache.get_props(ib, &stats, 0), 0);
  EXPECT_EQ(stats.width, 3);
}

TEST(ImageCache, TheInfoBoxTextIsBlackOnGreyAndTheInverseElsewhere) {
  const struct {
    COLORREF background;
    COLORREF text;
  } cases[] = {{kGrey, 0}, {RGB(113, 143, 120), 0}, {kRed, kCyan}, {RGB(112, 128, 128), RGB(143, 127, 127)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.background);
    canvas box(200, 40);
    image_cache cache;
    cache.display_info_box(box.dc, RECT{0, 0, 200, 40}, "Width: 10", c.background, 0);
    EXPECT_EQ(box.at(0, 0), 0u);     // the frame
    EXPECT_EQ(box.at(199, 39), 0u);
    EXPECT_EQ(box.at(150, 30), c.background);
    EXPECT_GT(box.count(c.text), 10);  // the text's colour
  }
}

TEST(ImageCache, InfoBoxLinesEndAtLineBreaksAndLongLinesAreCut) {
  std::string long_line(1100, 'i');
  // The box draws at most 1022 characters in one piece and puts the other 78 on the next line,
  // just as an explicit line end at that place would.
  std::string cut = long_line.substr(0, 1022) + "\r" + long_line.substr(1022);
  EXPECT_EQ(box_of(long_line.c_str(), kRed, 300, 120), box_of(cut.c_str(), kRed, 300, 120));
  EXPECT_EQ(box_of("one\r\ntwo", kRed), box_of("one\r\rtwo", kRed));  // CR LF is two line ends
  EXPECT_EQ(box_of("one\ntwo", kRed), box_of("one\rtwo", kRed));
  // Shows that a line break does alter the pixels, without which the equalities above would prove
  // little.
  EXPECT_NE(box_of("one\rtwo", kRed), box_of("one two", kRed));
}

TEST(ImageCache, TheInfoFontIsArialThroughItsMetricTwin) {
  image_cache cache;
  ASSERT_EQ(cache.display_info_box_create_fonts(), 0);
  canvas c(10, 10);
  SelectObject(c.dc, cache.info_font);
  char face[64] = "";
  GetTextFaceA(c.dc, sizeof face, face);
  EXPECT_STREQ(face, "Liberation Sans");
  TEXTMETRICA small{}, large{};
  GetTextMetricsA(c.dc, &small);
  SelectObject(c.dc, cache.large_info_font);
  GetTextMetricsA(c.dc, &large);
  // The fonts are requested at heights 10 and 20. Asking for more than one and a half times, not
  // exactly twice, leaves room for rounding: a small height of 12 requires more than 18.
  EXPECT_GT(large.tmHeight, small.tmHeight * 3 / 2);
}

TEST(ImageCache, WithoutLoadingTheDetailsBoxNamesTheFile) {
  scratch_folder folder;
  const std::string name = folder.file("details.bmp");
  write_picture(name, 7, 5, RGB(0, 0, 255), 1000000);
  image_cache cache;
  // Modes 1, 2 and 4 draw the picture; 0 takes draw_image to the details box, which still needs
  // the header for its width, height and size.
  cache.load_mode = 0;
  int index = -1;
  ASSERT_EQ(cache.add_file(name.c_str(), &index), 0);
  canvas c(300, 80);
  EXPECT_EQ(cache.draw_image(index, c.dc, RECT{0, 0, 300, 80}, nullptr, 0), 0);
  image* picture = cache.get_ic_pointer(index)->picture;
  char expected[512];
  std::snprintf(expected, sizeof expected, "File: details.bmp\rWidth: %d Height: %d\rSize: %d (bytes)\rType: %s",
                picture->width, picture->height, static_cast<int>(picture->data_size), picture->description);
  // The text names the file without its folder, and the box returns 0 because showing details is
  // no failure.
  EXPECT_EQ(c.pixels(), box_of(expected, kGrey));
}

}  // namespace

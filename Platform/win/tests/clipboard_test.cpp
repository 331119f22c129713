// The layer's clipboard: global memory, registered names, the open lock,
// posting order, delayed rendering, the MIME map at the toolkit seam and the
// exchange with the toolkit's (offscreen, in-process) clipboard.
#include "Platform/win/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <string>
#include <thread>

#include "Platform/win/message.h"
#include "Platform/win/tests/global_block.h"
#include "Platform/win/window.h"

using namespace win;
using win_testing::block_with;

namespace {

// Copies the whole block, so terminators count in comparisons: a CF_TEXT read of 14 characters
// gives 15 bytes. A null handle becomes "(none)", which makes a failed read show up as a plain
// mismatch. The block is unlocked but not freed, since blocks got from the clipboard stay the
// clipboard's.
std::string bytes_of(HANDLE block) {
  if (!block) return "(none)";
  const char* p = static_cast<const char*>(GlobalLock(block));
  std::string out(p, GlobalSize(block));
  GlobalUnlock(block);
  return out;
}

// Lays text out as CF_UNICODETEXT holds it: low byte first, then two zero bytes as terminator.
// u"a" becomes 61 00 00 00. Surrogates are copied unit by unit, so a lone half can be put in a
// block on purpose.
std::string wide_block(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out + std::string(2, '\0');
}

// Counts the render requests the window procedure has answered. It outlives a test, so a test that
// checks it sets it to 0 first.
int renders = 0;
// Plays the part of a clipboard owner that promised a format. WM_RENDERFORMAT carries the wanted
// format in wparam, and the data is posted without opening the clipboard because the reader that
// asked already holds it open.
LRESULT render_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_RENDERFORMAT) {
    ++renders;
    SetClipboardData(static_cast<UINT>(wparam), block_with("rendered"));
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// HWND_MESSAGE makes a message-only window: it is never shown but still receives WM_RENDERFORMAT.
// A failed class registration surfaces as a null window, which the caller asserts against.
HWND render_window() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = render_proc;
  wc.lpszClassName = "clipboard_render_window";
  RegisterClassExA(&wc);
  return CreateWindowExA(0, "clipboard_render_window", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(GlobalMemory, LocksCountAndStaleHandlesAreRefused) {
  HGLOBAL block = GlobalAlloc(GHND, 10);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 10u);
  // GHND asks for a movable block filled with zeros, hence ten NULs. This call also takes the
  // first of the two locks that are undone below.
  EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(block)), 10), std::string(10, '\0'));
  EXPECT_NE(GlobalLock(block), nullptr);
  EXPECT_TRUE(GlobalUnlock(block));  // still locked once
  // Dropping the last lock returns FALSE just as a failure does; only the last error tells them
  // apart. The count goes 2, 1 (TRUE), 0 (FALSE, error 0), and one unlock more gives FALSE with
  // ERROR_NOT_LOCKED.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalFree(block), nullptr);

  int garbage = 0;
  // Three kinds of bad handle: one already freed, an address that never came from GlobalAlloc, and
  // null. GlobalFree reports failure by handing the same handle back, where success gives null.
  for (HGLOBAL bad : {block, static_cast<HGLOBAL>(&garbage), static_cast<HGLOBAL>(nullptr)}) {
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalFree(bad), bad);
  }
  // A block of zero bytes is still a real block with a handle of its own, so size 0 alone does not
  // mean a bad handle.
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  GlobalFree(empty);
}

TEST(ClipboardNames, RegisteredOncePerNameWithoutCase) {
  UINT first = RegisterClipboardFormatA("Layer Test Format");
  // Registered formats are numbered from 0xC000 up, apart from the predefined ones such as
  // CF_TEXT.
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatA("LAYER TEST FORMAT"), first);
  UINT second = RegisterClipboardFormatA("Layer Test Format 2");
  // Numbers are handed out in sequence, so this holds only while neither name was registered
  // earlier in the process and nothing else registers between the two calls.
  EXPECT_EQ(second, first + 1);
  char name[64];
  EXPECT_EQ(GetClipboardFormatNameA(first, name, sizeof name), 17);
  EXPECT_STREQ(name, "Layer Test Format");
  // The size counts the terminator: room for 6 gives 5 characters and a NUL, and the result is the
  // number of characters copied. A name that is too long is cut, not refused.
  EXPECT_EQ(GetClipboardFormatNameA(first, name, 6), 5);
  EXPECT_STREQ(name, "Layer");
  // Predefined formats have no registered name, and neither has a number that was not handed out;
  // both give 0.
  EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof name), 0);
  EXPECT_EQ(GetClipboardFormatNameA(0xFFFF, name, sizeof name), 0);
  EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Relies on no earlier test leaving the clipboard open on this thread, which is why the tests here
// close it before they end.
TEST(Clipboard, CallsNeedTheOpenLock) {
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  // A result of 0 also marks the normal end of an enumeration, so the error code is what shows
  // that the call was refused.
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
}

TEST(Clipboard, OneThreadHoldsTheLock) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr));  // the holder may open again
  // Starts as the opposite of the expected result, so the check cannot pass unless the thread
  // really stored its answer.
  BOOL other = TRUE;
  DWORD error = 0;
  std::thread([&] {
    other = OpenClipboard(nullptr);
    // The last error is kept per thread, so it has to be read inside the thread that made the
    // failing call. The join then makes both variables ready to read.
    error = GetLastError();
  }).join();
  EXPECT_FALSE(other);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  // One close is enough after two opens: the lock notes which thread holds it and does not count,
  // as the second thread's success below shows.
  EXPECT_TRUE(CloseClipboard());
  std::thread([&] {
    other = OpenClipboard(nullptr);
    // The lock must be given back before this thread ends, or later tests could not open the
    // clipboard.
    if (other) CloseClipboard();
  }).join();
  EXPECT_TRUE(other);
}

TEST(Clipboard, FormatsEnumerateInPostingOrder) {
  UINT mine = RegisterClipboardFormatA("Layer Order Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // Taken after the clipboard is emptied, so the growth checked below comes from the posts alone.
  DWORD sequence = GetClipboardSequenceNumber();
  SetClipboardData(mine, block_with("a"));
  SetClipboardData(CF_TEXT, block_with("text\0"));
  SetClipboardData(CF_DIB, block_with("dib"));
  SetClipboardData(mine, block_with("b"));  // replaced in place
  EXPECT_GT(GetClipboardSequenceNumber(), sequence);
  std::vector<UINT> order;
  // Each call takes the previous format and returns the one posted after it; 0 starts the walk and
  // also ends it. Posting the first format again changed its data to "b" but kept its place, so
  // three formats come out of four posts.
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) order.push_back(f);
  EXPECT_EQ(order, (std::vector<UINT>{mine, CF_TEXT, CF_DIB}));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(CountClipboardFormats(), 3);
  EXPECT_EQ(bytes_of(GetClipboardData(mine)), "b");
  EXPECT_EQ(GetClipboardData(CF_WAVE), nullptr);
  EXPECT_TRUE(CloseClipboard());
  // Asking whether a format is there works without the open lock, unlike reading or enumerating.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_WAVE));

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(bytes_of(GetClipboardData(CF_DIB)), "dib");
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  CloseClipboard();
}

TEST(Clipboard, DelayedFormatsAreRenderedByTheOwner) {
  HWND owner = render_window();
  ASSERT_NE(owner, nullptr);
  UINT delayed = RegisterClipboardFormatA("Layer Delayed Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // Null data is a promise to render later. Emptying a clipboard opened without a window leaves no
  // owner, so there is nobody to send the request to and the promise is refused.
  EXPECT_EQ(SetClipboardData(delayed, nullptr), nullptr);  // no owner to ask
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  CloseClipboard();

  ASSERT_TRUE(OpenClipboard(owner));
  // Ownership passes when the clipboard is emptied, to the window it was opened with. The promise
  // has to come after this step.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), owner);
  // A promise that is accepted returns null too, so success shows only in the format being
  // available afterwards.
  EXPECT_EQ(SetClipboardData(delayed, nullptr), nullptr);
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(delayed));

  renders = 0;
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The first read sends WM_RENDERFORMAT to the owner and returns what it posted. The second finds
  // that block already stored, so the count stays at 1.
  EXPECT_EQ(bytes_of(GetClipboardData(delayed)), "rendered");
  EXPECT_EQ(bytes_of(GetClipboardData(delayed)), "rendered");
  EXPECT_EQ(renders, 1);
  // Emptied while the owner window still exists, so that neither its format nor its ownership is
  // left for later tests.
  EmptyClipboard();
  CloseClipboard();
  DestroyWindow(owner);
}

TEST(ClipboardMime, FormatsMapToTypes) {
  UINT html = RegisterClipboardFormatA("HTML Format");
  struct {
    UINT format;
    const char* type;
  } cases[] = {
      {CF_UNICODETEXT, "text/plain"},
      {CF_TEXT, "text/plain"},
      {html, "text/html"},
      {RegisterClipboardFormatA("Rich Text Format"), "text/rtf"},
      {RegisterClipboardFormatA("PNG"), "image/png"},
      {RegisterClipboardFormatA("GIF"), "image/gif"},
      {RegisterClipboardFormatA("JFIF"), "image/jpeg"},
      {CF_DIB, "image/bmp"},
      {CF_HDROP, "text/uri-list"},
      {RegisterClipboardFormatA("QVS Control"), "QVS Control"},
      {CF_WAVE, ""},
  };
  // The mapping is not one to one: both text formats give text/plain, while a format with no
  // counterpart, such as CF_WAVE, gives an empty type.
  for (auto& c : cases) EXPECT_EQ(clipboard_mime_type(c.format), c.type) << c.format;
  // On the way back text/plain has two candidates and the Unicode one is chosen, also with a
  // charset parameter attached. A type without a format gives 0.
  EXPECT_EQ(clipboard_format_of_mime("text/plain;charset=utf-8"), CF_UNICODETEXT);
  EXPECT_EQ(clipboard_format_of_mime("text/html"), html);
  EXPECT_EQ(clipboard_format_of_mime("image/jpeg"), RegisterClipboardFormatA("JFIF"));
  EXPECT_EQ(clipboard_format_of_mime("QVS Control"), RegisterClipboardFormatA("QVS Control"));
  EXPECT_EQ(clipboard_format_of_mime("application/x-other"), 0u);
}

// Text is converted four ASCII units at a time where it can be: the end,
// other characters and surrogates must be found wherever they fall.
TEST(ClipboardMime, UnicodeTextEndsAtItsFirstNulWhereverItFalls) {
  // U+FFFD in UTF-8, three bytes, which stands in for each surrogate half that has no partner.
  const std::string replacement = "\xEF\xBF\xBD";
  struct {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"abcdefgh", "abcdefgh"},
      {std::u16string(u"abc\0efgh", 8), "abc"},
      {std::u16string(u"abcdef\0h", 8), "abcdef"},
      {std::u16string(u"\0bcd", 4), ""},
      {u"abc\u00E9efgh", "abc\xC3\xA9" "efgh"},
      {u"abcd\u20AC", "abcd\xE2\x82\xAC"},
      {u"abc\U0001F600x", "abc\xF0\x9F\x98\x80" "x"},  // a pair across four units' edge
      {u"ab\xD800" u"cdefg", "ab" + replacement + "cdefg"},
      {u"abcdefg\xD83D", "abcdefg" + replacement},    // a high half at the very end
      {u"\xDC00" u"abcd", replacement + "abcd"},
  };
  // The position within a group of four is what varies: in "abc\0efgh" the NUL is the last unit of
  // the first group, in "abcdef\0h" the third of the second. Nothing after it may reach the
  // output.
  for (const auto& c : cases) {
    std::string block = wide_block(c.text);
    EXPECT_EQ(clipboard_export(CF_UNICODETEXT, block.data(), block.size()), c.utf8) << c.utf8;
  }
  // A block that ends inside a unit, or without a terminator, ends there.
  EXPECT_EQ(clipboard_export(CF_UNICODETEXT, "a\0b\0c", 5), "ab");
  // Ten bytes are five whole units with no terminator, so the block's size is the only thing that
  // ends the text.
  EXPECT_EQ(clipboard_export(CF_UNICODETEXT, "a\0b\0c\0d\0e\0", 10), "abcde");
}

TEST(ClipboardMime, ConversionsAtTheSeam) {
  // Text: Windows-1252 and UTF-16 to UTF-8 and back, terminators dropped and added.
  EXPECT_EQ(clipboard_export(CF_TEXT, "caf\xE9\x80\0junk", 10), "caf\xC3\xA9\xE2\x82\xAC");
  std::string wide = wide_block(u"a\U0001F600b");
  EXPECT_EQ(clipboard_export(CF_UNICODETEXT, wide.data(), wide.size()), "a\xF0\x9F\x98\x80" "b");
  // The import yields ten bytes: a, the two surrogates, b and the added terminator, two bytes
  // each.
  EXPECT_EQ(clipboard_import(CF_UNICODETEXT, "a\xF0\x9F\x98\x80" "b"), wide);
  EXPECT_EQ(clipboard_import(CF_TEXT, "caf\xC3\xA9"), std::string("caf\xE9\0", 5));

  // A DIB gains a file header whose pixel offset skips the colour table.
  std::string dib(40 + 8 + 4, '\0');
  // Fills in a little-endian BITMAPINFOHEADER: header size 40, width 1, height 1, one plane, one
  // bit per pixel. The 52 bytes are that header, two colours of 4 bytes and one row padded to 4
  // bytes.
  dib[0] = 40;
  dib[4] = 1;
  dib[8] = 1;
  dib[12] = 1;
  dib[14] = 1;  // one plane, one bit per pixel: two colours
  std::string bmp = clipboard_export(CF_DIB, dib.data(), dib.size());
  ASSERT_EQ(bmp.size(), 14 + dib.size());
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // The pixel offset counts from the start of the file: 14 for the file header, 40 for the info
  // header and 8 for the colours, so 62. Importing removes just the 14 bytes again.
  EXPECT_EQ(static_cast<unsigned char>(bmp[10]), 14 + 40 + 8);
  EXPECT_EQ(clipboard_import(CF_DIB, bmp), dib);
  EXPECT_EQ(clipboard_export(CF_DIB, "short", 5), "");

  // Dropped files and URI lists.
  std::string drop = clipboard_import(CF_HDROP, "# comment\r\nfile:///tmp/a%20b.txt\r\nfile://host/c\xC3\xA9\n");
  // Going through CF_HDROP normalises the list: the comment line and the host name are dropped,
  // bytes outside ASCII are percent-encoded and each line ends in CRLF.
  EXPECT_EQ(clipboard_export(CF_HDROP, drop.data(), drop.size()), "file:///tmp/a%20b.txt\r\nfile:///c%C3%A9\r\n");
  // A DROPFILES header of 20 bytes: the first field says the names start at offset 20 (0x14), and
  // the zero wide flag marks them as single-byte text. One NUL ends the name, a second ends the
  // list.
  std::string ansi_drop = std::string("\x14\0\0\0", 4) + std::string(16, '\0') + std::string("C:\\x y\0\0", 8);
  EXPECT_EQ(clipboard_export(CF_HDROP, ansi_drop.data(), ansi_drop.size()), "file://C%3A/x%20y\r\n");
  EXPECT_EQ(clipboard_export(CF_HDROP, "\xFF\xFF\0\0", 4), "");
}

TEST(ClipboardMime, HtmlHeaderAddedAndStripped) {
  std::string html = "<html><body><b>x</b></body></html>";
  std::string block = cf_html_wrap(html);
  EXPECT_EQ(block.compare(0, 12, "Version:0.9\r"), 0);
  EXPECT_EQ(cf_html_strip(block), html);
  // The added lengths, 14 and 12, are those of the labels themselves, so both positions land on
  // the first of the nine digits. The offsets count from the start of the block.
  size_t start = block.find("StartFragment:") + 14, end = block.find("EndFragment:") + 12;
  EXPECT_EQ(block.substr(std::stoul(block.substr(start, 9)), 8), "<b>x</b>");
  // The end offset points just past the fragment, at the first byte that does not belong to it.
  EXPECT_EQ(block.substr(std::stoul(block.substr(end, 9)), 7), "</body>");
  // The first header is 13 + 21 + 19 = 53 bytes long, so 53 to 61 covers the 8 bytes of the
  // paragraph and leaves "junk" out. When the offsets are missing or make no sense, the text is
  // taken from the first '<', and with no '<' it is returned whole.
  struct {
    const char* block;
    const char* html;
  } cases[] = {
      {"Version:0.9\r\nStartHTML:000000053\r\nEndHTML:000000061\r\n<p>a</p>junk", "<p>a</p>"},
      {"Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\n<p>a</p>", "<p>a</p>"},       // no offsets
      {"Version:0.9\r\nStartHTML:999999\r\n<p>a</p>", "<p>a</p>"},                 // beyond the end
      {"Version:0.9\r\nStartHTML:000000053\r\nEndHTML:000000002\r\n<p>a</p>", "<p>a</p>"},  // end before start
      {"no header at all", "no header at all"},
  };
  for (auto& c : cases) EXPECT_EQ(cf_html_strip(c.block), c.html) << c.block;
}

// The toolkit's array is made at an offer's size and written in place by
// the offer: it must fill exactly that many bytes, whatever the block holds.
TEST(ClipboardMime, OffersWriteExactlyTheirSize) {
  UINT html = RegisterClipboardFormatA("HTML Format"), png = RegisterClipboardFormatA("PNG");
  const std::string header = "Version:0.9\r\nStartHTML:000000053\r\nEndHTML:000000061\r\n";
  std::string dib(40 + 8 + 4, '\0');  // one plane, one bit per pixel: two colours
  dib[0] = 40;
  dib[4] = dib[8] = dib[12] = dib[14] = 1;
  // A header size of 100 in a block of 52 bytes would put the colours and pixels past its end, so
  // the offer must be empty.
  std::string long_header = dib;
  long_header[0] = 100;  // more than the block holds
  // In the DIB case 0x42 is the file size, 14 + 52 = 66, and 0x3E the pixel offset, 62. HTML ends
  // at a NUL even if its header names a later end, while PNG data is binary and keeps its NULs.
  struct {
    UINT format;
    std::string block;
    std::string expected;
  } cases[] = {
      {CF_UNICODETEXT, wide_block(u"a\U0001F600b\xD800"), "a\xF0\x9F\x98\x80" "b\xEF\xBF\xBD"},
      {CF_UNICODETEXT, std::string("a\0b\0c", 5), "ab"},               // ends inside a unit
      {CF_UNICODETEXT, std::string("a\0b\0c\0d\0", 8), "abcd"},       // no terminator
      {CF_UNICODETEXT, std::string(2, '\0'), ""},
      {CF_TEXT, std::string("caf\xE9\x80\0junk", 10), "caf\xC3\xA9\xE2\x82\xAC"},
      {CF_TEXT, "abc", "abc"},  // no terminator
      {CF_DIB, dib, std::string("BM\x42\0\0\0\0\0\0\0\x3E\0\0\0", 14) + dib},
      {CF_DIB, long_header, ""},
      {CF_DIB, "short", ""},
      {html, header + "<p>a</p>junk", "<p>a</p>"},
      {html, header + std::string("<p>a</p>\0junk", 13), "<p>a</p>"},
      {html, "Version:0.9\r\nStartHTML:000000053\r\nEndHTML:000000099\r\n" + std::string("<p>a</p>\0", 9) +
                 std::string(40, 'j'),
       "<p>a</p>"},  // the end beyond the block's NUL
      {html, std::string("no <b>header</b>\0junk", 21), "<b>header</b>"},
      {png, std::string("\x89PNG\0\0\1", 7), std::string("\x89PNG\0\0\1", 7)},
      {png, std::string(), std::string()},
  };
  for (const auto& c : cases) {
    mime_offer offer = clipboard_offer(c.format, c.block.data(), c.block.size());
    ASSERT_EQ(offer.size, c.expected.size()) << c.expected;
    // Sixteen extra bytes of 'Z' follow the offered size. A write that runs over changes them, and
    // one that falls short leaves a 'Z' inside the part compared first.
    std::string written(offer.size + 16, 'Z');
    // An offer of size 0 is not asked to write at all; its buffer must stay untouched.
    if (offer.size) offer.write(written.data());
    EXPECT_EQ(written.substr(0, offer.size), c.expected);
    EXPECT_EQ(written.substr(offer.size), std::string(16, 'Z')) << c.expected;
  }
}

// The toolkit's offscreen clipboard sees what this process posts, and what
// is put there by anyone else is read back through the layer.
TEST(ClipboardToolkit, PostedFormatsReachTheToolkitAndBack) {
  UINT html = RegisterClipboardFormatA("HTML Format"), png = RegisterClipboardFormatA("PNG");
  ASSERT_TRUE(OpenClipboard(nullptr));  // loads the toolkit's clipboard
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block_with(wide_block(u"h\u00E9llo")));
  SetClipboardData(html, block_with(cf_html_wrap("<p>hi</p>")));
  SetClipboardData(png, block_with(std::string("\x89PNG\r\n\x1A\n\0\1", 10)));
  CloseClipboard();
  QClipboard* board = QGuiApplication::clipboard();
  ASSERT_NE(board, nullptr);
  const QMimeData* data = board->mimeData();
  ASSERT_NE(data, nullptr);
  // The toolkit side gets UTF-8 without a terminator and HTML without the clipboard header.
  EXPECT_EQ(data->data("text/plain").toStdString(), "h\xC3\xA9llo");
  EXPECT_EQ(data->data("text/html").toStdString(), "<p>hi</p>");
  EXPECT_EQ(data->data("image/png").toStdString(), std::string("\x89PNG\r\n\x1A\n\0\1", 10));

  // This process's own data is not read back as foreign.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_UNICODETEXT));
  CloseClipboard();

  auto* foreign = new QMimeData;
  foreign->setData("text/plain", "from \xC3\xA9lsewhere");
  foreign->setData("text/html", "<i>x</i>");
  foreign->setData("image/png", QByteArray("\x89PNG", 4));
  // The clipboard takes ownership of the QMimeData here, so the test must not delete it.
  board->setMimeData(foreign);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  EXPECT_EQ(bytes_of(GetClipboardData(CF_UNICODETEXT)), wide_block(u"from \u00E9lsewhere"));
  // One text/plain entry serves both text formats, each converted and given its own terminator:
  // here 14 characters in Windows-1252 and one NUL.
  EXPECT_EQ(bytes_of(GetClipboardData(CF_TEXT)), std::string("from \xE9lsewhere\0", 15));
  EXPECT_EQ(cf_html_strip(bytes_of(GetClipboardData(html))), "<i>x</i>");
  EXPECT_EQ(bytes_of(GetClipboardData(png)), "\x89PNG");
  // Leaves nothing of the foreign data behind for whatever runs next in the same process.
  EmptyClipboard();
  CloseClipboard();
}

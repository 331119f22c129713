// Rich edit controls: plain-text RTF written and read by the converter, and
// the control's text modes, RTF window text, streams in both directions
// (chunks, selections, encodings, callback failures, the text limit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/rich_text.h"
#include "Platform/win/window.h"

using namespace win;
using win::detail::rtf_of_text;
using win::detail::text_of_rtf;

namespace {

TEST(RichText, WritesParagraphsAndEscapes) {
  struct { std::u16string text; std::string body; } cases[] = {
      {u"plain", "plain"},
      {u"a\\b{c}", "a\\\\b\\{c\\}"},
      {u"one\r\ntwo\nthree\rfour", "one\\par\r\ntwo\\par\r\nthree\\par\r\nfour"},
      {u"x\ty", "x\\tab y"},
      {u"\u00e9\u20ac", "\\'e9\\'80"},              // in Windows-1252
      {u"\u03a9", "\\u937?"},                       // outside it
      {u"\U0001F600", "\\u-10179?\\u-8704?"},       // a pair as its two units
      {u"\x01", "\\'01"},
  };
  for (auto& c : cases) {
    std::string rtf = rtf_of_text(c.text);
    // The closing \par is written whether or not the text ends in a line break; the reader drops
    // one final mark in return.
    EXPECT_EQ(rtf, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\pard " + c.body + "\\par\r\n}");
  }
}

TEST(RichText, ReadsTheTextOfAnyRtf) {
  struct { const char* rtf; std::u16string text; } cases[] = {
      {"{\\rtf1 Hello}", u"Hello"},
      {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\cf1 Hi}", u"Hi"},
      {"{\\rtf1 a\\par b\\par\r\n}", u"a\r\nb"},               // the final paragraph mark is dropped
      {"{\\rtf1 a\\par\\par}", u"a\r\n"},
      {"{\\rtf1 caf\\'e9 \\'80}", u"caf\u00e9 \u20ac"},
      {"{\\rtf1 \\u8364?x}", u"\u20acx"},                       // fallback skipped
      {"{\\rtf1\\uc2 \\u937\\'3f\\'3fz}", u"\u03a9z"},          // two fallback characters
      {"{\\rtf1\\uc0 \\u937 z}", u"\u03a9z"},
      {"{\\rtf1 {\\uc3 \\u937 abc}d}", u"\u03a9d"},             // \uc belongs to its group
      {"{\\rtf1 \\u-10179?\\u-8704?}", u"\U0001F600"},
      {"{\\rtf1{\\*\\generator Writer 1.0;}text}", u"text"},
      {"{\\rtf1 {\\*\\unknowndest hidden}shown}", u"shown"},
      {"{\\rtf1 a\\~b\\_c\\-d}", u"a\u00a0b\u2011cd"},
      {"{\\rtf1 \\\\ \\{ \\}}", u"\\ { }"},
      {"{\\rtf1 x\\tab y\\line z}", u"x\ty\r\nz"},
      {"{\\rtf1 \\lquote q\\rquote  \\emdash}", u"\u2018q\u2019 \u2014"},
      {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", u"link"},
      {"{\\rtf1 a\\bin3 {}}b}", u"ab"},                        // binary bytes are not read as RTF
      {"{\\rtf1 a\\bin999}", u"a"},                            // and never past the end
      {"{\\rtf1 line\r\nbreaks\nignored}", u"linebreaksignored"},
      {"{\\rtf1 \\b bold\\b0  and \\unknownword12 plain}", u"bold and plain"},
      {"{\\rtf1 tail}after", u"tail"},                         // nothing after the document
      {"{\\rtf1 \\'e", u"e"},                                  // cut short: what is there is text
      {"{\\rtf1 \\", u""},
      {"{\\rtf1 \\'zz!}", u"zz!"},                             // not hex: nothing taken for it
      {"not rtf {\\b}", u"not rtf {\\b}"},
  };
  for (auto& c : cases) EXPECT_EQ(text_of_rtf(c.rtf), c.text) << c.rtf;
}

TEST(RichText, DeepNestingAndRoundTrips) {
  std::string deep = "{\\rtf1 ";
  // With 5000 open groups, a reader that called itself for each brace would use stack in
  // proportion to the input. The y behind them shows that all the groups were closed again.
  for (int i = 0; i < 5000; ++i) deep += '{';
  deep += "x";
  for (int i = 0; i < 5000; ++i) deep += '}';
  deep += "y}";
  EXPECT_EQ(text_of_rtf(deep), u"xy");

  std::u16string text = u"Caf\u00e9 {braces} \\ back\r\n\ttab \u03a9 \U0001F600 \u20ac\r\n\r\nend";
  // The text uses \r\n throughout because a lone \r or \n would come back as \r\n and not compare
  // equal.
  EXPECT_EQ(text_of_rtf(rtf_of_text(text)), text);
  EXPECT_EQ(text_of_rtf(rtf_of_text(u"")), u"");
  // Two marks are written here, one for the break and one that closes the document; the reader
  // drops just the last.
  EXPECT_EQ(text_of_rtf(rtf_of_text(u"ends\r\n")), u"ends\r\n");
}

// A cookie for the stream callbacks: bytes to hand in, or bytes taken out.
struct stream_data {
  // The source that hand_in reads from, or the place where take_out appends.
  std::string bytes;
  size_t at = 0;
  // Small pieces make control words and line breaks fall across two calls, so the reader must
  // carry its state from one to the next.
  LONG piece = 7;       // bytes handed in per call
  // The size of each accepted write, recorded by take_out alone.
  std::vector<LONG> chunks;
  // Counted from 0, as calls is compared before it is raised: 1 lets the first call through and
  // refuses the second. -1 never matches.
  int stop_after = -1;  // answer 99 at this call
  int calls = 0;
};

DWORD take_out(uintptr_t cookie, BYTE* buffer, LONG count, LONG* done) {
  auto* d = reinterpret_cast<stream_data*>(cookie);
  // A refused call returns before it moves bytes or sets *done, so what was transferred earlier
  // stays as it was.
  if (d->calls++ == d->stop_after) return 99;
  d->bytes.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(count));
  d->chunks.push_back(count);
  *done = count;
  return 0;
}

DWORD hand_in(uintptr_t cookie, BYTE* buffer, LONG count, LONG* done) {
  auto* d = reinterpret_cast<stream_data*>(cookie);
  if (d->calls++ == d->stop_after) return 99;
  // The smallest of the buffer's room, the piece size and what is left. Once the bytes are used up
  // this is 0, and a successful call that hands in nothing marks the end of the stream.
  LONG n = static_cast<LONG>(std::min<size_t>({static_cast<size_t>(count), static_cast<size_t>(d->piece), d->bytes.size() - d->at}));
  std::copy_n(d->bytes.data() + d->at, n, reinterpret_cast<char*>(buffer));
  d->at += static_cast<size_t>(n);
  *done = n;
  return 0;
}

// Fills the whole buffer on each call and reports neither an end nor an error, so the control's
// own text limit has to stop the stream.
DWORD endless(uintptr_t, BYTE* buffer, LONG count, LONG* done) {
  std::fill_n(buffer, count, 'z');
  *done = count;
  return 0;
}

class RichEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This must come before the window is made; the last argument 0 keeps a platform the run has
    // already named.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // top-level windows need a screen
    edit = CreateWindowExA(0, RICHEDIT_CLASSA, "", ES_MULTILINE, 0, 0, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(edit, nullptr) << GetLastError();
  }
  void TearDown() override { DestroyWindow(edit); }
  // Fits the short texts compared here; anything beyond 4095 characters would be cut.
  std::string text() {
    char buffer[4096] = "";
    GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
  }
  LRESULT stream(UINT message, WPARAM flags, stream_data& data, EDITSTREAMCALLBACK callback, DWORD* error = nullptr) {
    // The cookie is the address of the caller's data, which the callbacks cast back. SendMessageA
    // returns when the stream is done, so both records may live on the stack. The error field
    // starts out as 12345, so a control that never wrote it would fail the checks for 99.
    EDITSTREAM es{reinterpret_cast<uintptr_t>(&data), 12345, callback};
    LRESULT r = SendMessageA(edit, message, flags, reinterpret_cast<LPARAM>(&es));
    if (error) *error = es.dwError;
    return r;
  }
  HWND edit = nullptr;
};

TEST_F(RichEditTest, ClassesAndTextModes) {
  for (const char* name : {RICHEDIT_CLASSA, RICHEDIT_CLASSW, MSFTEDIT_CLASS, "richedit20a"}) {
    // The window text given at creation is read as RTF too, not just what SetWindowTextA brings.
    // The last name in the list is lower case, since class names match without case.
    HWND other = CreateWindowExA(0, name, "{\\rtf1 made}", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr) << name;
    char buffer[32] = "";
    GetWindowTextA(other, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "made") << name;
    DestroyWindow(other);
  }
  EXPECT_EQ(SendMessageA(edit, EM_GETTEXTMODE, 0, 0), TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE);
  SetWindowTextA(edit, "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World\\par}");
  EXPECT_EQ(text(), "Hello\r\nWorld");

  // A mode is taken only by an empty control, and only one of each pair.
  SetLastError(0);
  // The control still holds "Hello" and "World", so the change is refused. Success answers 0 here,
  // and a refusal anything else.
  EXPECT_NE(SendMessageA(edit, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
  EXPECT_EQ(GetLastError(), 5023u);
  // Emptied first, so that the refusals that follow are due to the mode asked for and not to the
  // text.
  SetWindowTextA(edit, "");
  EXPECT_NE(SendMessageA(edit, EM_SETTEXTMODE, TM_PLAINTEXT | TM_RICHTEXT, 0), 0);
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_NE(SendMessageA(edit, EM_SETTEXTMODE, 0x100, 0), 0);
  EXPECT_EQ(SendMessageA(edit, EM_SETTEXTMODE, TM_PLAINTEXT, 0), 0);
  // Naming one mode of a pair leaves the other two pairs as they were.
  EXPECT_EQ(SendMessageA(edit, EM_GETTEXTMODE, 0, 0), TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE);
  SetWindowTextA(edit, "{\\rtf1 kept}");  // plain text keeps RTF as it is
  EXPECT_EQ(text(), "{\\rtf1 kept}");
}

TEST_F(RichEditTest, StreamsOutInChunksAndEncodings) {
  // Long enough that the RTF does not fit one buffer of 4096 bytes.
  std::string long_text(5000, 'a');
  SetWindowTextA(edit, ("caf\xe9 " + long_text).c_str());
  stream_data rtf;
  LRESULT written = stream(EM_STREAMOUT, SF_RTF, rtf, take_out);
  // The converter serves as the reference. It gives 39 bytes of header, 8 for the first word and
  // its space, 5000 letters and 7 at the end, 5054 in all, so the chunks are 4096 and 958.
  std::string expected = rtf_of_text(u"caf\u00e9 " + std::u16string(5000, u'a'));
  EXPECT_EQ(rtf.bytes, expected);
  EXPECT_EQ(written, static_cast<LRESULT>(expected.size()));
  EXPECT_EQ(rtf.chunks, (std::vector<LONG>{4096, static_cast<LONG>(expected.size() - 4096)}));

  SetWindowTextW(edit, u"\u00e9\u03a9");
  // The high word of the flags carries the code page. The ANSI stream has "?" for the omega it
  // cannot hold, and the Unicode one is low byte first; its length is given because the text
  // contains a zero byte.
  struct { WPARAM flags; std::string bytes; } kinds[] = {
      {SF_TEXT, "\xe9?"},
      {SF_TEXT | SF_UNICODE, std::string("\xe9\x00\xa9\x03", 4)},
      {SF_TEXT | SF_USECODEPAGE | (WPARAM{CP_UTF8} << 16), "\xc3\xa9\xce\xa9"},
  };
  for (auto& k : kinds) {
    // A fresh record for each kind, since take_out appends to what is there.
    stream_data out;
    stream(EM_STREAMOUT, k.flags, out, take_out);
    EXPECT_EQ(out.bytes, k.bytes) << k.flags;
  }

  SetWindowTextA(edit, "Hello world");
  SendMessageA(edit, EM_SETSEL, 6, 11);
  stream_data part;
  stream(EM_STREAMOUT, SF_TEXT | SFF_SELECTION, part, take_out);
  EXPECT_EQ(part.bytes, "world");

  // A callback that refuses stops the stream and its answer is the error.
  SetWindowTextA(edit, long_text.c_str());
  stream_data refused;
  // The first 4096 bytes are taken and the second call answers 99, so exactly one chunk is on
  // record.
  refused.stop_after = 1;
  DWORD error = 0;
  stream(EM_STREAMOUT, SF_RTF, refused, take_out, &error);
  EXPECT_EQ(error, 99u);
  EXPECT_EQ(refused.chunks.size(), 1u);
  EXPECT_EQ(SendMessageA(edit, EM_STREAMOUT, SF_RTF, 0), 0);  // no stream record
}

TEST_F(RichEditTest, StreamsInWholeOrIntoTheSelection) {
  stream_data in;
  in.bytes = "{\\rtf1 {\\fonttbl{\\f0 Arial;}}First\\par Second}";
  // The answer counts characters of the resulting text, 5 + 2 + 6 = 13, not the bytes of RTF read.
  EXPECT_EQ(stream(EM_STREAMIN, SF_RTF, in, hand_in), 13);
  EXPECT_EQ(text(), "First\r\nSecond");

  // Selects "First". With SFF_SELECTION just that is replaced, and the caret ends up behind the
  // three new characters; without the flag, the streams in this test replace the whole text.
  SendMessageA(edit, EM_SETSEL, 0, 5);
  stream_data plain;
  plain.bytes = "1st";
  EXPECT_EQ(stream(EM_STREAMIN, SF_TEXT | SFF_SELECTION, plain, hand_in), 3);
  EXPECT_EQ(text(), "1st\r\nSecond");
  CHARRANGE range{};
  SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 3);
  EXPECT_EQ(range.cpMax, 3);

  stream_data utf8;
  // Two bytes for the omega and four for the emoji, which becomes two UTF-16 units; with the
  // closing zero, four of the eight places below are used.
  utf8.bytes = "\xce\xa9\xf0\x9f\x98\x80";
  stream(EM_STREAMIN, SF_TEXT | SF_USECODEPAGE | (WPARAM{CP_UTF8} << 16), utf8, hand_in);
  char16_t wide[8] = {};
  GetWindowTextW(edit, wide, 8);
  EXPECT_EQ(std::u16string(wide), u"\u03a9\U0001F600");

  // A failing callback leaves what came before it; the limit cuts the rest.
  stream_data failing;
  failing.bytes = "abcdefghijklmnop";
  failing.piece = 4;
  // Calls 0 and 1 bring "abcd" and "efgh", and call 2 fails.
  failing.stop_after = 2;
  DWORD error = 0;
  stream(EM_STREAMIN, SF_TEXT, failing, hand_in, &error);
  EXPECT_EQ(error, 99u);
  EXPECT_EQ(text(), "abcdefgh");
  // The answer of the next stream is the 5 characters kept, not the 10 offered.
  SendMessageA(edit, EM_EXLIMITTEXT, 0, 5);
  stream_data long_in;
  long_in.bytes = "0123456789";
  EXPECT_EQ(stream(EM_STREAMIN, SF_TEXT, long_in, hand_in), 5);
  EXPECT_EQ(text(), "01234");
}

TEST_F(RichEditTest, AnEndlessStreamEnds) {
  stream_data none;
  SendMessageA(edit, EM_EXLIMITTEXT, 0, 0);  // the default: 64K characters
  // If the limit were not applied while streaming, this call would never return.
  EXPECT_EQ(stream(EM_STREAMIN, SF_TEXT, none, endless), 65536);
  EXPECT_EQ(GetWindowTextLengthA(edit), 65536);
}

TEST_F(RichEditTest, SelectionRangesAndEventMask) {
  SetWindowTextA(edit, "0123456789");
  CHARRANGE range{2, 6};
  // The answer is the end of the selection that was set.
  EXPECT_EQ(SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)), 6);
  CHARRANGE got{};
  SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.cpMin, 2);
  EXPECT_EQ(got.cpMax, 6);
  // An end of -1 stands for the end of the text and is read back as the real position, 10.
  range = {0, -1};  // everything
  SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.cpMax, 10);
  // Setting the mask answers the one before it, which is 0 in a new control.
  EXPECT_EQ(SendMessageA(edit, EM_SETEVENTMASK, 0, 0x1), 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETEVENTMASK, 0, 0), 0x1);
}

}  // namespace

// The rich edit library's answer: yes while the standard classes are still
// to come (the first window of one registers them), and after that whether
// the class is there; a class unregistered answers no, with the reason.
TEST(RichEditClass, AvailableUntilUnregistered) {
  EXPECT_TRUE(rich_edit_available());
  WNDCLASSEXA wc{};
  ASSERT_TRUE(GetClassInfoExA(nullptr, RICHEDIT_CLASSA, &wc));
  EXPECT_TRUE(rich_edit_available());

  // Copied before the class goes, because the pointer in wc need not outlive the class it came
  // from.
  const std::string name = wc.lpszClassName;
  ASSERT_TRUE(UnregisterClassA(RICHEDIT_CLASSA, nullptr));
  // Cleared so that the reason read below comes from rich_edit_available itself.
  SetLastError(0);
  EXPECT_FALSE(rich_edit_available());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));

  // The size has to be filled in, since wc began as zeros; the name then points to the copy made
  // above.
  wc.cbSize = sizeof wc;
  wc.lpszClassName = name.c_str();
  // The class is shared by the whole program, so it is put back: without it, later tests could not
  // create this kind of control.
  ASSERT_NE(RegisterClassExA(&wc), 0);
  EXPECT_TRUE(rich_edit_available());
}

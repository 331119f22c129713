// Clipboard data and the family's other containers: reads into open files
// and memory descriptors, posts from descriptors, pools and documents,
// copying an edit selection, the temporary file pair and the raw data block.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;

namespace {

// Builds a path in the system's temporary directory without creating the file. The prefix keeps
// the names apart from those of other tests.
std::string scratch(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("clipboard_data_") + name)).string();
}

// A descriptor holding bytes, its length set to `length`.
struct descriptor {
  mem_acd_s acd{};
  // The length is separate from the bytes so that a test can set it to 0 while the block holds
  // data. The block is one byte larger than the text.
  descriptor(const std::string& bytes, int length) {
    mem::alloc(&acd, 1, "test", "clipboard", static_cast<int>(bytes.size()) + 1, 0);
    std::memcpy(acd.pointer, bytes.data(), bytes.size());
    acd.used = length;
  }
  // Leaves the descriptor without a block, which is why the destructor asks before releasing. A
  // read may allocate one later, and the destructor then frees it.
  descriptor() = default;
  ~descriptor() {
    if (mem::is_allocated(&acd)) mem::release(&acd);
  }
  std::string bytes() const { return std::string(static_cast<const char*>(acd.pointer), static_cast<size_t>(acd.used)); }
};

// Each test starts with writer holding a new, open clipboard. Tests that read back call
// writer.close() first, so that the reader or raw can open it.
class ClipboardData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { clipboard::register_formats(); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(writer.create_new(nullptr), 0);
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  // Reads through the platform calls instead of the clipboard class, so a post is checked
  // independently of the class's own readers. An absent format gives an empty string, a failed
  // open a text of its own.
  static std::string raw(unsigned format) {
    if (!win::OpenClipboard(nullptr)) return "(not open)";
    void* block = win::GetClipboardData(format);
    // The bytes are copied before the unlock and the close, because the block belongs to the
    // clipboard and is not freed here.
    std::string out = block ? std::string(static_cast<char*>(win::GlobalLock(block)), win::GlobalSize(block)) : "";
    if (block) win::GlobalUnlock(block);
    win::CloseClipboard();
    return out;
  }
  clipboard writer;
};

TEST_F(ClipboardData, ReadsIntoDescriptorsAndOpenFiles) {
  // The literal has eight characters, the inner NUL included, and its closing NUL makes the nine
  // bytes posted.
  const unsigned char csv[] = "a,b\0junk";
  ASSERT_EQ(writer.post(csv, 9, clipboard::registered_id(CBF_CSV)), 0);
  ASSERT_EQ(writer.post_unicode(u"xy"), 0);
  ASSERT_EQ(writer.post_ansi(std::string(5000, 'q').c_str()), 0);
  writer.close();

  clipboard reader;
  ASSERT_EQ(reader.open_existing(nullptr), 0);
  descriptor fresh;  // no block yet: one of the data's size
  ASSERT_EQ(reader.get_csv(&fresh.acd), 0);
  EXPECT_EQ(fresh.bytes(), "a,b");  // what follows the CSV text's NUL is left out
  EXPECT_STREQ(fresh.acd.id_name, "Clipboard");
  EXPECT_STREQ(fresh.acd.class_name, "Data");
  // The block starts with three bytes and must grow. The new length is 5001, as the NUL counts for
  // plain text, and at least three spare bytes follow it.
  descriptor small("12", 2);  // an existing block grows
  ASSERT_EQ(reader.get_ansi(&small.acd), 0);
  EXPECT_EQ(small.acd.used, 5001);
  EXPECT_GE(small.acd.allocated, 5004);
  EXPECT_EQ(small.bytes(), std::string(5000, 'q') + '\0');

  // A file handle is written at its position.
  std::string path = scratch("handle");
  HANDLE file = file::create(path.c_str(), file::FO_WRITE);
  ASSERT_NE(file, reinterpret_cast<HANDLE>(-1));
  file::write(file, "<<", 2);
  // The cast picks the overload for an open file. "xy" with its terminator is six bytes of UTF-16,
  // which with the "<<" already written makes the eight compared below.
  EXPECT_EQ(reader.get_unicode(static_cast<void*>(file)), 0);
  file::close(file);
  EXPECT_EQ(read_file(path), std::string("<<x\0y\0\0\0", 8));
  // A family whose format is absent: the internal error and ERROR_CONDITION.
  descriptor none;
  EXPECT_EQ(reader.get_rtf(&none.acd), ERROR_CONDITION);
  EXPECT_EQ(reader.get_data(static_cast<void*>(nullptr), win::CF_ENHMETAFILE), ERROR_WINDOWS_API | 50);
  std::remove(path.c_str());
}

TEST_F(ClipboardData, PostsFromDescriptorsAndPools) {
  descriptor text("line one", 8);
  descriptor empty_text(std::string(1, '\0') + "hidden", 0);  // length 0: a NUL-terminated text
  // The four bytes are two UTF-16 characters without a terminator. The post adds one, hence the
  // six bytes read back.
  descriptor wide(std::string("h\0i\0", 4), 4);
  ASSERT_EQ(writer.post_ansi(&text.acd), 0);
  ASSERT_EQ(writer.post(&empty_text.acd, clipboard::registered_id(CBF_RTF)), 0);
  ASSERT_EQ(writer.post_unicode(&wide.acd), 0);
  xStringPool pool;
  pool.append_string("pooled");
  ASSERT_EQ(writer.post_utf(&pool), 0);
  ASSERT_EQ(writer.post(&pool, clipboard::registered_id(CBF_JPG)), 0);
  mem_acd_s no_block{};
  // A descriptor without a block is refused, and the format stays absent from the clipboard, as
  // the last line checks.
  EXPECT_EQ(writer.post(&no_block, clipboard::registered_id(CBF_GIF)), ERROR_PARAMETER);
  writer.close();
  EXPECT_EQ(raw(win::CF_TEXT), std::string("line one\0", 9));
  // With length 0 the text ends at its first NUL, so "hidden" is not posted.
  EXPECT_EQ(raw(clipboard::registered_id(CBF_RTF)), std::string(1, '\0'));
  EXPECT_EQ(raw(win::CF_UNICODETEXT), std::string("h\0i\0\0\0", 6));
  EXPECT_EQ(raw(clipboard::registered_id(CBF_UTF)), std::string("pooled\0", 7));
  EXPECT_EQ(raw(clipboard::registered_id(CBF_JPG)).substr(0, 6), "pooled");
  EXPECT_EQ(raw(clipboard::registered_id(CBF_GIF)), "");
}

TEST_F(ClipboardData, DocumentsAndEditSelections) {
  std::string path = scratch("document.txt");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // it is mapped.
  std::ofstream(path, std::ios::binary) << "first line\r\nsecond line";
  edit_data_exchange exchange;
  ASSERT_EQ(exchange.setup_from_file(path.c_str(), MD_MAP_SILENT | MD_MAP_READ_ONLY), 0);
  // Column and row of the start, then of the end, counted from 0 with the end column excluded:
  // from column 6 of row 0 up to column 6 of row 1.
  edit_area_s area{6, 0, 6, 1};  // "line\r\nsecond"
  ASSERT_EQ(writer.post(exchange.document, clipboard::registered_id(CBF_RTF), &area), 0);
  ASSERT_EQ(writer.post(exchange.document, clipboard::registered_id(CBF_GIF), nullptr), 0);
  writer.close();
  EXPECT_EQ(raw(clipboard::registered_id(CBF_RTF)), "line\r\nsecond");
  // The whole document runs to the start of the line after the last.
  EXPECT_EQ(raw(clipboard::registered_id(CBF_GIF)), "first line\r\nsecond line\r\n");

  // Only a single selection is copied; anything else leaves the clipboard.
  clipboard copier;
  // Selects columns 0 to 6 of row 1, the word "second". The mode is then overwritten to test the
  // refusal, which must come before the clipboard is emptied.
  exchange.set_select(0, 1, 6, 1, 1, 0);
  exchange.select_mode = 3;  // several areas
  EXPECT_EQ(copier.copy_ansi(&exchange, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(raw(clipboard::registered_id(CBF_RTF)), "line\r\nsecond");
  exchange.select_mode = 1;
  ASSERT_EQ(copier.copy_ansi(&exchange, nullptr), 0);
  EXPECT_FALSE(copier.is_clipboard_open());
  EXPECT_EQ(raw(win::CF_TEXT), std::string("second\0", 7));
  int data_size = -1;
  // The copy also posts a control block, whose source is the document's path. The 0 is therefore a
  // type that was read, since an absent block gives an error.
  EXPECT_EQ(clipboard::get_control_type(&data_size), 0);  // operation type 0
  char source[4096] = {};
  ASSERT_GE(clipboard::get_control_source(source, sizeof source), 0);
  EXPECT_EQ(std::string(source), path);
  // The file is mapped by the exchange and has to be let go before it can be removed.
  exchange.close();
  std::remove(path.c_str());
}

TEST_F(ClipboardData, TemporaryFilePairLivesWithTheObject) {
  // The names are kept outside the scope because the checks after it need them once the object is
  // gone. Its destructor deletes the files, not close_temp_file_set.
  std::string source, destination;
  {
    clipboard object;
    ASSERT_EQ(object.create_temp_file_set(), 0);
    source = object.source_temp_name();
    destination = object.destination_temp_name();
    EXPECT_NE(source, destination);
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_EQ(object.close_temp_file_set(), 0);
    EXPECT_TRUE(std::filesystem::exists(destination));  // closing keeps them
  }
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST_F(ClipboardData, RawDataBlockRoundTrip) {
  // The NUL and the 0xFF among the nine bytes show that the block is handled by length, not as
  // text. The raw comparison also shows that no terminator is added.
  std::string bytes("\x01\x00\xFFrecord", 9);
  descriptor data(bytes, 9);
  ASSERT_EQ(writer.post_control_data(&data.acd), 0);
  writer.close();
  EXPECT_EQ(raw(clipboard::registered_id(CBF_DATA)), bytes);
  clipboard reader;
  ASSERT_EQ(reader.open_existing(nullptr), 0);
  descriptor back;
  ASSERT_EQ(reader.get_control_data(&back.acd), 0);
  EXPECT_EQ(back.bytes(), bytes);
  reader.close();
  // With nothing of the kind on the clipboard: the reader's internal error.
  clipboard clearer;
  // Emptying the clipboard removes the data block. The text posted next makes sure that the reader
  // finds a clipboard with content of another kind.
  ASSERT_EQ(clearer.create_new(nullptr), 0);
  clearer.post_ansi("other");
  clearer.close();
  ASSERT_EQ(reader.open_existing(nullptr), 0);
  EXPECT_LT(reader.get_control_data(&back.acd), 0);
}

}  // namespace

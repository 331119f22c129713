// Encoding, copying and compression functions: strings through the coders
// into results, pools and data objects, the file forms with their error
// flags, and compressed files read by Python's zlib.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace fs = std::filesystem;

using test_files::read_file;

namespace {

// Gives each test a scratch folder and drives the script functions through the base fixture. A
// call is built with start() and its arguments in order, then passed to run(), and the test reads
// text(), code() or last_error(). Two levels of failure are kept apart: run() itself returns
// non-zero when a parameter is unusable, while a failed operation still returns 0 and leaves its
// error in the code or last error.
class encoding_test : public functions_test {
 public:
  fs::path folder;
  encoding_test() {
    folder = fs::temp_directory_path() /
             ("encoding_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed and test name can repeat between runs, so leftovers go first; a stale plain.b64
    // would break the check that a refused mode creates no file.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~encoding_test() override { fs::remove_all(folder); }
  std::string at(const char* name) { return (folder / name).string(); }

};

// The low part of the mode picks the coder and the high bits the line ending: 0 ends with CR LF,
// 0x10000 with nothing, 0x20000 with a backslash and the letter r. Mode 2 gives MFRGG with no
// padding and no ending.
TEST_F(encoding_test, EncodeStringFormsAndObjects) {
  struct row {
    int mode;
    const char* text;
  } rows[] = {{0, "YWJj\r\n"}, {0x10000, "YWJj"}, {0x20000, "YWJj\\r"}, {2, "MFRGG"}, {0x10002, "MFRGG"}};
  for (const row& r : rows) {
    start().astring("abc").integer(r.mode);
    ASSERT_EQ(run(&script::encode_string), 0);
    EXPECT_EQ(text(), r.text) << std::hex << r.mode;
  }
  // The third argument indents the line, here by four spaces.
  start().astring("abc").integer(0).integer(4);
  ASSERT_EQ(run(&script::encode_string), 0);
  EXPECT_EQ(text(), "    YWJj\r\n");
  start().astring("abc").integer(1);
  ASSERT_EQ(run(&script::encode_string), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x87000001u);

  auto* pool = new xStringPool;
  pool->append_string("abc");
  ASSERT_EQ(s.register_object(pool, SL_HANDLE_POOL, 0, 0), 0);
  start().handle(pool).integer(0x10000);
  ASSERT_EQ(run(&script::encode_string), 0);
  EXPECT_EQ(text(), "YWJj");
  // The fixture's own address was never registered as an object, so it is refused like a handle of
  // the wrong kind.
  start().handle(this);
  ASSERT_EQ(run(&script::encode_string), 0);
  EXPECT_EQ(last_error(), 0x85200006u);
  auto* other = new xStringPool;
  ASSERT_EQ(s.register_object(other, SL_HANDLE_CSV, 0, 1), 0);
  start().handle(other);
  ASSERT_EQ(run(&script::encode_string), 0);
  EXPECT_EQ(last_error(), 0x85200006u);
  EXPECT_STREQ(s.last_error_text, "Inappropriate object type");
  // This pool was registered with a last argument of 1 and is deleted here; the first one,
  // registered with 0, is not.
  delete other;
}

TEST_F(encoding_test, DecodeStringIntoResultsAndTargets) {
  // YQBi decodes to the bytes a, NUL, b. The text result ends at the NUL, and the warning gives
  // its offset, 1.
  start().astring("YQBi");
  ASSERT_EQ(run(&script::decode_string), 0);
  EXPECT_EQ(text(), "a");
  EXPECT_EQ(last_error(), 0x86000001u);
  EXPECT_STREQ(s.last_error_text, "Warning, contains binary 0 byte(s) at 1");
  start().astring("mfrgg").integer(2);
  ASSERT_EQ(run(&script::decode_string), 0);
  EXPECT_EQ(text(), "abc");
  // Uuencoded text is decoded (it used to give nothing).
  start().astring("begin 644 x\n#86)C\n`\nend\n").integer(1);
  // In the data line # means 35 - 32 = 3 bytes, and 86)C carries the values 24, 22, 9 and 35,
  // whose 24 bits are abc.
  ASSERT_EQ(run(&script::decode_string), 0);
  EXPECT_EQ(text(), "abc");
  start().astring("@@@@").integer(0);
  ASSERT_EQ(run(&script::decode_string), 0);
  EXPECT_EQ(text(), "");
  EXPECT_LT(s.last_error_code, 0);

  auto* pool = new xStringPool;
  pool->append_string("old");
  ASSERT_EQ(s.register_object(pool, SL_HANDLE_POOL, 0, 0), 0);
  // With a target object the function's own text stays empty. The decoded bytes replace the pool's
  // old content, and all three arrive, the NUL included.
  start().astring("YQBi").integer(0).handle(pool);
  ASSERT_EQ(run(&script::decode_string), 0);
  EXPECT_EQ(text(), "");
  ASSERT_EQ(pool->get_pool_size(), 3);
  EXPECT_EQ(std::string(pool->get_string_pointer(0), 3), std::string("a\0b", 3));

  auto* block = new mem_acd_s{};
  ASSERT_EQ(s.register_object(block, SL_HANDLE_DATA, 0, 0), 0);
  // 8000 characters at 3 bytes for every 4 make 6000 bytes, so the block, which starts zeroed, has
  // to grow.
  start().astring(std::string(8000, 'Q')).integer(0).handle(block);
  ASSERT_EQ(run(&script::decode_string), 0);
  EXPECT_EQ(block->used, 6000);
  EXPECT_GE(block->allocated, 6000);
}

TEST_F(encoding_test, FileFormsAndTheirErrorFlags) {
  std::ofstream(at("plain.txt"), std::ios::binary) << std::string(1000, 'x') << "end";
  start().astring(at("plain.txt")).astring(at("plain.b64")).integer(1);
  ASSERT_EQ(run(&script::encode_file), 0);
  EXPECT_EQ(code(), 0x87000001u);
  EXPECT_FALSE(fs::exists(at("plain.b64")));
  // An indent of 40 is held to 31: the first 32 characters are 31 spaces and the e that starts the
  // encoded x bytes.
  start().astring(at("plain.txt")).astring(at("plain.b64")).integer(0).integer(40);
  ASSERT_EQ(run(&script::encode_file), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(read_file(at("plain.b64")).substr(0, 32), std::string(31, ' ') + "e");
  start().astring(at("plain.b64")).astring(at("plain.back"));
  ASSERT_EQ(run(&script::decode_file), 0);
  EXPECT_GE(static_cast<int>(code()), 0);
  EXPECT_EQ(read_file(at("plain.back")), read_file(at("plain.txt")));
  start().astring(at("none")).astring(at("out"));
  ASSERT_EQ(run(&script::decode_file), 0);
  // The mask keeps the top byte and two flag bits and drops the system-dependent rest. 0x100000
  // marks a failure on the source file, 0x200000 one on the target.
  EXPECT_EQ(code() & 0xFF300000u, 0x85100000u);

  start().astring(at("plain.txt")).astring(at("copy.txt"));
  ASSERT_EQ(run(&script::copy_file), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(read_file(at("copy.txt")), read_file(at("plain.txt")));
  start().astring(at("none")).astring(at("copy2.txt"));
  ASSERT_EQ(run(&script::copy_file), 0);
  EXPECT_EQ(code() & 0xFF300000u, 0x85100000u);
  start().astring(at("plain.txt")).astring(at("no/such/folder/x"));
  ASSERT_EQ(run(&script::copy_file), 0);
  EXPECT_EQ(code() & 0xFF300000u, 0x85200000u);
  start().astring(at("plain.txt")).astring("");
  EXPECT_EQ(run(&script::copy_file), SP_ERROR_MISSING);
  EXPECT_STREQ(s.extended_error_text, "Parameter 2, expected ANSI data in string.");

  for (int level : {0, 1, 6, 9}) {
    // White space after a file name is trimmed, so the file must exist as plain.z. A name of
    // nothing but white space counts as missing, as checked below.
    start().astring(at("plain.txt")).astring(at("plain.z") + " \t\r\n").integer(level);
    ASSERT_EQ(run(&script::compress_file), 0);
    EXPECT_EQ(code(), 0u);
    EXPECT_TRUE(fs::exists(at("plain.z")));
    start().astring(at("plain.z")).astring(at("plain.out\n"));
    ASSERT_EQ(run(&script::decompress_file), 0);
    EXPECT_EQ(code(), 0u);
    EXPECT_EQ(read_file(at("plain.out")), read_file(at("plain.txt"))) << level;
  }
  // Level 5 lies between accepted levels and is still refused, so the check is not a plain 0 to 9
  // range.
  start().astring(at("plain.txt")).astring(at("x.z")).integer(5);
  EXPECT_EQ(run(&script::compress_file), SP_ERROR_RANGE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 3, Bad Compression Type.");
  start().astring(at("plain.txt")).astring(" \t");
  EXPECT_EQ(run(&script::compress_file), SP_ERROR_MISSING);
  start().astring(at("none")).astring(at("x.z"));
  ASSERT_EQ(run(&script::compress_file), 0);
  EXPECT_EQ(code() & 0xFF300000u, 0x85100000u);
  // Damaged streams are refused.
  std::string packed = read_file(at("plain.z"));
  // plain.z still holds the level 9 stream of the loop's last pass; half of it has no proper end.
  std::ofstream(at("cut.z"), std::ios::binary) << packed.substr(0, packed.size() / 2);
  start().astring(at("cut.z")).astring(at("cut.out"));
  ASSERT_EQ(run(&script::decompress_file), 0);
  EXPECT_LT(static_cast<int>(code()), 0);
}

TEST_F(encoding_test, CompressedFilesInflateWithPythonZlib) {
  if (std::system("/usr/bin/python3 -c 'import zlib' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is missing";
  std::string data;
  // 7919 shares no factor with 1000, so the numbers run through 0 to 999 in scattered order (0,
  // 919, 838) and repeat every 1000 lines, 177800 bytes in all.
  for (int i = 0; i < 20000; ++i) data += "line " + std::to_string(i * 7919 % 1000) + "\n";
  std::ofstream(at("in.txt"), std::ios::binary) << data;
  start().astring(at("in.txt")).astring(at("in.z"));
  ASSERT_EQ(run(&script::compress_file), 0);
  // zlib.decompress expects the zlib header and checksum, so a raw deflate stream would raise an
  // error and Python would exit non-zero, just as for differing bytes.
  std::string check = "/usr/bin/python3 -c \"import zlib,sys; "
                      "sys.exit(0 if zlib.decompress(open(sys.argv[1],'rb').read())==open(sys.argv[2],'rb').read() "
                      "else 1)\" " +
                      at("in.z") + " " + at("in.txt");
  EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace

// Crunched scripts: the cipher key, the file image and its damage, the crunch
// request, running a crunched source, and the debug options.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_crunch.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string text_of(xStringPool& pool) {
  int size = pool.get_pool_size();
  const char* text = size > 0 ? pool.get_string_pointer(0) : nullptr;
  return text ? std::string(text, size_t(size)) : std::string();
}

void set_text(xStringPool& pool, const std::string& text) {
  if (pool.get_pool_size() > 0) pool.reset();
  pool.append_string(text.data(), static_cast<int>(text.size()));
}

std::string packed(const std::string& plain) {
  xStringPool out("test");
  EXPECT_EQ(sl_crunch_pack(plain.data(), static_cast<int>(plain.size()), &out), 0);
  return text_of(out);
}

uint32_t u32_at(const std::string& image, int at) {
  uint32_t value = 0;
  std::memcpy(&value, image.data() + at, 4);
  return value;
}

void put_u32(std::string* image, int at, uint32_t value) { std::memcpy(image->data() + at, &value, 4); }

const char SCRIPT[] =
    "#pragma c   The header line   // not this\n"
    "int total;\n"
    "int main() {\n"
    "  int i;\n"
    "  for (i = 0; i < 4; i++) {\n"
    "    total += i;\n"
    "  }\n"
    "  return total + 100 * _IsCodeCrunched();\n"
    "}\n";

struct pool_run {
  script object;
  sl_run_s request{};
  int result = 0;
  explicit pool_run(xStringPool* pool) {
    std::strcpy(request.run_name, "CommandLine");
    request.file_name = "/tmp/x/crunched.cx";
    request.source = pool;
    result = object.run(&request);
  }
};

}  // namespace

TEST(ScriptCrunch, ImageHeaderAndRoundTrip) {
  for (const std::string& plain : {std::string(SCRIPT), std::string(), std::string(70000, 'x'),
                                  std::string("binary\0\x01\xFF bytes", 16)}) {
    std::string image = packed(plain);
    ASSERT_GE(image.size(), 52u);
    EXPECT_EQ(image.substr(0, 17), std::string("//\x02" "Cadrel~~EFX/\r\0", 17)) << "marker and its terminator";
    EXPECT_EQ(image.substr(17, 3), std::string(3, '\0'));
    EXPECT_EQ(u32_at(image, 20), 0x00010000u);
    EXPECT_EQ(u32_at(image, 24), plain.size());
    EXPECT_EQ(u32_at(image, 28), image.size() - 52);
    EXPECT_EQ(u32_at(image, 32), 52u);
    EXPECT_EQ(image.substr(36, 16), std::string(16, '\0'));
    if (plain.size() > 20) {
      EXPECT_EQ(image.find(plain.substr(0, 20)), std::string::npos) << "the text is hidden";
    }

    xStringPool pool("test");
    set_text(pool, image);
    EXPECT_EQ(script::uncrunch_code(&pool), 1);
    EXPECT_EQ(text_of(pool), plain);
  }
}

TEST(ScriptCrunch, PlainTextIsNotTouched) {
  for (const std::string& text : {std::string(SCRIPT), std::string("//\x02" "Cadrel~~EFX/\rmore text"), std::string()}) {
    xStringPool pool("test");
    set_text(pool, text);
    EXPECT_EQ(script::uncrunch_code(&pool), 0);
    EXPECT_EQ(text_of(pool), text);
  }
}

TEST(ScriptCrunch, DamagedImagesFailAndLeaveThePoolAlone) {
  const std::string good = packed(SCRIPT);
  struct row {
    const char* what;
    std::string image;
  };
  std::string flipped = good, short_plain = good, past_end = good, low_offset = good, huge_plain = good;
  flipped[60] ^= 0x5A;
  put_u32(&short_plain, 24, 10);
  put_u32(&past_end, 28, uint32_t(good.size()));
  put_u32(&low_offset, 32, 20);
  put_u32(&huge_plain, 24, 0xFFFFFFF0u);
  row rows[] = {
      {"a flipped data byte", flipped},
      {"a plain length too small", short_plain},
      {"data past the end", past_end},
      {"data inside the header", low_offset},
      {"a plain length no data could give", huge_plain},
      {"a header cut short", good.substr(0, 40)},
      {"the data cut short", good.substr(0, good.size() - 5)},
  };
  for (const row& r : rows) {
    xStringPool pool("test");
    set_text(pool, r.image);
    int result = script::uncrunch_code(&pool);
    EXPECT_LT(result, 0) << r.what;
    EXPECT_EQ(uint32_t(result) & 0xFFFFFF00u, 0x80000000u) << r.what << ": a zlib code";
    EXPECT_EQ(text_of(pool), r.image) << r.what;
  }
}

TEST(ScriptCrunch, CipherKeyComesFromTheSettings) {
  settings_test_folder folder;
  std::string built_in = packed(SCRIPT);
  ASSERT_EQ(ini::put_single_entry("Cadrel Settings.ini", "Script Crunching", "Cipher Key",
                                  "00112233445566778899AABBCCDDEEFF"),
            0);
  std::string keyed = packed(SCRIPT);
  EXPECT_NE(keyed.substr(52), built_in.substr(52));
  xStringPool pool("test");
  set_text(pool, keyed);
  EXPECT_EQ(script::uncrunch_code(&pool), 1);
  EXPECT_EQ(text_of(pool), SCRIPT);
  set_text(pool, built_in);
  EXPECT_LT(script::uncrunch_code(&pool), 0) << "another key cannot read it";
  // A malformed key falls back to the built-in one.
  ASSERT_EQ(ini::put_single_entry("Cadrel Settings.ini", "Script Crunching", "Cipher Key", "12345"), 0);
  EXPECT_EQ(script::uncrunch_code(&pool), 1);
}

TEST(ScriptCrunch, CrunchRequestPacksTheAggregateCode) {
  xStringPool source("test"), plain("test"), crunched("test");
  set_text(source, SCRIPT);
  sl_crunch_s request{&source, &plain, "/tmp/x/a.cx", nullptr, nullptr, 0};
  ASSERT_EQ(script::crunch_code(&request), 0);
  EXPECT_EQ(request.error_log, nullptr) << "no log asked for";
  std::string aggregate = text_of(plain);
  EXPECT_NE(aggregate.find("for(i=0;i<4;i++){\r"), std::string::npos) << aggregate;

  request = {&source, &crunched, "/tmp/x/a.cx", nullptr, nullptr, SL_CRUNCH_ENCRYPT | SL_CRUNCH_WANT_LOG};
  ASSERT_EQ(script::crunch_code(&request), 0);
  ASSERT_NE(request.error_log, nullptr);
  delete request.error_log;
  EXPECT_TRUE(sl_is_crunched(crunched.get_string_pointer(0), size_t(crunched.get_pool_size())));
  EXPECT_EQ(script::uncrunch_code(&crunched), 1);
  EXPECT_EQ(text_of(crunched), aggregate) << "byte for byte";
}

TEST(ScriptCrunch, CompileErrorsReturnTheirCodeAndLog) {
  box_counter quiet;
  xStringPool source("test"), out("test");
  set_text(source, "int main() {\n  undefined_name = 3;\n}\n");
  sl_crunch_s request{&source, &out, "/tmp/x/bad.cx", nullptr, nullptr, SL_CRUNCH_ENCRYPT | SL_CRUNCH_WANT_LOG};
  EXPECT_LT(script::crunch_code(&request), 0);
  ASSERT_NE(request.error_log, nullptr);
  EXPECT_GT(request.error_log->get_message_count(LOG_ERROR), 0);
  delete request.error_log;
  EXPECT_EQ(out.get_pool_size(), 0) << "nothing written";
}

TEST(ScriptCrunch, CrunchBetweenFiles) {
  box_counter quiet;
  auto folder = test_support::scratch_folder("crunch_files_");
  std::string source = (folder / "in.cx").string(), target = (folder / "out.cx").string();
  settings_test_folder::put(source, SCRIPT);
  ASSERT_EQ(script::crunch_code(source.c_str(), target.c_str()), 0);
  std::string written = settings_test_folder::contents(target);
  EXPECT_FALSE(sl_is_crunched(written.data(), written.size())) << "two paths write plain text";
  EXPECT_NE(written.find("#pragma c"), std::string::npos);

  int missing = script::crunch_code((folder / "none.cx").string().c_str(), target.c_str());
  EXPECT_LT(missing, 0);
  EXPECT_EQ(uint32_t(missing) & 0x00F00000u, 0x00100000u) << std::hex << missing;
  int unwritable = script::crunch_code(source.c_str(), (folder / "no" / "such" / "out.cx").string().c_str());
  EXPECT_LT(unwritable, 0);
  EXPECT_EQ(uint32_t(unwritable) & 0x00F00000u, 0x00200000u) << std::hex << unwritable;
  std::filesystem::remove_all(folder);
}

TEST(ScriptCrunch, CrunchedSourceRunsLikeItsText) {
  xStringPool plain("test");
  set_text(plain, SCRIPT);
  pool_run direct(&plain);
  EXPECT_EQ(direct.request.result, 6);

  xStringPool crunched("test");
  set_text(crunched, packed(SCRIPT));
  pool_run run(&crunched);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.request.result, 106) << "same sum, and the script knows it was crunched";
  EXPECT_TRUE(run.object.run_flags & script::RF_CRUNCHED);
  EXPECT_EQ(text_of(crunched), packed(SCRIPT)) << "the caller's pool keeps its image";
}

TEST(ScriptCrunch, DamagedCrunchedSourceStopsTheRun) {
  box_counter quiet;
  std::string image = packed(SCRIPT);
  image[58] ^= 0x33;
  xStringPool crunched("test");
  set_text(crunched, image);
  pool_run run(&crunched);
  EXPECT_LT(run.result, 0);
  ASSERT_NE(run.request.error_log, nullptr);
  EXPECT_EQ(run.request.error_log->get_message_count(LOG_ERROR), 1);
  char text[512] = "";
  run.request.error_log->get_message(1, text, sizeof text);
  EXPECT_NE(std::string(text).find("[Crunched script cannot be decoded]"), std::string::npos) << text;
}

TEST(ScriptDebugOptions, DefaultsReadBackAndWrite) {
  settings_test_folder folder;
  sl_options_s options{7, 7, 7, 0};
  ASSERT_EQ(script::debug_get_options(&options), 0);
  EXPECT_EQ(options.display_log_only_on_errors, 1);
  EXPECT_EQ(options.show_default_log, 1);
  EXPECT_EQ(options.execution_trace_log, 0);
  EXPECT_EQ(options.loaded, 1);

  sl_options_s saved{0, 2, 1, 0};
  ASSERT_EQ(script::debug_put_options(&saved), 0);
  std::string file = settings_test_folder::contents(ini::get_settings_folder() + "Cadrel Settings.ini");
  EXPECT_NE(file.find("[Debug Options]"), std::string::npos) << file;
  EXPECT_NE(file.find("Show Default Log=2"), std::string::npos) << file;
  sl_options_s read{};
  ASSERT_EQ(script::debug_get_options(&read), 0);
  EXPECT_EQ(read.display_log_only_on_errors, 0);
  EXPECT_EQ(read.show_default_log, 2);
  EXPECT_EQ(read.execution_trace_log, 1);

  // With the first key present the others default to 0.
  ASSERT_EQ(ini::put_single_entry("Cadrel Settings.ini", "Debug Options", "Show Default Log", nullptr), 0);
  ASSERT_EQ(script::debug_get_options(&read), 0);
  EXPECT_EQ(read.show_default_log, 0);
  EXPECT_EQ(script::debug_get_options(nullptr), ERROR_PARAMETER);
}

#include "FrameWork/JPEG/codec/jpeg_exif.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/JPEG/codec/tests/jpeg_test_support.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using namespace jpeg_test;

struct read_result {
  int code;
  exif_record_s record;
};

read_result read_exif(const bytes& data) {
  read_result r{};
  r.code = jpeg_exif::read(data.data(), data.size(), &r.record);
  return r;
}

TEST(JpegExif, ReadsTextsAndOrientationInBothByteOrders) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "MM" : "II");
    const uint32_t tail = tail_offset(5);
    const bytes texts = {'D', 'e', 's', 'c', 'r', 'i', 'p', 't', 0, 'C', 'a', 'm', 'e', 'r', 'a', 0, 'S', 'o', 'f', 't', 0};
    const read_result r = read_exif(exif_data({{270, 2, 9, tail},
                                               {271, 2, 7, tail + 9},
                                               {272, 2, 3, big ? 0x58310000u : 0x00003158u},  // "X1" held in the entry
                                               {274, 3, 1, 6},
                                               {305, 2, 5, tail + 16}},
                                              big, texts));
    EXPECT_EQ(r.code, 0);
    EXPECT_STREQ(r.record.description, "Descript");
    EXPECT_STREQ(r.record.make, "Camera");
    EXPECT_STREQ(r.record.model, "X1");
    EXPECT_STREQ(r.record.software, "Soft");
    EXPECT_EQ(r.record.orientation, 6);
  }
}

TEST(JpegExif, LongTextStopsAt255Characters) {
  bytes text(300, 'a');
  const read_result r = read_exif(exif_data({{270, 2, 300, tail_offset(1)}}, false, text));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(std::string(r.record.description), std::string(255, 'a'));
}

// Every failed check ends the reading with ERROR_SYNTAX and keeps what was
// read before it.
TEST(JpegExif, MalformedDataEndsTheReadingKeepingWhatWasRead) {
  const bytes good = exif_data({{274, 3, 1, 3}, {271, 2, 5, tail_offset(3)}, {305, 2, 3, 0x00006f6e}}, false,
                               {'M', 'a', 'k', 'e', 0});
  auto changed = [&](size_t at, uint8_t value) {
    bytes b = good;
    b[at] = value;
    return b;
  };
  struct row {
    const char* name;
    bytes data;
    uint16_t orientation;
    const char* make;
  } rows[] = {
      {"XMP, not EXIF", bytes{'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e'}, 0, ""},
      {"empty", bytes{}, 0, ""},
      {"identifier only", bytes{'E', 'x', 'i', 'f', 0, 0}, 0, ""},
      {"mixed byte-order mark", changed(7, 'M'), 0, ""},
      {"not 42", changed(8, 43), 0, ""},
      {"first directory not at 8", changed(10, 9), 0, ""},
      {"type 0 in the second entry", changed(6 + 10 + 12 + 2, 0), 3, ""},
      {"type 13 in the second entry", changed(6 + 10 + 12 + 2, 13), 3, ""},
      {"text past the data", changed(6 + 10 + 12 + 8, 0xF0), 3, ""},
      {"entry table past the data", bytes(good.begin(), good.begin() + 6 + 10 + 12 + 6), 3, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const read_result got = read_exif(r.data);
    EXPECT_EQ(got.code, ERROR_SYNTAX);
    EXPECT_EQ(got.record.orientation, r.orientation);
    EXPECT_STREQ(got.record.make, r.make);
  }
  const read_result whole = read_exif(good);
  EXPECT_EQ(whole.code, 0);
  EXPECT_STREQ(whole.record.make, "Make");
  EXPECT_STREQ(whole.record.software, "no");
}

}  // namespace

#include "FrameWork/Comm/script/attachment_element.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using comm::attachment_element_s;

// Handle words end at a blank; anything glued to the digits, or a value
// that does not fit, is not a handle; the type is the rest, cut to 255.
TEST(AttachmentElement, TheWordsOfAnElement) {
  const std::string long_type = "application/" + std::string(300, 'x');
  struct row {
    std::string element;
    attachment_element_s::kind_e kind;
    uint64_t handle;
    std::string name, type;
  } rows[] = {
      {"/home/ann/report.pdf", attachment_element_s::FILE_PATH, 0, "", ""},
      {"0x1F a.txt text/plain", attachment_element_s::DATA_HANDLE, 0x1F, "a.txt", "text/plain"},
      {"0XaB\tb.bin \t application/octet-stream; x=1 ", attachment_element_s::DATA_HANDLE, 0xAB, "b.bin",
       "application/octet-stream; x=1 "},
      {"0x7fff", attachment_element_s::DATA_HANDLE, 0x7FFF, "", ""},
      {"0xFFFFFFFFFFFFFFFF n", attachment_element_s::DATA_HANDLE, ~uint64_t(0), "n", ""},
      {"0x10000000000000000 n", attachment_element_s::BAD_HANDLE_WORD, 0, "", ""},
      {"0x12g a.txt", attachment_element_s::BAD_HANDLE_WORD, 0, "", ""},
      {"0x a.txt", attachment_element_s::INLINE_TEXT, 0, "", ""},
      {"0x", attachment_element_s::INLINE_TEXT, 0, "", ""},
      {" 0x12 a.txt", attachment_element_s::INLINE_TEXT, 0, "", ""},
      {"Some words for the part", attachment_element_s::INLINE_TEXT, 0, "", ""},
      {"", attachment_element_s::INLINE_TEXT, 0, "", ""},
      {"0x2 c.txt " + long_type, attachment_element_s::DATA_HANDLE, 2, "c.txt", long_type.substr(0, 255)},
  };
  for (const row& r : rows) {
    attachment_element_s got = comm::parse_attachment_element(r.element.c_str());
    EXPECT_EQ(got.kind, r.kind) << r.element;
    EXPECT_EQ(got.handle, r.handle) << r.element;
    EXPECT_EQ(got.name, r.name) << r.element;
    EXPECT_EQ(got.type, r.type) << r.element;
  }
}

}  // namespace

// The file-type functions where a script alone cannot reach: the type of a
// registered document by handle, and the pairs of GetFileTypeData for an
// image with its sizes and colours.
#include <string>

#include <gtest/gtest.h>

// The script header comes first: its class log must be declared before
// <cmath>'s function of that name.
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Support/script/script_handles.h"

namespace {

using FileTypeFunctions = functions_test;

TEST_F(FileTypeFunctions, CodeOfARegisteredDocumentByHandle) {
  mapped_data document;
  ASSERT_EQ(document.map_new(0, int(FT_HTML), 0), 0);
  edit_data_exchange exchange;
  exchange.setup_from_mapped_data(&document);
  int not_a_document = 0;
  ASSERT_EQ(s.register_object(&document, SL_HANDLE_MAPPED_TEXT, 0, SL_HANDLE_NOT_OWNED), 0);
  ASSERT_EQ(s.register_object(&exchange, SL_HANDLE_EDIT, 0, SL_HANDLE_NOT_OWNED), 0);
  ASSERT_EQ(s.register_object(&not_a_document, SL_HANDLE_FTP, 0, SL_HANDLE_NOT_OWNED), 0);

  struct case_s {
    const void* handle;
    uint32_t code;
    uint32_t last_error;
  } cases[] = {
      {&document, FT_HTML, 0},
      {&exchange, FT_HTML, 0},
      {&not_a_document, 0, 0x85000006u},  // another kind of object
      {this, 0, 0x85000006u},             // never registered
  };
  for (const case_s& c : cases) {
    start().handle(c.handle);
    s.last_error_code = 0;
    EXPECT_EQ(run(&script::get_file_type_code), 0);
    EXPECT_EQ(code(), c.code);
    EXPECT_EQ(last_error(), c.last_error);
  }
  // A handle takes no by-extension flag.
  start().handle(&document).integer(1);
  EXPECT_EQ(uint32_t(run(&script::get_file_type_code)), 0x80000FEAu);
  s.release_object(&document);
  s.release_object(&exchange);
  s.release_object(&not_a_document);
}

TEST_F(FileTypeFunctions, DataOfAnImageGivesItsFieldsInOrder) {
  peer::scratch_folder folder;
  std::string name = folder.file("picture.gif");
  // GIF89a, 258 x 772, a global table of 2^(5+1) colours.
  peer::write_file(name, std::string("GIF89a\x02\x01\x04\x03\xD5\x01\x02", 13) + std::string(64, 'x'));
  start().astring(name);
  ASSERT_EQ(run(&script::get_file_type_data), 0);
  std::string pairs = cluster();
  const char* in_order[] = {"FileTypeCode:\"0x00003005\"", "FileTypeString:\"FT_GIF\"", "ExtensionTypeCode:",
                            "TypeDescription:\"Graphics Interchange Format (GIF)\"", "VersionMajor:\"0x00000059\"",
                            "FilePath:", "FileName:\"picture.gif\"",
                            "FileSize:0x000000000000004D", "FileCreateTime:", "FileModifiedTime:",
                            "Encoding:\"Unknown\"", "ImageColors:\"64\"", "ImageWidth:\"258\"",
                            "ImageHeight:\"772\""};
  size_t at = 0;
  for (const char* part : in_order) {
    size_t found = pairs.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " in " << pairs;
    at = found;
  }
  EXPECT_EQ(pairs.find("VersionGroup"), std::string::npos);
  EXPECT_EQ(pairs.find("TransparentColor"), std::string::npos);
  EXPECT_EQ(pairs.find("Meta"), std::string::npos);
}

}  // namespace

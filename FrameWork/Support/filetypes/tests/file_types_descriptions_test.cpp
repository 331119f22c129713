// Descriptions, format texts, default extensions and icons of file-type
// codes, and extension descriptions from a MIME database.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "Platform/mime_database.h"

namespace {

// The lookup keeps the low 16 bits, so 0x01002B01 finds the row for 0x2B01. A row without text and
// a missing row differ in both outputs: the first gives 0 and an empty string, the second
// ERROR_EOD and "Unknown Type".
TEST(FileTypeDescriptions, ShortAndLongTextsByLow16Bits) {
  struct case_s {
    uint32_t code;
    bool long_text;
    const char* text;
    int result;
  } cases[] = {
      {0x01002B01, false, "Extensible Business Reporting Language (XBRL))", 0},  // sub-type bits ignored
      {FT_SASS, false, "", 0},                                                     // a row without text
      {0x1234, false, "Unknown Type", ERROR_EOD},
      {FT_ANSI, true, "ANSI Text (print image type text document employing the ANSI or ISO-8859-1 character set 0x20-0xFF)", 0},
      {FT_TEXT, true, "General Text (print image type text document employing unknown coding)", 0},
      {FT_SEC_COMPOSITE_EDGAR, true,
       "Composite SEC EDGAR file as downloaded containing text, HTML, images and other information", 0},
      {FT_SASS, true, "", 0},
      {FT_XML_FORM_N_PX, true, "", 0},
      {0x1234, true, "Unknown Type", ERROR_EOD},
  };
  for (const case_s& c : cases) {
    // The buffer starts with other text, so an expected empty string proves that the call wrote to
    // it and did not just leave it alone.
    char out[256] = "stale";
    int result = c.long_text ? file_types::get_type_long_description(int(c.code), out)
                             : file_types::get_type_description(int(c.code), out);
    EXPECT_EQ(result, c.result) << std::hex << c.code;
    EXPECT_STREQ(out, c.text) << std::hex << c.code;
  }
}

TEST(FileTypeDescriptions, FormatTextsAndDefaultExtensions) {
  char out[256];
  EXPECT_EQ(file_types::get_format_description(FT_XML, out), 0);
  EXPECT_STREQ(out, "Extensible Markup Language (XML)");  // the first of two rows
  EXPECT_EQ(file_types::get_format_description(0x1000, out), 0);
  EXPECT_STREQ(out, "Generic Text (ANSI)");
  EXPECT_EQ(file_types::get_format_description(FT_LOG, out), 0);
  EXPECT_STREQ(out, "Log/Information File");
  // A missing format gives an empty string here, not "Unknown Type" as the type descriptions do.
  // The buffer still holds the log text from the call before, so the empty result shows that it
  // was cleared.
  EXPECT_EQ(file_types::get_format_description(0xFFFE, out), ERROR_EOD);
  EXPECT_STREQ(out, "");

  EXPECT_EQ(file_types::get_format_file_extension(FT_WORDPERFECT, out), 0);
  EXPECT_STREQ(out, ".doc");
  EXPECT_EQ(file_types::get_format_file_extension(FT_DIF, out), 0);
  EXPECT_STREQ(out, ".def");
  EXPECT_EQ(file_types::get_format_file_extension(0x000C1201, out), ERROR_EOD);  // whole-code match
  EXPECT_STREQ(out, "");
}

TEST(FileTypeIcons, SharedIconsAndTheirIndex) {
  const char* resource = nullptr;
  const char* freedesktop = nullptr;
  // get_icon_names turns an icon handle back into its names, which shows which types share an icon
  // without comparing pictures. The ASSERT stops the test before names that were not set are
  // compared.
  ASSERT_EQ(file_types::get_icon_names(file_types::get_type_icon_16x16(FT_EPS), &resource, &freedesktop), 0);
  EXPECT_STREQ(resource, "FT_16_ENHMETA");
  ASSERT_EQ(file_types::get_icon_names(file_types::get_type_icon_16x16(FT_ASCII), &resource, &freedesktop), 0);
  EXPECT_STREQ(resource, "FT_16_UNKNOWN");
  ASSERT_EQ(file_types::get_icon_names(file_types::get_type_icon_16x16(0x00401901), &resource, &freedesktop), 0);
  EXPECT_STREQ(resource, "FT_16_HTML");
  EXPECT_STREQ(freedesktop, "text-html");
  // Asking twice for the same type must give the same handle; the comparison with list[2] further
  // down relies on that.
  EXPECT_EQ(file_types::get_type_icon_16x16(FT_HTML), file_types::get_type_icon_16x16(FT_HTML));
  EXPECT_EQ(file_types::get_icon_names(nullptr, &resource, &freedesktop), ERROR_PARAMETER);

  // Positions count from 1, because slot 0 of the list is taken by the value -1. A position found
  // here can therefore index the list directly: FT_ANSI is at 2 and its icon is list[2].
  EXPECT_EQ(file_types::icon_index_find(FT_UNKNOWN), 1);
  EXPECT_EQ(file_types::icon_index_find(FT_ANSI), 2);
  EXPECT_EQ(file_types::icon_index_find(0x00402313), ERROR_EOD);
  // A null list asks for the count alone. The 106 includes slot 0 but not the null that ends the
  // list, so a caller must provide room for 107 handles.
  EXPECT_EQ(file_types::icon_index_get_list(nullptr), 106);
  // One slot more than the call needs, all preset to 1. Slots 0 to 105 hold the entries, 106 the
  // closing null, and 107 must still be 1, which shows that nothing is written past the end.
  std::vector<HICON> list(108, reinterpret_cast<HICON>(1));
  EXPECT_EQ(file_types::icon_index_get_list(list.data()), 106);
  EXPECT_EQ(list[0], reinterpret_cast<HICON>(intptr_t(-1)));
  EXPECT_EQ(list[2], file_types::get_type_icon_16x16(FT_ANSI));
  EXPECT_EQ(list[106], nullptr);
  EXPECT_EQ(list[107], reinterpret_cast<HICON>(1));
}

// A small database: weights choose between globs, translated comments and
// wildcard globs are passed over, and entities are decoded.
TEST(MimeDatabase, ExtensionDescriptionsFromGlobsAndComments) {
  peer::scratch_folder first, second;
  // A line holds weight, type and glob. For *.abc the weight 80 beats 50, so the text comes from
  // x-high. The *.none glob gives no row, as no file describes its type, and README gives none
  // because it has no extension.
  peer::write_file(first.file("globs2"),
                   "# comment\n50:text/x-low:*.abc\n80:text/x-high:*.abc\n50:text/x-amp:*.amp\n"
                   "50:text/x-wild:*.a?c\n50:text/x-none:*.none\n50:text/x-plain:README\n");
  std::filesystem::create_directories(first.file("text"));
  // The translated comment stands first, so taking the first comment element would give "Hoch" and
  // fail.
  peer::write_file(first.file("text/x-high.xml"),
                   "<mime-type><comment xml:lang=\"de\">Hoch</comment><comment>high text</comment></mime-type>");
  peer::write_file(first.file("text/x-low.xml"), "<mime-type><comment>low text</comment></mime-type>");
  // The second folder's globs count too; the type's file may live in either.
  peer::write_file(second.file("globs2"), "90:text/x-amp:*.AMP\n");
  // The *.amp glob is in the first folder while the file describing its type is in this one, so
  // the search for a description has to cross folders.
  std::filesystem::create_directories(second.file("text"));
  peer::write_file(second.file("text/x-amp.xml"), "<mime-type><comment>this &amp; that</comment></mime-type>");

  std::vector<platform::mime_extension_s> rows;
  ASSERT_TRUE(platform::mime_extension_descriptions({first.path(), second.path()}, &rows));
  std::vector<std::string> seen;
  for (const auto& row : rows) seen.push_back(row.extension + "=" + row.description);
  // Extensions keep their case, so .AMP and .amp are separate rows with the same description. The
  // capitals come first, in byte order.
  EXPECT_EQ(seen, (std::vector<std::string>{".AMP=this & that", ".abc=high text", ".amp=this & that"}));

  // The rows from the successful call are still in the vector, so this also shows that a failure
  // empties it.
  EXPECT_FALSE(platform::mime_extension_descriptions({first.path() + "/missing"}, &rows));
  EXPECT_TRUE(rows.empty());
}

TEST(MimeDatabase, SystemDescriptionsAreCaseSensitive) {
  char out[48] = "stale";
  int result = file_types::get_extension_description(".txt", out);
  // ERROR_SOFT means that there is no database to ask, unlike ERROR_EOD, which means that the
  // extension was not found in it.
  if (result == ERROR_SOFT) GTEST_SKIP() << "no shared-mime-info database on this system";
  ASSERT_EQ(result, 0);
  EXPECT_STRNE(out, "");
  EXPECT_EQ(file_types::get_extension_description(".TXT", out), ERROR_EOD);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(file_types::get_extension_description(".no-such-extension", out), ERROR_EOD);
}

}  // namespace

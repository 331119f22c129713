// The entity XML import: one entry per entity, repeated elements, character
// entities, ignored elements, broken tags and replacing by CIK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"

using library_testing::LibraryFolder;

namespace {

// The export puts the whole log into the pool as one text at position 0. An empty pool has no text
// there, hence the size check. An import must have run first, as the log pointer is used directly.
std::string entity_log_text(cik_library& lib) {
  xStringPool pool("test");
  lib.last_log()->export_text(&pool);
  return pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : "";
}

// With `replace` 0 a matching entry is overwritten in place; with 1 the old one is marked deleted
// and the new one is added after it.
int entity_import(cik_library& lib, const std::string& xml, int replace = 0) {
  return lib.import_xml_text(xml.data(), xml.size(), replace);
}

}  // namespace

TEST_F(LibraryFolder, EntityFilesGiveOneEntryPerEntity) {
  cik_library lib;
  lib.silent = 1;
  // Each oddity in this text has its own expectation below: repeated elements, an unknown
  // exchange, untranslatable characters, a Name nested in Series that must not become the entry's
  // name, and an entity without a CIK.
  const std::string xml =
      "<?xml version=\"1.0\"?><Entities><Password>hunter2</Password>"
      "<Entity><CIK>0000000042</CIK><CIK>0000000099</CIK><Name>  Acme\n  &amp;   Sons </Name>"
      "<Email>a@b.com</Email><Email>c@d.com</Email><Exchange>NYSE</Exchange><Exchange>MARS</Exchange>"
      "<ShellCompany>true</ShellCompany><Series><Name>Not me</Name></Series></Entity>"
      "<Entity><CIK>0000000043</CIK><Name>Caf&#233; &#8364; &bogus;</Name><Ticker>A</Ticker><Ticker>B</Ticker></Entity>"
      "<Entity><Name>No CIK</Name></Entity>"
      "</Entities>";
  ASSERT_EQ(entity_import(lib, xml), 0);
  ASSERT_EQ(lib.entries.size(), 2u);
  const cik_entry_s& first = lib.entries[0];
  EXPECT_STREQ(lib.strings.get(first.cik), "0000000042");
  // Line breaks and runs of spaces shrink to one space and the ends are trimmed, while &amp;
  // becomes a plain ampersand.
  EXPECT_STREQ(lib.strings.get(first.name), "Acme & Sons");
  // Repeated e-mail addresses are joined, whereas a second CIK is dropped in favour of the first.
  EXPECT_STREQ(lib.strings.get(first.emails), "a@b.com, c@d.com");
  // The list holds exchange numbers and ends at -1. NYSE is 10; MARS is logged and takes no slot,
  // so the end mark follows at once.
  EXPECT_EQ(first.sros[0], 10);
  EXPECT_EQ(first.sros[1], -1);
  EXPECT_EQ(first.flag_shell, 1);
  const cik_entry_s& second = lib.entries[1];
  // Character 233 fits one byte, E9. Character 8364 does not translate and becomes a question
  // mark, and the unknown &bogus; leaves nothing, with the space before it trimmed.
  EXPECT_STREQ(lib.strings.get(second.name), "Caf\xE9 ?");
  // For the ticker the last of the repeated elements wins, the reverse of the CIK.
  EXPECT_STREQ(lib.strings.get(second.ticker), "B");
  const std::string log = entity_log_text(lib);
  // The skipped entity still counts in the numbering, so it is entry 3, but not in the 2 entries
  // added.
  for (const char* line : {"More than 1 CIK found", "Invalid SROS (MARS)", "Could not translate character entity (#8364)",
                           "Bad character entity (bogus)", "More than 1 Ticker found",
                           "Warning: Entry 3 does not contain enough information to add an entry.  Entry skipped.",
                           "2 entries added.", "0 entries replaced."})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The text of the Password element must not turn up in the log.
  EXPECT_EQ(log.find("hunter2"), std::string::npos);
}

TEST_F(LibraryFolder, EntityFilesReplaceByCikAndSurviveBrokenTags) {
  cik_library lib;
  lib.silent = 1;
  ASSERT_EQ(entity_import(lib, "<Entity><CIK>0000000042</CIK><Name>Old</Name></Entity>"), 0);
  // The first entity closes Name with a Ticker tag: the mismatch is logged and the name is kept.
  // The second breaks off inside a tag, so it gives no entry, yet the import still returns 0.
  ASSERT_EQ(entity_import(lib, "<Entity><CIK>0000000042</CIK><Name>New</Ticker></Entity><Entity><CIK>1</CIK><Name"), 0);
  ASSERT_EQ(lib.entries.size(), 1u);
  EXPECT_STREQ(lib.strings.get(lib.entries[0].name), "New");
  const std::string log = entity_log_text(lib);
  EXPECT_NE(log.find("Unmatched tag found (Ticker)"), std::string::npos) << log;
  EXPECT_NE(log.find("Warning: File entry 1 CIK matches entry 1.  Replacing entry with File data."), std::string::npos)
      << log;
  // Import (replace) marks the old one deleted instead.
  ASSERT_EQ(entity_import(lib, "<Entity><CIK>0000000042</CIK><Name>Newest</Name></Entity>", 1), 0);
  // The old entry keeps index 0 with its deleted mark and the new one follows it, so the size
  // grows although one entry is live.
  ASSERT_EQ(lib.entries.size(), 2u);
  EXPECT_EQ(lib.entries[0].deleted, 1);
}

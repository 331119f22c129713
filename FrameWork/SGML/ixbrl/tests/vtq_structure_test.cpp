// VTQ structure files: groups and their items read, written back without
// the records marked so, and read again to the same records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

namespace fs = std::filesystem;

// TMPDIR decides the directory and /tmp is the fallback. The shared prefix marks the files of this
// suite.
fs::path scratch(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return fs::path(tmp ? tmp : "/tmp") / (std::string("vtq_structure_") + name);
}

// Each record as its texts ("-" for none) and numbers.
std::vector<std::string> records_of(mem_object& array, xStringPool& pool) {
  // A record keeps offsets into the pool, not pointers. An offset below zero means no text at all
  // and prints as -, while a stored empty text prints as '', so the two cannot be confused in the
  // expected lists.
  std::vector<std::string> out;
  const auto* r = static_cast<const vtq_structure_s*>(array.acd.pointer);
  for (int i = 0; i < array.acd.used; ++i) {
    std::string line;
    for (int32_t t : {r[i].group, r[i].name, r[i].text_a, r[i].text_b, r[i].text_c})
      line += (t < 0 ? std::string("-") : std::string("'") + pool.get_string_pointer(t) + "'") + " ";
    out.push_back(line + std::to_string(r[i].value) + " " + std::to_string(r[i].flags));
  }
  return out;
}

TEST(VtqStructure, LoadSaveLoad) {
  const fs::path file = scratch("file.txt");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the load opens it. The input mixes \n and \r\n, puts an item before the first group,
  // and quotes fields that hold commas.
  std::ofstream(file, std::ios::binary) << "# VTQ Structure File\n# \norphan,a,b,c,1,2\n\n"
                                           "<Balance Sheet,ta,,\"t,c\",5,0>\r\nAssets,x,y,z,7,8\n"
                                           "\"Cash, and more\",,,,9,0\nHidden,,,,1,268435456\n";
  mem_object array;
  xStringPool pool;
  ASSERT_EQ(vtq_support::load_structure_file(file.c_str(), &array, &pool), 0);
  // The orphan line gives no record. An empty field of a group line loads as no text, whereas an
  // empty field of an item line loads as ''. A group record has no item name, and the items after
  // it repeat its group text.
  const std::vector<std::string> expected = {
      "'Balance Sheet' - 'ta' - 't,c' 5 0",
      "'Balance Sheet' 'Assets' 'x' 'y' 'z' 7 8",
      "'Balance Sheet' 'Cash, and more' '' '' '' 9 0",
      "'Balance Sheet' 'Hidden' '' '' '' 1 268435456",
  };
  EXPECT_EQ(records_of(array, pool), expected);

  const fs::path saved = scratch("saved.txt");
  ASSERT_EQ(vtq_support::save_structure_file(saved.c_str(), &array, &pool), 0);
  std::ifstream in(saved, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // rfind with position 0 is a starts-with test. The < right after the two header lines also shows
  // that the orphan and the blank line were not written back.
  EXPECT_EQ(text.rfind("# VTQ Structure File\r\n# \r\n<", 0), 0u) << text;
  // 268435456 is 0x10000000, the flag that keeps the record Hidden out of the saved file.
  EXPECT_EQ(text.find("Hidden"), std::string::npos);

  mem_object again;
  xStringPool again_pool;
  ASSERT_EQ(vtq_support::load_structure_file(saved.c_str(), &again, &again_pool), 0);
  // The reloaded list is the expected one less its last entry, the record left out by the save.
  EXPECT_EQ(records_of(again, again_pool), std::vector<std::string>(expected.begin(), expected.end() - 1));

  // The array still holds three records here, so the zero count afterwards proves that a failed
  // load empties it.
  EXPECT_LT(vtq_support::load_structure_file(scratch("missing.txt").c_str(), &again, &again_pool), 0);
  EXPECT_EQ(again.acd.used, 0);
  fs::remove(file);
  fs::remove(saved);
}

}  // namespace

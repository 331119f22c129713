// txc: where stored pieces go (memory store or the temporary file, at the
// boundary of the free space), entries without data, reading back, and the
// temporary file's removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Translate/conversion/txc.h"

namespace {

// The buffer is one byte longer than the piece and filled with '?', so a NUL that was never stored
// fails the check below.
std::string read_back(txc& container, uint32_t reference, int length) {
  std::string out(static_cast<size_t>(length) + 1, '?');
  EXPECT_EQ(container.read_data(reference, out.data(), length + 1), 0);
  EXPECT_EQ(out.back(), 0);  // every piece ends with its NUL
  out.pop_back();
  return out;
}

TEST(TextContainer, PiecesGoToMemoryUntilTheStoreIsFull) {
  file_table_test_folder folder;
  // Declared outside the inner block so that the name outlives the container, whose destructor
  // removes the file.
  std::string spilled;
  {
    txc container;
    uint32_t first = 0;
    const std::string head(100, 'h');
    ASSERT_EQ(container.write_data(head.data(), 100, &first), 0);
    EXPECT_EQ(first, TXC_REF_MEMORY | 0u);
    // The first piece took 101 bytes, so 65536 - 101 = 65435 are free. A text of 65434 needs 65435
    // with its NUL and spills; one of 65433 needs 65434 and stays.
    const int free_space = TXC_MEMORY_STORE - container.memory_used();
    // length + 1 equal to the free space: the file.
    const std::string exact(static_cast<size_t>(free_space - 1), 'x');
    uint32_t reference = 0;
    ASSERT_EQ(container.write_data(exact.data(), static_cast<int>(exact.size()), &reference), 0);
    EXPECT_EQ(reference & TXC_REF_FILE, TXC_REF_FILE);
    EXPECT_EQ(reference & TXC_REF_OFFSET, 0u);
    ASSERT_FALSE(container.temporary_file().empty());
    spilled = container.temporary_file();
    EXPECT_EQ(spilled.rfind(folder.path(""), 0), 0u) << spilled;  // in the private temporary folder
    EXPECT_TRUE(std::filesystem::exists(spilled));
    // One byte shorter stays in memory.
    const std::string fits(static_cast<size_t>(free_space - 2), 'y');
    ASSERT_EQ(container.write_data(fits.data(), static_cast<int>(fits.size()), &reference), 0);
    EXPECT_EQ(reference, TXC_REF_MEMORY | 101u);
    EXPECT_EQ(read_back(container, reference, static_cast<int>(fits.size())), fits);
    // Now full: the next piece goes to the file, after the first one.
    uint32_t later = 0;
    // Now 65535 bytes are used. The single free byte cannot be taken, because a piece must need
    // less than the free space.
    ASSERT_EQ(container.write_data("abc", 3, &later), 0);
    EXPECT_EQ(later, TXC_REF_FILE | static_cast<uint32_t>(exact.size() + 1));
    EXPECT_EQ(read_back(container, later, 3), "abc");
    EXPECT_EQ(read_back(container, TXC_REF_FILE, static_cast<int>(exact.size())), exact);
    EXPECT_EQ(read_back(container, first, 100), head);
  }
  // The container is gone here: its destructor must have removed both the file and its entry in
  // the temporary-file table.
  EXPECT_FALSE(std::filesystem::exists(spilled));
  EXPECT_LT(file::tfm_find_file(spilled.c_str()), 0);
}

TEST(TextContainer, SmallPieceReturnsToMemoryAfterASpill) {
  file_table_test_folder folder;
  txc container;
  // 65526 bytes and a NUL leave 9 free, so the second copy spills while "tiny", needing 5, still
  // fits at offset 65527. The choice is made anew for each piece.
  const std::string big(TXC_MEMORY_STORE - 10, 'b');
  uint32_t reference = 0;
  ASSERT_EQ(container.write_data(big.data(), static_cast<int>(big.size()), &reference), 0);
  EXPECT_EQ(reference, TXC_REF_MEMORY);
  ASSERT_EQ(container.write_data(big.data(), static_cast<int>(big.size()), &reference), 0);
  EXPECT_EQ(reference & TXC_REF_FILE, TXC_REF_FILE);
  ASSERT_EQ(container.write_data("tiny", 4, &reference), 0);
  EXPECT_EQ(reference, TXC_REF_MEMORY | static_cast<uint32_t>(big.size() + 1));
}

TEST(TextContainer, EntriesTakeThePendingData) {
  file_table_test_folder folder;
  txc container;
  txc_entry_s entry{};
  // With nothing pending the entry is still appended, with reference 0. A stored piece never has
  // that reference, since bit 30 or 31 is set.
  EXPECT_EQ(container.add_entry(&entry), 0);
  EXPECT_EQ(container.entry(0).data, 0u);
  EXPECT_EQ(container.entry(0).length, 0);
  container.append_text("Hello", 5);
  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_EQ(container.append_binary(bytes, 3), 0);
  int index = -1;
  // The index comes back both as the result and through the pointer. The three binary bytes are
  // dropped, not kept for a later entry.
  ASSERT_EQ(container.add_entry(&entry, &index), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(container.entry(1).length, 5);  // text wins over binary
  EXPECT_EQ(read_back(container, container.entry(1).data, 5), "Hello");
  EXPECT_FALSE(container.text_pending());
  EXPECT_FALSE(container.binary_pending());
  box_counter boxes;
  // A zero length makes append_binary call mb::internal before it returns the error.
  EXPECT_EQ(container.append_binary(bytes, 0), ERROR_PARAMETER);
  // The dump passes through both forms: entry 0 without data, entry 1 as text read back with its
  // NUL.
  EXPECT_EQ(container.dump(), 0);
}

}  // namespace

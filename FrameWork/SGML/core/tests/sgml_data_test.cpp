// The element data record: slot growth and reuse, heap words read back,
// packing into one block and unpacking, and the guards on heap positions.
#include "FrameWork/SGML/core/sgml_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// The slots are packed: a field is copied out before a check compares it.
TEST(SgmlData, SlotArrayMovesOutOfTheObjectWhenTheSpareSlotIsNeeded) {
  sgml_data d;
  EXPECT_EQ(d.data.parameter_slots, 48);
  EXPECT_EQ(d.data.heap_size, 4096);
  // 47 parameters fill indexes 0 to 46 of the 48 slots in the object, and the array has not moved
  // yet.
  for (uint32_t i = 0; i < 47; ++i) ASSERT_EQ(d.add_parameter(0x30000100u + i, i), static_cast<int>(i));
  EXPECT_EQ(d.data.parameter_memory, nullptr);
  // The 48th parameter would take the last slot in the object, index 47. That one is kept spare,
  // so this call already moves the array to allocated memory and at least doubles it.
  ASSERT_EQ(d.add_parameter(0x30000200u, 99u), 47);
  ASSERT_NE(d.data.parameter_memory, nullptr);
  EXPECT_GE(d.data.parameter_slots, 96);
  // The move must carry the old slots over, each at its old index, because callers hold indexes.
  for (uint32_t i = 0; i < 47; ++i) EXPECT_EQ(uint32_t{d.data.parameters[i].value}, i) << i;
}

// The counts are 16 bits: the slot array stops short of 65,535 instead of
// wrapping the count.
TEST(SgmlData, SlotGrowthStopsAtTheCountsWidth) {
  sgml_data d;
  int last = 0;
  // Each call claims one more slot and returns its index. The limit of 70,000 lies above what 16
  // bits can count, so a count that wrapped would run the loop to its end instead of stopping it
  // with an error.
  for (int i = 0; i < 70000 && last >= 0; ++i) last = sgml_data::get_parameter_last_slot(&d.data);
  EXPECT_EQ(last, ERROR_OVERFLOW);
  EXPECT_GE(d.data.parameter_count, 60000);
  EXPECT_LE(d.data.parameter_count, d.data.parameter_slots);
}

TEST(SgmlData, DeletedSlotsAreReusedButStylePlaceHoldersAreNot) {
  sgml_data d;
  d.add_parameter(0x30000001u, 1u);
  d.add_parameter(0x30000002u, 2u);
  d.add_parameter(0x30000003u, 3u);
  // Slot 0 carries both flags and slot 1 only the deleted one, so the next add must pass over 0
  // and take 1.
  d.data.parameters[0].flags = SGML_PARAM_DELETED | SGML_PARAM_STYLE_PLACE;
  d.data.parameters[1].flags = SGML_PARAM_DELETED;
  EXPECT_EQ(d.add_parameter(0x30000004u, 4u), 1);
  // Reuse clears the old flags; a deleted flag left behind would hide the new parameter.
  EXPECT_EQ(uint32_t{d.data.parameters[1].flags}, 0u);
  // Filling slot 1 again left the count at three, so the next slot claimed at the end is index 3.
  EXPECT_EQ(sgml_data::get_parameter_last_slot(&d.data), 3);
}

TEST(SgmlData, NormalizeDuplicatesKeepsTheLast) {
  sgml_data d;
  d.add_parameter(0x300000ACu, 1u);
  d.add_parameter(0x30000065u, 7u);
  d.add_parameter(0x300000ACu, 2u);
  d.add_parameter(0x300000ACu, 3u);
  // The token sits in slots 0, 2 and 3. The first two are dropped, and the survivor keeps index 3,
  // so the slots are not closed up; the count of 2 covers slots 1 and 3.
  EXPECT_EQ(d.normalize_duplicates(), 2);
  EXPECT_EQ(d.find_parameter(0x300000ACu), 3);
  EXPECT_EQ(d.get_parameter_count(), 2);
}

TEST(SgmlData, CountsLeaveOutTheEmptyTagMarkerOnRequest) {
  sgml_data d;
  d.add_parameter(0x300000ACu, 1u);
  d.add_parameter(SGML_EMPTY_TAG_MARKER);
  d.add_parameter(0x30000065u, 2u);
  EXPECT_EQ(d.get_parameter_count(1), 2);
  EXPECT_EQ(d.get_parameter_count(0), 3);
  EXPECT_EQ(sgml_data::delete_parameter(&d.data, 0x30000065u, 0), 0);
  // A deleted slot no longer matches its token, so the second delete finds nothing.
  EXPECT_EQ(sgml_data::delete_parameter(&d.data, 0x30000065u, 0), ERROR_EOD);
  EXPECT_EQ(d.is_parameter_present(0x30000065u), 0);
}

TEST(SgmlData, UnknownNamesAreFoundByText) {
  sgml_data d;
  ASSERT_GE(d.add_parameter("data-x", "1"), 0);
  ASSERT_GE(d.add_parameter("Data-X", "2"), 0);
  // The lookup minds case: "data-x" in slot 0 is passed over and the exact spelling in slot 1 is
  // found.
  int index = d.find_parameter("Data-X");
  ASSERT_EQ(index, 1);
  char value[32];
  EXPECT_EQ(d.get_string(d.data.parameters[index].value, value, sizeof value), 1);
  EXPECT_STREQ(value, "2");
  EXPECT_EQ(d.find_parameter("data-y"), ERROR_EOD);
}

TEST(SgmlData, HeapWordsReadBack) {
  sgml_data d;
  uint32_t word = 0, value = 0;
  ASSERT_EQ(d.put_pvalue(0xCAFEF00Du, &word), 0);
  EXPECT_EQ(d.get_pvalue(word, &value), 0);
  EXPECT_EQ(value, 0xCAFEF00Du);

  // The closing zero ends the array and is not counted, which gives 7. The size is read from the
  // word alone, without the heap.
  const uint32_t seven[] = {1, 2, 3, 4, 5, 6, 7, 0};
  ASSERT_EQ(d.put_array(seven, &word), 0);
  EXPECT_EQ(sgml_data::get_array_size(word), 7);
  // The mask strips the type and size bits and leaves a byte position. The seventh value lies six
  // 4-byte words further on, at 24.
  EXPECT_EQ(d.get_pvalue((word & SGML_HEAP_POSITION_MASK) + 24, &value), 0);
  EXPECT_EQ(value, 7u);
  // This array has no closing zero, so its length is passed; eight is one more than an array word
  // accepts.
  const uint32_t eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(d.put_array(eight, &word, 8), ERROR_OVERFLOW);

  uint32_t rgb = 0;
  char text[256];
  ASSERT_EQ(d.put_color(0x00336699u, "steelish", &word), 0);
  // The top seven bits tell a colour stored with its text from other heap words.
  EXPECT_EQ(word & 0xFE000000u, SGML_HEAP_COLOR_TEXT);
  EXPECT_EQ(d.get_rgb_color(word, &rgb, text), 0);
  EXPECT_EQ(rgb, 0x336699u);
  EXPECT_STREQ(text, "steelish");
  // A colour held in the word itself has no stored text, so the text is made from the number. The
  // lowest byte is red: 0x112233 becomes "#332211".
  EXPECT_EQ(d.get_rgb_color(0x28112233u, &rgb, text), 0);
  EXPECT_EQ(rgb, 0x112233u);
  EXPECT_STREQ(text, "#332211");
  EXPECT_EQ(d.get_rgb_color(0x38000001u, &rgb, text), 0);
  EXPECT_STREQ(text, "Transparent");
  EXPECT_EQ(rgb, 0xFF000000u);
  EXPECT_EQ(d.get_rgb_color(0x10000000u, &rgb, text), ERROR_EOD);
}

TEST(SgmlData, WordsWithoutTextAndOutsideTheHeap) {
  sgml_data d;
  // The old text in the buffer shows that a failed read empties it.
  char text[64] = "stale";
  EXPECT_EQ(d.get_string(0x08000640u, text, sizeof text), ERROR_EOD);  // a measure
  EXPECT_STREQ(text, "");
  EXPECT_STREQ(d.get_string_pointer(SGML_HEAP_OVERFLOW_MARK), "[overflow]");
  EXPECT_EQ(d.get_string_pointer(0xFFFFFFF5u), nullptr);
  uint32_t value = 0;
  EXPECT_EQ(d.get_pvalue(0x10u, &value), ERROR_RANGE) << "nothing in use yet";
  // A failed read still writes the output, so the 0 set above does not survive.
  EXPECT_EQ(value, 0xD83FFFFFu);
  uint32_t word = 0;
  d.put_pvalue(5, &word);
  EXPECT_EQ(d.get_pvalue(word + 2, &value), ERROR_RANGE) << "a word running past the heap in use";
  // A heap string word into unused heap: the pointer is refused, not read.
  EXPECT_EQ(sgml_data::get_string_length(&d.data, SGML_HEAP_STRING | 0x100), ERROR_CONDITION);
  // Text without a terminator in the heap in use.
  d.data.heap[d.data.heap_last_position++] = 'x';
  // The last byte in use is the "x", with no zero after it. A pointer to it would let string
  // functions run past the heap in use.
  EXPECT_EQ(d.get_string_pointer(SGML_HEAP_STRING | (d.data.heap_last_position - 1)), nullptr);
}

TEST(SgmlData, HeapGrowsAndKeepsPositions) {
  sgml_data d;
  uint32_t first = 0;
  ASSERT_EQ(d.put_string("first", &first), 0);
  // 10,000 characters cannot fit the 4,096 bytes in the object, so this put has to move the heap.
  std::string big(10000, 'b');
  uint32_t word = 0;
  ASSERT_EQ(d.put_string(big.c_str(), &word), 0);
  EXPECT_NE(d.data.heap_memory, nullptr);
  // The word holds a position, not an address, so it stays valid after the move. A pointer fetched
  // before the move would not.
  EXPECT_STREQ(d.get_string_pointer(first), "first");
  EXPECT_EQ(sgml_data::get_string_length(&d.data, word), 10000);
  EXPECT_EQ(sgml_data::set_heap_last_position(&d.data, d.data.heap_size - 1), ERROR_RANGE);
  // Six bytes hold "first" and its closing zero; cutting back to there gives up the long string.
  EXPECT_EQ(sgml_data::set_heap_last_position(&d.data, 6), 0);
  EXPECT_EQ(sgml_data::get_heap_size(&d.data), 6);
}

TEST(SgmlData, PackedCopyIsOneMovableBlockThatCannotGrow) {
  sgml_data d;
  d.data.element = 0x10000001u;
  uint32_t word = 0;
  // 99 characters and the closing zero take 100 heap bytes. The other 130 of the 230 are the
  // record's header and its three slots.
  std::string hundred(99, 'h');
  ASSERT_EQ(d.put_string(hundred.c_str(), &word), 0);
  d.add_parameter(0x300000ACu, word);
  d.add_parameter(0x30000065u, 5u);
  d.add_parameter(0x300000D0u, 6u);
  ASSERT_EQ(sgml_data::get_required_size(&d.data), 230);
  std::vector<unsigned char> block(230);
  ASSERT_EQ(d.sgml_data_copy(nullptr, reinterpret_cast<sgml_data_s*>(block.data()), 0), 230);
  std::vector<unsigned char> moved(block);  // the block read in place elsewhere
  sgml_data_s* packed = reinterpret_cast<sgml_data_s*>(moved.data());
  // The block is a bare record without an object around it, so the static functions that take a
  // record are used.
  int href = sgml_data::find_parameter(packed, 0x300000ACu, 0);
  ASSERT_EQ(href, 0);
  EXPECT_EQ(std::string(sgml_data::get_string_pointer(packed, packed->parameters[href].value)), hundred);
  // The block is cut to the exact size, with no spare slot or heap byte. Both adds must fail
  // instead of writing past its end.
  EXPECT_EQ(sgml_data::add_parameter(packed, 0x30000100u, 1u), ERROR_OVERFLOW);
  EXPECT_EQ(sgml_data::put_string(packed, "more", &word), ERROR_OVERFLOW);
}

TEST(SgmlData, UnpackingDropsDeletedSlotsAndKeepsHeapWords) {
  sgml_data source;
  uint32_t a = 0, b = 0;
  source.put_string("alpha", &a);
  source.put_string("beta", &b);
  source.add_parameter(0x30000001u, 1u);
  source.add_parameter(0x30000002u, a);
  source.add_parameter(0x30000003u, 3u);
  source.add_parameter(0x30000004u, b);
  source.data.parameters[0].flags |= SGML_PARAM_DELETED;
  source.data.parameters[2].flags |= SGML_PARAM_DELETED;
  source.data.flags = 0x4006;
  sgml_data target;
  ASSERT_EQ(target.copy_in_element_data(&source), 0);
  // Unpacking drops the low bits of 0x4006 and keeps 0x4000, the reverse of clear_data, which
  // keeps the low bits.
  EXPECT_EQ(target.data.flags, 0x4000);
  // The live slots 1 and 3 close up to 0 and 1 in their old order, so indexes into the source do
  // not hold for the target.
  EXPECT_EQ(uint32_t{target.data.parameters[0].token}, 0x30000002u);
  EXPECT_EQ(uint32_t{target.data.parameters[1].token}, 0x30000004u);
  EXPECT_EQ(target.get_parameter_count(), 2);
  // The slot values were not rewritten, so the text must lie at the same positions in the target's
  // own heap.
  EXPECT_STREQ(target.get_string_pointer(target.data.parameters[0].value), "alpha");
  EXPECT_STREQ(target.get_string_pointer(target.data.parameters[1].value), "beta");
  EXPECT_EQ(target.sgml_data_copy(nullptr, nullptr, 1), ERROR_PARAMETER);
}

TEST(SgmlData, ClearKeepsBuffersAndTheLowFlags) {
  sgml_data d;
  d.data.element = 0x10000001u;
  d.add_parameter(0x30000001u, 1u);
  uint32_t word = 0;
  d.put_string("x", &word);
  d.data.flags = 0x400F;
  d.clear_data();
  EXPECT_EQ(d.data.element, 0u);
  EXPECT_EQ(d.data.parameter_count, 0);
  EXPECT_EQ(d.data.heap_last_position, 0);
  // Of 0x400F only the low four bits stay.
  EXPECT_EQ(d.data.flags, 0x000F);
  EXPECT_EQ(d.data.parameter_slots, 48);
}

}  // namespace

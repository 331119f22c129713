// The accelerator table "MainAccels": its size, each modifier group's size,
// no chord twice, and what every group's keys send.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "Applications/IDE/main_accels.h"

namespace {

using win::FALT;
using win::FCONTROL;
using win::FSHIFT;
using win::FVIRTKEY;

// Short names so that the tables below read as chords. FVIRTKEY is left out, because
// table_by_chord takes it off each entry.
constexpr BYTE S = FSHIFT, C = FCONTROL, A = FALT;

// Maps each chord, its modifiers and key, to the id it sends. The entry for Ctrl+C becomes {C,
// 'C'} with 11009.
std::map<std::pair<BYTE, WORD>, WORD> table_by_chord() {
  std::map<std::pair<BYTE, WORD>, WORD> by_chord;
  for (const win::ACCEL& entry : ide::main_accel_entries()) {
    EXPECT_TRUE(entry.fVirt & FVIRTKEY) << "key " << entry.key;
    // emplace refuses a chord that is already there, so its second value tells of a duplicate. The
    // first entry stays in the map and the loop goes on, so one run reports every duplicate.
    EXPECT_TRUE(by_chord.emplace(std::make_pair(static_cast<BYTE>(entry.fVirt & ~FVIRTKEY), entry.key), entry.cmd).second)
        << "a chord stands twice: key " << entry.key << " modifiers " << int(entry.fVirt);
  }
  return by_chord;
}

TEST(IdeMainAccels, EveryGroupHasItsEntries) {
  auto by_chord = table_by_chord();
  // Compares the raw entries, duplicates included, while the groups below are counted from the
  // map, where a chord stands once.
  EXPECT_EQ(ide::main_accel_entries().size(), ide::MAIN_ACCELS_COUNT);
  std::map<BYTE, int> per_group;
  for (const auto& [chord, id] : by_chord) per_group[chord.first]++;
  // The eight groups add up to 239. Comparing whole maps also fails on a modifier group that is
  // not listed here.
  const std::map<BYTE, int> expected = {{0, 12},      {S, 15},      {C, 58},          {S | C, 57},
                                        {A, 18},      {S | A, 42},  {C | A, 32},      {S | C | A, 5}};
  EXPECT_EQ(per_group, expected);
}

// Keys in letter, digit or function-key order and the first id they send;
// the ids rise by one with the key unless the chord is listed below.
struct run_case {
  // With 'A', 26 and 16111 under Ctrl, the key 'D' is three on and sends 16114. A listed chord
  // still uses up its number: 'C' sends 11009, and 16113 is skipped.
  BYTE modifiers;
  WORD first_key;
  int count;
  int first_id;
};

struct chord_case {
  BYTE modifiers;
  WORD key;
  int id;
};

TEST(IdeMainAccels, KeysSendTheirQuickKeyOrFunction) {
  auto by_chord = table_by_chord();
  // Holds both the exceptions to the runs and keys outside them. Plain 0x72 would send 16013 by
  // its run but sends 11020, while Shift with 0x0D is in no run at all.
  const chord_case functions[] = {
      {0, 0x72, 11020},      {0, 0x73, 11088},      {S, 0x71, 12402},      {S, 0x0D, 16232},
      {S, 0x2E, 11016},      {S, 0x2D, 11042},      {C, 'C', 11009},       {C, 'F', 11018},
      {C, 'H', 11089},       {C, 'N', 11251},       {C, 'O', 11302},       {C, 'P', 11322},
      {C, 'S', 11342},       {C, 'V', 11042},       {C, 'W', 11205},       {C, 'X', 11016},
      {C, 'Y', 11087},       {C, 'Z', 11121},       {C, 0x71, 12403},      {C, 0x73, 11205},
      {C, 0x08, 16235},      {C, 0x0D, 16236},      {C, 0x20, 16237},      {C, 0x21, 16302},
      {C, 0x22, 16312},      {C, 0x2D, 11009},      {C, 0x6D, 16341},      {C, 0xBD, 16342},
      {C, 0x6B, 16343},      {C, 0xBB, 16344},      {S | C, 'G', 11627},   {S | C, 'O', 11305},
      {S | C, 'U', 11321},   {S | C, 'V', 11080},   {S | C, '0', 16080},   {S | C, '1', 11241},
      {S | C, '2', 11243},   {S | C, '6', 11247},   {S | C, '7', 16087},   {S | C, '9', 16089},
      {S | C, 0x71, 12401},  {S | C, 0x08, 16241},  {S | C, 0xBC, 16251},  {S | C, 0xBE, 16252},
      {S | C, 0xBB, 16348},  {A, 0x08, 16245},      {A, 0x0D, 16246},      {A, 0x21, 11311},
      {A, 0x22, 11308},      {A, 0x28, 16321},      {A, 0x26, 16324},      {S | A, 'J', 16170},
      {S | A, 0x21, 11311},  {S | A, 0x22, 11308},  {S | A, 0x25, 16327},  {C | A, 'N', 11253},
      {C | A, 0x21, 16305},  {C | A, 0x22, 16315},  {C | A, 0x27, 16333},  {S | C | A, 'F', 11021},
      {S | C | A, 0x28, 16336}, {S | C | A, 0x26, 16339},
  };
  // Filled by the first loop and read by the second, so the functions have to be checked before
  // the runs.
  std::set<std::pair<BYTE, WORD>> listed;
  for (const chord_case& c : functions) {
    listed.insert({c.modifiers, c.key});
    auto found = by_chord.find({c.modifiers, c.key});
    // Stops the test here, since the next line would read through the end iterator.
    ASSERT_NE(found, by_chord.end()) << "key " << c.key << " modifiers " << int(c.modifiers);
    EXPECT_EQ(found->second, c.id) << "key " << c.key << " modifiers " << int(c.modifiers);
  }
  const run_case runs[] = {
      {0, 0x70, 12, 16011}, {S, 0x70, 12, 16025},     {C, 'A', 26, 16111},     {C, '0', 10, 16070},
      {C, 0x70, 12, 16041}, {S | C, 'A', 26, 16141},  {S | C, 0x70, 12, 16055}, {A, '0', 10, 16090},
      {S | A, 'A', 26, 16171}, {S | A, '0', 10, 16100}, {C | A, 'A', 26, 16201},
  };
  for (const run_case& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      const std::pair<BYTE, WORD> chord{run.modifiers, static_cast<WORD>(run.first_key + i)};
      // The check above has already compared this chord with its own id, and the run's number
      // would be wrong for it.
      if (listed.count(chord)) continue;
      auto found = by_chord.find(chord);
      ASSERT_NE(found, by_chord.end()) << "key " << chord.second << " modifiers " << int(chord.first);
      EXPECT_EQ(found->second, run.first_id + i) << "key " << chord.second << " modifiers " << int(chord.first);
    }
  }
}

TEST(IdeMainAccels, TheTableLoadsAsTheFramesAccelerators) {
  win::HACCEL table = ide::load_main_accelerators();
  ASSERT_NE(table, nullptr);
  // With no buffer to copy into, the call returns the number of entries in the table.
  EXPECT_EQ(win::CopyAcceleratorTableA(table, nullptr, 0), static_cast<int>(ide::MAIN_ACCELS_COUNT));
  win::DestroyAcceleratorTable(table);
}

}  // namespace

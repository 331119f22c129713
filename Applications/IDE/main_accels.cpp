// "MainAccels" as data: runs of keys that send consecutive ids, and the
// chords that send a function of their own in place of the run's id.
#include "Applications/IDE/main_accels.h"

#include <cstdint>

namespace ide {

namespace {

using win::ACCEL;

constexpr BYTE V = win::FVIRTKEY;
constexpr BYTE S = win::FSHIFT, C = win::FCONTROL, A = win::FALT;

// Virtual keys named by the table.
enum : WORD {
  K_BACK = 0x08, K_RETURN = 0x0D, K_SPACE = 0x20, K_PRIOR = 0x21, K_NEXT = 0x22, K_LEFT = 0x25, K_UP = 0x26,
  K_RIGHT = 0x27, K_DOWN = 0x28, K_INSERT = 0x2D, K_DELETE = 0x2E, K_0 = 0x30, K_A = 0x41, K_ADD = 0x6B,
  K_SUBTRACT = 0x6D, K_F1 = 0x70, K_PLUS = 0xBB, K_COMMA = 0xBC, K_MINUS = 0xBD, K_PERIOD = 0xBE,
};

// `count` keys from `first_key` sending ids from `first_id` on.
struct key_run {
  BYTE modifiers;
  WORD first_key;
  int count;
  WORD first_id;
};

struct chord {
  BYTE modifiers;
  WORD key;
  WORD id;
};

const key_run accel_runs[] = {
    {0, K_F1, 12, 16011},
    {S, K_F1, 12, 16025},
    {C, K_A, 26, 16111},     {C, K_0, 10, 16070},     {C, K_F1, 12, 16041},
    {S | C, K_A, 26, 16141}, {S | C, K_0, 10, 16080}, {S | C, K_F1, 12, 16055},
    {A, K_0, 10, 16090},
    {S | A, K_A, 26, 16171}, {S | A, K_0, 10, 16100},
    {C | A, K_A, 26, 16201},
};

// Chords outside the runs, and those that replace a run's id.
const chord accel_chords[] = {
    // No modifier.
    {0, K_F1 + 2, 11020}, {0, K_F1 + 3, 11088},
    // Shift.
    {S, K_F1 + 1, 12402}, {S, K_RETURN, 16232}, {S, K_DELETE, 11016}, {S, K_INSERT, 11042},
    // Ctrl.
    {C, 'C', 11009}, {C, 'F', 11018}, {C, 'H', 11089}, {C, 'N', 11251}, {C, 'O', 11302}, {C, 'P', 11322},
    {C, 'S', 11342}, {C, 'V', 11042}, {C, 'W', 11205}, {C, 'X', 11016}, {C, 'Y', 11087}, {C, 'Z', 11121},
    {C, K_F1 + 1, 12403}, {C, K_F1 + 3, 11205},
    {C, K_BACK, 16235}, {C, K_RETURN, 16236}, {C, K_SPACE, 16237}, {C, K_PRIOR, 16302}, {C, K_NEXT, 16312},
    {C, K_INSERT, 11009}, {C, K_SUBTRACT, 16341}, {C, K_MINUS, 16342}, {C, K_ADD, 16343}, {C, K_PLUS, 16344},
    // Shift+Ctrl.
    {S | C, 'G', 11627}, {S | C, 'O', 11305}, {S | C, 'U', 11321}, {S | C, 'V', 11080},
    {S | C, '1', 11241}, {S | C, '2', 11243}, {S | C, '3', 11244}, {S | C, '4', 11245}, {S | C, '5', 11246},
    {S | C, '6', 11247}, {S | C, '7', 16087}, {S | C, '8', 16088}, {S | C, '9', 16089},
    {S | C, K_F1 + 1, 12401},
    {S | C, K_BACK, 16241}, {S | C, K_RETURN, 16242}, {S | C, K_SPACE, 16243}, {S | C, K_COMMA, 16251},
    {S | C, K_PERIOD, 16252}, {S | C, K_SUBTRACT, 16345}, {S | C, K_MINUS, 16346}, {S | C, K_ADD, 16347},
    {S | C, K_PLUS, 16348},
    // Alt.
    {A, K_BACK, 16245}, {A, K_RETURN, 16246}, {A, K_PRIOR, 11311}, {A, K_NEXT, 11308},
    {A, K_DOWN, 16321}, {A, K_LEFT, 16322}, {A, K_RIGHT, 16323}, {A, K_UP, 16324},
    // Shift+Alt: J sends 16170, not its run's 16180.
    {S | A, 'J', 16170}, {S | A, K_PRIOR, 11311}, {S | A, K_NEXT, 11308},
    {S | A, K_DOWN, 16326}, {S | A, K_LEFT, 16327}, {S | A, K_RIGHT, 16328}, {S | A, K_UP, 16329},
    // Ctrl+Alt.
    {C | A, 'N', 11253}, {C | A, K_PRIOR, 16305}, {C | A, K_NEXT, 16315},
    {C | A, K_DOWN, 16331}, {C | A, K_LEFT, 16332}, {C | A, K_RIGHT, 16333}, {C | A, K_UP, 16334},
    // Shift+Ctrl+Alt.
    {S | C | A, 'F', 11021},
    {S | C | A, K_DOWN, 16336}, {S | C | A, K_LEFT, 16337}, {S | C | A, K_RIGHT, 16338}, {S | C | A, K_UP, 16339},
};

}  // namespace

std::vector<ACCEL> main_accel_entries() {
  std::vector<ACCEL> entries;
  entries.reserve(MAIN_ACCELS_COUNT);
  auto place = [&entries](BYTE modifiers, WORD key, WORD id) {
    for (ACCEL& entry : entries) {
      if (entry.fVirt == (V | modifiers) && entry.key == key) {
        entry.cmd = id;
        return;
      }
    }
    entries.push_back(ACCEL{static_cast<BYTE>(V | modifiers), key, id});
  };
  for (const key_run& run : accel_runs)
    for (int i = 0; i < run.count; ++i)
      place(run.modifiers, static_cast<WORD>(run.first_key + i), static_cast<WORD>(run.first_id + i));
  for (const chord& c : accel_chords) place(c.modifiers, c.key, c.id);
  return entries;
}

win::HACCEL load_main_accelerators() {
  std::vector<ACCEL> entries = main_accel_entries();
  return win::CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

}  // namespace ide

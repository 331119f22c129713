// The symbol sets (1500, 1700 and 2000) and the symbol dialog's group lists
// (1200, 1205 and 1210): a string table of the library of its own, made by
// tools/symbol_sets.py.
#pragma once

// The entry `id`, or null when the table has none.
const char* symbol_sets_string(int id);

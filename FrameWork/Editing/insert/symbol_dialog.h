// The symbol dialog of the symbol command (symbol_dialog.cpp).
#pragma once
#include <cstdint>

class editing;

// What the dialog confirmed: the symbol's code, its entity (a numeric
// reference when it has no name) and the font ("" for the default).
struct symbol_choice_s {
  uint16_t code;
  char entity[16];
  char font[64];
};

// Runs "HTMLInsertSymbol01Dlg" starting from the font in force at the caret.
// 0 with the choice, or the dialog's negative answer (ERROR_CANCEL).
int run_symbol_dialog(editing* tool, const char* font_in_force, symbol_choice_s* choice);

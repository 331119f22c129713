#include "Applications/IDE/exit_table.h"

namespace ide {

const exit_line initialize_exit_lines[11] = {
    {INIT_DLL_CHAIN_1, ">> Exit: DLL Init #1 - 0x%08X"},
    {INIT_DLL_CHAIN_2, ">> Exit: DLL Init #2 - 0x%08X"},
    // The third chain logs the second chain's text.
    {INIT_DLL_CHAIN_3, ">> Exit: DLL Init #2 - 0x%08X"},
    {INIT_VERSIONS, ">> Exit: Initialization Error #07, 0x%08X"},
    {INIT_ICONS, ">> Exit: Initialization Error #03"},
    {INIT_COMMAND_LINE, ">> Exit: Command Line #1 0x%08X"},
    {INIT_COMMAND_LINE, ">> Exit: Command Line #2 0x%08X"},
    {INIT_START_MODE, ">> Exit: Command Line #3 0x%08X"},
    {INIT_HANDED_OVER, ">> Exit: Command Line #4"},
    {0xC8000000u, ">> Exit: Initialization Error #01"},
    // The edit manager's own code is the result.
    {0, ">> Exit: Initialization Error #02, 0x%08X"},
};

int exit_status_of_initialize(int result) {
  if (result == INIT_HANDED_OVER) return EXIT_HANDED_OVER;
  return result < 0 ? 1 : 0;
}

}  // namespace ide

// The program's own string table: its titles and the messages of start-up.
#include <algorithm>
#include <iterator>

#include "Applications/IDE/ide_host.h"
#include "FrameWork/Support/core/string_table.h"

namespace ide {

namespace {

struct ide_string {
  int id;
  const char* text;
};

// Sorted by id.
const ide_string ide_strings[] = {
    {20000, "Cadrel IDE"},
    {20001, "Cadrel IDE 1.6b"},
    {30201, "|S||One or more underying DLL versions do not match. The application will terminate.|Run the "
            "\"updater.exe\" program in the application folder. If the problem persists, contact technical support."},
    {30202, "|X||One or more underying DLL letter versions do not match.|The application will be allowed to "
            "continue to open. There may be operational issues.\r\n\r\nRun the \"updater.exe\" program in the "
            "application folder. If the problem persists, contact technical support."},
    {30231, "|X||Unable to load application settings (%08X).|Make sure your program is installed correctly and "
            "you have proper access rights to %appdata%.\r\n\r\nYour setting will be reset to program defaults."},
    {30232, "|X||Unable to load application settings: %s.|Make sure your program is installed correctly and you "
            "have proper access rights to %appdata%.\r\n\r\nYour setting will be reset to program defaults."},
    {30271, "|S||Unable to access resource '%s'.\r\rError 0x%08X.|This failure will keep the application from "
            "starting up.\r\n\r\nCheck with your system administrator if the problem persists or contact "
            "Technical Support."},
    {30272, "|S||Errors in resource '%s'.|Check the application log for details.\r\n\r\nThis failure will keep "
            "the application from starting up. Check with your system administrator if the problem persists or "
            "contact Technical Support."},
};

const char ide_module_mark = 0;

}  // namespace

HINSTANCE module() { return const_cast<char*>(&ide_module_mark); }

const char* load_string(int id) {
  auto it = std::lower_bound(std::begin(ide_strings), std::end(ide_strings), id,
                             [](const ide_string& s, int key) { return s.id < key; });
  return it != std::end(ide_strings) && it->id == id ? it->text : nullptr;
}

void register_strings() { support::register_string_table(module(), load_string); }

}  // namespace ide

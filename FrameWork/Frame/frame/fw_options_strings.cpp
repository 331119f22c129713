// The string-table entries of the frame's option pages: their two
// messages, the drop-down lists and the body of the test message.
#include "FrameWork/Support/core/string_table.h"

namespace {

// Keeps the option pages' texts in one table keyed by id and hands them out through a single
// look-up, so a page needs just the number. The ids have gaps between and within the groups, so an
// id is a key to search for and can't serve as an array index.
const support::string_table_entry option_strings[] = {
    {1121, "|X||Select a journal limit."},
    {1122, "|I||File sharing changes will not apply to currently open files."},
    {1200, "Share Read (lock write, browsers can share)"},
    {1201, "No Sharing (exclusive lock read/write)"},
    {1202, "No Lock (files can be altered by other programs)"},
    {1205, "Backup With Journal (nnn.bak)"},
    {1206, "Single Backup File (.bak)"},
    {1207, "No Backup"},
    {1210, "2 files"},
    {1211, "3 files"},
    {1212, "4 files"},
    {1213, "5 files"},
    {1214, "6 files"},
    {1215, "7 files"},
    {1216, "8 files"},
    {1217, "9 files"},
    {1218, "10 files"},
    {1219, "11 files"},
    {1220, "12 files"},
    {1221, "13 files"},
    {1222, "14 files"},
    {1223, "15 files"},
    {1250, "(Not Enabled)"},
    {1251, "SMTP"},
    {1260, "25"},
    {1301, "<html><body><p align=\"center\"><b>Send Mail Service Test</b></p><p>Test Email Message</p></body></html>"},
};

}  // namespace

// In the run from 1210 to 1223 the file count is the id less 1208, so 1213 gives "5 files".
const char* fw_options_string(int id) { return support::find_table_string(option_strings, id); }

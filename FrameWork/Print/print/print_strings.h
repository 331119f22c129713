// The print library's string table: its messages, the paper table, the
// header code descriptions and the PDF actions, served under the library's
// module handle.
#pragma once
#include "Platform/win_types.h"

namespace print_strings {

constexpr int PAPER_NAME_BASE = 7500;
constexpr int PAPER_SIZE_BASE = 7600;
constexpr int PAPER_SOURCE_BASE = 7700;
constexpr int HEAD_CODE_BASE = 7800;
constexpr int PDF_ACTION_BASE = 7850;

// Message ids.
constexpr int MSG_START_DOC_FAILED = 7011;
constexpr int MSG_SELECT_RANGE = 7020;
constexpr int MSG_BAD_RANGE = 7021;
constexpr int MSG_PDF_ACCESS = 7022;
constexpr int MSG_PDF_NOT_QUALIFIED = 7023;
constexpr int MSG_SELECT_VALUE = 7025;
constexpr int MSG_REMOTE_SERVER = 7012;
constexpr int MSG_JOB_CANCELLED = 7015;
constexpr int MSG_PAGE_NOT_IN_RANGE = 7016;
constexpr int MSG_PRINTER_ACCESS_DENIED = 7031;
constexpr int MSG_PRINTER_SERVER_UNAVAILABLE = 7032;
constexpr int MSG_PRINTER_OPEN_FAILED = 7033;
constexpr int MSG_BAD_HEAD_CODE = 7041;
constexpr int MSG_HEAD_HTML_ERRORS = 7043;
constexpr int MSG_BAD_PAPER_SIZE = 7051;
constexpr int MSG_NO_PAGES_PRINTED = 7062;
constexpr int MSG_VIEWER_OPEN_FAILED = 7071;
constexpr int MSG_NO_DEFAULT_PRINTER = 7072;
constexpr int MSG_SEND_NOT_SAVED = 7081;
constexpr int MSG_SEND_SHARE_MODE = 7082;
constexpr int MSG_SEND_OBJECT_WINDOW = 7083;

// The entry with this id, or null.
const char* text(int id);
// Paper names, sizes and sources (print_paper_table.cpp).
const char* paper_text(int id);
// The library's module handle, under which the table is registered.
HINSTANCE module();
// Registers the table (and the library's HTML resources) once.
void register_tables();

}  // namespace print_strings

// Names of the character encodings that documents may declare, by index;
// the index is what charencoding hands around.
#include "FrameWork/Support/strings/unicode_tables.h"

namespace unicode::tables {

const char* const encoding_names[] = {
    "Not Specified", "ANSI",         "ASCII",        "UTF-8",        "UTF-16",       "ISO-8859-1",
    "ISO-8859-2",    "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",
    "ISO-8859-8",    "ISO-8859-9",   "ISO-8859-10",  "ISO-8859-11",  "ISO-8859-13",  "ISO-8859-14",
    "ISO-8859-15",   "ISO-8859-16",  "Windows-37",   "Windows-437",  "Windows-1250", "Windows-1251",
    "Windows-1252",  "Windows-1253", "Windows-1254", "Windows-1255", "Windows-1256", "Windows-1257",
    "Windows-1258",  "KOI8-R",       "Base64",
};

const int encoding_name_count = sizeof(encoding_names) / sizeof(encoding_names[0]);

}  // namespace unicode::tables

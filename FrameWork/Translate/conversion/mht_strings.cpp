// The messages of the web-archive conversion, each beginning with its kind
// between bars, as the message boxes read them.
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Translate/conversion/mht_to_html.h"

namespace {

// Sorted by id.
const support::string_table_entry mht_table[] = {
    {1121, "|I||%d files extracted."},
    {1122, "|X||Error extacting file %s"},
    {1123, "|X||Error %08X extacting file %s"},
};

}  // namespace

namespace mht_strings {

const char* text(int id) { return support::find_table_string(mht_table, id); }

}  // namespace mht_strings

// Detail texts of the parameter readers' errors.
#include "FrameWork/Support/script/script_call_table.h"

namespace sp_details {

// The three texts fill missing, wrong_type and out_of_range in that order. In the two string sets
// the last one is a printf format: its %d takes the character limit, so whoever prints it has to
// pass one int.
const sp_detail_s astring = {"expected ANSI string", "must be compatible ANSI string", "maximum of %d characters"};
const sp_detail_s wstring = {"expected 16-bit (Unicode) wstring", "must be compatible wide string",
                             "maximum of %d characters"};
// The range texts from here to int32 hold no conversion, so they need no argument, unlike those of
// the two string sets above.
const sp_detail_s byte = {"expected char/byte value", "must be compatible byte/char", "overflow on char/byte value"};
const sp_detail_s word = {"expected word value", "must be compatible integer (word)", "overflow on word value"};
const sp_detail_s dword = {"expected dword value", "must be compatible integer (dword)", "overflow on dword value"};
const sp_detail_s int32 = {"expected int value", "must be compatible integer (int)", "overflow on int value"};
// No range text: a null third member tells the error writer that this reader has no range to
// report.
const sp_detail_s int64 = {"expected int value", "must be compatible integer (long)", nullptr};
const sp_detail_s qword = {"expected int value", "must be compatible integer (qword)", nullptr};
const sp_detail_s real = {"expected float value", "must be compatible float", nullptr};
const sp_detail_s handle = {"expected handle value", "must be compatible HANDLE", nullptr};
const sp_detail_s filetime = {"expected log/qword value", "must be compatible qword", nullptr};
const sp_detail_s any_string = {"expected a string or wstring", "must be 8- or 16-bit string", nullptr};
const sp_detail_s as_astring = {"expected ANSI string", "must be compatible 8-bit (ANSI) string", nullptr};
const sp_detail_s as_wstring = {"expected 16-bit (Unicode) wstring", "must be compatible 16-bit (Unicode) wstring",
                                nullptr};
// Both cases share one text, so a missing argument and an argument that is no variable read alike.
const sp_detail_s variable = {"expected variable", "expected variable", nullptr};
const sp_detail_s forced = {"expected value", "array not allowed", nullptr};

}  // namespace sp_details

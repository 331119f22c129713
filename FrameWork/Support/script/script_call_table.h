// The detail texts that parameter readers put after "Parameter n, " in the
// extended error text, one set per kind of reader.
#pragma once

struct sp_detail_s {
  const char* missing;
  const char* wrong_type;
  const char* out_of_range;  // null when the reader has no range
};

namespace sp_details {
extern const sp_detail_s astring, wstring, byte, word, dword, int32, int64, qword, real, handle, filetime;
extern const sp_detail_s any_string, as_astring, as_wstring, variable, forced;
}  // namespace sp_details

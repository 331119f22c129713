// The EDGAR rule tables, shared by the checks and their data file.
#pragma once

namespace file::edgar {

extern const char* const document_extensions[];
extern const char* const link_extensions[];
extern const char archive_prefix[];
extern const char default_host[];

extern const char msg_length[], msg_first[], msg_first_strict[], msg_character[], msg_upper[], msg_periods[],
    msg_dashes[], msg_underbars[], msg_extension[];
extern const char msg_scheme[], msg_host[], msg_path[], msg_archive[], msg_index[], msg_noncompliant[],
    msg_incomplete[], msg_composite[], msg_file_type[];

}  // namespace file::edgar

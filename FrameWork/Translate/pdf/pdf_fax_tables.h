// The code tables of the CCITT fax decoder, each ended by a null code.
#pragma once

namespace pdf_fax {

// Kinds of a matched code.
constexpr int FAX_TERMINATING = 1;
constexpr int FAX_MAKE_UP = 2;
constexpr int FAX_END_OF_LINE = 3;
constexpr int FAX_EXTENSION = 4;
// The value that stands for the end-of-line code.
constexpr int FAX_EOL_VALUE = 8192;

struct fax_code {
  const char* bits;  // the code's bits, first bit first
  int value;
  int kind;
};

extern const fax_code white_codes[];
extern const fax_code black_codes[];
// The extended make-up codes of both colours, then the end-of-line code.
extern const fax_code extended_codes[];
extern const fax_code mode_codes[];
extern const fax_code extension_code;

}  // namespace pdf_fax

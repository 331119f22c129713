// The size suffixes and byte-unit words that scripts, settings and listings
// read and write.
#include "FrameWork/Support/strings/xstring_unit_words_data.h"

namespace xString::unit_words {

const size_suffix size_suffixes[] = {
    {"%", 1},           {"bytes", 1},       {"k", 1ull << 10},  {"kb", 1ull << 10}, {"m", 1ull << 20},
    {"mb", 1ull << 20}, {"g", 1ull << 30},  {"gb", 1ull << 30}, {"t", 1ull << 40},  {"tb", 1ull << 40},
};
const int size_suffix_count = sizeof size_suffixes / sizeof size_suffixes[0];

const char* const byte_words[3] = {"bytes", "Bytes", "BYTES"};
const char* const kilobyte_words[3] = {"kb", "Kb", "KB"};
const char* const megabyte_words[3] = {"mb", "Mb", "MB"};
const char* const gigabyte_words[3] = {"gb", "Gb", "GB"};
const char* const terabyte_words[3] = {"tb", "Tb", "TB"};

}  // namespace xString::unit_words

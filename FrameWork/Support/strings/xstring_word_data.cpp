// The words that stand for true and false in settings and forms, and the
// ways plain text and markup write a check box.
#include "FrameWork/Support/strings/xstring_word_data.h"

namespace xString::detail {

const char* const true_words[] = {"true", "yes", "y", "x", "[x]", "|x|", "/x/", "T", nullptr};

const char* const false_words[] = {"false", "no", "n",   "[ ]", "[_]", "| |", "|_|",
                                   "( )",   "(_)", "/ /", "/_/", "F",   nullptr};

const char* const unchecked_box_words[] = {
    "[]",      "[_]",      "[ ]",      "| |",      "/ /",       "o",       "\xA8",     "&uml;",   "&#168;",
    "&#xa8;",  "&#9744;",  "&#x2610;", "&#8419;",  "&#x20E3;",  "&#9723;", "&#x25FB;", nullptr};

const char* const checked_box_words[] = {"[X]",     "|X|",     "/X/",      "x",        "&#120;",
                                         "&#x78;",  "&#253;",  "&#xFD;",   "&#9745;",  "&#9746;",
                                         "&#x2611;", "&#x2612;", nullptr};

const wchar16 unchecked_box_chars[] = {0x2610, 0x20E3, 0x25FB, 0};
const wchar16 checked_box_chars[] = {0x2611, 0x2612, 0};

}  // namespace xString::detail

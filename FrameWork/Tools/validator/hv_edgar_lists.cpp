// The EDGAR lists of the validator.
#include "FrameWork/Tools/validator/hv_edgar_lists.h"

namespace hv_edgar_lists {

// Holds the names and words that the EDGAR checks compare against, as arrays that end in a null
// pointer, which the search loops need in order to stop. Element and attribute names are matched
// whole, the word lists anywhere inside a value, both without regard to case.
const char* const edgar_html_elements[] = {
    "A",      "ADDRESS", "B",     "BASEFONT", "BIG",    "BLOCKQUOTE", "BODY",    "BR",     "CAPTION", "CENTER",
    "CITE",   "CODE",    "DD",    "DFN",      "DIR",    "DIV",        "DL",      "DT",     "EM",      "FONT",
    "H1",     "H2",      "H3",    "H4",       "H5",     "H6",         "HEAD",    "HR",     "HTML",    "I",
    "IMG",    "KBD",     "LI",    "LISTING",  "MENU",   "META",       "OL",      "P",      "PLAINTEXT", "PRE",
    "SAMP",   "SMALL",   "STRIKE", "STRONG",  "SUB",    "SUP",        "TITLE",   "TABLE",  "TD",      "TH",
    "TR",     "TT",      "U",     "UL",       "VAR",    "XMP",        "CCC",     "CIK",    "MODULE",  "NAME",
    "PAGE",   "R",       "SEGMENT", nullptr};

// Used in mode 7. It has SPAN, TBODY, THEAD and TFOOT, which the HTML list lacks, and leaves out
// FONT, U and R among others.
const char* const ixbrl_elements[] = {
    "A",    "ADDRESS", "B",     "BASEFONT", "BIG",   "BLOCKQUOTE", "BODY",  "BR",    "CAPTION", "CENTER", "CODE",
    "DFN",  "DIV",     "DL",    "DT",       "EM",    "H1",         "H2",    "H3",    "H4",      "H5",     "H6",
    "HEAD", "HR",      "HTML",  "I",        "IMG",   "KBD",        "LI",    "META",  "OL",      "P",      "PRE",
    "SAMP", "SMALL",   "SPAN",  "STRONG",   "SUB",   "SUP",        "TABLE", "TBODY", "TD",      "TFOOT",  "THEAD",
    "TH",   "TITLE",   "TR",    "TT",       "UL",    "VAR",        nullptr};

// Applied to attributes the element allows; START is let through on OL and LI by the calling code.
const char* const edgar_html_prohibited_attributes[] = {"LOOP",       "START",  "CONTROLS", "BACKGROUND",
                                                        "HTTP-EQUIV", "TARGET", nullptr};

const char* const ixbrl_prohibited_attributes[] = {"ALINK", "BACKGROUND", "BGCOLOR", "CONTROLS", "CLEAR",
                                                   "COLOR", "COMPACT",    "LANG",    "LINK",     "LOOP",
                                                   "NOSHADE", "NOWRAP",   "PROMPT",  "SIZE",     "START",
                                                   "TARGET",  "TEXT",     "TYPE",    "VLINK",    nullptr};

// A name added to edgar_html_prohibited_attributes but not here would be reported as undefined,
// not prohibited, on elements that do not allow it.
const char* const prohibited_attribute_names[] = {"DYNSRC", "LOOP",       "LOOPDELAY", "START",
                                                  "CONTROLS", "BACKGROUND", "HTTP-EQUIV", "TARGET", nullptr};

// The position of a word is part of the result of hv_is_edgar_prohibited_value and is used to
// fetch it for the message.
const char* const prohibited_anchor_words[] = {"ftp", "mailto", "target", nullptr};

const char* const anchor_active_words[] = {"FTP", "TARGET", "MAILTO", nullptr};

// Matching inside values means that a file called "start.gif" is reported because of START.
const char* const image_active_words[] = {"DYNSRC", "LOOP", "LOOPDELAY", "SRC", "START", "CONTROLS", nullptr};

}  // namespace hv_edgar_lists

// Token names, class names and class descriptions of result codes.
#include "FrameWork/Support/core/result_text_data.h"

namespace support::result_text {

const token_name token_names[] = {
    {"ERROR_CT_LOCAL", 0x00000000},
    {"ERROR_CT_WINDOWS", 0x00400000},
    {"ERROR_REPORTED", 0x00800000},
    {"ERROR_DT_GENERAL", 0x00000000},
    {"ERROR_DT_SOURCE", 0x00100000},
    {"ERROR_DT_DESTINATION", 0x00200000},
    {"ERROR_CANCEL_ELECTIVE", 0x00000000},
    {"ERROR_CANCEL_NON_ELECTIVE", 0x00100000},
    {"ERROR_NONE", 0x00000000},
    {"ERROR_MESSAGE_OK", 0x20000000},
    {"ERROR_NO_REPORT", 0x00000000},
    {"ERROR_MESSAGE", 0x20000000},
    {"ERROR_SOFT", 0x80000000},
    {"ERROR_EOD", 0x81000000},
    {"ERROR_CANCEL", 0x82000000},
    {"ERROR_OVERFLOW", 0x83000000},
    {"ERROR_SYNTAX", 0x84000000},
    {"ERROR_FILE", 0x85000000},
    {"ERROR_FUNCTION_NOT_SUPPORTED", 0x86000000},
    {"ERROR_RANGE", 0x87000000},
    {"ERROR_REMOTE", 0x88000000},
    {"ERROR_EXIT", 0x89000000},
    {"ERROR_CONTEXT", 0x8A000000},
    {"ERROR_TIME_OUT", 0x8B000000},
    {"ERROR_FATAL", 0xC0000000},
    {"ERROR_MEMORY", 0xC1000000},
    {"ERROR_FILE_IO", 0xC2000000},
    {"ERROR_FILE_INTERNAL", 0xC3000000},
    {"ERROR_FILE_EXTERNAL", 0xC4000000},
    {"ERROR_WINDOWS_API", 0xC5000000},
    {"ERROR_PARAMETER", 0xC6000000},
    {"ERROR_RESOURCE", 0xC7000000},
    {"ERROR_CONDITION", 0xC8000000},
    {nullptr, 0},
};

const class_text class_texts[] = {
    {0x00, class_kind::plain, "ERROR_NONE", " (No Error Reported)"},
    {0x80, class_kind::plain, "ERROR_SOFT", " (Unclassified)"},
    {0x81, class_kind::plain, "ERROR_EOD", " (End of Data)"},
    {0x82, class_kind::cancel, "ERROR_CANCEL", " (Operation was Cancelled)"},
    {0x83, class_kind::plain, "ERROR_OVERFLOW", " (Value or String Overflow)"},
    {0x84, class_kind::plain, "ERROR_SYNTAX", " (Value or String Syntax Error)"},
    {0x85, class_kind::file, "ERROR_FILE", " (API Error. "},
    {0x86, class_kind::plain, "ERROR_FUNCTION_NOT_SUPPORTED", ""},
    {0x87, class_kind::plain, "ERROR_RANGE", " (User Parameter)"},
    {0x88, class_kind::plain, "ERROR_REMOTE", " (Remote Device or Connection)"},
    {0x89, class_kind::plain, "ERROR_EXIT", " (Request to Stop)"},
    {0x8A, class_kind::plain, "ERROR_CONTEXT", " (Request was Out of Context)"},
    {0x8B, class_kind::plain, "ERROR_TIME_OUT", " (Did Not Complete in Time)"},
    {0xC0, class_kind::plain, "ERROR_FATAL", " (General Fatal Error)"},
    {0xC1, class_kind::plain, "ERROR_MEMORY", " (Memory Request)"},
    {0xC2, class_kind::plain, "ERROR_FILE_IO", " (Read/Write/Position)"},
    {0xC3, class_kind::file, "ERROR_FILE_INTERNAL", " (Temp/Internal File. "},
    {0xC4, class_kind::file, "ERROR_FILE_EXTERNAL", " (User File. "},
    {0xC5, class_kind::windows, "ERROR_WINDOWS_API", " (GDI/API. "},
    {0xC6, class_kind::plain, "ERROR_PARAMETER", " (Internal Parameter)"},
    {0xC7, class_kind::plain, "ERROR_RESOURCE", " (Internal)"},
    {0xC8, class_kind::plain, "ERROR_CONDITION", " (Internal)"},
};
const int class_text_count = sizeof class_texts / sizeof class_texts[0];

const cancel_reason cancel_reasons[] = {
    {0x1000, " ERROR_CANCEL_USER", " (user)"},
    {0x2000, " ERROR_CANCEL_SELECT_MODE", " (bad select)"},
    {0x3000, " ERROR_CANCEL_CONTEXT", " (invalid state)"},
    {0x4000, " ERROR_CANCEL_PARAMETER", " (bad parameter)"},
};
const int cancel_reason_count = sizeof cancel_reasons / sizeof cancel_reasons[0];

}  // namespace support::result_text

// Token words of comment-coded fields: the type and number masks, the
// built-in parameter keys and field names, and the field result bits. The
// code classifiers and the field reader share them.
#pragma once
#include <cstdint>

// A field token is one 32-bit word made of parts that these masks cut out: a type in bits 16 to
// 19, a closing mark in bit 15 and a number in the low 12 bits. Built-in keys and names are whole
// words with the type already set, so they compare directly with a stored token. The result bits
// further down are a separate word that shares only the layout style, not the meaning, of the
// token bits.
constexpr uint32_t SGML_FIELD_TYPE_MASK = 0x000F0000u;
constexpr uint32_t SGML_FIELD_TOKEN_MASK = 0x00000FFFu;
constexpr uint32_t SGML_FIELD_RESERVE = 0xFFF00000u;
// Lies outside both the type and the number mask, so a closing token keeps its name: 0x30091 with
// this bit is 0x38091, which still gives type 0x30000 and number 0x091.
constexpr uint32_t SGML_FIELD_CLOSE = 0x00008000u;

constexpr uint32_t SGML_FIELD_TYPE_PROPERTY = 0x00010000u;
// Types are values, not single bits: 0x30000 contains both 0x10000 and 0x20000. Mask with
// SGML_FIELD_TYPE_MASK and compare for equality, since a bit test for a property would also accept
// a name.
constexpr uint32_t SGML_FIELD_TYPE_PROPERTY_CALLER = 0x00020000u;
constexpr uint32_t SGML_FIELD_TYPE_NAME = 0x00030000u;
constexpr uint32_t SGML_FIELD_TYPE_NAME_CALLER = 0x00040000u;

// Parameter keys of the built-in table.
constexpr uint32_t SGML_FIELD_PROP_CONTEXT = 0x10001u;
// Each key carries its type, so none equals 0, the value that marks a free parameter slot.
constexpr uint32_t SGML_FIELD_PROP_DATA = 0x10002u;
constexpr uint32_t SGML_FIELD_PROP_DATE = 0x10003u;
constexpr uint32_t SGML_FIELD_PROP_FIELD = 0x10004u;
constexpr uint32_t SGML_FIELD_PROP_FILE = 0x10005u;
constexpr uint32_t SGML_FIELD_PROP_FILTER = 0x10006u;
constexpr uint32_t SGML_FIELD_PROP_FORMAT = 0x10007u;
constexpr uint32_t SGML_FIELD_PROP_FUNCTION = 0x10008u;
constexpr uint32_t SGML_FIELD_PROP_ID = 0x10009u;
constexpr uint32_t SGML_FIELD_PROP_LEVEL = 0x1000Au;
constexpr uint32_t SGML_FIELD_PROP_MAP = 0x1000Bu;
constexpr uint32_t SGML_FIELD_PROP_MODE = 0x1000Cu;
constexpr uint32_t SGML_FIELD_PROP_NAME = 0x1000Du;
constexpr uint32_t SGML_FIELD_PROP_OPTIONS = 0x1000Eu;
constexpr uint32_t SGML_FIELD_PROP_RANGE = 0x1000Fu;
constexpr uint32_t SGML_FIELD_PROP_SECTION = 0x10010u;
constexpr uint32_t SGML_FIELD_PROP_SEQUENCE = 0x10011u;
constexpr uint32_t SGML_FIELD_PROP_SIZE = 0x10012u;
constexpr uint32_t SGML_FIELD_PROP_STATUS = 0x10013u;
constexpr uint32_t SGML_FIELD_PROP_STYLE = 0x10014u;
constexpr uint32_t SGML_FIELD_PROP_TEMPLATE = 0x10015u;
constexpr uint32_t SGML_FIELD_PROP_TYPE = 0x10016u;
constexpr uint32_t SGML_FIELD_PROP_VALUE = 0x10017u;
constexpr uint32_t SGML_FIELD_PROP_VERSION = 0x10018u;

// Field names of the built-in table.
constexpr uint32_t SGML_FIELD_NAME_INVALID = 0x30000u;
// The numbers run in groups with gaps, such as 0x011 to 0x017 and then 0x021, so they can't serve
// as a dense array index.
constexpr uint32_t SGML_FIELD_NAME_ANNOTATION = 0x30001u;
constexpr uint32_t SGML_FIELD_NAME_COMMENT = 0x30002u;
constexpr uint32_t SGML_FIELD_NAME_CONDITIONAL = 0x30011u;
constexpr uint32_t SGML_FIELD_NAME_LINK = 0x30012u;
constexpr uint32_t SGML_FIELD_NAME_INCLUDE_TEXT = 0x30013u;
constexpr uint32_t SGML_FIELD_NAME_INSERT = 0x30014u;
constexpr uint32_t SGML_FIELD_NAME_NAMED_AREA = 0x30015u;
constexpr uint32_t SGML_FIELD_NAME_SET = 0x30016u;
constexpr uint32_t SGML_FIELD_NAME_SPLIT_SEGMENT = 0x30017u;
constexpr uint32_t SGML_FIELD_NAME_DATE_TIME = 0x30021u;
constexpr uint32_t SGML_FIELD_NAME_DOC_INFO = 0x30041u;
constexpr uint32_t SGML_FIELD_NAME_DOC_DEFAULT = 0x30042u;
constexpr uint32_t SGML_FIELD_NAME_AUTO_INDEX = 0x30051u;
constexpr uint32_t SGML_FIELD_NAME_AUTO_TOC = 0x30052u;
constexpr uint32_t SGML_FIELD_NAME_LIST = 0x30061u;
constexpr uint32_t SGML_FIELD_NAME_PAGE_DATA = 0x30071u;
constexpr uint32_t SGML_FIELD_NAME_PSEUDO_TAG = 0x30081u;
constexpr uint32_t SGML_FIELD_NAME_RULE_PAGE = 0x30091u;
constexpr uint32_t SGML_FIELD_NAME_RULE_TABLE = 0x30092u;
constexpr uint32_t SGML_FIELD_NAME_SEQUENCE = 0x300A1u;
constexpr uint32_t SGML_FIELD_NAME_SYMBOL = 0x300B1u;
constexpr uint32_t SGML_FIELD_NAME_TABLE = 0x300C1u;
constexpr uint32_t SGML_FIELD_NAME_MARK = 0x300D1u;
constexpr uint32_t SGML_FIELD_NAME_MERGE_FIELD = 0x300D2u;
constexpr uint32_t SGML_FIELD_NAME_MERGE_RECORD = 0x300D3u;
constexpr uint32_t SGML_FIELD_NAME_XDATA = 0x300E1u;

// Field flags; the error bits are those under FIELD_RESULT_ERROR_MASK.
constexpr uint32_t FIELD_RESULT_UNKNOWN_PROPERTY = 0x00000001u;
constexpr uint32_t FIELD_RESULT_PARAMETER_ERROR = 0x00000002u;
constexpr uint32_t FIELD_RESULT_UNKNOWN_FIELD_NAME = 0x00000004u;
constexpr uint32_t FIELD_RESULT_VALUE_SYNTAX = 0x00000008u;
constexpr uint32_t FIELD_RESULT_MAX_SIZE = 0x00000010u;
constexpr uint32_t FIELD_RESULT_ERROR_MASK = 0x0000FFFFu;
// From here on the bits lie above the error mask: flags 0x00010005 masked give 0x5, two errors,
// and the self-close bit drops out.
constexpr uint32_t FIELD_RESULT_SELF_CLOSE = 0x00010000u;
constexpr uint32_t FIELD_RESULT_STOPPED = 0x00020000u;
constexpr uint32_t FIELD_RESULT_DATA = 0x10000000u;

// The static string library xString: the functions over NUL-terminated 8-bit
// and UTF-16 strings. Its topics have their own headers; this one brings
// them all in.
#pragma once

#include "FrameWork/Support/xstring_pointer.h"
#include "FrameWork/Support/xstring_char_class.h"
#include "FrameWork/Support/xstring_leader.h"
#include "FrameWork/Support/xstring_next_word.h"
#include "FrameWork/Support/xstring_decimal.h"
#include "FrameWork/Support/xstring_pvalue.h"
#include "FrameWork/Support/xstring_word.h"
#include "FrameWork/Support/xstring_syntax.h"
#include "FrameWork/Support/xstring_parameter.h"
#include "FrameWork/Support/xstring_edit.h"
#include "FrameWork/Support/xstring_number.h"
#include "FrameWork/Support/xstring_regex.h"
#include "FrameWork/Support/xstring_number_text.h"
#include "FrameWork/Support/xstring_hex.h"
#include "FrameWork/Support/xstring_case.h"
#include "FrameWork/Support/xstring_shorten.h"
#include "FrameWork/Support/xstring_copy.h"
#include "FrameWork/Support/xstring_integer.h"
#include "FrameWork/Support/xstring_segment.h"
#include "FrameWork/Support/xstring_next_item.h"
#include "FrameWork/Support/xstring_list.h"
#include "FrameWork/Support/xstring_html.h"
#include "FrameWork/Support/xstring_sgml.h"
#include "FrameWork/Support/xstring_decimal_arithmetic.h"

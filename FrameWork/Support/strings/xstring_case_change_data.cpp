// Word lists of the case change: small words of titles and the entities
// that stand for an apostrophe.
#include "FrameWork/Support/strings/xstring_case_change.h"

namespace xString::detail {

const char* const title_small_words[] = {
    "a",  "an", "and", "are", "as", "at",  "be", "but", "by", "for",  "from",
    "has", "in", "is",  "nor", "of", "or", "the", "to", "was", "with", nullptr,
};

const char* const apostrophe_entities[] = {
    "&rsquo;", "&apos;", "&#146;", "&#39;", "&#8217;", nullptr,
};

}  // namespace xString::detail

// Pattern facets of XML Schema types, matched by the string library's
// ECMAScript expressions: the schema-only escapes (\i, \c, \I, \C, \p{..},
// \P{..}), class subtraction and the literal ^ and $ of schema patterns are
// translated where a facet is read for matching; the stored facet keeps the
// schema's text. Matching is over UTF-8 bytes: every byte of a non-ASCII
// character counts as a letter.
#pragma once
#include <string>

namespace xm_pattern {

std::string to_ecmascript(const std::string& schema_pattern);

}  // namespace xm_pattern

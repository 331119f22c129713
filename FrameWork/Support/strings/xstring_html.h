// Whether a text looks like HTML, and whether a tag or name is one of the
// HTML elements the system treats as structure; with the markup helper that
// takes an element name out of a tag.
#pragma once

namespace xString {

// 1 when one of the first 51 markup tokens is a tag of a listed element.
int is_html(const char* text);
// 1 when the tag's element (or the bare name), without a leading '/', is a
// listed element, ignoring case.
int is_html_block_element(const char* text);

// Skips white space from *position (0 without a pointer) to a '<' and
// white space after it, and copies the element name into name (size
// bytes): up to white space, '>', a '/' that is not its first character,
// or a comment's "!--". Without keep_prefix a ':' drops the prefix (an end
// tag keeps its '/'). 0 (the name may be empty), with *position at the
// character that ended the name; ERROR_EOD when something other than '<'
// comes first; ERROR_OVERFLOW when the name does not fit (cut to size - 1).
int sgml_get_element(const char* text, int* position, char* name, int size, int keep_prefix = 0);

}  // namespace xString

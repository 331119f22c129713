// Where a document's comments lie ("<!--" to the first "-->" after it, where
// the tokenizer reads a "<!--" as a comment: not inside a tag's values, a
// CDATA section, a declaration or a PHP or ERB container), so that text
// inside one ("<!-- <td> -->") is not taken for markup of the document when
// it is read back from a position rather than from the top.
#pragma once

class mapped_data;

namespace sgml_comment_spans {

// Whether the position (x, y) lies inside a comment, after its "<" and up
// to its closing ">"; with true, (start_x, start_y) is the comment's "<".
// A "<!--" never closed counts as no comment (the tokenizer then reads on
// after it). The text before the position is scanned once and its comments
// kept while the text they were read from is unchanged, so repeated
// questions cost a look-up. A document that cannot be read answers false.
bool inside_comment(mapped_data* document, int x, int y, int* start_x, int* start_y);

}  // namespace sgml_comment_spans

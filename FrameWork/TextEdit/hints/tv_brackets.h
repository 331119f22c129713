// The bracket search of the hint thread: the bracket that matches the one
// a request names, found across lines with comments and quoted strings
// left out, and the lines read from the document one at a time under its
// lock.
#pragma once
#include <functional>
#include <string>

#include "FrameWork/TextEdit/view/text_view.h"

class mapped_data;

// Reads one line (false past the ends or on a failed read).
typedef std::function<bool(int line, std::string* text)> tv_line_source;

// The lines of a document, each read under the document's lock; one source
// serves one thread (its reads share a buffer).
tv_line_source tv_document_lines(mapped_data* document);

// Comments ("/*" to "*/" within the line, "//" to its end) and quoted
// strings (a quote to the next same quote) become spaces, their
// delimiters with them. The state starts afresh on each line.
void tv_blank_comments_and_strings(std::string* line);

// The partner of a bracket and the way to it ('(' forward to ')', ')'
// backward to '(', the same for '[' and '{'); 0 for any other character.
char tv_partner_bracket(char bracket, bool* forward);

// From the request's bracket to its partner: 0 with the match's column and
// line in the request, or ERROR_EOD (no bracket there, none found).
int tv_find_bracket_forward(const tv_line_source& lines, hint_request_s* request, char other);
int tv_find_bracket_backward(const tv_line_source& lines, hint_request_s* request, char other);

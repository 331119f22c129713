// The word-move rules of the text view's HTML, XML and program modes
// (Ctrl+Left and Ctrl+Right): words and tags, tags only, program tokens.
// Each moves a realized (column, line) and answers 0, ERROR_EOD at the
// document's start or end, or a document read error.
#pragma once

class text_view;

int previous_word_stop(text_view* view, int* column, int* line);
int next_word_stop(text_view* view, int* column, int* line);
int previous_tag_stop(text_view* view, int* column, int* line);
int next_tag_stop(text_view* view, int* column, int* line);
int previous_token_stop(text_view* view, int* column, int* line);
int next_token_stop(text_view* view, int* column, int* line);

// The mode's rule (1 words and tags, 2 tags, 3 tokens); other modes answer
// ERROR_PARAMETER.
int word_stop(text_view* view, int mode, bool forward, int* column, int* line);

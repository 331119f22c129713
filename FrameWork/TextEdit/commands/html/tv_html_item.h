// The pieces of help on the item at the caret that stand alone: the word
// at a column and its topic in a help index.
#pragma once
#include <string>

// The letters, digits and underscores around `column` (one left of a "("):
// 0, ERROR_EOD when there is none, ERROR_OVERFLOW at 255 characters.
int tv_help_word_at(const std::string& line, int column, std::string* word);
// The topic of `word` in the text of a help index file: the "Base" line's
// value joined with the word's value after the "Index" line; ERROR_SOFT |
// 5013 when the word is not in the index.
int tv_help_index_topic(const std::string& index_text, const char* word, std::string* topic);

// Letter-case rewriting of whole texts (ASCII and the Latin-1 letters of
// Windows-1252), for titles and the capitalised date layouts.
#pragma once

namespace xString {

// Upper-cases the first letter of the text and every letter after white
// space, lower-cases every other letter. Output null means in place; 0.
int initial_caps(const char* text, char* output);
int initial_caps(char* text);

}  // namespace xString

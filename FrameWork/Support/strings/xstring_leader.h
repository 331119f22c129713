// Typographic conventions of tables taken from printed documents: dot
// leaders, dashes that stand for nil amounts, no-break spaces written as
// characters or entities, and rules drawn with a repeated character.
#pragma once

namespace xString {

// Length of the leader at the start of the text (leading white space
// included), or 0.
int is_leader_fill(const char* text);
int is_leader_fill(const char16_t* text);
// Position where a leader at the end of the text begins, or ERROR_EOD; the
// weight (dots, three for an ellipsis) is written in every case.
int is_leader_back_fill(const char* text, int* weight);
int is_leader_back_fill(const char16_t* text, int* weight);

// 1 when the text, after leading white space, is a nil dash alone.
int is_nil(const char* text);
int is_nil(const char16_t* text);
// 1 when the text is a nil dash, optionally led by a currency leader at its
// first character ("$ -", "US$--").
int is_nil_currency(const char* text);
int is_nil_currency(const char16_t* text);
// is_nil, or the whole text one of the nil entities ("&mdash;" ...).
int is_nil_pcdata(const char* text);

// 1 when the text is non-empty and only no-break spaces.
int is_non_breaking_space(const char* text);
int is_non_breaking_space(const char16_t* text);
// 1 when the text holds only white space and "&nbsp;" or "&#160;", at least
// one of them.
int is_non_breaking_space_pcdata(const char* text);
// Length of the space entity at the start of the text, or 0.
int is_non_breaking_space_entity(const char* text);
// 2 when the text begins with the UTF-8 no-break space.
int is_non_breaking_space_utf(const char* text);

// 1 when the text is a rule: one of * - = _ 0x96 0x97 repeated.
int is_draw(const char* text);

}  // namespace xString

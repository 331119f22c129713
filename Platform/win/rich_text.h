// Plain-text RTF for the rich edit control: the control keeps plain text, so
// it writes its text as RTF with paragraphs and escapes only, and reads the
// text out of any RTF (formatting, tables of fonts and colours, pictures and
// other destinations are dropped).
#pragma once
#include <string>
#include <string_view>

namespace win::detail {

// Whether `data` begins as an RTF document does ("{\rtf").
bool looks_like_rtf(std::string_view data);

// The text as RTF: CR LF, a lone CR or LF end a paragraph (\par), tabs are
// \tab, characters of Windows-1252 are \'hh and the rest \uN (a surrogate
// pair as two), with one final \par as Windows writes it.
std::string rtf_of_text(std::u16string_view text);

// The text of an RTF document: paragraphs and line breaks as CR LF, the
// final paragraph mark dropped, \'hh read as Windows-1252, \uN with its
// fallback characters skipped (\ucN). Never reads past `rtf`; groups nested
// deeper than 1,024 levels are read as text of their outer group.
std::u16string text_of_rtf(std::string_view rtf);

}  // namespace win::detail

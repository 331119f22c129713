// Rich edit controls ("RichEdit20A", "RichEdit20W", "RICHEDIT50W"): the edit
// control with the rich edit messages on top. The text stays plain: RTF
// given to WM_SETTEXT or streamed in is read for its text, and EM_STREAMOUT
// with SF_RTF writes the text as plain-text RTF (rich_text.h).
#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/rich_text.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// Window extra bytes of the class.
constexpr int TEXT_MODE_SLOT = 0;
constexpr int EVENT_MASK_SLOT = 8;
constexpr UINT DEFAULT_TEXT_MODE = TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
constexpr LONG STREAM_CHUNK = 4096;
// What EM_STREAMIN takes at most from its callback, so that a callback
// that never says "no more" cannot keep the control reading for ever.
constexpr size_t MAX_STREAM_BYTES = size_t{64} << 20;
constexpr DWORD ERROR_INVALID_STATE = 5023;

UINT text_mode(HWND hwnd) { return static_cast<UINT>(GetWindowLongPtrA(hwnd, TEXT_MODE_SLOT)); }

std::u16string whole_text(HWND hwnd) {
  auto length = static_cast<size_t>(edit_window_proc(hwnd, WM_GETTEXTLENGTH_WIDE, 0, 0));
  std::u16string text(length + 1, u'\0');
  edit_window_proc(hwnd, WM_GETTEXT_WIDE, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

void selection(HWND hwnd, size_t* start, size_t* end) {
  DWORD from = 0, to = 0;
  edit_window_proc(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  *start = from;
  *end = to;
}

bool is_rtf_kind(WPARAM flags) { return (flags & SF_RTF) != 0; }
bool is_utf8(WPARAM flags) { return (flags & SF_USECODEPAGE) && HIWORD(flags) == CP_UTF8; }

std::string bytes_of(const std::u16string& text, WPARAM flags) {
  if (is_rtf_kind(flags)) return rtf_of_text(text);
  if (flags & SF_UNICODE) {
    std::string out(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
      out[2 * i] = static_cast<char>(text[i] & 0xFF);
      out[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return out;
  }
  if (is_utf8(flags)) return utf8_of(text);
  return wide_to_ansi(text);
}

std::u16string text_of(const std::string& bytes, WPARAM flags) {
  if (is_rtf_kind(flags)) return text_of_rtf(bytes);
  if (flags & SF_UNICODE) {
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
  }
  if (is_utf8(flags)) return wide_of(bytes);
  return ansi_to_wide(bytes.data(), bytes.size());
}

// Hands the content to the callback in chunks; a non-zero answer stops the
// stream and becomes its error. Answers the characters written.
LRESULT stream_out(HWND hwnd, WPARAM flags, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  stream->dwError = 0;
  std::u16string text = whole_text(hwnd);
  if (flags & SFF_SELECTION) {
    size_t start, end;
    selection(hwnd, &start, &end);
    text = text.substr(std::min(start, text.size()), end > start ? end - start : 0);
  }
  std::string bytes = bytes_of(text, flags);
  size_t sent = 0;
  while (sent < bytes.size()) {
    LONG count = static_cast<LONG>(std::min<size_t>(STREAM_CHUNK, bytes.size() - sent));
    LONG done = 0;
    std::string chunk = bytes.substr(sent, static_cast<size_t>(count));  // the callback may write into it
    DWORD answer = stream->pfnCallback(stream->dwCookie, reinterpret_cast<BYTE*>(chunk.data()), count, &done);
    if (answer != 0) {
      stream->dwError = answer;
      break;
    }
    sent += static_cast<size_t>(count);
  }
  return static_cast<LRESULT>((flags & SF_UNICODE) && !is_rtf_kind(flags) ? sent / 2 : sent);
}

// Reads chunks from the callback until it gives none (or fails), then puts
// the text in place of everything or of the selection, within the limit.
// Answers the characters taken in.
LRESULT stream_in(HWND hwnd, WPARAM flags, EDITSTREAM* stream) {
  if (!stream || !stream->pfnCallback) return 0;
  stream->dwError = 0;
  std::string bytes;
  std::string chunk(static_cast<size_t>(STREAM_CHUNK), '\0');
  while (bytes.size() < MAX_STREAM_BYTES) {
    LONG done = 0;
    DWORD answer = stream->pfnCallback(stream->dwCookie, reinterpret_cast<BYTE*>(chunk.data()), STREAM_CHUNK, &done);
    if (answer != 0) {
      stream->dwError = answer;
      break;
    }
    if (done <= 0) break;
    bytes.append(chunk.data(), static_cast<size_t>(std::min(done, STREAM_CHUNK)));
  }
  std::u16string text = text_of(bytes, flags);
  auto limit = static_cast<size_t>(edit_window_proc(hwnd, EM_GETLIMITTEXT, 0, 0));
  std::u16string whole = whole_text(hwnd);
  size_t start = 0, end = whole.size();
  if (flags & SFF_SELECTION) selection(hwnd, &start, &end);
  start = std::min(start, whole.size());
  end = std::clamp(end, start, whole.size());
  size_t kept = whole.size() - (end - start);
  if (kept + text.size() > limit) text.resize(limit > kept ? limit - kept : 0);
  whole.replace(start, end - start, text);
  edit_window_proc(hwnd, WM_SETTEXT_WIDE, 0, reinterpret_cast<LPARAM>(whole.c_str()));
  size_t caret = start + text.size();
  edit_window_proc(hwnd, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  return static_cast<LRESULT>(text.size());
}

// A mode names at most one of each pair (plain or rich text, one or many undo
// levels, one or many code pages); it is taken only while the control is empty.
LRESULT set_text_mode(HWND hwnd, WPARAM mode) {
  const UINT pairs[][2] = {{TM_PLAINTEXT, TM_RICHTEXT}, {TM_SINGLELEVELUNDO, TM_MULTILEVELUNDO},
                           {TM_SINGLECODEPAGE, TM_MULTICODEPAGE}};
  bool valid = (mode & ~WPARAM{0x3F}) == 0;
  for (const auto& pair : pairs) valid = valid && !((mode & pair[0]) && (mode & pair[1]));
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 1;
  }
  if (edit_window_proc(hwnd, WM_GETTEXTLENGTH_WIDE, 0, 0) > 0) {
    SetLastError(ERROR_INVALID_STATE);
    return 1;
  }
  UINT current = text_mode(hwnd);
  for (const auto& pair : pairs)
    if (mode & (pair[0] | pair[1])) current = (current & ~(pair[0] | pair[1])) | (static_cast<UINT>(mode) & (pair[0] | pair[1]));
  SetWindowLongPtrA(hwnd, TEXT_MODE_SLOT, current);
  return 0;
}

LRESULT rich_edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCREATE: {
      SetWindowLongPtrA(hwnd, TEXT_MODE_SLOT, DEFAULT_TEXT_MODE);
      LRESULT made = edit_window_proc(hwnd, message, wparam, lparam);
      // A window name given as RTF is read for its text.
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      if (made && cs && cs->lpszName && reinterpret_cast<uintptr_t>(cs->lpszName) >= 0x10000 &&
          looks_like_rtf(cs->lpszName))
        edit_window_proc(hwnd, WM_SETTEXT_WIDE, 0, reinterpret_cast<LPARAM>(text_of_rtf(cs->lpszName).c_str()));
      return made;
    }
    case WM_SETTEXT: {
      const char* text = lparam ? reinterpret_cast<const char*>(lparam) : "";
      if ((text_mode(hwnd) & TM_RICHTEXT) && looks_like_rtf(text))
        return edit_window_proc(hwnd, WM_SETTEXT_WIDE, 0, reinterpret_cast<LPARAM>(text_of_rtf(text).c_str()));
      return edit_window_proc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    case EM_STREAMOUT: return stream_out(hwnd, wparam, reinterpret_cast<EDITSTREAM*>(lparam));
    case EM_STREAMIN: return stream_in(hwnd, wparam, reinterpret_cast<EDITSTREAM*>(lparam));
    case EM_SETTEXTMODE: return set_text_mode(hwnd, wparam);
    case EM_GETTEXTMODE: return text_mode(hwnd);
    case EM_EXLIMITTEXT: return edit_window_proc(hwnd, EM_SETLIMITTEXT, lparam > 0 ? lparam : 65536, 0);
    case EM_EXGETSEL: {
      size_t start, end;
      selection(hwnd, &start, &end);
      if (auto* range = reinterpret_cast<CHARRANGE*>(lparam)) *range = {static_cast<LONG>(start), static_cast<LONG>(end)};
      return 0;
    }
    case EM_EXSETSEL: {
      auto* range = reinterpret_cast<const CHARRANGE*>(lparam);
      if (!range) return 0;
      edit_window_proc(hwnd, EM_SETSEL, static_cast<WPARAM>(static_cast<int64_t>(range->cpMin)), range->cpMax);
      size_t start, end;
      selection(hwnd, &start, &end);
      return static_cast<LRESULT>(end);
    }
    case EM_SETEVENTMASK: return SetWindowLongPtrA(hwnd, EVENT_MASK_SLOT, static_cast<LONG_PTR>(static_cast<DWORD>(lparam)));
    case EM_GETEVENTMASK: return GetWindowLongPtrA(hwnd, EVENT_MASK_SLOT);
    default: return edit_window_proc(hwnd, message, wparam, lparam);
  }
}

}  // namespace

void register_rich_edit_classes() {
  for (const char* name : {RICHEDIT_CLASSA, RICHEDIT_CLASSW, MSFTEDIT_CLASS}) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = rich_edit_proc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_IBEAM));
    RegisterClassExA(&wc);
  }
}

}  // namespace win::detail

// The clipboard of the window layer: standard and registered formats, global
// memory blocks, the open lock, delayed rendering and enumeration in posting
// order. The process keeps its own store; when the toolkit back end runs, what
// this process posts is offered to other programs under MIME types and what
// they post is read back through the same map.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/win/win_defs.h"

namespace win {

typedef HANDLE HGLOBAL;

enum : UINT {
  CF_TEXT = 1,
  CF_BITMAP = 2,
  CF_METAFILEPICT = 3,
  CF_SYLK = 4,
  CF_DIF = 5,
  CF_TIFF = 6,
  CF_OEMTEXT = 7,
  CF_DIB = 8,
  CF_PALETTE = 9,
  CF_PENDATA = 10,
  CF_RIFF = 11,
  CF_WAVE = 12,
  CF_UNICODETEXT = 13,
  CF_ENHMETAFILE = 14,
  CF_HDROP = 15,
  CF_LOCALE = 16,
  CF_DIBV5 = 17,
  CF_OWNERDISPLAY = 0x80,
  CF_DSPTEXT = 0x81,
  CF_DSPBITMAP = 0x82,
  CF_DSPMETAFILEPICT = 0x83,
  CF_DSPENHMETAFILE = 0x8E,
  CF_PRIVATEFIRST = 0x200,
  CF_PRIVATELAST = 0x2FF,
  CF_GDIOBJFIRST = 0x300,
  CF_GDIOBJLAST = 0x3FF,
  CF_REGISTERED_FIRST = 0xC000,
  CF_REGISTERED_LAST = 0xFFFF,
};

enum : UINT {
  GMEM_FIXED = 0x0,
  GMEM_MOVEABLE = 0x2,
  GMEM_ZEROINIT = 0x40,
  GHND = 0x42,
  GPTR = 0x40,
};

enum : UINT {
  WM_RENDERFORMAT = 0x0305,
  WM_RENDERALLFORMATS = 0x0306,
  WM_DESTROYCLIPBOARD = 0x0307,
  WM_CLIPBOARDUPDATE = 0x031D,
};

enum : DWORD {
  ERROR_ACCESS_DENIED = 5,
  ERROR_NOT_LOCKED = 158,
  ERROR_CLIPBOARD_NOT_OPEN = 1418,
};

// Global memory. Handles are checked against the live blocks: a stale or
// made-up handle is refused with ERROR_INVALID_HANDLE. A block stays locked
// until as many unlocks as locks.
HGLOBAL GlobalAlloc(UINT flags, uint64_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, uint64_t bytes, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
uint64_t GlobalSize(HGLOBAL block);
// Null on success, the block again on failure.
HGLOBAL GlobalFree(HGLOBAL block);

// Registered formats: one id per name (compared without case) for the whole
// process, from 0xC000 in order of first registration.
UINT RegisterClipboardFormatA(const char* name);
int GetClipboardFormatNameA(UINT format, char* buffer, int size);

// The open lock: one thread at a time. A thread that holds it may open again.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes over the block (the clipboard frees it). A null block offers the
// format for rendering: the owner is sent WM_RENDERFORMAT when it is asked for.
HANDLE SetClipboardData(UINT format, HANDLE block);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The formats in posting order; 0 after the last (last error 0) or when the
// clipboard is not open by this thread (ERROR_CLIPBOARD_NOT_OPEN).
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();

// The clipboard viewer chain: the first viewer gets WM_DRAWCLIPBOARD when a
// window joins it and after every opening that changed the clipboard, and
// passes it on to the next; WM_CHANGECBCHAIN tells the chain who left.
enum : UINT { WM_DRAWCLIPBOARD = 0x0308, WM_CHANGECBCHAIN = 0x030D };
// Joins the chain first; the earlier first viewer (null when none).
HWND SetClipboardViewer(HWND hwnd);
BOOL ChangeClipboardChain(HWND remove, HWND next);
HWND GetClipboardViewer();
namespace detail {
// Sends WM_DRAWCLIPBOARD to the first viewer (clipboard_viewer.cpp).
void clipboard_viewers_notify();
}  // namespace detail

// The seam to the toolkit: one format as other programs see it.
struct mime_item {
  std::string type;  // a MIME type, or the registered name for other formats
  std::string data;
};
// One of this process's formats as offered to others: its size there and a
// writer of those bytes into storage of that size (the toolkit's own array,
// so that large text is made once and not copied on the way). The writer
// may read the clipboard block, which must stay until it has run.
struct mime_offer {
  std::string type;
  uint64_t size = 0;
  std::function<void(char* out)> write;
};

// MIME type of a format ("" when it has none and no registered name).
std::string clipboard_mime_type(UINT format);
// The format of a MIME type (0 when there is none; a registered name is
// registered on the way).
UINT clipboard_format_of_mime(const std::string& type);
// A clipboard block as offered under its MIME type: "HTML Format" loses its
// description header, CF_TEXT and CF_UNICODETEXT become UTF-8 without their
// terminator, CF_HDROP becomes a URI list. Other data is passed unchanged.
std::string clipboard_export(UINT format, const void* data, uint64_t size);
// The same as an offer (type left empty for the caller).
mime_offer clipboard_offer(UINT format, const void* data, uint64_t size);
// The reverse: bytes under a MIME type made into the block of the format.
std::string clipboard_import(UINT format, const std::string& data);
// HTML wrapped in a description header ("Version:0.9", StartHTML ...), and
// the HTML between StartHTML and EndHTML of such a block (the whole text
// when the offsets are missing or wrong).
std::string cf_html_wrap(const std::string& html);
std::string cf_html_strip(const std::string& block);

// What the toolkit back end offers: publish this process's formats and read
// another program's.
struct clipboard_backend {
  virtual ~clipboard_backend() = default;
  virtual bool publish(const std::vector<mime_offer>& offers) = 0;
  // Another program's formats; false when the clipboard holds this process's
  // own data or nothing new.
  virtual bool fetch(std::vector<mime_item>* items) = 0;
  // Answers other programs' requests for this process's data for a while.
  virtual void serve(uint32_t milliseconds) = 0;
};
// Lets the toolkit answer other programs that read what this process
// posted, for the given time (a windowed program's message loop does this).
void clipboard_serve(uint32_t milliseconds);
// Installs the back end's clipboard (done when the back end library loads).
void set_clipboard_backend(clipboard_backend* backend);

}  // namespace win

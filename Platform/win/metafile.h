// Enhanced metafiles: records held in memory behind a handle, their header,
// and playback onto any DC through the layer's own drawing calls. Windows
// metafiles (the 16-bit records) are converted to enhanced records first.
// Every record is checked against its size before it is read; a record the
// player cannot draw is skipped and makes PlayEnhMetaFile answer FALSE while
// the rest of the picture is still drawn.
#pragma once
#include <cstddef>

#include "Platform/win/gdi.h"

namespace win {

struct HENHMETAFILE__;
typedef HENHMETAFILE__* HENHMETAFILE;

struct ENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECT rclBounds;  // device units of the reference device
  RECT rclFrame;   // 0.01 mm
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  SIZE szlDevice;       // reference device, pixels
  SIZE szlMillimeters;  // reference device, millimetres
};
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"

struct METAFILEPICT {
  LONG mm;
  LONG xExt;  // 0.01 mm with MM_ANISOTROPIC or MM_ISOTROPIC
  LONG yExt;
  void* hMF;
};

// A metafile from a file's bytes or from memory. Null with
// ERROR_INVALID_DATA (13) when the header or a record's size is not sound,
// or with the file's error when it cannot be read.
HENHMETAFILE GetEnhMetaFileA(const char* name);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// The header's size, copied into `header` when it is given (at most `size`
// bytes).
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// The whole metafile's size; its bytes copied into `data` when given and
// large enough.
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* data);

// The picture's frame mapped onto `rect` (logical units of the DC). The DC's
// state is the same afterwards.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect);

// The end of recording: the metafile a DC of CreateEnhMetaFileA recorded,
// also written to the file it names; the DC is gone. Null with the error
// when the file cannot be written.
HENHMETAFILE CloseEnhMetaFile(HDC hdc);

// One record as the enumeration hands it over (iType, nSize, then the
// record's parameters; nSize bytes in all, checked against the metafile).
struct ENHMETARECORD {
  DWORD iType;
  DWORD nSize;
  DWORD dParm[1];
};
// The playback's object table; only PlayEnhMetaFileRecord reads it.
struct HANDLETABLE;
typedef int (*ENHMFENUMPROC)(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data);
// Every record in order to `callback` (a 0 answer stops: FALSE), with the
// playback state of `hdc` and `rect` as PlayEnhMetaFile would use them;
// PlayEnhMetaFileRecord draws one of them with that state. A null DC
// enumerates without playing. A null `rect` plays the records at their own
// logical units, pixel for pixel (the frame's 0.01 mm would round).
// Played onto a metafile DC that is recording, the records (comments too)
// are recorded again and the DC keeps the state they set.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE metafile, ENHMFENUMPROC callback, LPARAM data, const RECT* rect);
// One record drawn on `hdc` with the objects of `table`, which must be the
// table of an enumeration onto that DC or one made for it below; FALSE
// for another DC or a record that cannot be drawn.
BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, UINT objects);
// A table of its own for playing the records of `metafile` onto another DC
// while an enumeration runs (objects it creates live in this table), with
// the mapping of `rect` as above; the metafile stays readable while the
// table lives. delete_handle_table releases its objects and gives the DC
// back its state.
HANDLETABLE* create_handle_table(HDC hdc, HENHMETAFILE metafile, const RECT* rect);
BOOL delete_handle_table(HANDLETABLE* table);

// Windows metafile records (without a placeable header) converted to an
// enhanced metafile for the reference DC (the screen when null). With
// MM_ANISOTROPIC or MM_ISOTROPIC and positive extents, `picture` gives the
// frame in 0.01 mm; otherwise the frame is the reference device's surface.
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const METAFILEPICT* picture);

// A placeable Windows metafile (the 22-byte header with the picture's box in
// metafile units and the units per inch, then the records) converted to an
// enhanced metafile whose frame is that box; the box is also the starting
// window, so records that set no window of their own fill the frame.
HENHMETAFILE convert_placeable_metafile(const BYTE* data, size_t size, HDC reference);
constexpr DWORD PLACEABLE_METAFILE_KEY = 0x9AC6CDD7;

}  // namespace win

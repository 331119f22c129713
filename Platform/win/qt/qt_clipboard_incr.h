// Large clipboard data served to other programs of an X display in
// increments by the back end itself. The toolkit would put a large format
// into one property, which the X server then hands to the reader with a
// copy of the rest of the reply after every partial write: slow beyond a
// megabyte or so.
#pragma once
#include <QByteArray>
#include <QList>

namespace qvxwin {

struct offered_format {
  QByteArray type;   // the MIME type as published
  QByteArray bytes;  // shared with the toolkit's own copy
};

// Takes over requests for those of `formats` (just handed to the toolkit's
// clipboard) whose bytes do not fit one increment, until the clipboard
// changes; the rest stays with the toolkit. Does nothing off an X display.
void incr_offer(const QList<offered_format>& formats);

// The size of one increment on this display (0 off an X display).
qsizetype incr_chunk_bytes();

}  // namespace qvxwin

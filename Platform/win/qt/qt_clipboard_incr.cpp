// Large clipboard data served in increments (the INCR transfer of X
// selections) by the back end on the toolkit's own X connection. Requests
// are taken before the toolkit sees them, only for formats this process
// published that are larger than one increment; each transfer keeps a
// shared reference to its bytes, so a clipboard changed meanwhile cannot
// free them under it.
#include "Platform/win/qt/qt_clipboard_incr.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qvxwin {

namespace {

// About what a local socket takes at once: each reply leaves the X server
// in one write (the server copies what a write leaves over to the front of
// its buffer, again after each write), at a round trip per 256 KB. Measured
// against 128 KB to 4 MB: the fastest, and megabytes took twice as long.
constexpr qsizetype wanted_chunk = qsizetype(256) << 10;
// A reader that stops asking (or has gone) is given up after this long.
constexpr qint64 idle_limit_ms = 5000;

struct transfer {
  xcb_window_t requestor;
  xcb_atom_t property;
  xcb_atom_t target;
  QByteArray bytes;
  qsizetype offset = 0;
  QElapsedTimer idle;
};

class incr_server : public QAbstractNativeEventFilter {
 public:
  // False off an X display.
  bool ready() {
    if (connection) return true;
    if (tried) return false;
    tried = true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return false;
    connection = x11->connection();
    uint32_t max_words = xcb_get_maximum_request_length(connection);
    chunk = std::min<qsizetype>(wanted_chunk, qsizetype(max_words) * 4 - 64);
    clipboard_atom = atom("CLIPBOARD");
    incr_atom = atom("INCR");
    utf8_atom = atom("UTF8_STRING");
    qGuiApp->installNativeEventFilter(this);
    // Whatever replaces the clipboard (this process or another) ends the offer.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] { large.clear(); });
    idle_timer.setInterval(1000);
    QObject::connect(&idle_timer, &QTimer::timeout, [this] { drop_idle(); });
    return true;
  }

  void offer(const QList<offered_format>& formats) {
    large.clear();
    for (const offered_format& f : formats) {
      if (f.bytes.size() <= chunk || f.bytes.size() > qsizetype(UINT32_MAX)) continue;
      large.insert(atom(f.type), f.bytes);
      // The toolkit answers UTF8_STRING with its plain text; so do we.
      if (f.type == "text/plain") large.insert(utf8_atom, f.bytes);
    }
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || (large.isEmpty() && transfers.empty())) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_SELECTION_REQUEST:
        return answer(reinterpret_cast<const xcb_selection_request_event_t*>(event));
      case XCB_PROPERTY_NOTIFY:
        return advance(reinterpret_cast<const xcb_property_notify_event_t*>(event));
      default:
        return false;
    }
  }

  qsizetype chunk = 0;

 private:
  xcb_atom_t atom(const QByteArray& name) {
    auto known = atoms.constFind(name);
    if (known != atoms.cend()) return *known;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    free(reply);
    if (value != XCB_NONE) atoms.insert(name, value);
    return value;
  }

  // A reader asks for a large format: an INCR property with the size, the
  // notification, then a chunk each time the reader deletes the property.
  bool answer(const xcb_selection_request_event_t* request) {
    if (request->selection != clipboard_atom || request->property == XCB_NONE) return false;
    auto found = large.constFind(request->target);
    if (found == large.cend() || !QGuiApplication::clipboard()->ownsClipboard()) return false;
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, &mask);
    uint32_t size = uint32_t(found->size());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incr_atom, 32, 1,
                        &size);
    notify(request);
    end(request->requestor, request->property);  // a reader asking again starts over
    transfers.push_back({request->requestor, request->property, request->target, *found, 0, {}});
    transfers.back().idle.start();
    if (!idle_timer.isActive()) idle_timer.start();
    xcb_flush(connection);
    return true;
  }

  void notify(const xcb_selection_request_event_t* request) {
    // A sent event is always 32 bytes; this one's structure has 24.
    union {
      xcb_selection_notify_event_t event;
      char bytes[32];
    } sent;
    std::memset(&sent, 0, sizeof sent);
    sent.event.response_type = XCB_SELECTION_NOTIFY;
    sent.event.time = request->time;
    sent.event.requestor = request->requestor;
    sent.event.selection = request->selection;
    sent.event.target = request->target;
    sent.event.property = request->property;
    xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, sent.bytes);
  }

  bool advance(const xcb_property_notify_event_t* event) {
    auto t = std::find_if(transfers.begin(), transfers.end(), [event](const transfer& x) {
      return x.requestor == event->window && x.property == event->atom;
    });
    if (t == transfers.end()) return false;
    if (event->state != XCB_PROPERTY_DELETE) return true;  // our own chunk arriving
    qsizetype count = std::min(chunk, t->bytes.size() - t->offset);
    // The last chunk is followed by an empty one, which ends the transfer.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, t->requestor, t->property, t->target, 8, uint32_t(count),
                        t->bytes.constData() + t->offset);
    t->offset += count;
    t->idle.restart();
    if (count == 0) {
      uint32_t none = XCB_EVENT_MASK_NO_EVENT;
      xcb_change_window_attributes(connection, t->requestor, XCB_CW_EVENT_MASK, &none);
      transfers.erase(t);
    }
    xcb_flush(connection);
    return true;
  }

  void end(xcb_window_t requestor, xcb_atom_t property) {
    transfers.erase(std::remove_if(transfers.begin(), transfers.end(),
                                   [&](const transfer& x) { return x.requestor == requestor && x.property == property; }),
                    transfers.end());
  }

  void drop_idle() {
    transfers.erase(std::remove_if(transfers.begin(), transfers.end(),
                                   [](const transfer& x) { return x.idle.hasExpired(idle_limit_ms); }),
                    transfers.end());
    if (transfers.empty()) idle_timer.stop();
  }

  xcb_connection_t* connection = nullptr;
  bool tried = false;
  xcb_atom_t clipboard_atom = XCB_NONE, incr_atom = XCB_NONE, utf8_atom = XCB_NONE;
  QHash<QByteArray, xcb_atom_t> atoms;
  QHash<xcb_atom_t, QByteArray> large;  // by the target a reader names
  std::vector<transfer> transfers;
  QTimer idle_timer;
};

// Made with the toolkit's application and kept for the process's life.
incr_server& server() {
  static auto* s = new incr_server;
  return *s;
}

}  // namespace

void incr_offer(const QList<offered_format>& formats) {
  if (server().ready()) server().offer(formats);
}

qsizetype incr_chunk_bytes() { return server().ready() ? server().chunk : 0; }

}  // namespace qvxwin

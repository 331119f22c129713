// The toolkit side of the layer's clipboard: this process's formats offered
// to other programs as MIME data, and other programs' data read back. Data
// of this process carries a marker with its process id, so that it is never
// read back as another program's.
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

#include "Platform/win/clipboard.h"
#include "Platform/win/qt/qt_application.h"
#include "Platform/win/qt/qt_clipboard_incr.h"

namespace {

const char marker_type[] = "application/x-qvs-owner";

class qt_clipboard : public win::clipboard_backend {
 public:
  bool publish(const std::vector<win::mime_offer>& offers) override {
    QClipboard* board = clipboard();
    if (!board) return false;
    auto* data = new QMimeData;
    QList<qvxwin::offered_format> offered;
    for (const win::mime_offer& offer : offers) {
      QString type = QString::fromStdString(offer.type);
      // Written in place: the toolkit and the increments share this array.
      QByteArray bytes(qsizetype(offer.size), Qt::Uninitialized);
      if (offer.size) offer.write(bytes.data());
      data->setData(type, bytes);
      offered.push_back({type.toLatin1(), bytes});  // the toolkit names its targets so
    }
    data->setData(marker_type, QByteArray::number(qlonglong(getpid())));
    board->setMimeData(data);
    qvxwin::incr_offer(offered);
    seen = changes.load();
    return true;
  }

  bool fetch(std::vector<win::mime_item>* items) override {
    QClipboard* board = clipboard();
    if (!board) return false;
    QCoreApplication::processEvents();
    int now = changes.load();
    if (now == seen) return false;
    seen = now;
    const QMimeData* data = board->mimeData();
    if (!data) return false;
    if (data->hasFormat(marker_type) && data->data(marker_type) == QByteArray::number(qlonglong(getpid())))
      return false;
    items->clear();
    for (const QString& type : data->formats()) {
      QByteArray bytes = data->data(type);
      items->push_back({type.toStdString(), std::string(bytes.constData(), size_t(bytes.size()))});
    }
    return true;
  }

  // Waits in the toolkit's event wait, so that each request of a reader
  // (a large transfer is a request per chunk) is answered as it arrives,
  // not after a sleep.
  void serve(uint32_t milliseconds) override {
    if (!clipboard()) return;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Connects at once, so that changes are seen before the first read.
  void watch(void (*changed)()) {
    watcher = changed;
    clipboard();
  }

 private:
  // The toolkit's clipboard, on the toolkit's own thread only.
  QClipboard* clipboard() {
    qvxwin_qt_ensure_application();
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    QClipboard* board = QGuiApplication::clipboard();
    if (board && !connected) {
      QObject::connect(board, &QClipboard::dataChanged, [this, board] {
        ++changes;
        // Another program's data: the layer tells its clipboard viewers.
        const QMimeData* data = board->mimeData();
        bool own = data && data->hasFormat(marker_type) &&
                   data->data(marker_type) == QByteArray::number(qlonglong(getpid()));
        if (watcher && !own) watcher();
      });
      connected = true;
      changes = 1;  // whatever is there already counts as new
    }
    return board;
  }

  std::atomic<int> changes{0};
  int seen = 0;
  bool connected = false;
  void (*watcher)() = nullptr;
};

qt_clipboard clipboard_side;

}  // namespace

extern "C" __attribute__((visibility("default"))) win::clipboard_backend* qvxwin_clipboard_entry() {
  return &clipboard_side;
}

extern "C" __attribute__((visibility("default"))) void qvxwin_clipboard_watch(void (*changed)()) {
  clipboard_side.watch(changed);
}

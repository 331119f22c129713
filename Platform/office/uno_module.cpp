// The office back end: one connection to a headless LibreOffice over its
// UNO bridge (a named pipe), and the few document operations the Office
// servers of the automation layer need. Every UNO exception is caught here
// and answered as an automation code with its message kept in the session.
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/drawing/GraphicExportFilter.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XReplaceDescriptor.hpp>
#include <com/sun/star/util/XReplaceable.hpp>
#include <com/sun/star/view/XViewSettingsSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>

#include "Platform/office/office_calls.h"

using namespace com::sun::star;
using rtl::OUString;
using rtl::OUStringToOString;
using com::sun::star::uno::Any;
using com::sun::star::uno::Reference;
using com::sun::star::uno::Sequence;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;

// Drives a running office process and offers the work as a table of plain C functions. connect()
// reaches the office's component context over a pipe and makes the desktop from it; open() loads
// documents through that desktop, and the other document calls ask the document's component for
// the interface they need. That work runs inside guarded(), which turns exceptions into codes and
// keeps their text in the session. The session has no lock, so its calls must not overlap.
// Documents are to be closed before disconnect(), which frees the session they are closed through.
struct qvxoffice_session {
  Reference<uno::XComponentContext> context;
  Reference<frame::XDesktop2> desktop;
  std::string message;
};

// Made by open() and freed by close(). It holds only a reference: deleting it alone would not ask
// the office to close the document.
struct qvxoffice_document {
  Reference<lang::XComponent> component;
};

namespace {

// The automation codes the calls answer.
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
// These codes have the top bit set and so are negative as int32_t: 0x80070057 becomes -2147024809.
// Callers can test for failure with `< 0`.
constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr int32_t DISP_E_EXCEPTION = static_cast<int32_t>(0x80020009u);
constexpr int32_t RPC_E_DISCONNECTED = static_cast<int32_t>(0x80010108u);
constexpr int32_t CO_E_SERVER_EXEC_FAILURE = static_cast<int32_t>(0x80080005u);

// Null gives an empty string. The length is in bytes, not characters, as the conversion from UTF-8
// expects.
OUString ou(const char* utf8) {
  return OUString(utf8 != nullptr ? utf8 : "", utf8 != nullptr ? std::strlen(utf8) : 0, RTL_TEXTENCODING_UTF8);
}

// The result is built from a C string, so it ends at the first NUL in the text.
std::string utf8(const OUString& value) { return OUStringToOString(value, RTL_TEXTENCODING_UTF8).getStr(); }

beans::PropertyValue property(const char* name, const Any& value) {
  beans::PropertyValue p;
  p.Name = OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

Sequence<beans::PropertyValue> properties(std::initializer_list<beans::PropertyValue> list) {
  return Sequence<beans::PropertyValue>(list.begin(), static_cast<sal_Int32>(list.size()));
}

// Runs one operation: UNO exceptions become codes with their messages.
template <typename Work>
int32_t guarded(qvxoffice_session* session, Work work) {
  // Tested before anything else, because every handler below writes its message into the session.
  if (session == nullptr) return E_INVALIDARG;
  // The order of the handlers matters: the two named UNO exceptions derive from uno::Exception and
  // would otherwise all be answered as DISP_E_EXCEPTION.
  try {
    return work();
  } catch (const lang::DisposedException& e) {
    // Remote calls raise this once the bridge is torn down, so a lost office gets a code of its
    // own.
    session->message = "the office has ended: " + utf8(e.Message);
    return RPC_E_DISCONNECTED;
  } catch (const lang::IllegalArgumentException& e) {
    session->message = utf8(e.Message);
    return E_INVALIDARG;
  } catch (const uno::Exception& e) {
    session->message = utf8(e.Message);
    return DISP_E_EXCEPTION;
  } catch (const std::exception& e) {
    session->message = e.what();
    return E_FAIL;
  } catch (...) {
    session->message = "unexpected failure in the office bridge";
    return E_FAIL;
  }
}

// Sessions share one local context. If making it throws, call_once leaves the flag unset and the
// next connect() tries again.
std::once_flag local_context_once;
Reference<uno::XComponentContext> local_context;

// The local end of the bridge reads LibreOffice's own type library.
void make_local_context() {
  // Has to be set before the next line, whose bootstrap reads it to find the type library.
  rtl::Bootstrap::set("URE_BOOTSTRAP", "vnd.sun.star.pathname:" CADREL_OFFICE_PROGRAM "/fundamentalrc");
  local_context = cppu::defaultBootstrap_InitialComponentContext();
}

// Handles its own exceptions instead of using guarded(), since there is no session yet to hold a
// message; the reason goes to the caller's buffer.
int32_t connect(const char* pipe_name, qvxoffice_session** out, char* message, size_t size) {
  auto say = [&](const std::string& why) {
    // A reason longer than the buffer is cut, still with its NUL.
    if (message != nullptr && size > 0) std::snprintf(message, size, "%s", why.c_str());
  };
  if (out == nullptr || pipe_name == nullptr) return E_INVALIDARG;
  *out = nullptr;
  try {
    std::call_once(local_context_once, make_local_context);
    Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local_context);
    // The name must be the one the office was told to accept on. For the pipe
    // "cadrel-office-4711-1" the text is
    // "uno:pipe,name=cadrel-office-4711-1;urp;StarOffice.ComponentContext". It throws while nobody
    // listens there.
    Reference<uno::XInterface> remote =
        resolver->resolve("uno:pipe,name=" + ou(pipe_name) + ";urp;StarOffice.ComponentContext");
    auto* session = new qvxoffice_session;
    session->context.set(remote, UNO_QUERY_THROW);
    // Created from the remote context, so this is the desktop inside the office process and not a
    // local one.
    session->desktop = frame::Desktop::create(session->context);
    *out = session;
    return 0;
  } catch (const connection::NoConnectException& e) {
    // The usual answer while the office is still starting; session::start() calls again until its
    // time limit.
    say(utf8(e.Message));
    return CO_E_SERVER_EXEC_FAILURE;
  } catch (const uno::Exception& e) {
    say(utf8(e.Message));
    return CO_E_SERVER_EXEC_FAILURE;
  } catch (...) {
    say("the office bridge could not be made");
    return CO_E_SERVER_EXEC_FAILURE;
  }
}

void disconnect(qvxoffice_session* session) {
  if (session == nullptr) return;
  try {
    // Only a request, whose answer is not looked at; the session's destructor in
    // office_documents.cpp waits for the process and ends it if need be.
    if (session->desktop.is()) session->desktop->terminate();
  } catch (...) {
    // The office going away while it answers is the expected end.
  }
  // Releasing remote references can fail when the office has gone. Cleared here, they leave
  // nothing remote for the delete below to release.
  try {
    session->desktop.clear();
    session->context.clear();
  } catch (...) {
  }
  delete session;
}

// The text belongs to the session: the pointer holds until the message next changes or the session
// is freed.
const char* last_message(qvxoffice_session* session) { return session != nullptr ? session->message.c_str() : ""; }

int32_t open(qvxoffice_session* session, const char* url, qvxoffice_document** out) {
  return guarded(session, [&]() -> int32_t {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    // Hidden keeps the office from showing a window, and ReadOnly is false so that the editing
    // calls can change the document.
    const Sequence<beans::PropertyValue> arguments =
        properties({property("Hidden", Any(true)),
                    property("MacroExecutionMode", Any(document::MacroExecMode::NEVER_EXECUTE)),
                    property("UpdateDocMode", Any(document::UpdateDocMode::NO_UPDATE)),
                    property("ReadOnly", Any(false))});
    Reference<frame::XComponentLoader> loader(session->desktop, UNO_QUERY_THROW);
    // "_blank" gives each document a new frame, so loading a second one does not replace the
    // first.
    Reference<lang::XComponent> component = loader->loadComponentFromURL(ou(url), "_blank", 0, arguments);
    // A failed load may come back as an empty reference without an exception.
    if (!component.is()) {
      session->message = "the office could not load the document";
      return DISP_E_EXCEPTION;
    }
    *out = new qvxoffice_document{component};
    return 0;
  });
}

int32_t close(qvxoffice_session* session, qvxoffice_document* document) {
  if (document == nullptr) return E_INVALIDARG;
  // The result tells only how the office answered. The document is freed in either case, so its
  // pointer is dead even after an error code.
  const int32_t result = guarded(session, [&]() -> int32_t {
    // A query that doesn't throw, so that a component without XCloseable falls through to
    // dispose(). close(true) hands ownership to whoever objects to the closing, who must then
    // close it later.
    Reference<util::XCloseable> closeable(document->component, UNO_QUERY);
    if (closeable.is())
      closeable->close(true);
    else
      document->component->dispose();
    return 0;
  });
  // Outside guarded(), so that it runs with a null session or a lost office too.
  delete document;
  return result;
}

int32_t store(qvxoffice_session* session, qvxoffice_document* document, const char* url, const char* filter,
              const char* options) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr) return E_INVALIDARG;
    Reference<frame::XStorable> storable(document->component, UNO_QUERY_THROW);
    // Sized before filling: null or empty options give 2 arguments, other options a third,
    // FilterOptions.
    Sequence<beans::PropertyValue> arguments(options != nullptr && *options != 0 ? 3 : 2);
    arguments.getArray()[0] = property("FilterName", Any(ou(filter)));
    arguments.getArray()[1] = property("Overwrite", Any(true));
    if (arguments.getLength() == 3) arguments.getArray()[2] = property("FilterOptions", Any(ou(options)));
    // Writes a copy: the open document keeps its own location, unlike with a "save as".
    storable->storeToURL(ou(url), arguments);
    return 0;
  });
}

// The view cursor belongs to the document's controller, so its place lasts between calls:
// go_to_page() moves it and type_text() writes there. A document that is not a text document makes
// the query throw, answered as DISP_E_EXCEPTION.
Reference<text::XTextViewCursor> view_cursor(qvxoffice_document* document) {
  Reference<frame::XModel> model(document->component, UNO_QUERY_THROW);
  Reference<text::XTextViewCursorSupplier> supplier(model->getCurrentController(), UNO_QUERY_THROW);
  return supplier->getViewCursor();
}

int32_t page_count(qvxoffice_session* session, qvxoffice_document* document, int32_t* pages) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr || pages == nullptr) return E_INVALIDARG;
    Reference<text::XTextViewCursor> cursor = view_cursor(document);
    Reference<text::XPageCursor> page(cursor, UNO_QUERY_THROW);
    // Keep the cursor where it was.
    Reference<text::XTextCursor> kept = cursor->getText()->createTextCursorByRange(cursor->getStart());
    // The count is the number of the page the cursor lands on. This moves the real view cursor,
    // hence the separate text cursor taken before it.
    page->jumpToLastPage();
    *pages = page->getPage();
    // False moves without selecting. Only the start was kept, so an earlier selection is not
    // restored.
    cursor->gotoRange(kept.get(), false);
    return 0;
  });
}

int32_t go_to_page(qvxoffice_session* session, qvxoffice_document* document, int32_t number) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr) return E_INVALIDARG;
    Reference<text::XPageCursor> page(view_cursor(document), UNO_QUERY_THROW);
    // Any negative number means the last page, not only -1. Others must fit the 16 bits of the UNO
    // call, and a page it cannot reach is answered as E_INVALIDARG.
    if (number < 0)
      page->jumpToLastPage();
    else if (!page->jumpToPage(static_cast<sal_Int16>(number)))
      return E_INVALIDARG;
    // Puts a following type_text() at the top of the page.
    page->jumpToStartOfPage();
    return 0;
  });
}

int32_t type_text(qvxoffice_session* session, qvxoffice_document* document, const char* value) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr) return E_INVALIDARG;
    Reference<text::XTextViewCursor> cursor = view_cursor(document);
    // Taken from the cursor, as it may stand in a text of its own, such as a table cell, and a
    // text only makes cursors for its own ranges.
    Reference<text::XText> body = cursor->getText();
    Reference<text::XTextCursor> at = body->createTextCursorByRange(cursor->getStart());
    // `at` starts out empty, so nothing is overwritten; true makes it grow over the new text.
    // Collapsing it to its end and moving the view cursor there lets "ab" and then "cd" come out
    // as "abcd".
    body->insertString(at.get(), ou(value), true);
    at->collapseToEnd();
    cursor->gotoRange(at.get(), false);
    return 0;
  });
}

int32_t split_table(qvxoffice_session* session, qvxoffice_document* document) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr) return E_INVALIDARG;
    Reference<beans::XPropertySet> at(view_cursor(document), UNO_QUERY_THROW);
    // The property is empty outside a table, so the plain query gives a null reference instead of
    // throwing.
    Reference<text::XTextTable> table(at->getPropertyValue("TextTable"), UNO_QUERY);
    if (!table.is()) return 0;
    // No bridge call splits a table; the row keeps its table.
    session->message = "tables are not split";
    return 0;
  });
}

int32_t replace_all(qvxoffice_session* session, qvxoffice_document* document, const char* find,
                    const char* replacement, int32_t* replaced) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr) return E_INVALIDARG;
    Reference<util::XReplaceable> replaceable(document->component, UNO_QUERY_THROW);
    Reference<util::XReplaceDescriptor> descriptor = replaceable->createReplaceDescriptor();
    // Search options such as case and whole words are not set, so the descriptor's defaults apply.
    descriptor->setSearchString(ou(find));
    descriptor->setReplaceString(ou(replacement));
    const int32_t count = replaceable->replaceAll(descriptor.get());
    // The count is optional here, unlike the outputs of the counting calls.
    if (replaced != nullptr) *replaced = count;
    return 0;
  });
}

// Zero picks the document's own properties, any other value those of its current view. Both
// get_flag() and set_flag() come through here, so they agree on where a name is looked up.
Reference<beans::XPropertySet> flag_owner(qvxoffice_document* document, int of_view) {
  if (of_view == 0) return Reference<beans::XPropertySet>(document->component, UNO_QUERY_THROW);
  Reference<frame::XModel> model(document->component, UNO_QUERY_THROW);
  Reference<view::XViewSettingsSupplier> supplier(model->getCurrentController(), UNO_QUERY_THROW);
  return supplier->getViewSettings();
}

int32_t get_flag(qvxoffice_session* session, qvxoffice_document* document, int of_view, const char* name,
                 int32_t* value) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr || value == nullptr) return E_INVALIDARG;
    // Stays false when the property holds something other than a boolean, as the extraction then
    // leaves it alone. An unknown name throws instead.
    bool on = false;
    flag_owner(document, of_view)->getPropertyValue(ou(name)) >>= on;
    *value = on ? 1 : 0;
    return 0;
  });
}

int32_t set_flag(qvxoffice_session* session, qvxoffice_document* document, int of_view, const char* name,
                 int32_t value) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr) return E_INVALIDARG;
    // The comparison makes the Any hold a boolean rather than an integer; a value of 5 sets true.
    flag_owner(document, of_view)->setPropertyValue(ou(name), Any(value != 0));
    return 0;
  });
}

Reference<drawing::XDrawPages> slides_of(qvxoffice_document* document) {
  Reference<drawing::XDrawPagesSupplier> supplier(document->component, UNO_QUERY_THROW);
  return supplier->getDrawPages();
}

int32_t slide_count(qvxoffice_session* session, qvxoffice_document* document, int32_t* slides) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr || slides == nullptr) return E_INVALIDARG;
    *slides = slides_of(document)->getCount();
    return 0;
  });
}

int32_t export_slide(qvxoffice_session* session, qvxoffice_document* document, int32_t index, const char* url,
                     const char* media_type) {
  return guarded(session, [&]() -> int32_t {
    if (document == nullptr) return E_INVALIDARG;
    Reference<drawing::XDrawPages> pages = slides_of(document);
    // Counts from 0, unlike text pages: with 3 slides, 0 to 2 are accepted and 3 is E_INVALIDARG.
    if (index < 0 || index >= pages->getCount()) return E_INVALIDARG;
    Reference<lang::XComponent> page(pages->getByIndex(index), UNO_QUERY_THROW);
    // Created in the office, so it is the office process that writes the file at the URL.
    Reference<drawing::XGraphicExportFilter> filter = drawing::GraphicExportFilter::create(session->context);
    // The page must be set before filter() runs, since the arguments name only the target and its
    // type.
    filter->setSourceDocument(page);
    const Sequence<beans::PropertyValue> arguments =
        properties({property("URL", Any(ou(url))), property("MediaType", Any(ou(media_type)))});
    // The filter can report failure by its result alone, without an exception, so a message is set
    // here.
    if (!filter->filter(arguments)) {
      session->message = "the office could not export the page";
      return DISP_E_EXCEPTION;
    }
    return 0;
  });
}

// Filled by position, so the order must follow the fields of qvxoffice_calls. page_count and
// slide_count have the same type: swapped, they would still compile. The loader accepts only an
// equal version, so a changed layout needs a new QVXOFFICE_VERSION.
const qvxoffice_calls calls{QVXOFFICE_VERSION, connect,     disconnect,  last_message, open,    close,
                            store,             page_count,  go_to_page,  type_text,    split_table,
                            replace_all,       get_flag,    set_flag,    slide_count,  export_slide};

}  // namespace

// C linkage keeps the name plain for the loader's symbol lookup. The table is static, so callers
// must not free it.
extern "C" __attribute__((visibility("default"))) const qvxoffice_calls* qvxoffice_entry(void) { return &calls; }

"""The stand-in's pages for the browser automation tests.

The login replies of the "browser-..." scenario words and the EDGARLink
Online pages under "/browser/", kept apart from edgar_stand_in.py so that the
stand-in's dispatch only hands them on. Written for this project's tests.
"""
import time

LOGIN_WELCOME = "<html><head><title>EDGAR Welcome</title></head><body>Welcome</body></html>"

# Scenario word: (status, page, cookie or None).
LOGIN_REPLIES = {
    # A cookie value whose session number is ABC123.
    "browser-cookie": (200, LOGIN_WELCOME, "edgar_cookie=name=ABC123.filer01"),
    # EDGAR shows the CCC as invalid but the login holds.
    "browser-cikccc": (200, "<html><body><FONT COLOR=RED>Invalid CIK/CCC</FONT> "
                            "<a href=\"/x?session=IGNORED\">x</a></body></html>",
                       "edgar_cookie=name=CCC777.filer02"),
    # No cookie of the site: the number only in the page's links.
    "browser-link": (200, "<html><body><a href=\"/servlet/MultiHandlerServlet?session=LNK42&amp;page=1\">"
                          "Go</a></body></html>", None),
    # No number anywhere.
    "browser-none": (200, LOGIN_WELCOME, None),
    "browser-unavailable": (200, "<html><body>EDGAR OnlineForms Unavailable</body></html>", None),
}

UPLOAD_FORM = ("<html><head><title>EDGARLink Online</title></head><body>"
               "<form id=\"UploadForm\" method=\"post\" action=\"{action}\">"
               "<input type=\"hidden\" name=\"javax.faces.ViewState\" id=\"javax.faces.ViewState\" "
               "value=\"{state}\"></form></body></html>")

PAGES = {
    "/browser/upload": UPLOAD_FORM.format(action="/elo/upload.jsf;jsessionid=77", state="-123:456"),
    "/browser/upload-no-state": UPLOAD_FORM.format(action="/elo/upload.jsf", state=""),
    "/browser/upload-no-action": UPLOAD_FORM.format(action="", state="-1:2"),
    "/browser/types": "<HTML><HEAD><TITLE>EDGAR Submission Type Selection</TITLE></HEAD><BODY></BODY></HTML>",
    "/browser/types-lower": "<html><head><title>EDGAR Submission Type Selection</title></head></html>",
}


def login_reply(mode):
    """The login reply of a "browser-..." scenario word, or None."""
    return LOGIN_REPLIES.get(mode)


def page(path):
    """(status, page) of a "/browser/..." path."""
    if path in PAGES:
        return 200, PAGES[path]
    return 404, "<html><body>Not Found</body></html>"


def serve(handler, path):
    """Answers a "/browser/..." request on the stand-in's handler.

    "/browser/stalled" sends its headers and the start of the page, then
    nothing for twelve seconds (a browser that stays busy), then ends.
    """
    if path == "/browser/stalled":
        handler.send_response(200)
        handler.send_header("Content-Type", "text/html")
        handler.send_header("Content-Length", "1000")
        handler.end_headers()
        handler.wfile.write(b"<html><body>")
        handler.wfile.flush()
        time.sleep(12)
        handler.close_connection = True
        return None
    return handler.page(*page(path))

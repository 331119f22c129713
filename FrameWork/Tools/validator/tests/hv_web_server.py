#!/usr/bin/env python3
# The validator's web link tests' server: the HTTP client tests' server with
# one more path, /pages/<name>, that hands out a file of the scratch folder
# (so that the address ends in the file's own extension).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Support", "files",
                                "tests"))
import http_test_server  # noqa: E402


class Handler(http_test_server.Handler):
    def handle_any(self):
        if self.path.startswith("/pages/"):
            name = os.path.join(Handler.folder, os.path.basename(self.path[7:].split("?")[0]))
            if os.path.isfile(name):
                with open(name, "rb") as f:
                    self.reply(200, f.read(), [("Content-Type", "text/html")])
            else:
                self.reply(404, b"<HTML><BODY>Error 404: File not found</BODY></HTML>")
            return
        super().handle_any()

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = handle_any


if __name__ == "__main__":
    folder_at = sys.argv.index("--pages")
    Handler.folder = sys.argv[folder_at + 1]
    del sys.argv[folder_at:folder_at + 2]
    http_test_server.Handler = Handler
    sys.exit(http_test_server.main())

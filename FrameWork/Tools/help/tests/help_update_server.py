#!/usr/bin/env python3
# The update check's stand-in server: the HTTP client tests' server with one
# more path, /updates/chk_up.php, that answers the text of "answer" in the
# scratch folder with the status in "status" (200 when missing) and keeps
# the version it was asked about in "asked".
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Support", "files",
                                "tests"))
import http_test_server  # noqa: E402


class Handler(http_test_server.Handler):
    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/updates/chk_up.php":
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
            with open(os.path.join(Handler.folder, "asked"), "w") as f:
                f.write(";".join(query.get("ver", [])))
            status = 200
            try:
                with open(os.path.join(Handler.folder, "status")) as f:
                    status = int(f.read().strip() or "200")
            except OSError:
                pass
            with open(os.path.join(Handler.folder, "answer"), "rb") as f:
                self.reply(status, f.read(), [("Content-Type", "text/plain")])
            return
        super().handle_any()

    do_GET = do_POST = do_HEAD = handle_any


if __name__ == "__main__":
    folder_at = sys.argv.index("--answers")
    Handler.folder = sys.argv[folder_at + 1]
    del sys.argv[folder_at:folder_at + 2]
    http_test_server.Handler = Handler
    sys.exit(http_test_server.main())

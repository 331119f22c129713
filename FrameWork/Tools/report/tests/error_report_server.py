#!/usr/bin/env python3
# The error report's stand-in upload service: the HTTP client tests' server
# with one more path, /support/upload, a multipart form handler. It keeps the
# form's field names in order ("fields"), each text field's value (as
# "field-<name>") and the uploaded file ("upload.zip") in the scratch
# folder, and answers the text of "answer" there ("File Submitted" when
# missing).
import email
import email.policy
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Support", "files",
                                "tests"))
import http_test_server  # noqa: E402


class Handler(http_test_server.Handler):
    def handle_any(self):
        if self.path.startswith("/support/upload") and self.command == "POST":
            data = self.body()
            head = ("Content-Type: " + self.headers.get("Content-Type", "") + "\r\n\r\n").encode("latin-1")
            message = email.message_from_bytes(head + data, policy=email.policy.HTTP)
            names = []
            for part in message.iter_parts():
                name = part.get_param("name", header="content-disposition")
                names.append(name)
                payload = part.get_payload(decode=True) or b""
                if part.get_filename():
                    with open(os.path.join(Handler.folder, "upload.zip"), "wb") as f:
                        f.write(payload)
                    with open(os.path.join(Handler.folder, "field-filename"), "w") as f:
                        f.write(part.get_filename())
                else:
                    with open(os.path.join(Handler.folder, "field-" + name), "wb") as f:
                        f.write(payload)
            with open(os.path.join(Handler.folder, "fields"), "w") as f:
                f.write(",".join(names))
            answer = b"File Submitted"
            try:
                with open(os.path.join(Handler.folder, "answer"), "rb") as f:
                    answer = f.read()
            except OSError:
                pass
            self.reply(200, answer, [("Content-Type", "text/plain")])
            return
        super().handle_any()

    do_GET = do_POST = do_HEAD = handle_any


if __name__ == "__main__":
    folder_at = sys.argv.index("--uploads")
    Handler.folder = sys.argv[folder_at + 1]
    del sys.argv[folder_at:folder_at + 2]
    http_test_server.Handler = Handler
    sys.exit(http_test_server.main())

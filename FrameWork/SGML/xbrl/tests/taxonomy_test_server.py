#!/usr/bin/env python3
# A local HTTP server for the taxonomy cache's tests: serves the files of a
# folder with their validators (ETag, Last-Modified) and answers conditional
# requests with 304; /drip/NAME sends NAME one byte at a time, /cut/NAME
# stops halfway through, /stream/NAME sends it without a length. Every
# request is logged with its conditions. Writes its port to a file and ends
# with its parent.
import argparse
import email.utils
import hashlib
import http.server
import os
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "Support", "files", "tests"))
import test_server_life  # noqa: E402


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    root = "."
    log_file = None
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def note(self, path):
        with Handler.lock, open(Handler.log_file, "a") as log:
            log.write("GET %s inm=%s ims=%s\n" % (path, self.headers.get("If-None-Match", ""),
                                                 self.headers.get("If-Modified-Since", "")))

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        self.note(path)
        mode = ""
        for prefix in ("/drip/", "/cut/", "/stream/"):
            if path.startswith(prefix):
                mode, path = prefix.strip("/"), "/" + path[len(prefix):]
        name = os.path.join(Handler.root, path.lstrip("/"))
        if not os.path.isfile(name):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(name, "rb") as f:
            body = f.read()
        tag = '"%s"' % hashlib.md5(body).hexdigest()
        modified = email.utils.formatdate(os.path.getmtime(name), usegmt=True)
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        if mode != "stream":
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            if mode == "drip":
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    time.sleep(0.1)
            elif mode == "cut":
                self.wfile.write(body[: len(body) // 2])
            else:
                self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    Handler.root = args.root
    Handler.log_file = args.log
    server = test_server_life.local_http_server(Handler)
    test_server_life.serve(server, args.parent, args.port_file)


if __name__ == "__main__":
    sys.exit(main())

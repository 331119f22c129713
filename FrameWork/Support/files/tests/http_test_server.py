#!/usr/bin/env python3
# A local HTTP(S) server for the HTTP client's tests: echoes requests, answers
# with chosen statuses, redirects, cookies, credentials challenges, slow and
# broken replies. It writes its port to a file and ends with its parent.
import argparse
import base64
import http.server
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

import test_server_life


def make_certificates(folder):
    """A throw-away CA and a server certificate for "localhost" only."""
    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, pem = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca_pem,
        "-days", "2", "-subj", "/CN=Cadrel Test CA")
    run("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=localhost")
    with open(ext, "w") as f:
        f.write("subjectAltName=DNS:localhost\n")
    run("x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
        "-out", pem, "-days", "2", "-extfile", ext)
    return pem, key


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    last_request = b""

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        data = b""
        while len(data) < length:
            chunk = self.rfile.read(length - len(data))
            if not chunk:
                break
            data += chunk
        return data

    def handle_any(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        path = url.path
        if path == "/echo":
            # The request as received: request line, headers, empty line, body.
            raw = (self.requestline + "\r\n" + str(self.headers).replace("\n", "\r\n")).encode("latin-1")
            data = self.body()
            Handler.last_request = raw + data
            self.reply(200, raw + data, [("Content-Type", "text/plain")])
        elif path == "/last":
            self.reply(200, Handler.last_request)
        elif path.startswith("/status/"):
            code = int(path[8:])
            self.reply(code, ("status %d" % code).encode())
        elif path == "/redirect":
            self.body()  # an upload is read whole first, as a server answering it would
            self.reply(302, b"", [("Location", query.get("to", "/echo"))])
        elif path == "/setcookie":
            # "_max_age" gives the cookies an expiry, so the client keeps them.
            max_age = query.pop("_max_age", None)
            lasting = "; Max-Age=%s" % max_age if max_age else ""
            cookies = [("Set-Cookie", "%s=%s; Path=/%s" % (k, v, lasting)) for k, v in query.items()]
            self.reply(200, b"set", cookies)
        elif path == "/cookies":
            self.reply(200, (self.headers.get("Cookie") or "").encode())
        elif path == "/auth":
            self.body()
            expect = "Basic " + base64.b64encode(b"user:secret").decode()
            if self.headers.get("Authorization") == expect:
                self.reply(200, b"welcome")
            else:
                self.reply(401, b"denied", [("WWW-Authenticate", 'Basic realm="test"')])
        elif path == "/slow":
            time.sleep(int(query.get("ms", "2000")) / 1000.0)
            self.reply(200, b"late")
        elif path == "/headers":
            self.reply(200, b"", [(k.split("~")[0], v) for k, v in
                                  urllib.parse.parse_qsl(url.query, keep_blank_values=True)])
        elif path == "/big":
            size = int(query.get("size", "0"))
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            # fill=C repeats one character instead of every byte value.
            fill = query.get("fill", "")
            block = (fill.encode("latin-1")[:1] * 65536) if fill else bytes(range(256)) * 256
            sent = 0
            while sent < size:
                piece = block[: min(len(block), size - sent)]
                self.wfile.write(piece)
                sent += len(piece)
        elif path == "/stream":
            # An answer of size bytes (endless without one) that announces no
            # length: it ends when the connection closes.
            size = int(query.get("size", "-1"))
            self.send_response(200)
            self.end_headers()
            block = b"x" * 65536
            sent = 0
            try:
                while size < 0 or sent < size:
                    piece = block if size < 0 else block[: min(len(block), size - sent)]
                    self.wfile.write(piece)
                    sent += len(piece)
            except OSError:
                pass
        elif path == "/file":
            name = query["name"]
            size = os.path.getsize(name)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            with open(name, "rb") as f:
                self.wfile.flush()
                os.sendfile(self.wfile.fileno(), f.fileno(), 0, size) if not isinstance(
                    self.connection, ssl.SSLSocket) else self.wfile.write(f.read())
        elif path == "/truncated":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
        elif path == "/malformed":
            self.wfile.write(b"HELLO THERE\r\n\r\n")
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
        elif path == "/silent":
            time.sleep(30)
        else:
            self.reply(404, b"not here")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = handle_any

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, required=True)
    parser.add_argument("--tls-folder")
    args = parser.parse_args()
    server = test_server_life.local_http_server(Handler)
    if args.tls_folder:
        pem, key = make_certificates(args.tls_folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    test_server_life.serve(server, args.parent, args.port_file)


if __name__ == "__main__":
    sys.exit(main())

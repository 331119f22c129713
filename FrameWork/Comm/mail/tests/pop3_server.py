#!/usr/bin/python3
"""A small POP3 server on 127.0.0.1 for the mail tests.

The mailbox is a folder: every file is one message, in name order. The
server greets with an APOP time stamp and takes APOP (and USER/PASS),
CAPA, STLS (--mode starttls), STAT, LIST, UIDL, TOP, RETR, DELE, RSET,
NOOP and QUIT; deletions are carried out at QUIT. Bodies go out
dot-stuffed. With --split every reply is cut into pieces at random places
and sent with short pauses. --mode implicit speaks TLS from the first byte
(--certs holds server.pem and server.key, see smtp_sink.py). Every command
line received is appended to --log. The port goes into --port-file; the
server ends when the --parent process does.
"""
import argparse
import hashlib
import os
import random
import socket
import socketserver
import ssl
import sys
import threading
import time

STAMP = "<1896.697170952@dbc.mtview.ca.us>"


def load_messages(folder):
    messages = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as source:
            text = source.read().replace(b"\r\n", b"\n").split(b"\n")
        if text and text[-1] == b"":
            text.pop()
        messages.append({"name": name, "lines": text, "deleted": False,
                         "size": sum(len(line) + 2 for line in text)})
    return messages


class Session(socketserver.StreamRequestHandler):
    def send(self, text):
        data = text.encode("latin-1") if isinstance(text, str) else text
        if self.server.options.split:
            at = 0
            while at < len(data):
                step = random.randint(1, 7)
                self.connection.sendall(data[at:at + step])
                at += step
                time.sleep(0.0005)
        else:
            self.connection.sendall(data)

    def body(self, lines):
        out = []
        for line in lines:
            out.append((b"." + line) if line.startswith(b".") else line)
        return b"".join(line + b"\r\n" for line in out) + b".\r\n"

    def handle(self):
        options = self.server.options
        self.messages = load_messages(options.mailbox)
        self.secure = options.mode == "implicit"
        self.reader = self.rfile
        self.send(f"+OK POP3 server ready {STAMP}\r\n")
        logged_in = False
        while True:
            line = self.reader.readline(1024)
            if not line:
                return
            with open(options.log, "ab") as log:
                log.write(line)
            words = line.decode("latin-1").strip().split(" ")
            verb = words[0].upper()
            live = [m for m in self.messages if not m["deleted"]]

            def message(number):
                index = int(number) - 1
                if 0 <= index < len(self.messages) and not self.messages[index]["deleted"]:
                    return self.messages[index]
                return None

            if verb == "CAPA":
                capabilities = ["TOP", "UIDL", "USER"]
                if options.mode == "starttls" and not self.secure:
                    capabilities.append("STLS")
                self.send("+OK Capability list follows\r\n" + "".join(c + "\r\n" for c in capabilities) + ".\r\n")
            elif verb == "STLS" and options.mode == "starttls" and not self.secure:
                self.send("+OK Begin TLS negotiation\r\n")
                context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
                context.load_cert_chain(os.path.join(options.certs, "server.pem"),
                                        os.path.join(options.certs, "server.key"))
                try:
                    self.connection = context.wrap_socket(self.connection, server_side=True)
                except (ssl.SSLError, OSError):
                    return
                self.reader = self.connection.makefile("rb")
                self.secure = True
            elif verb == "APOP" and len(words) == 3:
                expected = hashlib.md5((STAMP + options.password).encode()).hexdigest()
                if words[1] == options.user and words[2] == expected:
                    logged_in = True
                    self.send(f"+OK {options.user}'s maildrop has {len(live)} messages\r\n")
                else:
                    self.send("-ERR permission denied\r\n")
            elif verb == "QUIT":
                if logged_in:
                    for m in self.messages:
                        if m["deleted"]:
                            os.remove(os.path.join(options.mailbox, m["name"]))
                self.send("+OK bye\r\n")
                return
            elif not logged_in:
                self.send("-ERR not signed in\r\n")
            elif verb == "STAT":
                self.send(f"+OK {len(live)} {sum(m['size'] for m in live)}\r\n")
            elif verb in ("LIST", "UIDL"):
                def value(m):
                    return str(m["size"]) if verb == "LIST" else "uid-" + m["name"]
                if len(words) > 1:
                    m = message(words[1])
                    self.send(f"+OK {words[1]} {value(m)}\r\n" if m else "-ERR no such message\r\n")
                else:
                    lines = "".join(f"{i + 1} {value(m)}\r\n" for i, m in enumerate(self.messages) if not m["deleted"])
                    self.send(f"+OK {len(live)} messages\r\n{lines}.\r\n")
            elif verb in ("RETR", "TOP"):
                m = message(words[1]) if len(words) > 1 else None
                if m is None or (verb == "TOP" and len(words) < 3):
                    self.send("-ERR no such message\r\n")
                    continue
                lines = m["lines"]
                if verb == "TOP":
                    blank = lines.index(b"") if b"" in lines else len(lines)
                    lines = lines[:blank + 1 + int(words[2])]
                self.send(b"+OK message follows\r\n" + self.body(lines))
            elif verb == "DELE":
                m = message(words[1]) if len(words) > 1 else None
                if m is None:
                    self.send("-ERR no such message\r\n")
                else:
                    m["deleted"] = True
                    self.send(f"+OK message {words[1]} deleted\r\n")
            elif verb == "RSET":
                for m in self.messages:
                    m["deleted"] = False
                self.send("+OK\r\n")
            elif verb == "NOOP":
                self.send("+OK\r\n")
            else:
                self.send("-ERR unknown command\r\n")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def get_request(self):
        connection, address = super().get_request()
        if self.options.mode == "implicit":
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(os.path.join(self.options.certs, "server.pem"),
                                    os.path.join(self.options.certs, "server.key"))
            connection = context.wrap_socket(connection, server_side=True)
        return connection, address

    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, default=0)
    parser.add_argument("--mailbox", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode", choices=("plain", "starttls", "implicit"), default="plain")
    parser.add_argument("--certs", default="")
    parser.add_argument("--user", default="mrose")
    parser.add_argument("--password", default="tanstaaf")
    parser.add_argument("--split", action="store_true")
    options = parser.parse_args()
    if options.mode != "plain" and not os.path.exists(os.path.join(options.certs, "server.pem")):
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from smtp_sink import make_certs
        make_certs(options.certs)
    server = Server(("127.0.0.1", 0), Session)
    server.options = options
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(options.port_file + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.rename(options.port_file + ".part", options.port_file)
    while True:
        time.sleep(0.3)
        if options.parent:
            try:
                os.kill(options.parent, 0)
            except OSError:
                break
    server.shutdown()


if __name__ == "__main__":
    sys.exit(main())

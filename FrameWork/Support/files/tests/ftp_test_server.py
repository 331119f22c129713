#!/usr/bin/python3
# The FTP client tests' local server: pyftpdlib on 127.0.0.1 over a root
# folder, with Unix or DOS style listings, or a broken or silent server.
# It writes its port to a file and ends with its parent.
import argparse
import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

import test_server_life


class DosFS(AbstractedFS):
    """Lists folders the way Windows servers do: MM-DD-YY  HH:MMAM <DIR>|size name."""

    def format_list(self, basedir, listing, ignore_err=True):
        for name in listing:
            path = os.path.join(basedir, name)
            try:
                st = self.lstat(path)
            except OSError:
                if ignore_err:
                    continue
                raise
            when = time.gmtime(st.st_mtime)
            stamp = time.strftime("%m-%d-%y  %I:%M%p", when)
            if os.path.isdir(path):
                yield ("%s       <DIR>          %s\r\n" % (stamp, name)).encode("utf8", self.cmd_channel.unicode_errors)
            else:
                yield ("%s %20d %s\r\n" % (stamp, st.st_size, name)).encode("utf8", self.cmd_channel.unicode_errors)




# A server that greets with a line that is no FTP reply, or says nothing at all.
def serve_raw(port_file, silent):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    test_server_life.write_port(port_file, listener.getsockname()[1])
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)
        if not silent:
            connection.sendall(b"hello there, this is not FTP\r\n999 no such reply\r\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--mode", default="unix", choices=["unix", "dos", "broken", "silent"])
    parser.add_argument("--read-only", default="", help="a folder under the root the users may only list and read")
    args = parser.parse_args()
    test_server_life.watch_parent(args.parent)
    if args.mode in ("broken", "silent"):
        serve_raw(args.port_file, args.mode == "silent")
        return 0
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "secret", args.root, perm="elradfmwMT")
    authorizer.add_anonymous(args.root, perm="elradfmwMT")
    if args.read_only:
        folder = os.path.join(args.root, args.read_only)
        os.makedirs(folder, exist_ok=True)
        for user in ("user", "anonymous"):
            authorizer.override_perm(user, folder, "elr", recursive=True)
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    if args.mode == "dos":
        handler.abstracted_fs = DosFS
    server = FTPServer(("127.0.0.1", 0), handler)
    test_server_life.write_port(args.port_file, server.address[1])
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())

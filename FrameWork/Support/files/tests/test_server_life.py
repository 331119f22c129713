# What every stand-in server of the tests does to start and end: it tells
# its port through a file written whole (the test waits for the name), and
# it ends when the test program that started it has gone; and the HTTP
# servers' own start on a free local port.
import http.server
import os
import threading
import time


def watch_parent(parent):
    """Ends this process once `parent` is no longer its parent; starts at once, on a thread of its own."""
    def watch():
        while True:
            if os.getppid() != parent:
                os._exit(0)
            time.sleep(0.2)
    threading.Thread(target=watch, daemon=True).start()


def write_port(port_file, port):
    """Writes the port under a temporary name and renames it, so the test never reads half a number."""
    temporary = port_file + ".part"
    with open(temporary, "w") as f:
        f.write(str(port))
    os.rename(temporary, port_file)


def local_http_server(handler):
    """An HTTP server on a free port of 127.0.0.1, a thread per request, none of them kept at exit."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    return server


def serve(server, parent, port_file):
    """Tells the server's port and serves until the test program that started it has gone."""
    watch_parent(parent)
    write_port(port_file, server.server_address[1])
    server.serve_forever()

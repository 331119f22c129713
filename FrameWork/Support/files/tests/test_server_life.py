# What every stand-in server of the tests does to start and end: it tells
# its port through a file written whole (the test waits for the name), and
# it ends when the test program that started it has gone.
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

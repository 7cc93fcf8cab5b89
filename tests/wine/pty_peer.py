#!/usr/bin/env python3
"""pty_peer.py [--echo] [--close-when FILE]: the far end of a pseudo-terminal
for the Windows suites under wine, where a test cannot hold a pty itself.
Prints the terminal's path, then sends back what arrives (--echo) and closes
its end, as an adapter pulled out would, once FILE exists."""
import argparse
import errno
import os
import select
import time

parser = argparse.ArgumentParser()
parser.add_argument("--echo", action="store_true")
parser.add_argument("--close-when")
args = parser.parse_args()

master, slave = os.openpty()
print(os.ttyname(slave), flush=True)
os.close(slave)  # the program under test opens it; a held slave hides its closing

while not (args.close_when and os.path.exists(args.close_when)):
    ready, _, _ = select.select([master], [], [], 0.02)
    if not ready:
        continue
    try:
        data = os.read(master, 4096)
    except OSError as e:
        if e.errno != errno.EIO:  # EIO: nobody has the terminal open now
            raise
        time.sleep(0.02)
        continue
    if args.echo:
        os.write(master, data)
os.close(master)

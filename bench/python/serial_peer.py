#!/usr/bin/python3
"""The pyserial peer of the serial benchmark: what a user might write instead
of the component, with Debian's python3-serial.

A reader thread loops over read(80) on a port opened with the window's line
settings and timeouts; each non-empty result is one packet. Stopping is what a
user who wants a prompt stop writes: clear the loop flag, cancel_read() to end
the pending read, join the thread, close the port.

Follows the benchmark children's line protocol (see comthread_reader_main.cpp):
open, close, stops N MODE MIN_MS MAX_MS, usage, quit on stdin; "P NS LEN HEX"
per packet on stdout.
"""
import os
import random
import resource
import sys
import termios
import threading
import time

try:
    import serial
except ImportError as error:  # reported as the reason, not a crash
    os.write(1, ("error pyserial missing: %s\n" % error).encode())
    sys.exit(0)


def say(line):
    os.write(1, (line + "\n").encode())


def unsettle(device):
    """A pseudo-terminal keeps 8 bits without parity, so when the speed is
    already 9600 pyserial's tcsetattr changes nothing and fails with EINVAL on
    a reopen (a real UART does not do this). Moving the speed away first, outside
    any timing, lets each reopen go through as it would on a real port."""
    fd = os.open(device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        attrs = termios.tcgetattr(fd)
        attrs[4] = attrs[5] = termios.B38400
        termios.tcsetattr(fd, termios.TCSANOW, attrs)
    finally:
        os.close(fd)


class Reader:
    def __init__(self, device):
        self.port = serial.Serial(device, 9600, bytesize=7, parity='E', stopbits=2,
                                  timeout=1.88, inter_byte_timeout=0.021)
        self.running = True
        self.thread = threading.Thread(target=self.loop, daemon=True)
        self.thread.start()

    def loop(self):
        port = self.port
        while self.running:
            try:
                data = port.read(80)
            except serial.SerialException as error:
                say("error read: %s" % error)
                return
            if data:
                now = time.monotonic_ns()
                say("P %d %d %s" % (now, len(data), data.hex()))

    def close(self):
        self.running = False
        self.port.cancel_read()
        self.thread.join()
        self.port.close()


def main():
    device = sys.argv[1]
    reader = None
    rng = random.Random(12345)

    def open_reader():
        try:
            unsettle(device)
            return Reader(device)
        except Exception as error:  # any failure to open is reported
            say("error %s" % error)
            return None

    def timed_close(r):
        start = time.monotonic_ns()
        r.close()
        return time.monotonic_ns() - start

    stdin = sys.stdin.buffer
    while True:
        line = stdin.readline()
        if not line:
            break
        words = line.decode().split()
        if not words:
            continue
        word = words[0]
        if word == "open":
            reader = open_reader()
            if reader:
                say("opened")
        elif word == "close":
            if reader:
                say("closed %d" % timed_close(reader))
                reader = None
        elif word == "stops":
            count, low, high = int(words[1]), int(words[3]), int(words[4])
            for _ in range(count):
                r = open_reader()
                if not r:
                    break
                time.sleep(rng.randint(low, high) / 1000.0)
                say("stop %d" % timed_close(r))
            say("stops-done")
        elif word == "usage":
            u = resource.getrusage(resource.RUSAGE_SELF)
            say("usage %d %d %d %d" % (round(u.ru_utime * 1e6), round(u.ru_stime * 1e6), u.ru_nvcsw, u.ru_nivcsw))
        elif word == "quit":
            break
        else:
            say("error unknown command " + word)
    if reader:
        reader.close()


if __name__ == "__main__":
    main()

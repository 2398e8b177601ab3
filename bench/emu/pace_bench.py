#!/usr/bin/python3
"""Line rate and CPU use of jx100-emu when paced.

    pace_bench.py EMULATOR [--pace MULT] [--baud 9600|57600] [--lines N]

Runs a gray transfer at 100 dpi over the emulator's pseudo-terminal,
reports the bytes per second the host received against the nominal rate
(baud / 11 x MULT) and the emulator's own CPU time. Nothing is asserted.
"""
import argparse
import os
import select
import subprocess
import time
import tty


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("emulator")
    ap.add_argument("--pace", default="1")
    ap.add_argument("--baud", default="9600", choices=["9600", "57600"])
    ap.add_argument("--lines", type=int, default=10)
    a = ap.parse_args()

    emu = subprocess.Popen([a.emulator, "--pace", a.pace], stdout=subprocess.PIPE)
    path = emu.stdout.readline().decode().split()[1]
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)

    def read(n, timeout=60.0):
        out = b""
        end = time.time() + timeout
        while len(out) < n and time.time() < end:
            if select.select([fd], [], [], 0.5)[0]:
                out += os.read(fd, n - len(out))
        return out

    def command(text):
        for c in text.encode():
            os.write(fd, bytes([c]))
            if read(1) != b"\x06":
                raise SystemExit("no ACK for %r" % text)

    def cpu_seconds():
        fields = open("/proc/%d/stat" % emu.pid).read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    try:
        if a.baud == "57600":
            command("I157600,N,8,2")
        for c in ("A00,100,0,40;", "C3", "D3", "s5"):
            command(c)
        size = read(4)
        width = size[0] | size[1] << 8
        lines = min(a.lines, size[2] | size[3] << 8)
        t0, c0 = time.time(), cpu_seconds()
        for _ in range(lines):
            os.write(fd, b"\x06")
            if len(read(width + 5)) != width + 5:
                raise SystemExit("short line")
        dt, cpu = time.time() - t0, cpu_seconds() - c0
        total = lines * (width + 5)
        nominal = int(a.baud) / 11 * float(a.pace)
        print("baud %s pace %s: %d bytes in %.2f s = %.1f bytes/s (nominal %.1f); "
              "emulator CPU %.3f s (%.1f%%)"
              % (a.baud, a.pace, total, dt, total / dt, nominal, cpu, 100 * cpu / dt))
    finally:
        os.close(fd)
        emu.terminate()
        emu.wait()


if __name__ == "__main__":
    main()

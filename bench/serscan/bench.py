#!/usr/bin/python3
"""Times a full-bed colour scan at 100 dots per inch through SERSCAN at
57600 baud against the scanner emulator paced at the real line rate, and
compares the run with the wire time of the bytes that crossed the line
(11 bits a byte: start bit, 8 data bits, 2 stop bits), counted from the
emulator's transcript at the speed in force for each byte. Also reports
SERSCAN's CPU time (user + system, from the kernel's account of the
child) against its wall time.

usage: bench.py SERSCAN JX100EMU [--pace MULT] [--runs N]

Targets: wall time within 3 % of the wire time; CPU time under 10 % of
the wall time. The exit status is 1 when a run misses a target.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

BITS_PER_BYTE = 11
WIRE_TOLERANCE = 0.03
CPU_SHARE = 0.10

# left, width, top, height (1/50 inch), mode colour, 100 dpi, gamma on,
# 256 levels, no dither, 57600 baud, COM1, positive, threshold 128.
ARGS = ['0', '200', '0', '320', '0', '1', '1', '256', '0', '1', '0', '1', '128']

QUOTED = re.compile(r'^"(.*)"')


def quoted_length(text):
    """Bytes of a transcript's quoted text, \\xNN counting one."""
    m = QUOTED.match(text)
    if not m:
        return 1
    return len(re.sub(r'\\x[0-9A-F]{2}', '.', m.group(1)))


def wire_seconds(transcript):
    """Bytes each way and the time they take at the speeds in force."""
    baud = 9600
    host = scanner = 0
    seconds = 0.0
    for line in transcript.splitlines():
        n = 0
        if line.startswith('SPEED '):
            baud = int(line.split()[1])
            continue
        if line.startswith('H> '):
            body = line[3:]
            n = quoted_length(body) if body.startswith('"') else 1
            host += n
        elif line.startswith('S< '):
            body = line[3:]
            if body.startswith('ACK x'):
                n = int(body[5:])
            elif body in ('ACK', 'NAK'):
                n = 1
            elif body.startswith('IDENT '):
                n = 16
            elif body.startswith('SIZE '):
                n = 4
            elif body.startswith('LINE '):
                n = int(body.rsplit('bytes=', 1)[1])
            scanner += n
        seconds += n * BITS_PER_BYTE / baud
    return host, scanner, seconds


def paced_scan(emu, pace, prepare):
    """One scan against the emulator paced at pace times the line rate.
    prepare(work, pty) gives the host's command line, environment and the
    file the scan leaves (its standard output goes to work/stdout).
    Returns the run's figures."""
    work = tempfile.mkdtemp(prefix='scan-bench-')
    transcript = os.path.join(work, 'transcript.txt')
    emulator = subprocess.Popen([emu, '--pace', str(pace), '--transcript', transcript],
                                stdout=subprocess.PIPE, text=True)
    try:
        first = emulator.stdout.readline().strip()
        if not first.startswith('PTY '):
            sys.exit('the emulator did not announce its line: %r' % first)
        argv, env, result = prepare(work, first[4:])
        env.pop('PIXORA_TIME_SCALE', None)
        start = time.monotonic()
        with open(os.path.join(work, 'stdout'), 'wb') as out:
            child = subprocess.Popen(argv, cwd=work, env=env, stdout=out,
                                     stderr=subprocess.PIPE)
            err = child.stderr.read()
            _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        child.returncode = os.waitstatus_to_exitcode(status)
    finally:
        emulator.terminate()
        emulator.wait()
    try:
        if child.returncode != 0:
            with open(os.path.join(work, 'stdout'), 'rb') as f:
                out = f.read(100000)
            sys.exit('%s failed (status %d):\n%s%s' %
                     (argv[0], child.returncode, out.decode(errors='replace'),
                      err.decode(errors='replace')))
        size = os.path.getsize(os.path.join(work, result))
        with open(transcript) as f:
            host, scanner, wire = wire_seconds(f.read())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    cpu = usage.ru_utime + usage.ru_stime
    return dict(wall=wall, wire=wire, cpu=cpu, host=host, scanner=scanner, size=size)


def run_once(serscan, emu, pace):
    def prepare(work, pty):
        env = dict(os.environ, PIXORA_COM1=pty, PIXORA_WININI=os.path.join(work, 'WIN.INI'))
        return [serscan] + ARGS, env, 'image.pxf'
    return paced_scan(emu, pace, prepare)


def report(title, program, run_once, pace, runs, tolerance, cpu_share):
    """Runs the scan runs times and prints each run against the targets;
    run_once(pace) gives a run's figures. Returns the exit status."""
    print(title)
    print('%4s %10s %10s %10s %9s %9s %8s %8s' %
          ('run', 'host B', 'scanner B', 'file B', 'wire s', 'wall s', 'wall/wire', 'cpu %'))
    ok = True
    for i in range(runs):
        r = run_once(pace)
        # The emulator paced at MULT times the line rate: the wire time
        # scales with it.
        wire = r['wire'] / pace if pace > 0 else r['wire']
        ratio = r['wall'] / wire
        share = r['cpu'] / r['wall']
        print('%4d %10d %10d %10d %9.2f %9.2f %8.4f %7.2f%%' %
              (i + 1, r['host'], r['scanner'], r['size'], wire, r['wall'], ratio, share * 100))
        print('     %s cpu %.3f s (user + system)' % (program, r['cpu']))
        if abs(ratio - 1.0) > tolerance or share >= cpu_share:
            ok = False
    print('targets: wall within %d %% of wire time, cpu under %d %% of wall: %s' %
          (tolerance * 100, cpu_share * 100, 'met' if ok else 'MISSED'))
    return 0 if ok else 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('serscan')
    ap.add_argument('emu')
    ap.add_argument('--pace', type=float, default=1.0)
    ap.add_argument('--runs', type=int, default=1)
    a = ap.parse_args()
    serscan = os.path.abspath(a.serscan)
    emu = os.path.abspath(a.emu)
    return report('full-bed colour scan, 100 dpi, 57600 baud, emulator --pace %g' % a.pace,
                  'serscan', lambda pace: run_once(serscan, emu, pace), a.pace, a.runs,
                  WIRE_TOLERANCE, CPU_SHARE)


if __name__ == '__main__':
    sys.exit(main())

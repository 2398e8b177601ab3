#!/usr/bin/python3
"""Times a full-bed colour scan at 100 dots per inch through scanimage and
the SANE backend at 57600 baud against the scanner emulator paced at the
real line rate, and compares the run with the wire time of the bytes that
crossed the line (counted from the emulator's transcript as SERSCAN's
benchmark counts them). Also reports the CPU time of the whole scanimage
process (user + system; the backend's share is at most that) against its
wall time.

usage: bench.py SANE_LIB_DIR JX100EMU [--pace MULT] [--runs N]

Targets: wall time within 1 % of the wire time; CPU time under 3 % of the
wall time. The exit status is 1 when a run misses a target.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'serscan'))
from bench import report, wire_seconds  # noqa: E402

WIRE_TOLERANCE = 0.01
CPU_SHARE = 0.03

# The whole bed, 4.0 x 6.4 inches, in colour at 100 dpi with the fast line.
SCAN = ['--mode', 'Color', '--resolution', '100', '-l', '0', '-t', '0', '-x', '101.6',
        '-y', '162.56', '--line-speed', '57600', '--format=pnm']


def run_once(lib_dir, emu, pace):
    work = tempfile.mkdtemp(prefix='sane-bench-')
    transcript = os.path.join(work, 'transcript.txt')
    emulator = subprocess.Popen([emu, '--pace', str(pace), '--transcript', transcript],
                                stdout=subprocess.PIPE, text=True)
    try:
        first = emulator.stdout.readline().strip()
        if not first.startswith('PTY '):
            sys.exit('the emulator did not announce its line: %r' % first)
        pty = first[4:]
        with open(os.path.join(work, 'dll.conf'), 'w') as f:
            f.write('pixora\n')
        with open(os.path.join(work, 'pixora.conf'), 'w') as f:
            f.write(pty + '\n')
        env = dict(os.environ, SANE_CONFIG_DIR=work, LD_LIBRARY_PATH=lib_dir)
        env.pop('PIXORA_TIME_SCALE', None)
        out_path = os.path.join(work, 'scan.pnm')
        start = time.monotonic()
        with open(out_path, 'wb') as out:
            child = subprocess.Popen(['scanimage', '-d', 'pixora:' + pty] + SCAN, env=env,
                                     stdout=out, stderr=subprocess.PIPE)
            err = child.stderr.read()
            _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        child.returncode = os.waitstatus_to_exitcode(status)
    finally:
        emulator.terminate()
        emulator.wait()
    try:
        if child.returncode != 0:
            sys.exit('scanimage failed (status %d):\n%s' %
                     (child.returncode, err.decode(errors='replace')))
        size = os.path.getsize(out_path)
        with open(transcript) as f:
            host, scanner, wire = wire_seconds(f.read())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    cpu = usage.ru_utime + usage.ru_stime
    return dict(wall=wall, wire=wire, cpu=cpu, host=host, scanner=scanner, size=size)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('lib_dir')
    ap.add_argument('emu')
    ap.add_argument('--pace', type=float, default=1.0)
    ap.add_argument('--runs', type=int, default=1)
    a = ap.parse_args()
    lib_dir = os.path.abspath(a.lib_dir)
    emu = os.path.abspath(a.emu)
    return report(
        'full-bed colour scan, 100 dpi, 57600 baud, scanimage, emulator --pace %g' % a.pace,
        'scanimage', lambda pace: run_once(lib_dir, emu, pace), a.pace, a.runs, WIRE_TOLERANCE,
        CPU_SHARE)


if __name__ == '__main__':
    sys.exit(main())

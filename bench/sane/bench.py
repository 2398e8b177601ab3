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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'serscan'))
from bench import paced_scan, report  # noqa: E402

WIRE_TOLERANCE = 0.01
CPU_SHARE = 0.03

# The whole bed, 4.0 x 6.4 inches, in colour at 100 dpi with the fast line.
SCAN = ['--mode', 'Color', '--resolution', '100', '-l', '0', '-t', '0', '-x', '101.6',
        '-y', '162.56', '--line-speed', '57600', '--format=pnm']


def run_once(lib_dir, emu, pace):
    def prepare(work, pty):
        with open(os.path.join(work, 'dll.conf'), 'w') as f:
            f.write('pixora\n')
        with open(os.path.join(work, 'pixora.conf'), 'w') as f:
            f.write(pty + '\n')
        env = dict(os.environ, SANE_CONFIG_DIR=work, LD_LIBRARY_PATH=lib_dir)
        return ['scanimage', '-d', 'pixora:' + pty] + SCAN, env, 'stdout'
    return paced_scan(emu, pace, prepare)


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

#!/usr/bin/python3
"""Times a scan session of pixora with the painting check off and on.

The session (SESSION below) is the one a user makes in the scanning
window: the About box, File > Scan, a prescan of the whole bed, an area
dragged on the bed, the unit changed twice, an edge typed, a colour scan
of the area shown in the view, File > Exit. Each run starts pixora afresh
in a folder of its own against one jx100-emu (unpaced, so that the wire
does not hide the cost); the times are pixora's wall time and its CPU time
(user + system, from the kernel's account of the child). The report gives
the medians of each and what the check adds, in all and per step of the
script (the check runs before every step and once at the end).

usage: bench.py BUILD_DIR [--runs N] [--screen WxH]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SESSION = '''wait window " Pixora 100 "
click active "&Continue"
menu " Pixora 100 " "&File" "Sca&n"
wait window "Scan Control"
click "Scan Control" "&Prescan"
wait 200
drag " Pixora 100 " #1 20 30 170 260
click "Scan Control" "Pixels"
click "Scan Control" "Centimeters"
click "Scan Control" "Inches"
click "Scan Control" #801
key End
key Backspace
type "7"
key Tab
drag " Pixora 100 " #1 30 40 180 270
click "Scan Control" "&Scan"
answer OK
wait window class "ViewWnd"
wait 200
menu " Pixora 100 " "&File" "E&xit"
answer OK
'''


def steps(script):
    return sum(1 for line in script.splitlines() if line.strip() and not line.startswith('#'))


def start_emulator(emu, work):
    proc = subprocess.Popen([emu, '--exit-with-parent'], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, cwd=work, text=True)
    line = proc.stdout.readline().split()
    if len(line) != 2 or line[0] != 'PTY':
        proc.kill()
        sys.exit('the scanner emulator did not start')
    return proc, line[1]


def run_once(build, pty, screen, check, work):
    folder = tempfile.mkdtemp(dir=work)
    with open(os.path.join(folder, 'WIN.INI'), 'w') as f:
        f.write('[scanr]\nsdv=scanr.sdv\n')
    with open(os.path.join(folder, 'session.script'), 'w') as f:
        f.write(SESSION)
    env = dict(os.environ, PIXORA_DISPLAY='headless', PIXORA_SCREEN=screen,
               PIXORA_ADAPTER='vga256', PIXORA_WININI=os.path.join(folder, 'WIN.INI'),
               PIXORA_LIBPATH=os.path.join(build, 'driver'), PIXORA_COM1=pty,
               PIXORA_SCRIPT=os.path.join(folder, 'session.script'))
    env.pop('PIXORA_CHECK_PAINT', None)
    if check:
        env['PIXORA_CHECK_PAINT'] = '1'
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run([os.path.join(build, 'bin', 'pixora')], cwd=folder, env=env,
                          stderr=subprocess.PIPE, text=True, timeout=120)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    shutil.rmtree(folder)
    if done.returncode != 0:
        sys.exit('pixora failed (check %s): %s' % ('on' if check else 'off', done.stderr.strip()))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('build')
    ap.add_argument('--runs', type=int, default=5)
    ap.add_argument('--screen', default='1024x768')
    a = ap.parse_args()
    a.build = os.path.abspath(a.build)
    work = tempfile.mkdtemp(prefix='paint-check-bench.')
    emu, pty = start_emulator(os.path.join(a.build, 'bin', 'jx100-emu'), work)
    try:
        results = {False: [], True: []}
        for _ in range(a.runs):
            for check in (False, True):
                results[check].append(run_once(a.build, pty, a.screen, check, work))
    finally:
        emu.terminate()
        emu.wait()
        shutil.rmtree(work)
    n = steps(SESSION)
    print('scan session, %s, %d steps, %d runs each (medians)' % (a.screen, n, a.runs))
    med = {}
    for check in (False, True):
        wall = statistics.median(r[0] for r in results[check])
        cpu = statistics.median(r[1] for r in results[check])
        med[check] = (wall, cpu)
        print('  check %-3s  wall %7.3f s   cpu %7.3f s' % ('on' if check else 'off', wall, cpu))
    for i, what in enumerate(('wall', 'cpu')):
        added = med[True][i] - med[False][i]
        print('  the check adds %s %+.3f s (%+.1f %%), %.1f ms a step' %
              (what, added, 100.0 * added / med[False][i], 1000.0 * added / (n + 1)))


if __name__ == '__main__':
    main()

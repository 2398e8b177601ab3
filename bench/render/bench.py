#!/usr/bin/python3
"""Times the renders of an 800 x 1280 scan as whole `pxftool render`
processes, side by side in one run with the programs a user would otherwise
pick for the same reduction of the same picture, and with the floor of a
process that reads the raw file and writes the rendered one without
computing anything. Prints the medians, the ratios against the targets, the
peak resident memory of each render beyond the start-up size of pxftool,
the same renders timed inside one process, and the mean error per channel
of the rendered colour pictures against the true-colour picture.

usage: bench.py BUILD_BIN PICTURE.ppm PICTURE.pgm [--runs N]
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PY = '/usr/bin/python3'  # the Debian interpreter, which has Pillow

PIL_PLAIN = ('import sys\nfrom PIL import Image\n'
             'im = Image.open(sys.argv[1])\n'
             'im.quantize(254, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)'
             '.save(sys.argv[2])\n')
# Pillow dithers only against a given palette: quantize once for it.
PIL_FS = ('import sys\nfrom PIL import Image\n'
          'im = Image.open(sys.argv[1])\n'
          'pal = im.quantize(254, method=Image.Quantize.MEDIANCUT)\n'
          'im.quantize(palette=pal, dither=Image.Dither.FLOYDSTEINBERG).save(sys.argv[2])\n')


def convert_program():
    """The real ImageMagick convert: /usr/bin/convert, since a wrapper of
    that name may come first on the PATH."""
    for path in ('/usr/bin/convert', shutil.which('convert')):
        if path and os.access(path, os.X_OK):
            return path
    sys.exit('bench: ImageMagick convert is missing: run scripts/install-deps.sh --bench')


def run(args, stdout=None):
    with open(stdout, 'wb') if stdout else open(os.devnull, 'wb') as out:
        subprocess.run(args, stdout=out, stderr=subprocess.DEVNULL, check=True)


def seconds(args, stdout=None):
    start = time.perf_counter()
    run(args, stdout)
    return time.perf_counter() - start


def peak_kb(args):
    """Peak resident memory of a process in KiB (/usr/bin/time)."""
    out = subprocess.run(['/usr/bin/time', '-f', '%M'] + args, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    return int(out.stderr.strip().split('\n')[-1])


def tasks(tool, convert):
    """name, pxftool arguments, raw file of the floor, target ratio against
    the fastest peer, peers (name, arguments, stdout file)."""
    render = [tool, 'render']
    return [
        ('colour, 254, plain', render + ['color.raw', 'o.pxf', '--mode', 'color', '--levels', '254'],
         'color.raw', 5.0,
         [('ImageMagick +dither', [convert, 'pic.ppm', '+dither', '-colors', '254', 'im.ppm'], None),
          ('Pillow median cut', [PY, '-c', PIL_PLAIN, 'pic.ppm', 'pil.bmp'], None),
          ('pnmquant 254', ['pnmquant', '254', 'pic.ppm'], 'pnm.ppm')]),
        ('colour, 254, dithered',
         render + ['color.raw', 'o.pxf', '--mode', 'color', '--levels', '254', '--dither'],
         'color.raw', 5.0,
         [('ImageMagick FloydSteinberg',
           [convert, 'pic.ppm', '-dither', 'FloydSteinberg', '-colors', '254', 'im.ppm'], None),
          ('Pillow Floyd-Steinberg', [PY, '-c', PIL_FS, 'pic.ppm', 'pil.bmp'], None)]),
        ('gray to black and white', render + ['gray.raw', 'o.pxf', '--mode', 'gray', '--dither'],
         'gray.raw', 1.0, [('pgmtopbm -fs', ['pgmtopbm', '-fs', 'pic.pgm'], 'out.pbm')]),
        ('optimised gray, 256', render + ['og.raw', 'o.pxf', '--mode', 'optgray', '--levels', '256'],
         'og.raw', None, [('ppmtopgm', ['ppmtopgm', 'pic.ppm'], 'out.pgm')]),
    ]


def mean_error(tool, levels, dither):
    """Mean absolute error per channel of the rendered picture against the
    true-colour one."""
    from PIL import Image, ImageChops, ImageStat
    args = [tool, 'render', 'color.raw', 'q.pxf', '--mode', 'color', '--levels', str(levels)]
    run(args + (['--dither'] if dither else []))
    run([tool, 'topng', 'q.pxf', 'q.png'])
    diff = ImageChops.difference(Image.open('pic.ppm').convert('RGB'),
                                 Image.open('q.png').convert('RGB'))
    return ImageStat.Stat(diff).mean


def main():
    argv = sys.argv[1:]
    runs = 15
    if '--runs' in argv:
        i = argv.index('--runs')
        runs = int(argv[i + 1])
        del argv[i:i + 2]
    if len(argv) != 3:
        sys.exit(__doc__)
    bindir, ppm, pgm = (os.path.abspath(a) for a in argv)
    tool = os.path.join(bindir, 'pxftool')
    floor = os.path.join(bindir, 'render_floor')
    inprocess = os.path.join(bindir, 'render_inprocess')
    convert = convert_program()
    for program in ('pnmquant', 'pgmtopbm', 'ppmtopgm'):
        if not shutil.which(program):
            sys.exit('bench: %s (netpbm) is missing: run scripts/install-deps.sh --bench' % program)
    work = tempfile.mkdtemp(prefix='pixora-render-bench-')
    os.chdir(work)
    try:
        shutil.copy(ppm, 'pic.ppm')
        shutil.copy(pgm, 'pic.pgm')
        ppm2raw = os.path.join(HERE, 'ppm2raw.py')
        run([PY, ppm2raw, 'pic.ppm', 'color.raw'])
        run([PY, ppm2raw, 'pic.ppm', 'og.raw', '--mode', 'optgray'])
        run([PY, ppm2raw, 'pic.pgm', 'gray.raw'])

        todo = tasks(tool, convert)
        # Every program of every task once a round, so that a change of load
        # hits all alike, in an order drawn afresh for each round from a
        # fixed seed: a program that starts while the file system still
        # writes back what the one before it wrote runs slower, and a fixed
        # order would put the same program in that place every round.
        jobs = []
        for name, args, raw, _target, peers in todo:
            jobs.append(((name, 'pxftool'), args, None))
            jobs.append(((name, 'floor'), [floor, raw, 'f.pxf'], None))
            jobs += [((name, peer), peer_args, stdout) for peer, peer_args, stdout in peers]
        order = random.Random(1990)
        times = {}
        for _ in range(runs):
            for key, args, stdout in order.sample(jobs, len(jobs)):
                times.setdefault(key, []).append(seconds(args, stdout))
        med = {k: 1000 * statistics.median(v) for k, v in times.items()}

        print('%d rounds, median wall time of the whole process, in ms' % runs)
        for name, args, raw, target, peers in todo:
            px, fl = med[(name, 'pxftool')], med[(name, 'floor')]
            print('\n%s: pxftool %.1f, floor %.1f (%.1fx the floor, target at most 4x)' %
                  (name, px, fl, px / fl))
            for peer, _a, _s in peers:
                print('  %-28s %8.1f  pxftool %.1fx faster' % (peer, med[(name, peer)],
                                                              med[(name, peer)] / px))
            if target is not None:
                fastest = min(med[(name, p)] for p, _a, _s in peers)
                verdict = 'met' if fastest / px >= target else 'NOT met'
                print('  against the fastest peer: %.1fx (target at least %gx: %s)' %
                      (fastest / px, target, verdict))

        start_ms = 1000 * statistics.median(seconds([tool, 'info', 'color.raw'])
                                            for _ in range(runs))
        print('\npxftool start-up (pxftool info of the raw file): %.1f ms' % start_ms)
        out = subprocess.run([inprocess, '.', str(runs)], check=True, capture_output=True,
                             text=True)
        print('inside one process (render_inprocess), median ms:')
        for line in out.stdout.split('\n'):
            if line:
                print('  %-20s %8s' % tuple(line.split()))

        base = statistics.median(peak_kb([tool, 'info', 'color.raw']) for _ in range(5))
        print('\npeak resident memory, KiB, medians of 5 (start-up size %d):' % base)
        for name, args, _raw, _t, _p in todo:
            kb = statistics.median(peak_kb(args) for _ in range(5))
            print('  %-28s %7d  (%+d, target under +%d)' % (name, kb, kb - base, 8 * 1024))

        print('\nmean error per channel (R, G, B) of the rendered colour picture:')
        for levels in (16, 64, 254):
            for dither in (False, True):
                err = mean_error(tool, levels, dither)
                print('  %3d colours, %-8s %6.2f %6.2f %6.2f' %
                      (levels, 'dithered' if dither else 'plain', *err))
    finally:
        os.chdir('/')
        shutil.rmtree(work, ignore_errors=True)


main()

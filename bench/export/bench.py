#!/usr/bin/python3
"""Times every export writer as a whole `pxftool export` process on an
800 x 1280 rendered image (and, for the true-colour formats, on the raw scan
it was rendered from), side by side with ImageMagick's and netpbm's
conversion of the same picture to the same format, and prints each writer's
lead over the faster of the two. Beside it: the same save timed inside one
process (export_writers_bench) and the start of a pxftool process that
does nothing, which together make up the pxftool column; and the save floor
(save_floor): a static program that computes nothing, only reads the source
and puts as many bytes as pxftool wrote over the old file through a renamed
temporary file, as the writers do. Its time is the least any program pays
for its start and that I/O on this disk, and its lead over the faster peer
(the "floor lead") the most that any writer can have.

usage: bench.py PXFTOOL WRITERS_BENCH SAVE_FLOOR PICTURE.ppm PICTURE.pgm [--runs N]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = 4.0

# code, name, pxftool source, ImageMagick command, netpbm command (its
# output goes to stdout). ImageMagick's EPS coder is disabled by Debian's
# policy; its EPSF coder writes the same.
FORMATS = [
    (2, 'pcx-color', 'q.pxf', ['q.png', 'out.pcx'], ['ppmtopcx', 'q.ppm']),
    (3, 'pcx-vga16', 'q16.pxf', ['q16.png', 'out.pcx'], ['ppmtopcx', 'q16.ppm']),
    (4, 'tiff-color', 'q.pxf', ['q.png', '-compress', 'none', 'out.tif'], ['pnmtotiff', 'q.ppm']),
    (5, 'tiff-gray', 'g.pxf', ['g.png', '-compress', 'none', 'out.tif'], ['pnmtotiff', 'g.pgm']),
    (6, 'tiff-bw', 'bw.pxf', ['bw.png', '-compress', 'none', 'out.tif'], ['pnmtotiff', 'bw.pbm']),
    (7, 'tiff-truecolor', 'q.pxf', ['raw.ppm', '-compress', 'none', 'out.tif'],
     ['pnmtotiff', '-truecolor', 'raw.ppm']),
    (8, 'eps-color', 'q.pxf', ['q.png', 'EPSF:out.eps'], ['pnmtops', 'q.ppm']),
    (9, 'eps-gray', 'g.pxf', ['g.png', 'EPSF:out.eps'], ['pnmtops', 'g.pgm']),
    (10, 'eps-truecolor', 'q.pxf', ['raw.ppm', 'EPSF:out.eps'], ['pnmtops', 'raw.ppm']),
    (11, 'tga8-gray', 'g.pxf', ['g.png', '-compress', 'none', 'out.tga'],
     ['pamtotga', '-norle', 'g.pgm']),
    (12, 'tgam8-color', 'q.pxf', ['q.png', '-compress', 'none', 'out.tga'],
     ['pamtotga', '-norle', '-cmap', 'q.ppm']),
    (13, 'tga16-color', 'q.pxf', ['q.png', '-compress', 'none', 'out.tga'],
     ['pamtotga', '-norle', '-rgb', 'q.ppm']),
    (14, 'tga16-truecolor', 'q.pxf', ['raw.ppm', '-compress', 'none', 'out.tga'],
     ['pamtotga', '-norle', '-rgb', 'raw.ppm']),
    (15, 'tga24-color', 'q.pxf', ['q.png', '-compress', 'none', 'out.tga'],
     ['pamtotga', '-norle', '-rgb', 'q.ppm']),
    (16, 'tga24-truecolor', 'q.pxf', ['raw.ppm', '-compress', 'none', 'out.tga'],
     ['pamtotga', '-norle', '-rgb', 'raw.ppm']),
]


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


def prepare(tool, ppm, pgm):
    """The raw scans and their renderings, and the same pictures for the
    peers as PNG and as netpbm files."""
    py = sys.executable
    ppm2raw = os.path.join(HERE, '..', 'render', 'ppm2raw.py')
    run([py, ppm2raw, ppm, 'image.pxf', '--mode', 'color'])
    run([py, ppm2raw, pgm, 'gray.raw', '--mode', 'gray', '--levels', '256'])
    run([tool, 'render', 'image.pxf', 'q.pxf', '--mode', 'color', '--levels', '256'])
    shutil.copy('q.pxf', 'scan.pxf')
    run([tool, 'render', 'image.pxf', 'q16.pxf', '--mode', 'color', '--levels', '16'])
    run([tool, 'render', 'gray.raw', 'g.pxf', '--mode', 'gray', '--levels', '256'])
    run([tool, 'render', 'gray.raw', 'bw.pxf', '--mode', 'gray', '--dither'])
    shutil.copy(ppm, 'raw.ppm')
    for name in ('q', 'q16', 'g', 'bw'):
        run([tool, 'topng', name + '.pxf', name + '.png'])
    run(['pngtopnm', 'q.png'], 'q.ppm')
    run(['pngtopnm', 'q16.png'], 'q16.ppm')
    run(['pngtopnm', 'g.png'], 'g.any')
    run(['ppmtopgm', 'g.any'], 'g.pgm')
    run(['pngtopnm', 'bw.png'], 'bw.any')
    run(['ppmtopgm', 'bw.any'], 'bw.gray')
    run(['pgmtopbm', '-threshold', 'bw.gray'], 'bw.pbm')


def seconds(args, stdout=None, check=True):
    # Each run starts with the disk idle: the previous program's writes
    # still going out would slow the next program's I/O.
    os.sync()
    start = time.perf_counter()
    if check:
        run(args, stdout)
    else:
        subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def in_process(writers, runs):
    """Median ms of one save inside one process, by format code."""
    out = subprocess.run([writers, '.', str(runs)], check=True, capture_output=True, text=True)
    return {int(code): float(ms) for code, ms in (line.split() for line in out.stdout.split('\n')
                                                 if line)}


def main():
    argv = sys.argv[1:]
    runs = 9
    if '--runs' in argv:
        i = argv.index('--runs')
        runs = int(argv[i + 1])
        del argv[i:i + 2]
    if len(argv) != 5:
        sys.exit(__doc__)
    tool, writers, floor, ppm, pgm = (os.path.abspath(a) for a in argv)
    convert = convert_program()
    for program in ('pnmtotiff', 'ppmtopcx', 'pamtotga', 'pnmtops', 'pngtopnm'):
        if not shutil.which(program):
            sys.exit('bench: %s (netpbm) is missing: run scripts/install-deps.sh --bench'
                     % program)
    work = tempfile.mkdtemp(prefix='pixora-bench-')
    os.chdir(work)
    try:
        prepare(tool, ppm, pgm)
        inside = in_process(writers, runs)
        start = statistics.median(seconds([tool], check=False) for _ in range(runs))
        print('%d runs each, median wall time of the whole process, in ms' % runs)
        print('pxftool start-up alone (no work): %.1f ms' % (1000 * start))
        print('%-18s %9s %12s %9s %8s %11s %6s %11s' % ('format', 'pxftool', 'ImageMagick',
                                                        'netpbm', 'lead', 'in-process', 'floor',
                                                        'floor lead'))
        met = 0
        for code, name, source, im_args, pbm_args in FORMATS:
            times = {'pxftool': [], 'im': [], 'netpbm': [], 'floor': []}
            for _ in range(runs):
                times['pxftool'].append(seconds([tool, 'export', source, 'px.out', str(code)]))
                times['im'].append(seconds([convert] + im_args))
                times['netpbm'].append(seconds(pbm_args, 'pbm.out'))
                size = str(os.path.getsize('px.out'))
                times['floor'].append(seconds([floor, source, size, 'floor.out']))
            px, im, pbm, fl = (statistics.median(times[k])
                               for k in ('pxftool', 'im', 'netpbm', 'floor'))
            lead = min(im, pbm) / px
            met += lead >= TARGET
            print('%2d %-15s %9.1f %12.1f %9.1f %7.1fx %11.2f %6.1f %10.1fx%s' %
                  (code, name, 1000 * px, 1000 * im, 1000 * pbm, lead, inside[code], 1000 * fl,
                   min(im, pbm) / fl, '' if lead >= TARGET else '  (below %gx)' % TARGET))
        print('%d of %d writers at least %gx faster than the faster peer' %
              (met, len(FORMATS), TARGET))
    finally:
        os.chdir('/')
        shutil.rmtree(work, ignore_errors=True)


main()

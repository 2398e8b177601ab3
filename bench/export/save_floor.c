/*
 * What a save costs that computes nothing: reads the source whole, as a
 * writer does, then puts SIZE bytes into DEST the way the Save As
 * dispatcher does, through a temporary file beside it that is renamed over
 * it. bench.py runs it with the size of the file pxftool wrote, so that its
 * time is the least any program pays for starting and for that I/O on this
 * disk.
 *
 *   save_floor SOURCE SIZE DEST
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char block[65536];

static int fail(const char* what) {
    fprintf(stderr, "save_floor: %s: %s\n", what, strerror(errno));
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fputs("usage: save_floor SOURCE SIZE DEST\n", stderr);
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    if (in < 0)
        return fail(argv[1]);
    ssize_t n;
    while ((n = read(in, block, sizeof block)) > 0)
        ;
    close(in);
    if (n < 0)
        return fail(argv[1]);

    char temp[4096];
    if (snprintf(temp, sizeof temp, "%s.floor", argv[3]) >= (int)sizeof temp)
        return 2;
    const int out = open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return fail(temp);
    memset(block, '0', sizeof block);
    int ok = 1;
    for (unsigned long left = strtoul(argv[2], NULL, 10); ok && left > 0;) {
        const size_t count = left < sizeof block ? left : sizeof block;
        ok = write(out, block, count) == (ssize_t)count;
        left -= count;
    }
    ok = close(out) == 0 && ok && rename(temp, argv[3]) == 0;
    if (!ok) {
        fail(argv[3]);
        unlink(temp);
        return 1;
    }
    return 0;
}

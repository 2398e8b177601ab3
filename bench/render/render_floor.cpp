// The floor under every render: read a raw scan file the way the renderers
// read it (its header block, then the pixel data in chunks of at most
// 64800 bytes) and write a rendered file of its size (the 960-byte header
// block and one byte a pixel), with no computation in between.
//   render_floor RAW OUT
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: render_floor RAW OUT\n", stderr);
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) {
        std::perror("render_floor");
        return 1;
    }
    uint8_t head[960];
    if (read(in, head, sizeof head) != static_cast<ssize_t>(sizeof head)) {
        std::fputs("render_floor: no header\n", stderr);
        return 1;
    }
    const uint32_t w = head[64 + 14] | (head[64 + 15] << 8);
    const uint32_t h = head[64 + 16] | (head[64 + 17] << 8);
    const uint32_t bytes_per_pixel = head[64 + 18] == 24 ? 3 : 1;
    if (write(out, head, sizeof head) != static_cast<ssize_t>(sizeof head))
        return 1;
    std::vector<uint8_t> buf(64800);
    uint64_t remaining = static_cast<uint64_t>(w) * h * bytes_per_pixel;
    while (remaining > 0) {
        const size_t n = remaining < buf.size() ? remaining : buf.size();
        if (read(in, buf.data(), n) != static_cast<ssize_t>(n))
            return 1;
        const size_t pixels = n / bytes_per_pixel;
        if (write(out, buf.data(), pixels) != static_cast<ssize_t>(pixels))
            return 1;
        remaining -= n;
    }
    return close(out) == 0 && close(in) == 0 ? 0 : 1;
}

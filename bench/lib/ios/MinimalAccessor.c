/* The smallest accessor that keeps the channel's protocol: every request is read whole and
 * answered with status 0 and no payload. The benchmark uses it to tell the library's own cost of
 * a one-shot call from the real accessor's start-up. */
#include <stdint.h>
#include <unistd.h>

static int readAll(int fd, unsigned char *buffer, size_t count) {
    while (count > 0) {
        ssize_t got = read(fd, buffer, count);
        if (got <= 0) {
            return -1;
        }
        buffer += got;
        count -= (size_t)got;
    }
    return 0;
}

int main(void) {
    unsigned char header[12];
    static unsigned char skip[65536];
    while (readAll(0, header, sizeof header) == 0) {
        uint32_t length = (uint32_t)header[8] | ((uint32_t)header[9] << 8) |
                          ((uint32_t)header[10] << 16) | ((uint32_t)header[11] << 24);
        while (length > 0) {
            size_t part = length < sizeof skip ? length : sizeof skip;
            if (readAll(0, skip, part) != 0) {
                return 0;
            }
            length -= (uint32_t)part;
        }
        header[4] = header[5] = header[6] = header[7] = 0;
        header[8] = header[9] = header[10] = header[11] = 0;
        if (write(1, header, sizeof header) != (ssize_t)sizeof header) {
            return 0;
        }
    }
    return 0;
}

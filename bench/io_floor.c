/* The file traffic of a console batch alone, as the floor its run time is measured against: for
 * every line of the run list, read the plant, soil and climate files, write a report file, read
 * it back, append it to the batch output file and delete it.
 * Usage: io_floor [REPORT_BYTES [APPEND_BYTES]]  (in a working directory with MULTFILE.TMP;
 * defaults 12288 and 12288). Prints the seconds taken. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static char buf[1 << 20];

static void slurp(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        perror(path);
        exit(1);
    }
    while (read(fd, buf, sizeof buf) > 0) {
    }
    close(fd);
}

static void field(const char* line, int from, char* out) {
    int n = 0;
    for (int i = from; i < from + 12 && line[i] && line[i] != ' ' && line[i] != '\r' && line[i] != '\n'; ++i)
        out[n++] = line[i];
    out[n] = 0;
}

int main(int argc, char** argv) {
    long report = argc > 1 ? atol(argv[1]) : 12288;
    long append = argc > 2 ? atol(argv[2]) : 12288;
    static char text[1 << 16];
    memset(text, 'x', sizeof text);
    FILE* list = fopen("MULTFILE.TMP", "r");
    if (!list) {
        perror("MULTFILE.TMP");
        return 1;
    }
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    int out = open("FLOOR.OUT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char line[256], p[16], s[16], c[16], path[256];
    long runs = 0;
    while (fgets(line, sizeof line, list)) {
        field(line, 0, p);
        field(line, 14, s);
        field(line, 28, c);
        snprintf(path, sizeof path, "PLANTS/GENERAL/%s", p);
        slurp(path);
        snprintf(path, sizeof path, "SOILS/%s", s);
        slurp(path);
        snprintf(path, sizeof path, "CLIMATES/MONTHS/ACTUAL/%s", c);
        slurp(path);
        int r = open("FLOOR.TMP", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (write(r, text, (size_t)report) != report) return 1;
        close(r);
        r = open("FLOOR.TMP", O_RDONLY);
        if (read(r, buf, (size_t)report) != report) return 1;
        close(r);
        if (write(out, buf, (size_t)append) != append) return 1;
        unlink("FLOOR.TMP");
        ++runs;
    }
    close(out);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    unlink("FLOOR.OUT");
    printf("%.3f\n", (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9);
    fprintf(stderr, "%ld runs\n", runs);
    return 0;
}

/* Starts a command and prints, in milliseconds, how long after its start the
 * screen last changed before it stayed still for QUIET milliseconds: the time
 * to a settled window, whatever the program draws on the way (a splash, a
 * frame painted twice, a dialog). Changes of at most 64 pixels (a blinking
 * caret) do not count. The command is then killed. Prints "timeout" and
 * exits 1 when the screen has not settled within TIMEOUT milliseconds.
 *
 * -s: the first window the command shows is a splash that goes on a timer of
 * its own. A second figure follows the first: the time of the last change
 * before the splash's going, i.e. the settled time without the trailing
 * changes that lie wholly inside the splash's rectangle (the rectangle of the
 * first change seen).
 * X_SETTLED_TRACE=DIR: every change seen is listed on stderr (time, count,
 * bounding box) and the screen after it written to DIR as a PPM.
 * Usage: x-settled [-s] TIMEOUT QUIET COMMAND [ARGS...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include "x-ppm.h"

static double now_ms(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

struct box { int x0, y0, x1, y1; };   /* inclusive */

static void write_ppm(const char *dir, int n, double ms, XImage *image)
{
  char path[4096];
  snprintf(path, sizeof path, "%s/%03d-%05.0f.ppm", dir, n, ms);
  write_ppm_file(path, image);
}

#define MAX_CHANGES 4096

int main(int argc, char **argv)
{
  int splash = 0;
  if (argc > 1 && strcmp(argv[1], "-s") == 0) { splash = 1; argv++; argc--; }
  if (argc < 4) { fprintf(stderr, "usage: x-settled [-s] TIMEOUT QUIET COMMAND [ARGS...]\n"); return 2; }
  const double timeout = atof(argv[1]), quiet = atof(argv[2]);
  const char *trace = getenv("X_SETTLED_TRACE");
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "x-settled: cannot open the display\n"); return 2; }
  Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  XImage *before = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!before) return 2;
  const int stride = before->bytes_per_line / 4;

  const double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0); dup2(null, 1); dup2(null, 2);
    setpgid(0, 0);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  if (child < 0) return 2;

  static double times[MAX_CHANGES];
  static struct box boxes[MAX_CHANGES];
  int changes = 0;
  double last = -1;
  int result = 1;
  for (;;) {
    usleep(5000);
    const double t = now_ms();
    XImage *image = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image) {
      long changed = 0;
      struct box b = { a.width, a.height, -1, -1 };
      const unsigned int *p = (const unsigned int *)image->data, *q = (const unsigned int *)before->data;
      for (int y = 0; y < a.height; y++) {
        const unsigned int *pr = p + (size_t)y * stride, *qr = q + (size_t)y * stride;
        for (int x = 0; x < a.width; x++)
          if (pr[x] != qr[x]) {
            changed++;
            if (x < b.x0) b.x0 = x;
            if (x > b.x1) b.x1 = x;
            if (y < b.y0) b.y0 = y;
            if (y > b.y1) b.y1 = y;
          }
      }
      if (changed > 64) {
        last = t;
        if (changes < MAX_CHANGES) { times[changes] = t - start; boxes[changes] = b; }
        if (trace) {
          fprintf(stderr, "%7.0f ms: %7ld pixels in %d,%d-%d,%d\n", t - start, changed, b.x0, b.y0, b.x1, b.y1);
          write_ppm(trace, changes, t - start, image);
        }
        changes++;
        XDestroyImage(before);
        before = image;
      } else {
        XDestroyImage(image);
      }
    }
    if (last >= 0 && t - last >= quiet) {
      printf("%.0f", last - start);
      if (splash) {
        int n = changes < MAX_CHANGES ? changes : MAX_CHANGES;
        const struct box s = boxes[0];
        int i = n - 1;
        while (i > 0 && boxes[i].x0 >= s.x0 && boxes[i].y0 >= s.y0 && boxes[i].x1 <= s.x1 && boxes[i].y1 <= s.y1)
          i--;
        printf(" %.0f", times[i]);
      }
      printf("\n");
      result = 0;
      break;
    }
    if (t - start >= timeout) { printf("timeout\n"); break; }
  }
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
  XCloseDisplay(d);
  return result;
}

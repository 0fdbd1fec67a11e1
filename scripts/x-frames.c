/* Watches a region of the screen while one input is given through XTest,
 * and tells every picture the region showed on the way: the X server reports
 * each drawing there (DAMAGE), and the region is read back after each. A
 * picture is the one before the input, the one the region settled on, or
 * one between them (a blank or half-drawn frame).
 *
 * Usage: x-frames X Y W H DIR INPUT...
 *   INPUT: key KEYSYM | click CX CY | wheel up|down | none
 * The input is given as soon as the region is read; watching goes on until a
 * line (or the end) arrives on the standard input: the caller's word that the
 * program is idle. Then it prints, times in milliseconds after the input:
 *   frame MS before|after|between   (each picture that differed from the last)
 *   settled MS                      (when the last picture came; -1: none)
 *   between N                       (the pictures that were neither)
 * and writes the pictures between as DIR/between-N.ppm, the last one as
 * DIR/after.ppm. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include "x-ppm.h"

static double now_ms(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int x0, y0, w, h;
static Display *d;
static Window root;

static XImage *grab(void)
{
  return XGetImage(d, root, x0, y0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
}

static int same(const XImage *a, const XImage *b)
{
  return a->bytes_per_line == b->bytes_per_line &&
         memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}


static int give_input(char **input, int count)
{
  if (count < 1) return 0;
  if (strcmp(input[0], "none") == 0) return 1;
  if (strcmp(input[0], "key") == 0 && count == 2) {
    KeySym sym = XStringToKeysym(input[1]);
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!code) return 0;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    return 1;
  }
  if (strcmp(input[0], "click") == 0 && count == 3) {
    XTestFakeMotionEvent(d, -1, atoi(input[1]), atoi(input[2]), CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    return 1;
  }
  if (strcmp(input[0], "wheel") == 0 && count == 2) {
    const unsigned button = strcmp(input[1], "up") == 0 ? 4 : 5;
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    return 1;
  }
  return 0;
}

#define MAX_FRAMES 512

int main(int argc, char **argv)
{
  if (argc < 7) {
    fprintf(stderr, "usage: x-frames X Y W H DIR key KEYSYM|click CX CY|wheel up|down|none\n");
    return 2;
  }
  x0 = atoi(argv[1]), y0 = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
  const char *dir = argv[5];
  d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "x-frames: cannot open the display\n"); return 2; }
  int event_base, error_base, test_event, test_error, major, minor;
  if (!XDamageQueryExtension(d, &event_base, &error_base) ||
      !XTestQueryExtension(d, &test_event, &test_error, &major, &minor)) {
    fprintf(stderr, "x-frames: the display has no DAMAGE or XTEST\n");
    return 2;
  }
  root = DefaultRootWindow(d);
  Damage damage = XDamageCreate(d, root, XDamageReportNonEmpty);

  static XImage *frames[MAX_FRAMES];
  static double times[MAX_FRAMES];
  int count = 0;
  frames[count] = grab();
  times[count++] = 0;
  if (!frames[0]) { fprintf(stderr, "x-frames: cannot read the region\n"); return 2; }

  const double start = now_ms();
  if (!give_input(argv + 6, argc - 6)) { fprintf(stderr, "x-frames: an input it cannot give\n"); return 2; }
  XFlush(d);

  int stop = 0;
  while (!stop) {
    struct pollfd fds[2] = { { ConnectionNumber(d), POLLIN, 0 }, { 0, POLLIN, 0 } };
    if (!XPending(d) && poll(fds, 2, -1) < 0) break;
    if (fds[1].revents) {
      char line[256];
      if (!fgets(line, sizeof line, stdin)) line[0] = 0;
      stop = 1;
      /* What the server has not reported yet is read below. */
      XSync(d, False);
    }
    int damaged = 0;
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == event_base + XDamageNotify) damaged = 1;
    }
    if (!damaged && !stop) continue;
    XDamageSubtract(d, damage, None, None);
    XImage *image = grab();
    const double t = now_ms() - start;
    if (!image) continue;
    if (same(image, frames[count - 1]) || count == MAX_FRAMES) {
      XDestroyImage(image);
      continue;
    }
    frames[count] = image;
    times[count++] = t;
  }

  const XImage *after = frames[count - 1];
  int between = 0;
  for (int i = 1; i < count; i++) {
    const char *kind = same(frames[i], frames[0]) ? "before" : same(frames[i], after) ? "after" : "between";
    printf("frame %.0f %s\n", times[i], kind);
    if (strcmp(kind, "between") == 0) {
      char path[4096];
      snprintf(path, sizeof path, "%s/between-%d.ppm", dir, between);
      write_ppm_file(path, frames[i]);
      between++;
    }
  }
  /* Each frame differs from the one before it: the last came when it settled. */
  printf("settled %.0f\n", count > 1 ? times[count - 1] : -1.0);
  printf("between %d\n", between);
  char path[4096];
  snprintf(path, sizeof path, "%s/after.ppm", dir);
  write_ppm_file(path, frames[count - 1]);
  XDamageDestroy(d, damage);
  XCloseDisplay(d);
  return 0;
}

/* Types TEXT with real key events (XTest), one key at a time, and prints for
 * each key how long after its press the screen changed: the first and the
 * last change of the burst the key caused, the burst being over once the
 * screen has stayed still for QUIET milliseconds. Changes at most 3 pixels
 * wide (a blinking caret) and changes outside the rectangle given with -r
 * do not count. The next key is pressed PACE milliseconds after the one
 * before, or once the burst is over, whichever is later. A key after which
 * nothing changes within TIMEOUT milliseconds is reported with -1 and ends
 * the typing with status 1.
 *
 * The changes are the X server's own reports of drawing (the DAMAGE
 * extension on the root window), so watching costs the server next to
 * nothing, unlike reading the screen back.
 *
 * TEXT holds a-z, digits, spaces and line feeds (typed as Return).
 * Output: "key N FIRST LAST" a key (milliseconds), then
 * "keys N: first change median M largest L (key #K); last change median
 * M largest L (key #K); over 16 ms: C".
 * Usage: x-keys [-p PACE] [-q QUIET] [-t TIMEOUT] [-r X,Y,W,H] TEXT */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int compare(const void *a, const void *b)
{
  const double x = *(const double *)a, y = *(const double *)b;
  return x < y ? -1 : x > y;
}

static double median(const double *values, int n)
{
  double *sorted = malloc(sizeof(double) * (n ? n : 1));
  memcpy(sorted, values, sizeof(double) * n);
  qsort(sorted, n, sizeof(double), compare);
  const double m = n == 0 ? 0 : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  free(sorted);
  return m;
}

static int largest(const double *values, int n)
{
  int at = 0;
  for (int i = 1; i < n; i++)
    if (values[i] > values[at]) at = i;
  return at;
}

static int rx = 0, ry = 0, rw = 1 << 30, rh = 1 << 30;
static int damage_event;

/* Waits until the deadline for a counted change; its time, or -1. */
static double next_change(Display *d, double deadline)
{
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != damage_event + XDamageNotify) continue;
      const XDamageNotifyEvent *n = (const XDamageNotifyEvent *)&e;
      const XRectangle a = n->area;
      if (a.width <= 3) continue;
      if (a.x + a.width <= rx || a.x >= rx + rw || a.y + a.height <= ry || a.y >= ry + rh) continue;
      return now_ms();
    }
    const double left = deadline - now_ms();
    if (left <= 0) return -1;
    struct pollfd p = { ConnectionNumber(d), POLLIN, 0 };
    poll(&p, 1, left < 1 ? 1 : (int)left);
  }
}

int main(int argc, char **argv)
{
  double pace = 60, quiet = 30, timeout = 2000;
  int opt = 1;
  for (; opt + 1 < argc && argv[opt][0] == '-'; opt += 2) {
    if (strcmp(argv[opt], "-p") == 0) pace = atof(argv[opt + 1]);
    else if (strcmp(argv[opt], "-q") == 0) quiet = atof(argv[opt + 1]);
    else if (strcmp(argv[opt], "-t") == 0) timeout = atof(argv[opt + 1]);
    else if (strcmp(argv[opt], "-r") == 0) {
      if (sscanf(argv[opt + 1], "%d,%d,%d,%d", &rx, &ry, &rw, &rh) != 4) { fprintf(stderr, "x-keys: -r X,Y,W,H\n"); return 2; }
    } else break;
  }
  if (opt != argc - 1) {
    fprintf(stderr, "usage: x-keys [-p PACE] [-q QUIET] [-t TIMEOUT] [-r X,Y,W,H] TEXT\n");
    return 2;
  }
  const char *text = argv[opt];
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "x-keys: cannot open the display\n"); return 2; }
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) { fprintf(stderr, "x-keys: no XTest\n"); return 2; }
  if (!XDamageQueryExtension(d, &damage_event, &error_base)) { fprintf(stderr, "x-keys: no DAMAGE\n"); return 2; }
  const Window root = DefaultRootWindow(d);
  XDamageCreate(d, root, XDamageReportRawRectangles);
  XSync(d, False);

  const int n = (int)strlen(text);
  KeyCode *codes = malloc(sizeof(KeyCode) * (n ? n : 1));
  for (int i = 0; i < n; i++) {
    char name[2] = { text[i], 0 };
    const char *keysym = text[i] == ' ' ? "space" : text[i] == '\n' ? "Return" : name;
    codes[i] = XKeysymToKeycode(d, XStringToKeysym(keysym));
    if (!codes[i]) { fprintf(stderr, "x-keys: no key for character %d\n", text[i]); return 2; }
  }
  double *first = malloc(sizeof(double) * (n ? n : 1)), *last = malloc(sizeof(double) * (n ? n : 1));
  int status = 0, typed = 0;
  /* Whatever was drawn before the first key is not its change. */
  while (next_change(d, now_ms() + quiet) >= 0) {}
  double next_key = now_ms();
  for (int i = 0; i < n; i++) {
    for (double t; (t = now_ms()) < next_key;) {
      /* Changes while waiting (a caret, something late) belong to no key. */
      next_change(d, next_key);
    }
    const double pressed = now_ms();
    XTestFakeKeyEvent(d, codes[i], True, 0);
    XTestFakeKeyEvent(d, codes[i], False, 0);
    XFlush(d);
    next_key = pressed + pace;
    const double seen = next_change(d, pressed + timeout);
    typed++;
    if (seen < 0) {
      first[i] = last[i] = -1;
      printf("key %d -1 -1\n", i + 1);
      status = 1;
      break;
    }
    double end = seen;
    for (double t; (t = next_change(d, end + quiet)) >= 0;) end = t;
    first[i] = seen - pressed;
    last[i] = end - pressed;
    printf("key %d %.2f %.2f\n", i + 1, first[i], last[i]);
    if (end + quiet > next_key) next_key = end + quiet;
  }
  int over = 0;
  for (int i = 0; i < typed; i++)
    if (last[i] > 16) over++;
  const int lf = largest(first, typed), ll = largest(last, typed);
  printf("keys %d: first change median %.2f largest %.2f (key #%d); last change median %.2f largest %.2f (key #%d); "
         "over 16 ms: %d\n",
         typed, median(first, typed), typed ? first[lf] : 0, lf + 1, median(last, typed), typed ? last[ll] : 0, ll + 1,
         over);
  XCloseDisplay(d);
  return status;
}

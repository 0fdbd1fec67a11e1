/* Starts a command and prints, in milliseconds, how long after its start the
 * screen last changed before it stayed still for QUIET milliseconds: the time
 * to a settled window, whatever the program draws on the way (a splash, a
 * frame painted twice, a dialog). Changes of at most 64 pixels (a blinking
 * caret) do not count. The command is then killed. Prints "timeout" and
 * exits 1 when the screen has not settled within TIMEOUT milliseconds.
 * Usage: x-settled TIMEOUT QUIET COMMAND [ARGS...] */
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

static double now_ms(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
  if (argc < 4) { fprintf(stderr, "usage: x-settled TIMEOUT QUIET COMMAND [ARGS...]\n"); return 2; }
  const double timeout = atof(argv[1]), quiet = atof(argv[2]);
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "x-settled: cannot open the display\n"); return 2; }
  Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  XImage *before = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!before) return 2;
  const size_t bytes = (size_t)before->bytes_per_line * before->height;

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

  double last = -1;
  int result = 1;
  for (;;) {
    usleep(5000);
    const double t = now_ms();
    XImage *image = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image) {
      long changed = 0;
      const unsigned int *p = (const unsigned int *)image->data, *q = (const unsigned int *)before->data;
      for (size_t i = 0; i < bytes / 4 && changed <= 64; i++)
        changed += p[i] != q[i];
      if (changed > 64) {
        last = t;
        XDestroyImage(before);
        before = image;
      } else {
        XDestroyImage(image);
      }
    }
    if (last >= 0 && t - last >= quiet) { printf("%.0f\n", last - start); result = 0; break; }
    if (t - start >= timeout) { printf("timeout\n"); break; }
  }
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
  XCloseDisplay(d);
  return result;
}

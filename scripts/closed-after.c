/* Runs a command and prints, in milliseconds, how long after its start the
 * file PATH was closed after writing or put in place by a rename (inotify's
 * IN_CLOSE_WRITE or IN_MOVED_TO on its name): the time of a save that the
 * command sets off, up to the program's closing of the file (or of the
 * temporary file that then replaces it). Prints "timeout" and exits 1 when that has not happened within
 * TIMEOUT milliseconds.
 * Usage: closed-after TIMEOUT PATH COMMAND [ARGS...] */
#include <libgen.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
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
  if (argc < 4) { fprintf(stderr, "usage: closed-after TIMEOUT PATH COMMAND [ARGS...]\n"); return 2; }
  const double timeout = atof(argv[1]);
  char folder[4096], name[4096];
  snprintf(folder, sizeof folder, "%s", argv[2]);
  snprintf(name, sizeof name, "%s", argv[2]);
  const char *dir = dirname(folder), *base = basename(name);
  int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, dir, IN_CLOSE_WRITE | IN_MOVED_TO) < 0) { perror("closed-after: inotify"); return 2; }
  const double start = now_ms();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    perror("closed-after: exec");
    _exit(127);
  }
  char events[65536] __attribute__((aligned(__alignof__(struct inotify_event))));
  for (;;) {
    const double left = start + timeout - now_ms();
    if (left <= 0) break;
    struct pollfd p = { watch, POLLIN, 0 };
    if (poll(&p, 1, (int)left) <= 0) continue;
    const double seen = now_ms();
    ssize_t n = read(watch, events, sizeof events);
    for (char *e = events; n > 0 && e < events + n;) {
      const struct inotify_event *event = (const struct inotify_event *)e;
      if (event->len && strcmp(event->name, base) == 0) {
        printf("%.0f\n", seen - start);
        waitpid(child, NULL, 0);
        return 0;
      }
      e += sizeof *event + event->len;
    }
  }
  printf("timeout\n");
  waitpid(child, NULL, 0);
  return 1;
}

/* Runs a command and prints what it cost as a whole, in milliseconds:
 *   WALL OWN STARTED WATCHED
 * WALL: from its start to its end (the command's own process).
 * OWN: the processor time (user and system) of the command's process.
 * STARTED: that of the processes it started, also those that outlive it (a
 * Wine server and the services it starts): this program adopts them (a
 * child subreaper) and waits for the last of them before it prints.
 * WATCHED: the processor time the processes given with -p (a Wine server
 * or an X server already running) spent from the command's start to its end.
 * Usage: whole-cost [-o FILE] [-p PID]... COMMAND [ARGS...]
 * The figures go to FILE when given, else to the standard output, where the
 * command's own output goes as well. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <errno.h>

static double now_ms(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* User and system time of a running process, in milliseconds; 0 when gone. */
static double process_ms(pid_t pid)
{
  char path[64], buffer[4096];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE *f = fopen(path, "r");
  if (!f) return 0;
  size_t n = fread(buffer, 1, sizeof buffer - 1, f);
  fclose(f);
  buffer[n] = 0;
  /* The name in parentheses may hold blanks: fields count from its end. */
  char *p = strrchr(buffer, ')');
  if (!p) return 0;
  unsigned long long utime = 0, stime = 0;
  int field = 2;
  for (char *t = strtok(p + 1, " "); t; t = strtok(NULL, " ")) {
    field++;
    if (field == 14) utime = strtoull(t, NULL, 10);
    if (field == 15) { stime = strtoull(t, NULL, 10); break; }
  }
  return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

static double usage_ms(const struct rusage *usage)
{
  return usage->ru_utime.tv_sec * 1000.0 + usage->ru_utime.tv_usec / 1000.0 +
         usage->ru_stime.tv_sec * 1000.0 + usage->ru_stime.tv_usec / 1000.0;
}

#define MAX_WATCHED 16

int main(int argc, char **argv)
{
  pid_t watched[MAX_WATCHED];
  int count = 0;
  const char *out = NULL;
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "-p") == 0) {
      if (count < MAX_WATCHED) watched[count++] = (pid_t)atoi(argv[i + 1]);
    } else if (strcmp(argv[i], "-o") == 0) {
      out = argv[i + 1];
    } else {
      break;
    }
  }
  if (i >= argc) { fprintf(stderr, "usage: whole-cost [-o FILE] [-p PID]... COMMAND [ARGS...]\n"); return 2; }
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) { perror("whole-cost: subreaper"); return 2; }
  double before = 0;
  for (int w = 0; w < count; w++) before += process_ms(watched[w]);
  const double start = now_ms();
  pid_t child = fork();
  if (child < 0) { perror("whole-cost: fork"); return 2; }
  if (child == 0) {
    execvp(argv[i], argv + i);
    perror("whole-cost: exec");
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
  const double wall = now_ms() - start;
  double after = 0;
  for (int w = 0; w < count; w++) after += process_ms(watched[w]);
  const double own = usage_ms(&usage);
  /* The processes it left (a server it started) are waited for too. */
  double started = 0;
  for (;;) {
    pid_t ended = wait4(-1, NULL, 0, &usage);
    if (ended > 0) started += usage_ms(&usage);
    else if (errno != EINTR) break;
  }
  FILE *figures = out ? fopen(out, "w") : stdout;
  if (!figures) { perror("whole-cost: the figures' file"); return 2; }
  fprintf(figures, "%.0f %.0f %.0f %.0f\n", wall, own, started, after - before);
  fclose(figures);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

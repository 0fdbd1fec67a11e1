/* Keeps the ICCCM WM_STATE of the display's top-level windows, the one part
 * of a window manager Wine waits for: it withdraws a managed window only once
 * its state says it was mapped, and without a manager that never comes (2 s
 * per hidden or destroyed window). Nothing is redirected, so placement,
 * stacking and focus stay Wine's own, as on a bare display.
 * Usage: wm-state [READY_FILE]  (the file is created once it listens) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

static int ignore_errors(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

static void set_state(Display *d, Atom wm_state, Window w, long state)
{
  long data[2] = { state, None };
  XChangeProperty(d, w, wm_state, wm_state, 32, PropModeReplace, (unsigned char *)data, 2);
}

int main(int argc, char **argv)
{
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "wm-state: cannot open the display\n"); return 1; }
  XSetErrorHandler(ignore_errors);
  Atom wm_state = XInternAtom(d, "WM_STATE", False);
  Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  if (argc > 1) { FILE *f = fopen(argv[1], "w"); if (f) fclose(f); }
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect)
      set_state(d, wm_state, e.xmap.window, NormalState);
    else if (e.type == UnmapNotify && e.xunmap.event == root)
      set_state(d, wm_state, e.xunmap.window, WithdrawnState);
    else
      continue;
    XFlush(d);
  }
}

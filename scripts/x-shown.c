/* Lists the display's viewable top-level windows, one a line:
 * "ID X Y WIDTH HEIGHT" (an override-redirect window ends in " override").
 * With a window manager a managed window's top level is its frame. The
 * interaction suite asks it whether a closed menu or dialog is still shown.
 * Usage: x-shown */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void)
{
  Display *d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "x-shown: cannot open the display\n"); return 1; }
  Window root = DefaultRootWindow(d), parent, *children = NULL;
  unsigned int count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 1;
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    printf("0x%lx %d %d %d %d%s\n", children[i], a.x, a.y, a.width, a.height,
           a.override_redirect ? " override" : "");
  }
  if (children) XFree(children);
  XCloseDisplay(d);
  return 0;
}

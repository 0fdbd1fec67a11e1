/* Writes an X image as a binary PPM file, for the screen watchers' traces. */
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

static void write_ppm_file(const char *path, XImage *image)
{
  FILE *f = fopen(path, "wb");
  if (!f) return;
  fprintf(f, "P6\n%d %d\n255\n", image->width, image->height);
  for (int y = 0; y < image->height; y++)
    for (int x = 0; x < image->width; x++) {
      unsigned long p = XGetPixel(image, x, y);
      unsigned char rgb[3] = { (p >> 16) & 255, (p >> 8) & 255, p & 255 };
      fwrite(rgb, 1, 3, f);
    }
  fclose(f);
}

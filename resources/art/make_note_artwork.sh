#!/usr/bin/env bash
# Draws the note window's picture with ImageMagick and writes it beside this
# script: enter_text.bmp (2528), 274 x 56, the banner an empty note shows
# until the user starts typing.
#
# Run it after changing the picture; the output is committed.
set -euo pipefail
cd "$(dirname "$0")"

convert -size 274x56 xc:white \
    -fill 'rgb(236,242,250)' -stroke 'rgb(170,190,215)' -draw "roundrectangle 2,2 271,53 8,8" \
    -stroke 'rgb(0,124,195)' -strokewidth 2 -draw "line 20,16 20,40" -draw "line 16,16 24,16" \
    -draw "line 16,40 24,40" \
    -stroke none -fill 'rgb(90,110,140)' -font DejaVu-Sans -pointsize 22 \
    -draw "text 40,36 'Enter text here'" \
    -type TrueColor BMP3:enter_text.bmp

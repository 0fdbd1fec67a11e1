#!/usr/bin/env bash
# Draws the HTML report's navigation images with ImageMagick and writes them
# beside this script; the program carries them as resources of type "MARVOK"
# and the HTML writer copies them beside the pages:
#
# - html_back.png (223), html_next.png (224): 48 x 48, a white arrow pointing
#   left or right on a green rounded square, transparent around it;
# - html_blank.gif (225): one transparent pixel.
#
# Run it after changing a picture; the outputs are committed.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert

$convert -size 48x48 xc:none -fill '#2e8b3e' -stroke '#1f6a2c' -strokewidth 2 \
  -draw 'roundrectangle 2,2 45,45 9,9' -fill white -stroke none \
  -draw 'polygon 30,10 30,38 13,24' -strip PNG32:html_back.png
$convert html_back.png -flop -strip PNG32:html_next.png
$convert -size 1x1 xc:none -strip html_blank.gif

#!/usr/bin/env bash
# Draws the pictures of the application's own dialogs with ImageMagick and
# writes them beside this script (24-bit BMP files, one JPEG):
#
# - about_back.bmp (136): the About box's background, 360 x 256; the team
#   emblem sits at (233, 227), where a click opens the team picture;
# - about_scroll.bmp (135): the credits that scroll in the About box, 160 x 420;
# - startup_back.bmp (2552): the start-up dialog's background, 492 x 296,
#   with the label of the check box under the picture;
# - startup_*.bmp (2536-2547): the four choice buttons, 180 x 26, each
#   normal, focused and pressed;
# - startup_about_*.bmp (2548-2551): what each choice does, 236 x 226;
# - team.jpg: the team picture, 320 x 240.
#
# Run it after changing a picture; the outputs are committed.
set -euo pipefail
cd "$(dirname "$0")"

font=DejaVu-Sans
bold=DejaVu-Sans-Bold
blue='rgb(0,124,195)'     # the About picture's background (COLORREF 0xC37C00)
ink='rgb(24,40,72)'
paper='rgb(246,248,251)'

bmp() { convert "${@:1:$#-1}" -type TrueColor "${@: -1}"; }

# ---- About box ----
bmp -size 360x256 gradient:"rgb(232,240,250)-rgb(196,216,238)" \
    -fill "$blue" -draw "rectangle 10,10 174,214" \
    -fill "$ink" -font "$bold" -pointsize 18 -draw "text 190,40 'Tessaform'" \
    -draw "text 190,62 'Quillet'" \
    -font "$font" -pointsize 10 -fill 'rgb(70,80,100)' -draw "text 190,160 'Illustrated reports'" \
    -draw "text 190,174 'as PDF, HTML and slides.'" \
    -fill 'rgb(0,124,195)' -stroke 'rgb(0,90,150)' -draw "circle 233,227 233,235" \
    -stroke none -fill white -draw "polygon 229,231 238,221 239,222 230,232" \
    BMP3:about_back.bmp

lines=("Tessaform Quillet" "" "Made by Quorvan" "" "Design" "Layout" "Pictures" "Report writers" "" "Thanks for using it!" "" "" "" "")
draw=()
y=30
for line in "${lines[@]}"; do
  [ -n "$line" ] && draw+=(-draw "text 12,$y '$line'")
  y=$((y + 28))
done
bmp -size 160x420 "xc:$blue" -fill white -font "$font" -pointsize 13 "${draw[@]}" \
    -fill 'rgb(120,190,235)' -draw "rectangle 12,395 148,397" BMP3:about_scroll.bmp

# ---- Start-up dialog ----
bmp -size 492x296 "xc:$paper" \
    -fill 'rgb(0,124,195)' -draw "rectangle 0,0 491,24" \
    -fill white -font "$bold" -pointsize 13 -draw "text 12,17 'Tessaform Quillet'" \
    -fill "$ink" -font "$bold" -pointsize 20 -draw "text 38,80 'Welcome'" \
    -font "$font" -pointsize 12 -draw "text 38,110 'Start a new illustrated report'" \
    -draw "text 38,126 'or open one you made before.'" \
    -fill 'rgb(90,100,120)' -pointsize 11 -draw "text 38,155 'How would you like to begin?'" \
    -fill "$ink" -pointsize 11 -draw "text 254,283 'Don\\'t show this dialog at startup'" \
    -fill none -stroke 'rgb(200,208,220)' -draw "rectangle 232,31 475,264" \
    BMP3:startup_back.bmp

button() {  # name label pressed focused normal
  local name=$1 label=$2
  bmp -size 180x26 'xc:rgb(226,234,245)' -fill none -stroke 'rgb(160,176,200)' -draw "rectangle 0,0 179,25" \
      -stroke none -fill "$ink" -font "$font" -pointsize 12 -draw "text 14,18 '$label'" "BMP3:startup_${name}.bmp"
  bmp -size 180x26 'xc:rgb(206,228,250)' -fill none -stroke 'rgb(0,124,195)' -strokewidth 2 -draw "rectangle 1,1 178,24" \
      -stroke none -fill "$ink" -font "$bold" -pointsize 12 -draw "text 14,18 '$label'" "BMP3:startup_${name}_focused.bmp"
  bmp -size 180x26 'xc:rgb(0,124,195)' -fill none -stroke 'rgb(0,70,120)' -draw "rectangle 0,0 179,25" \
      -stroke none -fill white -font "$bold" -pointsize 12 -draw "text 15,19 '$label'" "BMP3:startup_${name}_pressed.bmp"
}
button new "New Document"
button wizard "Report Wizard"
button template "New from Template"
button open "Open Document"

about() {  # name title line1 line2 drawing...
  local name=$1 title=$2 first=$3 second=$4
  shift 4
  bmp -size 236x226 'xc:white' "$@" \
      -stroke none -fill "$ink" -font "$bold" -pointsize 14 -draw "text 14,180 '$title'" \
      -font "$font" -pointsize 11 -fill 'rgb(70,80,100)' -draw "text 14,199 '$first'" -draw "text 14,214 '$second'" \
      "BMP3:startup_about_${name}.bmp"
}
about new "New Document" "An empty report from your" "default template." \
    -fill white -stroke 'rgb(90,110,140)' -strokewidth 2 -draw "polygon 80,30 140,30 160,50 160,160 80,160 80,30" \
    -draw "line 140,30 140,50" -draw "line 140,50 160,50" -fill 'rgb(0,124,195)' -stroke none -draw "circle 150,150 150,170" \
    -fill white -draw "rectangle 147,140 153,160" -draw "rectangle 140,147 160,153"
about wizard "Report Wizard" "Answer a few questions and" "get a report laid out for you." \
    -fill 'rgb(250,210,90)' -stroke 'rgb(160,120,20)' -strokewidth 2 -draw "polygon 118,24 130,60 168,60 137,82 149,118 118,96 87,118 99,82 68,60 106,60" \
    -stroke 'rgb(90,110,140)' -strokewidth 6 -draw "line 60,160 112,108"
about template "New from Template" "Choose a report template and" "fill it with your pictures." \
    -fill 'rgb(226,234,245)' -stroke 'rgb(90,110,140)' -strokewidth 2 -draw "rectangle 60,30 130,120" -fill white -draw "rectangle 100,60 170,160" \
    -fill 'rgb(0,124,195)' -stroke none -draw "rectangle 110,72 160,100" -fill 'rgb(90,110,140)' -draw "rectangle 110,110 160,114" -draw "rectangle 110,122 150,126"
about open "Open Document" "Go on with a report you" "saved before." \
    -fill 'rgb(250,210,90)' -stroke 'rgb(160,120,20)' -strokewidth 2 -draw "polygon 50,60 100,60 110,72 180,72 180,160 50,160" \
    -fill 'rgb(252,228,140)' -draw "polygon 50,160 72,96 200,96 180,160"

# ---- Team picture ----
people=()
for i in 0 1 2 3; do
  x=$((50 + i * 73))
  people+=(-fill "rgb($((60 + i * 40)),124,195)" -draw "circle $x,110 $x,132" -draw "ellipse $x,190 34,44 180,360")
done
convert -size 320x240 gradient:'rgb(250,236,200)-rgb(230,200,150)' "${people[@]}" \
    -fill "$ink" -font "$bold" -pointsize 18 -draw "text 60,40 'The Quillet team'" \
    -quality 88 -strip team.jpg

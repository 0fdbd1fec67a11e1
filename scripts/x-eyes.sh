# Eyes on the X display for the scripts that drive programs as a user does:
# regions of the screen read back (ImageMagick) and compared. Sourced; needs
# $DISPLAY, a directory $regions for the pictures and fail. ImageMagick's
# commands are called past any shell function of the same name (a script's
# own "compare").

# grab NAME X Y W H: keeps that region of the screen as NAME.
grab() {
  local name=$1
  command import -display "$DISPLAY" -window root -crop "$4x$5+$2+$3" +repage "$regions/$name.png" 2>/dev/null ||
    fail "cannot read the screen for $name"
  printf '%s %s %s %s\n' "$2" "$3" "$4" "$5" >"$regions/$name.at"
}

# The count of pixels that differ between region NAME and the screen now at
# X Y (NAME's own place unless given).
region_change() {
  local name=$1 x y w h
  read -r x y w h <"$regions/$name.at"
  [ $# -ge 3 ] && { x=$2; y=$3; }
  command import -display "$DISPLAY" -window root -crop "${w}x${h}+$x+$y" +repage "$regions/now.png" 2>/dev/null
  command compare -metric AE "$regions/$name.png" "$regions/now.png" null: 2>&1 | sed 's/ .*//'
}

# wait_same NAME [X Y]: the screen at X Y (NAME's place) shows what NAME
# holds again, within 20 s.
wait_same() {
  local name=$1 end=$((SECONDS + 20)) changed
  while :; do
    changed=$(region_change "$@")
    [ "$changed" = 0 ] && return 0
    if [ $SECONDS -ge $end ]; then
      cp "$regions/now.png" "$regions/$name.seen.png"
      fail "the screen at $name's place still differs from it in $changed pixels (see $regions/$name.seen.png)"
    fi
    sleep 0.1
  done
}

# at_rest NAME X Y W H: the screen there holds still, two reads in a row
# alike (nothing painted any more), within 30 s.
at_rest() {
  local name=$1 end=$((SECONDS + 30))
  grab "$@"
  until [ "$(region_change "$name")" = 0 ]; do
    [ $SECONDS -ge $end ] && fail "the screen at $name's place kept changing"
    grab "$@"
  done
}

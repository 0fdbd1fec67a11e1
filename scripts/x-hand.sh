# A hand on the X display's pointer (xdotool through XTest), for the scripts
# that drive programs as a user does. Sourced; needs $DISPLAY.

# Where the pointer is: "X Y".
pointer_at() {
  xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | tr '\n' ' '
}

# Moves the pointer to X Y in steps of at most 6 pixels, 8 ms apart, as a
# hand does (the program sees every motion on its way).
move_to() {
  local tx=$1 ty=$2 x y steps i args=()
  read -r x y <<<"$(pointer_at)"
  local dx=$((tx - x)) dy=$((ty - y))
  local adx=${dx#-} ady=${dy#-}
  steps=$(((adx > ady ? adx : ady) / 6 + 1))
  for ((i = 1; i <= steps; i++)); do
    args+=(mousemove $((x + dx * i / steps)) $((y + dy * i / steps)) sleep 0.008)
  done
  xdotool "${args[@]}"
}

#!/usr/bin/env bash
# Checks the RTF samples that rtf_tests wrote with unrtf, an RTF reader of its
# own: each must convert, with its text and formatting in the HTML it gives.
# Usage: check_rtf_samples.sh SAMPLE_FOLDER
set -u
folder=$1
command -v unrtf >/dev/null || { echo "unrtf is not installed (scripts/setup.sh installs it)"; exit 1; }
failed=0
expect() {  # file, fixed string the HTML must hold
  local html
  if ! html=$(unrtf --html "$folder/$1" 2>"$folder/$1.err"); then
    echo "FAIL: unrtf could not read $1: $(cat "$folder/$1.err")"; failed=1; return
  fi
  if ! grep -qF -- "$2" <<<"$html"; then
    echo "FAIL: $1 lacks: $2"; echo "$html" | sed -n '/<body>/,$p'; failed=1
  fi
}
expect basic.rtf '<font face="Arial">'
expect basic.rtf 'a&nbsp;'
expect basic.rtf 'b<br>'
expect formatted.rtf '<b>bold</b>'
expect formatted.rtf '<i>italic</i>'
expect formatted.rtf '<u>under</u>'
expect formatted.rtf '<font color="#ff0000">red'
expect formatted.rtf '<font face="Times New Roman"><font size="6">'
expect formatted.rtf ' big</font>'
expect unicode.rtf 'caf&eacute; '
expect unicode.rtf '&#20013;&#25991;'
expect unicode.rtf 'Latin &#65281;end'
[ $failed = 0 ] && echo "unrtf read every sample"
exit $failed

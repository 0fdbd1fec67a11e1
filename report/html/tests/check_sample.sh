#!/usr/bin/env bash
# Checks the sample HTML report with tools that share no code with the writer:
# xmllint parses every page without an error, and every href and src names a
# file of the set.
# Usage: check_sample.sh SAMPLE_FOLDER [FRAMESET_NAME]
set -eu
folder=$1 frameset=${2:-My Report.htm}
[ -f "$folder/$frameset" ] || { echo "no sample in $folder" >&2; exit 1; }
[ -d "$folder/${frameset%.*}_data" ] || { echo "no data folder in $folder" >&2; exit 1; }

status=0
count=0
while IFS= read -r -d '' page; do
  count=$((count + 1))
  # xmllint exits 0 on parser errors and reports them on stderr. NOBR, which
  # browsers keep a contents line on one line with, is not in its tag list.
  out=$(xmllint --html --noout "$page" 2>&1 | awk 'BEGIN{skip=0} /Tag nobr invalid/{skip=2; next} skip>0{skip--; next} {print}' | sed '/^$/d')
  if [ -n "$out" ]; then echo "$out"; echo "xmllint: $page" >&2; status=1; fi

  dir=$(dirname "$page")
  while IFS= read -r link; do
    [ -n "$link" ] || continue
    target=${link//%20/ }
    target=${target//&amp;/&}
    case $target in
      *..*|*:*|/*) echo "$page: link leaves the set: $link" >&2; status=1; continue ;;
    esac
    [ -f "$dir/$target" ] || { echo "$page: broken link: $link" >&2; status=1; }
  done < <(grep -oiE '(href|src) *= *("[^"]*"|[^ >"]+)' "$page" | sed -E 's/^[^=]*= *//; s/^"//; s/"$//')
done < <(find "$folder" \( -name '*.htm' -o -name '*.html' \) -print0)

[ "$count" -ge 5 ] || { echo "expected at least 5 pages, found $count" >&2; exit 1; }
[ $status = 0 ] && echo "$count pages parse and every link resolves"
exit $status

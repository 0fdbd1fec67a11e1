#!/bin/sh
# Every document and template file the tests wrote must be well-formed XML.
# $1 is xmllint, $2 the folder of the written files.
set -e
xmllint=$1
folder=$2
count=0
for kind in kvd kvn kvl kvt; do
  file=$folder/sample.$kind
  if [ ! -s "$file" ]; then
    echo "missing or empty: $file" >&2
    exit 1
  fi
  "$xmllint" --noout "$file"
  count=$((count + 1))
done
echo "$count files well-formed"

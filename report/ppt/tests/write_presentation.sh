#!/usr/bin/env bash
# Writes the sample presentations under Wine into OUT_DIR (emptied first):
# Report.ppt from fixture slides and Pages.ppt from report page objects, each
# with the places its shapes should have, for the host-side readers to check.
# Usage: write_presentation.sh BUILD_DIR TEST_EXE OUT_DIR
set -eu
build=$1 exe=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
sample=$out/Report.ppt pages=$out/Pages.ppt
# Wine shows the Unix root as drive Z:.
QUILLET_PPT_PRESENTATION="Z:${sample//\//\\}" QUILLET_PPT_PAGES="Z:${pages//\//\\}" \
  "$here/../../../scripts/wine-run.sh" "$build" "$exe" \
  --gtest_filter=PPTWriterTest.WritesTheSamplePresentation:PptPageShapesFileTest.WritesPageObjectsWithoutChangingThem
for written in "$sample" "$pages"; do
  [ -f "$written" ] && [ -f "$written.expect" ] || { echo "no presentation written at $written" >&2; exit 1; }
done

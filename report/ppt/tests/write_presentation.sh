#!/usr/bin/env bash
# Writes the sample presentation under Wine into OUT_DIR (emptied first),
# for the host-side readers to check.
# Usage: write_presentation.sh BUILD_DIR TEST_EXE OUT_DIR
set -eu
build=$1 exe=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
sample=$out/Report.ppt
# Wine shows the Unix root as drive Z:.
QUILLET_PPT_PRESENTATION="Z:${sample//\//\\}" "$here/../../../scripts/wine-run.sh" "$build" "$exe" \
  --gtest_filter=PPTWriterTest.WritesTheSamplePresentation
[ -f "$sample" ] && [ -f "$sample.expect" ] || { echo "no presentation written at $sample" >&2; exit 1; }

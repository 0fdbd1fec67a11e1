#!/usr/bin/env bash
# Writes a sample presentation file under Wine and reads it back on the host
# with python3-olefile, a compound-file reader that shares no code with ours.
# Usage: olefile_check.sh BUILD_DIR TEST_EXE OUT_DIR PYTHON
set -eu
build=$1 exe=$2 out=$3 python=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
sample=$out/sample.ppt
# Wine shows the Unix root as drive Z:.
QUILLET_PPT_SAMPLE="Z:${sample//\//\\}" "$here/../../../scripts/wine-run.sh" "$build" "$exe" \
  --gtest_filter=PptCompoundFileTest.WritesTheStreamsIntoARealDocfile
[ -f "$sample" ] || { echo "no sample written at $sample" >&2; exit 1; }
"$python" "$here/olefile_check.py" "$sample" "$here/data/summary_information.bin"

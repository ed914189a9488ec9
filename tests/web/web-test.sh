#!/usr/bin/env bash
# The suite's web test: builds the page from the desktop build in BUILD into WEB, then plays it
# in headless Chromium (tests/web/web_test.py).
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 web=$2
JOBS=${JOBS:-2} "$here/scripts/web-build.sh" "$build" "$web"
exec /usr/bin/python3 "$here/tests/web/web_test.py" "$web"

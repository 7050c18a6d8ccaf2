#!/usr/bin/env bash
# The layer check finds each broken rule of its fixture tree exactly once, and nothing in the real tree.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
status=0

found=$("$root/scripts/check_layers" "$here/fixture" 2>/dev/null)
code=$?
if [ $code -ne 1 ]; then
  echo "check_layers on the fixture exited $code, expected 1"; status=1
fi
if ! diff <(echo "$found") "$here/expected_findings.txt"; then
  echo "check_layers on the fixture reported other findings than expected_findings.txt (diff above)"; status=1
fi

if ! "$root/scripts/check_layers" "$root"; then
  echo "check_layers fails on the source tree"; status=1
fi
exit $status

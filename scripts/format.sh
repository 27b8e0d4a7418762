#!/usr/bin/env bash
# Formats every C++ source of the project with clang-format and the
# .clang-format at the top of the tree: the .cpp and .h files and the .def
# tables they include. Regions between "// clang-format off" and
# "// clang-format on" (the token tables) keep their hand-laid columns.
# module/WEX.def is the linker's export list, not C++, and is left alone; so
# is everything under build/.
#
#   bash scripts/format.sh           formats the files in place
#   bash scripts/format.sh --check   changes nothing; lists the files that are
#                                    not formatted, shows the first differences
#                                    and exits 1 when there are any
#
# Run it before committing; CI runs the check (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=format
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

command -v clang-format >/dev/null || { echo "wex: clang-format is missing (scripts/install-deps.sh)" >&2; exit 1; }
# Another major version lays some lines out differently from the one CI runs.
version=$(clang-format --version | sed -n -E 's/.*version ([0-9]+)\..*/\1/p')
[ "$version" = 14 ] || echo "wex: note: clang-format $version here; the tree is laid out by clang-format 14 (Debian 12)" >&2

folders=(art bench elements fuzz gauges host module resources sim tests)
mapfile -d '' files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.def' \) \
  ! -path module/WEX.def -print0 | sort -z)

if [ "$mode" = format ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc 2>/dev/null || echo 2)" clang-format -i --style=file
  echo "formatted ${#files[@]} files"
  exit 0
fi

# --dry-run -Werror: a file that clang-format would change is an error naming
# its lines; the check reads every file and reports them all.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if printf '%s\0' "${files[@]}" | xargs -0 -n 16 clang-format --dry-run -Werror --style=file >"$log" 2>&1; then
  echo "format: ${#files[@]} files formatted"
  exit 0
fi
unformatted=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' "$log" | cut -d: -f1 | sort -u)
echo "format: $(echo "$unformatted" | wc -l) of ${#files[@]} files are not formatted (run bash scripts/format.sh):"
echo "$unformatted" | sed 's/^/   /'
echo "first differences:"
head -n 30 "$log" | sed 's/^/   /'
exit 1

#!/usr/bin/env bash
# Checks that the unity batches and the precompiled headers (the native build's
# defaults: wex_test_unity, wex_library_unity, cmake/pch.cmake) change the
# meaning of no name: every reference in every source of the host's libraries,
# the benchmarks and the test programs must name the same entity as in that
# source compiled alone without a precompiled header. Run it after adding a
# source to a batched folder, or a header to the precompiled ones; a clash that
# does not stop the compile (a call now finding a neighbour's file-local
# overload, a using-directive reaching the next file) shows up here. Macros are
# not compared.
#
#   scripts/unity-check.sh [-j N]
#
# Two configurations of the native preset under build/unity-check: "alone"
# (WEX_UNITY=OFF, no precompiled headers) and "batched" (as built, with clang so
# that libclang reads its precompiled headers). libclang's indexer
# (c-index-test, Debian: clang-tools-14) lists every reference of every unit with
# the entity it names (its USR, which tells a file-local name by its file);
# the two lists must agree. Needs clang, clang-tools-14 and python3.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=4
case "${1:-}" in
  -j) jobs=$2 ;;
  -j*) jobs=${1#-j} ;;
  "") ;;
  *) echo "usage: scripts/unity-check.sh [-j N]" >&2; exit 2 ;;
esac

index=
for c in c-index-test c-index-test-14 /usr/lib/llvm-14/bin/c-index-test; do
  if command -v "$c" >/dev/null 2>&1; then index=$(command -v "$c"); break; fi
done
if [ -z "$index" ] || ! command -v clang++ >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1; then
  echo "unity-check: needs clang, libclang's c-index-test and python3 (Debian: apt-get install clang clang-tools-14 python3)" >&2
  exit 2
fi

out=build/unity-check
mkdir -p "$out"
echo "== configuring $out/alone and $out/batched"
cmake --preset native -B "$out/alone" -DWEX_UNITY=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >"$out/alone.log" 2>&1 ||
  { tail -n 20 "$out/alone.log"; exit 1; }
# (libclang's indexer reads a precompiled header only with its preprocessing record.)
cmake --preset native -B "$out/batched" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS=-Xclang -detailed-preprocessing-record" >"$out/batched.log" 2>&1 ||
  { tail -n 20 "$out/batched.log"; exit 1; }
echo "== building the precompiled headers"
cmake --build "$out/batched" --target wex_pch_host wex_pch_tests >>"$out/batched.log" 2>&1 ||
  { tail -n 20 "$out/batched.log"; exit 1; }

echo "== indexing every unit of both (-j $jobs)"
python3 - "$index" "$PWD" "$out" "$jobs" <<'EOF'
import collections, concurrent.futures, json, os, re, shlex, subprocess, sys

index, root, out, jobs = sys.argv[1], sys.argv[2] + '/', sys.argv[3], int(sys.argv[4])
# The sources whose meaning is checked: those compiled in batches or with a
# precompiled header.
checked = re.compile(r'^(host|tests|bench)/.*\.cpp$')
# A reference and the entity it names. Namespace names are left out: the
# indexer reports them unevenly (not at every qualifier of a main file).
ref = re.compile(r'^\[indexEntityReference\]: kind: (?!namespace )[^|]*\|.*?\| USR: (\S*) \|.*?\| loc: (\S+) \|')

def units(build):
    for c in json.load(open(f'{out}/{build}/compile_commands.json')):
        f = c['file']
        rel = f[len(root):] if f.startswith(root) else f
        if checked.match(rel) or '/Unity/unity_' in f:
            yield c

def args_of(c):
    a = shlex.split(c['command'])[1:]
    kept, skip = [], False
    for x in a:
        if skip: skip = False; continue
        if x in ('-o', '-MF', '-MT', '-MQ', '-c'): skip = x != '-c'; continue
        if x == c['file']: continue
        kept.append(x)
    return kept

def refs(c):
    """{(file, line:col): {USR}} for the references in checked sources."""
    p = subprocess.run([index, '-index-file'] + args_of(c) + [c['file']], cwd=c['directory'],
                       capture_output=True, text=True, errors='replace')
    found = collections.defaultdict(set)
    main = c['file']
    for line in p.stdout.splitlines():
        m = ref.match(line)
        if not m: continue
        usr, loc = m.groups()
        parts = loc.rsplit(':', 2)
        f, lc = (main, loc) if len(parts) == 2 else (parts[0], parts[1] + ':' + parts[2])
        f = os.path.realpath(f)
        rel = f[len(root):] if f.startswith(root) else f
        if checked.match(rel):
            found[(rel, lc)].add(usr)
    return found

def gather(build):
    total = collections.defaultdict(set)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for found in pool.map(refs, list(units(build))):
            for k, v in found.items():
                total[k] |= v
    return total

alone, batched = gather('alone'), gather('batched')
files = {f for f, _ in alone}
differences = 0
for key in sorted(set(alone) | set(batched)):
    if key[0] not in files:
        continue
    a, b = alone.get(key, set()), batched.get(key, set())
    if a != b:
        differences += 1
        if differences <= 50:
            print(f"{key[0]}:{key[1]}: alone {sorted(a)}, batched {sorted(b)}")
missing = sorted(files - {f for f, _ in batched})
for f in missing:
    print(f"{f}: not indexed in the batched build")
print(f"unity-check: {len(files)} sources, {len(alone)} references, {differences} differences")
sys.exit(1 if differences or missing else 0)
EOF

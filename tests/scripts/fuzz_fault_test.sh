#!/usr/bin/env bash
# scripts/fuzz in a copy without git of the sources, whose fuzz target reads one byte past an
# input of a marker's bytes, and with a BMP conformance corpus of the test's own beside it: a
# file in each of its folders g, q, b and x, and the marker in x. The fuzzer must start from
# the tests' seeds and all five files, stop on the marker, leave it as its crash in
# build-fuzz/ and nowhere else, and the script must exit 1, saying so. Building the copy's
# fuzzer alone takes seconds. Skipped (status 77) where clang and its runtime are missing.
#   fuzz_fault_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
# shellcheck source=tests/scripts/check.sh
source "$(dirname "$0")/check.sh"  # check CONDITION MESSAGE, allow_for SECONDS WHAT
# scripts/fuzz installs clang and its runtime for itself; the tests' packages leave them out.
clang_major=$(clang -dumpversion 2>/dev/null | cut -d. -f1) || true
if [[ -z $clang_major ]] || ! dpkg-query -W -f='${Status}' "libclang-rt-$clang_major-dev" 2>/dev/null | grep -q 'ok installed'; then
    echo "SKIPPED: no clang with its libclang-rt-N-dev here, which scripts/fuzz installs for itself"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nl=$'\n'

copy=$work/main
mkdir "$copy"
if [[ -e $source_dir/.git ]]; then  # a checkout of its own, not a folder inside another
    git -C "$source_dir" ls-files -z | (cd "$source_dir" && xargs -0 cp --parents -t "$copy")
else
    (cd "$source_dir" && find . \( -path './build*' -o -path ./dist -o -path '*/node_modules' \) -prune -o \
        -type f -print0 | xargs -0 cp --parents -t "$copy")
fi
marker='a fault for the fuzzer to find'
perl -0pi -e 's/(LLVMFuzzerTestOneInput\([^)]*\)\n\{\n)/$1    if (size == sizeof "'"$marker"'" - 1 \&\& std::memcmp(data, "'"$marker"'", size) == 0) {\n        return data[size];\n    }\n/' \
    "$copy/fuzz/bmp_fuzzer.cpp"
grep -q "$marker" "$copy/fuzz/bmp_fuzzer.cpp" ||
    { echo "FAILED: no fault put in the copy's fuzz target: its LLVMFuzzerTestOneInput is not as expected"; exit 1; }

suite=$work/shared/bmpsuite
for folder in g q b x; do
    mkdir -p "$suite/$folder"
    echo "not a picture, from the corpus's folder $folder" >"$suite/$folder/not-a-picture.bmp"
done
printf '%s' "$marker" >"$suite/x/fault.bmp"

allow_for 240 "scripts/fuzz 30, with its build of the fuzzer"
status=0
printed=$(timeout 240 "$copy/scripts/fuzz" 30 2>&1) || status=$?
echo "$printed" | tail -n 4
log=$copy/build-fuzz/fuzz.log
# What libFuzzer read, a folder a line, against what each holds (it passes over empty files).
read_in=$(sed -n 's/^INFO: *\([0-9]*\) files found in \(.*\)/\2 \1/p' "$log" 2>/dev/null)
expected="../build-fuzz/corpus 0
../build-fuzz/seeds $(find "$copy/build-fuzz/seeds" -type f -size +0 | wc -l)
../../shared/bmpsuite/g 1
../../shared/bmpsuite/q 1
../../shared/bmpsuite/b 1
../../shared/bmpsuite/x 2"
crashes=$(cd "$work" && find . -name 'crash-*' | sort)
# shellcheck disable=SC2034  # read in check's conditions
crash_count=$(grep -c . <<<"$crashes" || true)
check '((status == 1))' "given a fault, scripts/fuzz ended with status $status, not 1: $(tail -n 3 <<<"$printed")"
check '[[ $printed == *"The fuzzer found a fault (status "*"); see build-fuzz/fuzz.log"* ]]' \
    "given a fault, scripts/fuzz did not say that the fuzzer found one: $printed"
check '[[ $read_in == "$expected" && $expected != *"seeds 0"* ]]' \
    "the fuzzer did not start from the seeds and the corpus's folders: it read (folder, files)${nl}$read_in${nl}not${nl}$expected"
check '((crash_count == 1)) && [[ $crashes == ./main/build-fuzz/crash-* ]]' \
    "the fault's crash is not one file in build-fuzz/: '$crashes'"
check 'cmp -s "$suite/x/fault.bmp" "$work/$crashes"' "the crash left is not the marker's bytes: $crashes"
((failures == 0))

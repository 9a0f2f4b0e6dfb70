#!/usr/bin/env bash
# The format check over a small tree with the repository's .clang-format: a formatted tree passes, and a
# planted misformatted file (in any source folder) fails it and is named.
source "$(dirname "${BASH_SOURCE[0]}")/script_test_support.sh"
check="$repo/scripts/check-format.sh"

cp "$repo/.clang-format" "$work/.clang-format"
mkdir -p "$work/core/text" "$work/app/store" "$work/tests/core"
cp "$repo/app/floors.txt" "$work/app/floors.txt"
cat > "$work/core/text/Tidy.h" << 'CPP'
#pragma once

#include <string>

namespace tolvane::text {

// Short functions stay on one line.
inline int twice(int value) { return value * 2; }

std::string padded(const std::string& text, std::size_t width);

}  // namespace tolvane::text
CPP

output=$("$check" --root "$work" --no-qml 2>&1)
[ $? -eq 0 ] || fail "a formatted tree is refused: $output"

cat > "$work/app/store/Messy.cpp" << 'CPP'
#include "core/text/Tidy.h"
namespace tolvane::app {
int   thrice( int value ){
  return value*3; }
}
CPP
output=$("$check" --root "$work" --no-qml 2>&1)
[ $? -ne 0 ] || fail "a misformatted file passes"
grep -q "app/store/Messy.cpp" <<< "$output" || fail "the misformatted file is not named: $output"
grep -q "core/text/Tidy.h" <<< "$output" && fail "the formatted file is named too: $output"

clang-format --style=file:"$work/.clang-format" -i "$work/app/store/Messy.cpp"
output=$("$check" --root "$work" --no-qml 2>&1)
[ $? -eq 0 ] || fail "the file still fails once formatted: $output"

printf 'int main(){return 0;}\n' > "$work/tests/core/planted_test.c"
"$check" --root "$work" --no-qml > /dev/null 2>&1 && fail "a misformatted C file in the tests passes"

# Files are checked in batches: each misformatted file of a batch is named, a name with a space too, and only they.
rm "$work/tests/core/planted_test.c"
for number in $(seq 1 70); do
    printf 'int value%s() { return %s; }\n' "$number" "$number" > "$work/core/text/Tidy$number.cpp"
done
printf 'int  one( ){return 1;}\n' > "$work/core/text/Tidy33.cpp"
printf 'int  two( ){return 2;}\n' > "$work/app/store/Two Words.cpp"
output=$("$check" --root "$work" --no-qml 2>&1)
[ $? -ne 0 ] || fail "misformatted files among many pass"
[ "$(grep -c '^  ' <<< "$output")" -eq 2 ] || fail "not exactly the two misformatted files are named: $output"
grep -q "core/text/Tidy33.cpp" <<< "$output" || fail "the misformatted file of a batch is not named: $output"
grep -q "app/store/Two Words.cpp" <<< "$output" || fail "the file with a space is not named: $output"

finish "check-format"

# Every recorded game checked on many threads at once under ThreadSanitizer:
# the rules and that test alone, built into their own folder.
#   parallel.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source_folder=$1
build=$2
cmake -S "$source_folder" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEMORIS_THREAD_SANITIZE=ON >/dev/null
cmake --build "$build" --target rules_tests -j"$(nproc)" >/dev/null
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$build/rules_tests" --gtest_filter='ParallelReplays.*'

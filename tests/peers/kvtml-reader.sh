#!/usr/bin/env bash
# Runs KDE's own KVTML reader on FILE: the program in kvtml-reader/, built once into CACHE
# against libkeduvocdocument (Qt 5), apart from our Qt 6 build.
#   kvtml-reader.sh CACHE FILE
# Exits 77 when the library is not installed or the program does not build.
set -euo pipefail

cache=${1:?usage: $0 CACHE FILE}/kvtml-reader
here=$(cd "$(dirname "$0")" && pwd)
program=$cache/kvtml-reader
library=/usr/lib/x86_64-linux-gnu/libKEduVocDocument.so
if [ ! -x "$program" ] || [ "$here/kvtml-reader/main.cpp" -nt "$program" ]; then
    if [ ! -e "$library" ] || ! pkg-config --exists Qt5Core; then
        echo "libkeduvocdocument-dev (Qt 5) is not installed" >&2
        exit 77
    fi
    mkdir -p "$cache"
    # shellcheck disable=SC2046
    # Built under another name and then renamed, so that a test running beside never starts a
    # program half written.
    if ! g++ -std=c++17 -fPIC -o "$program.$$" "$here/kvtml-reader/main.cpp" \
        -I/usr/include/libkeduvocdocument $(pkg-config --cflags --libs Qt5Core) "$library" >&2; then
        echo "the KVTML reader does not build" >&2
        exit 77
    fi
    mv -f "$program.$$" "$program"
fi
exec "$program" "$2"

#!/bin/bash
# Fails when a file includes a header of a layer it may not use. Headers are
# included by their path from the top, so the include directories cannot
# hide one; this keeps the graph the build states:
#   platform  <- widgets <- shell <- search <- views      (main.cpp sees all)
#   platform/internal/ only for platform/ and its tests (and fuzz targets)
#   import/ (the mCIF importer, no GUI) reads back what it writes with the
#   readers (views/loadpic.h), writes files whole (platform/safe_write.h) and
#   shares the code page's table (platform/cp437.h); spglib only in
#   import/wyckoff.cpp;
#   tools/ may use the importer, the index layout (search/search.h), the
#   SQLite database of the searches (search/phasedb.h) and the readers;
#   the web backend runs catalog in process (tools/catalog.h), and no
#   file outside a backend's directory asks which host it is built for; the tools
#   share the program's version (platform/version.h), its whole-file
#   writing (platform/safe_write.h) and its way of showing a file's name
#   (platform/shown_name.h); tools/icon.cpp draws
#   with the platform's graphics library.
# Nothing includes a .cpp or .c file: each source is built in one library.
cd "$(dirname "$0")/.." || exit 2
status=0
allowed() { # directory -> the layers its includes may name
    case "$1" in
    platform) echo "platform" ;;
    widgets) echo "platform widgets" ;;
    shell) echo "platform widgets shell" ;;
    search) echo "platform widgets shell search" ;;
    views) echo "platform widgets shell search views" ;;
    import) echo "import views platform" ;;
    tools) echo "tools import search views" ;;
    *) echo "" ;;
    esac
}
while IFS= read -r -d '' file; do
    dir=${file%%/*}
    while IFS=: read -r line inc; do
        layer=${inc%%/*}
        # a source is built once, in its library: whoever needs it links that
        case "$inc" in
        *.cpp | *.c)
            echo "$file:$line: includes the source $inc (link its library instead)"
            status=1
            continue
            ;;
        esac
        [ "$file" = shell/main.cpp ] && continue
        case "$inc" in
        platform/internal/*)
            case "$dir" in platform | tests | fuzz) continue ;; esac
            echo "$file:$line: includes $inc (private to platform/)"
            status=1
            continue
            ;;
        esac
        case "$dir" in platform | widgets | shell | search | views | import | tools) ;; *) continue ;; esac
        [[ "$file" == platform/web/* && ( "$inc" == tools/catalog.h || "$inc" == tools/dbm_main.h ) ]] && continue
        # the tools' --version names the same build as the program's
        [[ "$dir" == tools && "$inc" == platform/version.h ]] && continue
        # the tools write their files whole, as the program does
        [[ "$dir" == tools && "$inc" == platform/safe_write.h ]] && continue
        # and show a file's name as the program, which reads their output, does
        [[ "$dir" == tools && "$inc" == platform/shown_name.h ]] && continue
        # the icon is drawn with the program's own graphics library
        [[ "$file" == tools/icon.cpp && "$inc" == platform/* ]] && continue
        case "$layer" in platform | widgets | shell | search | views | import | tools) ;; *) continue ;; esac
        if ! [[ " $(allowed "$dir") " == *" $layer "* ]]; then
            echo "$file:$line: $dir/ includes $inc"
            status=1
        fi
        # tools/ takes only the importer, the index layout, the search database
        # and the readers' tables
        if [ "$dir" = tools ] && [ "$layer" != tools ] && [ "$layer" != import ] &&
            [ "$inc" != search/search.h ] && [ "$inc" != search/phasedb.h ] &&
            [ "$inc" != views/loadpic.h ]; then
            echo "$file:$line: tools/ includes $inc"
            status=1
        fi
        # import/ takes only the readers, the whole-file writer and the code page
        if [ "$dir" = import ] && [ "$layer" != import ] &&
            [ "$inc" != views/loadpic.h ] && [ "$inc" != platform/safe_write.h ] &&
            [ "$inc" != platform/cp437.h ]; then
            echo "$file:$line: import/ includes $inc"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
        sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(git ls-files -z '*.cpp' '*.h' '*.c')
# A backend's own code stays in its directory (platform/internal/backend.h is
# the contract): the program's code never asks which host it is built for,
# and SDL is the native backend's (the benchmarks and window tests aside).
while IFS= read -r hit; do
    echo "$hit: asks for the web host outside platform/web/"
    status=1
done < <(git grep -nE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*__EMSCRIPTEN__' -- \
    '*.cpp' '*.h' '*.c' ':!platform/web/')
while IFS= read -r hit; do
    echo "$hit: SDL outside platform/native/"
    status=1
done < <(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' -- \
    '*.cpp' '*.h' '*.c' ':!platform/native/' ':!bench/' ':!tests/')
# spglib is the importer's, in one file, so that a build for another host
# (the web's) has one file to give it to.
while IFS= read -r hit; do
    echo "$hit: spglib outside import/wyckoff.cpp"
    status=1
done < <(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<spglib' -- \
    '*.cpp' '*.h' '*.c' ':!import/wyckoff.cpp')
exit $status

#!/usr/bin/env bash
# The folder order of the includes, over every tracked source file:
# - platform logic includes only platform; core logic only core and platform;
# - platform's windows (the kit) include of core only the hub interface, the
#   text helpers, the paths and the file writer (a printed PDF is replaced the
#   way every file is);
# - no logic file (outside a ui/ folder) includes a window header (any ui/);
# - a window includes no other folder's ui/ headers (platform/ui is the kit);
#   only app/, the programs' assembly, sees every window;
# - nothing of core, platform, generation, editors, output or wizard, windows
#   included, includes mainwindow/: the hub's contract is in core, and what
#   both programs' agent panels share is in core/agent_panel.h;
# - nothing of the subsystems includes app/: the assembly holds nothing that
#   another folder could need, so no decision can settle there;
# - the print server (platform/cups/) is logic of its own above the platform's
#   services: only platform's windows (the CUPS printer, the printer list) and
#   app/ include it, and only its face (CUPS_FACE: the print server object,
#   its timings, the printers it lists, whether it answers); the tests may
#   reach its inside. Being logic, it includes no window header.
set -u
cd "$1" || exit 2
fail=0
CUPS_FACE=" platform/cups/print_server.h platform/cups/timings.h platform/cups/printer_list.h platform/cups/server_answer.h "
report() {
    echo "$1: $2"
    fail=1
}
while IFS= read -r file; do
    folder=${file%%/*}
    case $folder in tests | bench | fuzz) continue ;; esac
    in_ui=0
    case $file in */ui/*) in_ui=1 ;; esac
    while IFS= read -r inc; do
        target=${inc#*\"}
        target=${target%%\"*}
        tfolder=${target%%/*}
        case $target in */ui/*) t_ui=1 ;; *) t_ui=0 ;; esac
        case $file:$target in
        platform/cups/*:*) ;;
        platform/ui/*:platform/cups/* | app/*:platform/cups/*)
            case $CUPS_FACE in *" $target "*) ;; *) report "$file" "includes the print server's inside: $target" ;; esac ;;
        *:platform/cups/*) report "$file" "only platform's windows and app/ include the print server: $target" ;;
        esac
        # The assembly sees every folder.
        [ "$folder" = app ] && continue
        if [ $in_ui -eq 0 ] && [ $t_ui -eq 1 ]; then
            report "$file" "logic includes the window header $target"
        fi
        if [ $in_ui -eq 1 ] && [ $t_ui -eq 1 ] && [ "$tfolder" != "$folder" ] && [ "$tfolder" != platform ]; then
            report "$file" "window includes another folder's window header $target"
        fi
        case $folder in
        core | platform | generation | editors | output | wizard)
            [ "$tfolder" = mainwindow ] && report "$file" "includes the main window's folder: $target" ;;
        esac
        [ "$tfolder" = app ] && report "$file" "includes the programs' assembly: $target"
        if [ $in_ui -eq 1 ] && [ "$folder" = platform ] && [ "$tfolder" = core ]; then
            case $target in
            core/hub_window.h | core/text_utils.h | core/paths.h | core/text_file.h | core/agent_panel.h) ;;
            *) report "$file" "the window kit includes $target" ;;
            esac
        fi
        if [ $in_ui -eq 0 ]; then
            case $folder in
            platform) [ "$tfolder" = platform ] || report "$file" "platform includes $target" ;;
            core) [ "$tfolder" = core ] || [ "$tfolder" = platform ] || report "$file" "core includes $target" ;;
            esac
        fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(git ls-files '*.cpp' '*.h')
[ $fail -eq 0 ] && echo "include order kept"
exit $fail

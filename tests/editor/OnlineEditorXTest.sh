#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The online editor as a person meets it, in the real program on an X server with a window
# manager (Xvfb and openbox, driven with xdotool), with private settings:
#  - a file opened with the remote explorer's Online Edit (F9) comes up highlighted in the
#    editor, which first stands in the middle of the screen below the main window; F1 there
#    opens the editor's help page; typed text written back with Update (F5) reaches the file on
#    the server;
#  - Replace (Ctrl+R) with Replace All asks before the replacement, and All replaces;
#  - Shift+F4 and View > Online Editor in the main window show the editor again after it was
#    closed (hidden);
#  - ending the program with a modified page asks whether to write it back, and Yes does;
#  - the editor's settings are saved under its key.
# With SCREENSHOTS=folder, pictures of the editor are kept there. Every wait is bounded.
# Exits with 77 (skipped) when a tool is missing.
#
#   OnlineEditorXTest.sh PROGRAM PYFTPD_SERVER_SCRIPT
set -u
program=$(realpath "$1")
server_script=$(realpath "$2")
source "$(dirname "$0")/../app/lib/XSession.sh"
editor_title="Pellucor's Online Editor"

# shot NAME [WINDOW]: a picture of the screen, or of one window with its frame.
shot() {
    [ -n "${SCREENSHOTS:-}" ] && command -v import >/dev/null || return 0
    if [ -n "${2:-}" ]; then
        import -frame -window "$2" "$SCREENSHOTS/$1.png" 2>/dev/null
    else
        import -window root "$SCREENSHOTS/$1.png" 2>/dev/null
    fi
    return 0
}

mkdir -p "$work/served/www"
cat >"$work/served/www/index.html" <<'HTML'
<html>
<head>
  <title>Quorvin demo</title>
  <style>p { color: #336; }</style>
</head>
<body>
<!-- the page the editor opens -->
<p>old</p>
<a href="reports/q3.html">Quarterly figures</a>
</body>
</html>
HTML
start_ftpd "$server_script" "$work/served"

start "ftp://user:secret@127.0.0.1:$ftp_port/www"
within 20 visible "$main_title" || fail "no main window"
within 20 visible "Pellucor's Remote Explorer" || fail "the address opened no explorer"
explorer=$(window "Pellucor's Remote Explorer")
# shellcheck disable=SC2317 # (run by within)
connected() {
    xdotool getwindowname "$explorer" | grep -q "127.0.0.1"
}
within 10 connected ||
    fail "the explorer did not connect"
sleep 1 # the listing of the folder

# Select the file in the list (Ctrl+A there selects the one entry) and edit it online.
activate "Pellucor's Remote Explorer"
eval "$(xdotool getwindowgeometry --shell "$explorer")"
# shellcheck disable=SC2153 # WIDTH and HEIGHT come from the eval above
xdotool mousemove --window "$explorer" $((WIDTH * 3 / 4)) $((HEIGHT / 2)) click 1
xdotool key --window "$explorer" ctrl+a
sleep 0.3
xdotool key --window "$explorer" F9
within 20 visible "$editor_title \[127.0.0.1/www/index.html\]" ||
    fail "Online Edit did not open the file in the editor"
editor=$(window "$editor_title")
activate "$editor_title"
# Its first place: below the main window (a strip at the top of the screen), on the screen.
# (xwininfo tells where a window's inside stands; xdotool adds the frame to it.)
client() { # X Y WIDTH HEIGHT of the window's inside
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
extents() { # LEFT RIGHT TOP BOTTOM of the window's frame
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -oE '[0-9]+' | tr '\n' ' '
}
main=$(window "$main_title")
read -r _ main_y _ main_height < <(client "$main")
read -r _ _ _ main_bottom_frame < <(extents "$main")
read -r x y width height < <(client "$editor")
read -r _ _ top_frame _ < <(extents "$editor")
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
middle=$((x + width / 2 - screen_width / 2))
{ [ $((y - top_frame)) -ge $((main_y + main_height + main_bottom_frame)) ] &&
    [ "${middle#-}" -le 20 ] && [ $((y + height)) -le "$screen_height" ]; } ||
    fail "the editor first stands at $x,$y (${width}x$height), not in the middle of the screen below the main window"
echo "ok: the editor first stands in the middle of the screen below the main window"
# F1 in the editor opens the editor's own help page.
xdotool key F1
within 10 visible "Quorvin Explorer Help - The online editor" ||
    fail "F1 in the editor did not open its help page"
close_with_alt_f4 "Quorvin Explorer Help"
echo "ok: F1 in the editor opens its help page"
activate "$editor_title"
xdotool windowsize "$editor" 760 500
sleep 0.5

# Type at the start of the text and write it back.
xdotool key --window "$editor" ctrl+Home
xdotool type --window "$editor" --delay 20 '<!-- edited -->'
xdotool key --window "$editor" Return F5
within 20 grep -q '^<!-- edited -->$' "$work/served/www/index.html" ||
    fail "Update did not write the text back: $(cat "$work/served/www/index.html")"
grep -q '<p>old</p>' "$work/served/www/index.html" || fail "the rest of the text was lost"
echo "ok: Online Edit opens the file and Update writes it back"
sleep 0.5
shot online-editor "$editor"

# Replace All with its question below the caret, answered All, then written back.
xdotool key ctrl+r
within 10 visible '\[Replace Text\]' || fail "Ctrl+R did not open the replace dialog"
xdotool type --delay 20 'old'
xdotool key Tab
xdotool type --delay 20 'new'
sleep 0.3
shot replace-dialog "$(window '\[Replace Text\]')"
xdotool key alt+a
within 10 visible 'Online Editor$' || fail "no question before the replacement"
sleep 0.3
shot replace-question
xdotool key alt+a
within 10 not visible 'Online Editor$' || fail "the question stayed"
activate "$editor_title"
xdotool key F5
within 20 grep -q '<p>new</p>' "$work/served/www/index.html" ||
    fail "the replacement was not written back: $(cat "$work/served/www/index.html")"
echo "ok: Replace All with its question, written back"

# Hidden when closed, shown again by the main window's Shift+F4 and View > Online Editor.
activate "$editor_title"
xdotool key alt+F4
within 10 not visible "$editor_title" || fail "the editor did not hide"
activate "$main_title"
xdotool key shift+F4
within 10 visible "$editor_title" || fail "Shift+F4 did not show the editor again"
xdotool key alt+F4
within 10 not visible "$editor_title" || fail "the editor did not hide again"
# ("O" is also the access key of Global Options: the arrow keys choose; the first item is
# highlighted when the menu opens.)
activate "$main_title"
xdotool key alt+v
sleep 0.3
xdotool key Down Down Return # after Local Explorer and Carrier
within 10 visible "$editor_title" || fail "View > Online Editor did not show the editor again"
echo "ok: the editor hides and comes back with Shift+F4 and View > Online Editor"

# A modified page at the end of the program: asked about, and Yes writes it back.
activate "$editor_title"
editor=$(window "$editor_title")
xdotool key --window "$editor" ctrl+End
xdotool type --window "$editor" --delay 20 '<!-- last -->'
activate "$main_title"
xdotool key alt+f x
within 20 visible "Online Editor Close Confirm" || fail "no question about the modified page"
xdotool key Return
within 30 program_ended || fail "the program did not end"
wait "$app_pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q '<!-- last -->' "$work/served/www/index.html" ||
    fail "the modified page was not written back at the end"
grep -q '^\[\\Software\\Quorvin Explorer\\OnlineEditor\]' "$settings" ||
    fail "the editor's settings were not saved"
echo "ok: ending the program asks for the modified page and writes it back"

#!/usr/bin/env bash
# Window tests: run the game in a real window under Xvfb with Mesa's software renderer and
# check what it drew and how it took input.
#
#   window_tests.sh WILDPAW CASE
# CASE: loading | gameplay | tutorial | water | mirror | click | keys | menu | ads | scroll | replay |
#       autoplay | background | headless
set -euo pipefail
bin=$1
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Mesa and the X libraries keep caches for the life of the process; they are not the game's.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
export LIBGL_ALWAYS_SOFTWARE=1
size=640x360

# Runs the game in a window; fails unless it really opened one.
windowed() {
    xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --window "$size" "$@" \
        >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "the windowed run failed"; }
    # (after the game time when --log-time stamps the lines)
    grep -qE '^([0-9.]+ )?window: OpenGL ES 3' "$work/window.log" ||
        { cat "$work/window.log"; fail "no window opened"; }
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The play cases are visits after the first: play starts at once, without the tutorial.
for folder in data data2 data3; do
    "$bin" prefs --data-dir "$work/$folder" set Tutorial 1 --int >/dev/null
done

# Distinct colours (in steps of 4) a drawn picture must at least have: a blank or
# single-colour image has 1.
check_picture() {
    local file=$1 min_colours=$2
    [[ -s $file ]] || fail "$file was not written"
    read -r w h colours _ < <(python3 "$here/png_stats.py" "$file")
    [[ $w == 640 && $h == 360 ]] || fail "$file is ${w}x$h, expected 640x360"
    ((colours >= min_colours)) || fail "$file has only $colours colours"
    echo "$file: ${w}x$h, $colours colours"
}

case $case_name in
    loading)
        # The start-up scene asks for the main menu in the frame after 12 s; the loading screen shows until
        # the next frame builds it. The start-up wait's app-open ad (at 10 s) would stand over it, so no
        # app-open ad fills in this run.
        echo '{"direct": {"app_open": {"fill_rate": 0}}, "mediation": {"app_open": {"fill_rate": 0}}}' \
            >"$work/no_app_open.json"
        windowed --scene StartUp --ads "$work/no_app_open.json" --screenshot "$work/loading.png" \
            --at 12.01 --seed 3 --dump-ui "$work/loading.json"
        check_picture "$work/loading.png" 8
        # A picture is written only over a regular file: a FIFO there is refused at once, and
        # stays.
        mkfifo "$work/pipe.png"
        if timeout -k 5 60 xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" \
            --window "$size" --screenshot "$work/pipe.png" --at 0.2 >"$work/pipe.log" 2>&1; then
            fail "a screenshot onto a FIFO did not fail"
        fi
        grep -q "cannot write $work/pipe.png: not a regular file (a FIFO)" "$work/pipe.log" ||
            { cat "$work/pipe.log"; fail "no line refusing the FIFO"; }
        [[ -p $work/pipe.png ]] || fail "the FIFO was replaced"
        # The progress bar's orange fill is on the picture.
        read -r _ _ _ bar < <(python3 "$here/png_stats.py" "$work/loading.png" \
            --box 200 255 140 200 30 90)
        ((bar > 500)) || fail "no progress bar on the loading screen ($bar pixels)"
        ;;
    gameplay)
        windowed --scene GamePlay --screenshot "$work/play.png" --at 3 --seed 3
        check_picture "$work/play.png" 200
        # The HUD's red health bar (top left) is drawn over the world.
        read -r _ _ _ red < <(python3 "$here/png_stats.py" "$work/play.png" \
            --region 0 0 320 120 --box 180 255 0 90 0 90)
        ((red > 300)) || fail "no health bar in the HUD ($red red pixels)"
        ;;
    tutorial)
        # A first play opens on the tutorial: its dialogue panel across the bottom of the
        # screen and the highlight ring over the world.
        "$bin" prefs --data-dir "$work/data" set Tutorial 0 --int >/dev/null
        windowed --scene GamePlay --screenshot "$work/tutorial.png" --at 1.5 --seed 3
        check_picture "$work/tutorial.png" 150
        # The panel is a dark band over the lower middle (reference 1280x720 halved).
        read -r _ _ _ dark < <(python3 "$here/png_stats.py" "$work/tutorial.png" \
            --region 140 250 500 320 --box 0 60 0 60 0 80)
        ((dark > 4000)) || fail "no tutorial panel on the screen ($dark dark pixels)"
        ;;
    water)
        # Turn towards the pond behind the spawn point and run up to it.
        printf '0.1 look -142\n0.2 down W\n0.2 down Shift\n1.8 up W\n1.8 up Shift\n' >"$work/turn.txt"
        windowed --scene GamePlay --screenshot "$work/water.png" --at 2.5 --seed 3 \
            --input "$work/turn.txt"
        check_picture "$work/water.png" 200
        read -r _ _ _ blue < <(python3 "$here/png_stats.py" "$work/water.png" \
            --region 0 120 640 360 --box 0 150 60 190 120 255)
        ((blue > 1500)) || fail "no water surface in view ($blue blue pixels)"
        ;;
    mirror)
        # Wade into the pond beside the buoy; its red lamp stands above the water. With the
        # reflection on, the lamp shows in the water below it; with it off, nothing red does.
        printf '0.1 look -150\n0.2 down W\n0.2 down Shift\n2.3 up W\n2.3 up Shift\n2.4 look 25\n' \
            >"$work/wade.txt"
        windowed --scene GamePlay --screenshot "$work/mirror_on.png" --at 3 --seed 3 \
            --input "$work/wade.txt"
        windowed --scene GamePlay --screenshot "$work/mirror_off.png" --at 3 --seed 3 \
            --input "$work/wade.txt" --no-reflection
        check_picture "$work/mirror_on.png" 200
        check_picture "$work/mirror_off.png" 200
        # Reddish pixels in the water under the lamp (blue water has far more blue than red).
        read -r _ _ _ red_on < <(python3 "$here/png_stats.py" "$work/mirror_on.png" \
            --region 358 250 395 285 --redder -30)
        read -r _ _ _ red_off < <(python3 "$here/png_stats.py" "$work/mirror_off.png" \
            --region 358 250 395 285 --redder -30)
        echo "reddish pixels under the lamp: $red_on with the reflection, $red_off without"
        ((red_on >= 20)) || fail "the lamp is not mirrored in the water ($red_on pixels)"
        ((red_off <= 5)) || fail "a reflection shows while it is off ($red_off pixels)"
        ;;
    click)
        # A click on the "?" button (reference 60,200) opens the objective panel.
        printf '1.0 click 60 200\n' >"$work/click.txt"
        windowed --scene GamePlay --dump-ui "$work/click.json" --at 1.5 --seed 3 \
            --input "$work/click.txt"
        python3 - "$work/click.json" <<'PY' || fail "the click did not reach the button"
import json, sys
paths = [w["path"] for w in json.load(open(sys.argv[1]))["widgets"]]
sys.exit(0 if "Canvas/ObjectivePanel" in paths else 1)
PY
        ;;
    keys)
        # W held for two seconds moves the wolf; the window and a headless run agree.
        printf '0.5 down W\n1.0 down Shift\n2.5 up W\n2.5 up Shift\n' >"$work/keys.txt"
        windowed --scene GamePlay --dump-ui "$work/window.json" --at 3 --seed 3 \
            --input "$work/keys.txt"
        "$bin" --headless --data-dir "$work/data2" --window "$size" --scene GamePlay \
            --dump-ui "$work/headless.json" --at 3 --seed 3 --input "$work/keys.txt" >/dev/null
        "$bin" --headless --data-dir "$work/data3" --window "$size" --scene GamePlay \
            --dump-ui "$work/still.json" --at 3 --seed 3 >/dev/null
        cmp "$work/window.json" "$work/headless.json" ||
            fail "the windowed and headless runs differ: $(diff "$work/window.json" "$work/headless.json" | head -20)"
        python3 - "$work/window.json" "$work/still.json" <<'PY' || fail "W did not move the wolf"
import json, sys
moved, still = (json.load(open(p))["focus"]["position"] for p in sys.argv[1:3])
distance = sum((a - b) ** 2 for a, b in zip(moved, still)) ** 0.5
print(f"moved {distance:.2f} m")
sys.exit(0 if distance > 5 else 1)
PY
        ;;
    menu)
        # The main menu's Play leads to character selection: the wolf turns on its stand
        # between the stat bars.
        printf '0.5 click 640 570\n' >"$work/select.txt"
        windowed --scene MainMenu --screenshot "$work/select.png" --at 2.5 --input "$work/select.txt"
        check_picture "$work/select.png" 100
        read -r _ _ _ bar < <(python3 "$here/png_stats.py" "$work/select.png" \
            --region 0 100 320 260 --box 180 255 0 90 0 90)
        ((bar > 200)) || fail "no health bar beside the stand ($bar red pixels)"
        # Back on the main menu opens the exit pop-up; its Quit closes the window and the
        # game ends with status 0 long before the 60 s it was given.
        printf '0.5 click 90 83\n1.0 click 520 420\n' >"$work/quit.txt"
        SECONDS=0
        windowed --scene MainMenu --seconds 60 --input "$work/quit.txt"
        grep -q 'quit$' "$work/window.log" || { cat "$work/window.log"; fail "no quit line"; }
        ((SECONDS < 40)) || fail "the run did not end at the exit pop-up's Quit"
        ;;
    ads)
        # An interstitial covers the play scene as a full-screen card: its blue backdrop
        # down the left edge and the dark close button at the top right.
        windowed --scene GamePlay --ad-preview interstitial --screenshot "$work/ad.png" \
            --at 1.5 --seed 3
        check_picture "$work/ad.png" 20
        read -r _ _ _ backdrop < <(python3 "$here/png_stats.py" "$work/ad.png" \
            --region 0 60 70 360 --box 20 36 50 66 116 132)
        ((backdrop > 15000)) || fail "no interstitial card ($backdrop backdrop pixels)"
        read -r _ _ _ button < <(python3 "$here/png_stats.py" "$work/ad.png" \
            --region 556 13 627 41 --box 10 30 10 30 14 34)
        ((button > 1000)) || fail "no close button on the card ($button dark pixels)"
        # Banners: the medium rectangle at the bottom left, the top banner at the top right,
        # light cards over the world.
        windowed --scene GamePlay --ad-preview medium_rectangle --ad-preview top_banner \
            --screenshot "$work/banners.png" --at 1.5 --seed 3
        read -r _ _ _ box < <(python3 "$here/png_stats.py" "$work/banners.png" \
            --region 0 236 150 360 --box 230 246 228 244 218 234)
        read -r _ _ _ strip < <(python3 "$here/png_stats.py" "$work/banners.png" \
            --region 481 0 640 25 --box 230 246 228 244 218 234)
        ((box > 8000)) || fail "no medium rectangle at the bottom left ($box pixels)"
        ((strip > 1500)) || fail "no top banner at the top right ($strip pixels)"
        # While the card is up a click on the "?" button clicks the ad and opens no panel;
        # its close button closes the ad long before its 5 s, and the game hears its resume.
        printf '1.5 click 60 200\n2.0 click 1183 54\n' >"$work/close.txt"
        windowed --scene GamePlay --ad-preview interstitial --dump-ui "$work/close.json" \
            --at 2.5 --seed 3 --input "$work/close.txt"
        for line in "interstitial displayed" "application paused" "interstitial clicked" \
            "interstitial hidden" "application resumed"; do
            grep -q "ad preview: $line\$" "$work/window.log" ||
                { cat "$work/window.log"; fail "no line 'ad preview: $line'"; }
        done
        python3 - "$work/close.json" <<'PY' || fail "the click under the ad reached the game"
import json, sys
paths = [w["path"] for w in json.load(open(sys.argv[1]))["widgets"]]
sys.exit(1 if "Canvas/ObjectivePanel" in paths else 0)
PY
        ;;
    scroll)
        # --ui-preview lays a picture and a scrolling list over the menu (app/UiPreview.h). The
        # wheel takes the list four notches down (160 reference px), a drag pulls it back 40:
        # row 0 has left the viewport (210..510), row 1 is cut at its top, rows 5 on are below.
        # A click on row 3 (now at 400..480) presses it, and only it.
        printf '0.5 wheel 900 360 -4\n0.8 drag 900 400 900 440\n1.0 click 900 450\n' >"$work/scroll.txt"
        windowed --scene MainMenu --ui-preview --screenshot "$work/scroll.png" \
            --dump-ui "$work/scroll.json" --at 1.5 --input "$work/scroll.txt"
        check_picture "$work/scroll.png" 8
        pressed=$(grep -o 'ui preview: Entry [0-9]* pressed' "$work/window.log" || true)
        [[ $pressed == "ui preview: Entry 3 pressed" ]] ||
            { cat "$work/window.log"; fail "the click pressed '${pressed:-nothing}', not row 3"; }
        # The picture (2:1, red then blue) fits inside its 200 x 200 square centred at (300, 200):
        # 200 x 100, from y 150 to 250; above it the square shows the backdrop.
        stats() { python3 "$here/png_stats.py" "$work/scroll.png" "$@" | cut -d' ' -f4; }
        red=$(stats --region 105 80 145 120 --box 200 255 0 50 0 50)
        blue=$(stats --region 155 80 195 120 --box 0 50 0 50 200 255)
        picture_above=$(( $(stats --region 102 52 198 72 --box 200 255 0 50 0 50) +
            $(stats --region 102 52 198 72 --box 0 50 0 50 200 255) ))
        echo "picture: $red red and $blue blue pixels, $picture_above above its fitted box"
        ((red > 1400 && blue > 1400)) || fail "the picture is not drawn ($red red, $blue blue)"
        ((picture_above == 0)) || fail "the picture is stretched over its square ($picture_above)"
        # The rows' green icons (x 720..760): rows 1 to 3 show in the viewport; row 0's, above
        # it, and row 4's, below it, are not drawn.
        shown=$(stats --region 355 105 385 255 --box 0 40 160 240 0 40)
        above_list=$(stats --region 355 40 385 104 --box 0 40 160 240 0 40)
        below_list=$(stats --region 355 256 385 300 --box 0 40 160 240 0 40)
        echo "icons: $shown green pixels in the list, $above_list above it, $below_list below it"
        ((shown > 1000)) || fail "the list's icons are not drawn ($shown green pixels)"
        ((above_list == 0 && below_list == 0)) ||
            fail "rows outside the viewport are drawn ($above_list above, $below_list below)"
        # The dump agrees: row 0 is listed but not shown, row 3 is.
        python3 - "$work/scroll.json" <<'PY' || fail "the dump does not show the scrolled list"
import json, sys
widgets = {w["path"]: w for w in json.load(open(sys.argv[1]))["widgets"]}
row0, row3 = widgets["UiPreview/List/Row0"], widgets["UiPreview/List/Row3"]
print("row 0:", row0["rect"], row0["visible"], "row 3:", row3["rect"], row3["visible"])
sys.exit(0 if not row0["visible"] and row3["visible"] and row3["rect"][1] == 200 else 1)
PY
        ;;
    replay)
        # A headless run recorded at 1280x720 replays in a 640x360 window to the same log
        # (but the window's own lines), save file and settings; the window's devices play
        # no part.
        printf '0.5 down W\n1.0 down Shift\n2.5 up W\n2.5 up Shift\n3.0 click 60 200\n' >"$work/keys.txt"
        mkdir -p "$work/one" "$work/two"
        mv "$work/data2" "$work/one/data"
        mv "$work/data3" "$work/two/data"
        (cd "$work/one" && "$bin" --headless --scene GamePlay --seed 3 --data-dir data \
            --input "$work/keys.txt" --record "$work/run.replay" --log run.log --seconds 4 \
            --catalogue-url http://127.0.0.1:9/ >/dev/null) || fail "the recorded run failed"
        grep -q ' pointer-down 60 200 1280 720 left$' "$work/run.replay" ||
            fail "the click is not in the replay file: $(cat "$work/run.replay")"
        (cd "$work/two" && xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --replay "$work/run.replay" \
            --data-dir data --window "$size" --log run.log >"$work/window.log" 2>&1) ||
            { cat "$work/window.log"; fail "the window replay failed"; }
        grep -q '^window: OpenGL ES 3' "$work/two/run.log" || fail "no window opened"
        grep -v -E '^(window|audio): ' "$work/two/run.log" >"$work/two/game.log" || true
        cmp "$work/one/run.log" "$work/two/game.log" ||
            fail "the replay's log differs: $(diff "$work/one/run.log" "$work/two/game.log" | head -20)"
        for tool in "save show" "prefs list"; do
            # shellcheck disable=SC2086
            cmp <(cd "$work/one" && "$bin" $tool --data-dir data) \
                <(cd "$work/two" && "$bin" $tool --data-dir data) || fail "$tool differs"
        done
        ;;
    autoplay)
        # The bot plays in the window as it does headless: through the start-up scene, the
        # menus and the tutorial, and wins level 1 (its win panel left by Next) by 100 s.
        mkdir -p "$work/fresh"
        xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --autoplay --seed 1 --data-dir "$work/fresh" \
            --window "$size" --catalogue-url http://127.0.0.1:9/ --screenshot "$work/bot.png" \
            --at 100 >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "the bot's run failed"; }
        grep -q '^window: OpenGL ES 3' "$work/window.log" || fail "no window opened"
        grep -q '^{"level": 1, "won": true' "$work/window.log" ||
            { tail -20 "$work/window.log"; fail "the bot did not win level 1 in the window"; }
        check_picture "$work/bot.png" 8
        ;;
    background)
        # The window goes out of sight for 2 s of play and comes back (SDL reports a real
        # unmap and map, as a minimise and a restore): the game pauses at once and resumes
        # on the return, so game time stands still in between, and it draws again after.
        printf '2 hide\n4 show\n' >"$work/away.txt"
        windowed --scene GamePlay --seed 3 --input "$work/away.txt" --log-time \
            --screenshot "$work/back.png" --at 5
        check_picture "$work/back.png" 200
        away=$(grep -m1 'app: in the background (the window was hidden); the game pauses' \
            "$work/window.log") || { cat "$work/window.log"; fail "no word of the background"; }
        back=$(grep -m1 'app: back in front' "$work/window.log") ||
            { cat "$work/window.log"; fail "no word of the return"; }
        # --log-time starts each line with the game time, "12.345 ".
        game_time() { cut -d' ' -f1 <<<"$1"; }
        python3 - "$(game_time "$away")" "$(game_time "$back")" <<'PY' ||
import sys
away, back = map(float, sys.argv[1:])
sys.exit(0 if 1.9 < away < 2.1 and back - away < 0.05 else 1)
PY
            { grep 'app: ' "$work/window.log"; fail "game time ran while the window was away"; }
        ;;
    headless)
        # The tests link no window library, and a headless run loads no GL library.
        tests_bin="$(dirname "$bin")/wildpaw_tests"
        if ldd "$tests_bin" | grep -E 'libSDL2|libepoxy|libGL|libEGL'; then
            fail "the test binary links a window library"
        fi
        if LD_DEBUG=libs "$bin" --headless --data-dir "$work/data" --seconds 0.1 2>&1 |
            grep -E 'calling init: .*(libGL|libEGL|libGLES|libX11)'; then
            fail "a headless run loaded a GL or X library"
        fi
        # Without a display the game says so and plays on without a window.
        env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --data-dir "$work/data" --seconds 0.2 \
            >"$work/nodisplay.log" 2>&1 || fail "the run without a display failed"
        grep -q 'no display.*running without a window' "$work/nodisplay.log" ||
            fail "no word of the missing display: $(cat "$work/nodisplay.log")"
        # Through a file: with pipefail, grep -q leaving early would break the pipe under a
        # help text longer than one write.
        "$bin" --help >"$work/help.txt" || fail "--help failed"
        grep -q 'W A S D / arrows' "$work/help.txt" || fail "--help lists no controls"
        ;;
    *)
        fail "unknown case $case_name"
        ;;
esac
echo "PASS: $case_name"

#!/usr/bin/env bash
# Screenshots of the displays' options for the README: each build playing the same recording,
# once as it starts up and once with the scale and the logarithmic axis chosen from the displays'
# context menus (driven by their keyboard shortcuts, as a user could), the pointer resting on the
# spectrogram so its readout shows. Needs a built tree, Xvfb and xdotool.
#
#   tools/display-screenshots.sh <out-dir> [scale-factor] [switch]
#
# Writes <out-dir>/displays-{compact,large}-{default,scale-log}.png, plus the spectrogram's other
# colour maps (displays-compact-greyscale.png, displays-compact-cividis.png, the latter with the
# 120 dB range). Switch is a switch number (default 12, Siren). `tools/display-screenshots.sh docs`
# makes the README's pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: $0 <out-dir> [scale-factor] [switch]}
scale=${2:-1}
switch=${3:-12}
mkdir -p "$out"
library=$(mktemp -d)
trap 'rm -rf -- "$library"' EXIT
build/tools/make_demo_library "$library/C:/Brinetones" >/dev/null

# Twips (the layout tables' unit, app/CompactLayout.cpp and app/LargeLayout.cpp) to pixels of the
# window at 96 DPI and the given scale factor.
px() { echo $(( $1 * scale / 15 )); }
at() { echo "$(px "$1") $(px "$2")"; }

# Points inside the window (client area) in twips: the middle of each display, and switch k's
# button (k = switch - 1), as the layout tables place them, frame offset included.
points() {
    local build=$1 k=$((switch - 1))
    local row=$((k % 9)) col=$((k / 9))
    if [[ $build == compact ]]; then
        spectrogram=$(at 4600 2000)
        spectrum=$(at 4500 6300)
        hover=$(at 7600 1500)
        button=$(at $((11040 + 1080 * col - 120 + 360)) $((240 + 720 * row + 300)))
    else
        spectrogram=$(at 7000 5000)
        spectrum=$(at 7000 12200)
        hover=$(at 11500 4000)
        local x=$((col == 0 ? 16320 : 14520 + 1080 * (col - 1)))
        local y=$((col == 0 ? 120 + 720 * row : 6840 + 720 * row))
        button=$(at $((x - 120 + 360)) $((y + 120 + 300)))
    fi
}

# Opens a display's menu at `where` and types the keys that pick an entry.
menu() { echo "click $1 3; sleep 0.4; keys $2;"; }

# Takes one screenshot after `steps`, a press of the switch and, when asked, a rest of the pointer
# on the spectrogram.
shoot() {
    local name=$1 program=$2 steps=$3 point=${4:-}
    QT_SCALE_FACTOR=$scale SCREENSHOT_SCREEN=$((2000 * scale))x$((1200 * scale))x24 \
        SCREENSHOT_SETTLE=1.2 SCREENSHOT_ACTIONS="$steps click $button; ${point:+move $point}" \
        tools/screenshot.sh "build/app/$program" "$out/displays-$name.png" "$library"
}

for build in compact large; do
    program=Pelorin_Saltmere
    [[ $build == large ]] && program=Pelorin_SaltmereBIG
    points "$build"
    log_and_scale="$(menu "$spectrogram" "a o") $(menu "$spectrogram" s) $(menu "$spectrum" "a o") $(menu "$spectrum" s)"
    shoot "$build-default" "$program" ""
    shoot "$build-scale-log" "$program" "$log_and_scale" "$hover"
    if [[ $build == compact ]]; then
        shoot "$build-greyscale" "$program" "$log_and_scale $(menu "$spectrogram" "c g")" "$hover"
        shoot "$build-cividis" "$program" \
            "$log_and_scale $(menu "$spectrogram" "c c") $(menu "$spectrogram" "r 1")" "$hover"
    fi
done

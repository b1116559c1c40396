#!/usr/bin/env bash
# Takes the README's screenshots of the real window under a virtual display (Xvfb): start,
# title, mid-play, pause, fail, and win with its flowers; the song list, results (Classic and
# Precise) and settings. Usage: Tools/screenshots.sh [BUILD_DIR]
# Runs in real time (about a minute and a half); sound goes to SDL's dummy driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
game=$build/App/tamsine
out=$root/docs/screenshots
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$game" "$@" --log /dev/null; }

# From the start screen into the game, then pause and resume.
run --seconds 16 --click StartBtn@1.5 --click TitleBtn@3.5 --autoplay \
    --screenshot 1.0:"$out/start.png" --screenshot 3.0:"$out/title.png" \
    --screenshot 12.5:"$out/play.png" --click StopBtn@13.5 --screenshot 14.5:"$out/pause.png" \
    --click ReturnGameBtn@15
# No presses: the tenth miss shows the fail panel.
run --scene Game --seconds 20 --screenshot 19:"$out/fail.png"
# A short song (the title music, analysed on the fly) played to its end by the bot.
run --scene Game --song "$root/Assets/Resources/Audio/TitleMusic.ogg" --autoplay --seconds 31 \
    --screenshot 30:"$out/win.png"
# The screens around the levels, with saved data of their own: the song list (the title music
# in the songs folder), the results after a failed run, and the settings.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/Songs"
cp "$root/Assets/Resources/Audio/TitleMusic.ogg" "$data/Songs/"
run --scene Tamsine --data "$data" --seconds 4 --click SongsBtn@1 --key down@3 --screenshot 3.5:"$out/songs.png"
run --scene Game --data "$data" --seconds 21 --click ResultsBtn@19.5 --screenshot 20.5:"$out/results.png"
# A Precise run of the short song, its presses jittered by 30 ms, to the results' grades and
# hit-error histogram. Headless: in the real-time window the scripted presses do not yet land
# on their beats (the window's press times are still being worked on), and the run fails.
"$game" --headless --scene Game --data "$data" --song "$root/Assets/Resources/Audio/TitleMusic.ogg" \
    --difficulty hard --judge precise --tap-at-beats 30:1:12 --seconds 34 --click ResultsBtn@31 \
    --screenshot 32.5:"$out/results-precise.png" --log /dev/null
run --scene Tamsine --data "$data" --seconds 3 --click SettingsBtn@1 --screenshot 2.5:"$out/settings.png"
ls -l "$out"

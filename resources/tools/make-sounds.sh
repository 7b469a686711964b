#!/usr/bin/env bash
# Makes the program's eight sounds (16-bit PCM WAV, mono, 44.1 kHz) with sox.
#   resources/tools/make-sounds.sh [OUTPUT_DIR]     (default: resources/sons)
# The same sox gives the same bytes: noise is seeded (-R) and there is no dither (-D).
set -euo pipefail

OUT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/sons}"
mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

RATE=44100
SOX=(sox -D -R -V1)
RAW=(-r "$RATE" -c 1 -e floating-point -b 32)

# Notes (Hz).
C4=261.63; E4=329.63; F4=349.23; G4=392.00; A4=440.00; EB4=311.13
C5=523.25; E5=659.26; G5=783.99; B5=987.77
C6=1046.50; D6=1174.66; E6=1318.51; G6=1567.98

times() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a * b }'; }

# partial OUT FREQ LEN GAIN POWER: a sine that dies away as (1 - t/LEN)^POWER.
partial() {
    local out="$1" freq="$2" len="$3" gain="$4" power="$5" fades=() i
    for ((i = 0; i < power; i++)); do fades+=(fade t 0.002 "$len" "$len"); done
    "${SOX[@]}" -n "${RAW[@]}" "$out" synth "$len" sine "$freq" vol "$gain" "${fades[@]}"
}

# click OUT LEN GAIN LOW HIGH: a burst of noise, band-limited, dying away fast.
click() {
    local out="$1" len="$2" gain="$3" low="$4" high="$5"
    "${SOX[@]}" -n "${RAW[@]}" "$out" synth "$len" whitenoise vol "$gain" \
        highpass "$low" lowpass "$high" fade t 0 "$len" "$len" fade t 0 "$len" "$len"
}

# mix OUT IN... : the inputs summed, the shorter ones padded with silence.
mix() {
    local out="$1"
    shift
    if [ $# -eq 1 ]; then
        cp "$1" "$out"
    else
        "${SOX[@]}" -m "$@" "${RAW[@]}" "$out"
    fi
}

# at OUT IN SECONDS: the input delayed by SECONDS.
at() { "${SOX[@]}" "$2" "${RAW[@]}" "$1" pad "$3" 0; }

# knock OUT F1 F2 F3 GAIN: a wooden knock, three resonances of a hard wood
# block and the tap's noise.
knock() {
    local out="$1" f1="$2" f2="$3" f3="$4" gain="$5" id="$TMP/knock$RANDOM$RANDOM"
    partial "$id.1.wav" "$f1" 0.090 "$gain" 4
    partial "$id.2.wav" "$f2" 0.050 "$(times "$gain" 0.55)" 4
    partial "$id.3.wav" "$f3" 0.030 "$(times "$gain" 0.30)" 3
    click "$id.n.wav" 0.010 "$(times "$gain" 0.45)" 1200 6500
    mix "$out" "$id.1.wav" "$id.2.wav" "$id.3.wav" "$id.n.wav"
}

# bell OUT FREQ LEN GAIN: a soft chime, with a bell's slightly inharmonic partials.
bell() {
    local out="$1" f="$2" len="$3" gain="$4" id="$TMP/bell$RANDOM$RANDOM"
    partial "$id.1.wav" "$f" "$len" "$gain" 3
    partial "$id.2.wav" "$(times "$f" 2.0)" "$(times "$len" 0.55)" "$(times "$gain" 0.30)" 3
    partial "$id.3.wav" "$(times "$f" 2.76)" "$(times "$len" 0.35)" "$(times "$gain" 0.16)" 3
    partial "$id.4.wav" "$(times "$f" 4.07)" "$(times "$len" 0.18)" "$(times "$gain" 0.07)" 3
    mix "$out" "$id.1.wav" "$id.2.wav" "$id.3.wav" "$id.4.wav"
}

# soft OUT FREQ LEN GAIN: a round, low tone (fundamental and a little third harmonic).
soft() {
    local out="$1" f="$2" len="$3" gain="$4" id="$TMP/soft$RANDOM$RANDOM"
    partial "$id.1.wav" "$f" "$len" "$gain" 2
    partial "$id.3.wav" "$(times "$f" 3.0)" "$(times "$len" 0.5)" "$(times "$gain" 0.12)" 2
    mix "$out" "$id.1.wav" "$id.3.wav"
    "${SOX[@]}" "$out" "${RAW[@]}" "$id.f.wav" fade q 0.012 && mv "$id.f.wav" "$out"
}

# finish IN NAME LENGTH PEAK_DB [EFFECT...]: trimmed or padded to LENGTH seconds,
# a short fade at the end, peak at PEAK_DB, written as 16-bit PCM.
finish() {
    local in="$1" name="$2" len="$3" peak="$4"
    shift 4
    "${SOX[@]}" "$in" -r "$RATE" -c 1 -e signed-integer -b 16 "$OUT/$name" \
        "$@" pad 0 "$len" trim 0 "$len" fade t 0 "$len" 0.03 norm "$peak"
}

# legal.wav: a piece set down on the board.
knock "$TMP/legal.wav" 640 1420 2600 1.0
finish "$TMP/legal.wav" legal.wav 0.14 -6 lowpass 7000

# capture.wav: a sharper knock, and the taken piece knocked aside.
knock "$TMP/cap1.wav" 820 1830 3250 1.0
knock "$TMP/cap2.wav" 560 1260 2350 0.55
at "$TMP/cap2d.wav" "$TMP/cap2.wav" 0.075
mix "$TMP/capture.wav" "$TMP/cap1.wav" "$TMP/cap2d.wav"
finish "$TMP/capture.wav" capture.wav 0.24 -3 lowpass 9000

# illegal.wav: a soft, low, falling "no".
soft "$TMP/ill1.wav" "$EB4" 0.16 1.0
soft "$TMP/ill2.wav" "$C4" 0.24 0.9
at "$TMP/ill2d.wav" "$TMP/ill2.wav" 0.13
mix "$TMP/illegal.wav" "$TMP/ill1.wav" "$TMP/ill2d.wav"
finish "$TMP/illegal.wav" illegal.wav 0.40 -9 lowpass 3000

# echec.wav: a two-note chime, high then lower.
bell "$TMP/ch1.wav" "$E6" 0.55 1.0
bell "$TMP/ch2.wav" "$C6" 0.60 1.0
at "$TMP/ch2d.wav" "$TMP/ch2.wav" 0.17
mix "$TMP/echec.wav" "$TMP/ch1.wav" "$TMP/ch2d.wav"
finish "$TMP/echec.wav" echec.wav 0.80 -6 reverb 25 50 35

# mat.wav: a small fanfare, a rising C major arpeggio that lands on a full chord.
bell "$TMP/m1.wav" "$C5" 0.40 0.8
bell "$TMP/m2.wav" "$E5" 0.40 0.8
bell "$TMP/m3.wav" "$G5" 0.40 0.8
for f in "$C5" "$E5" "$G5" "$C6"; do bell "$TMP/mc$f.wav" "$f" 1.00 0.7; done
mix "$TMP/mchord.wav" "$TMP/mc$C5.wav" "$TMP/mc$E5.wav" "$TMP/mc$G5.wav" "$TMP/mc$C6.wav"
at "$TMP/m2d.wav" "$TMP/m2.wav" 0.11
at "$TMP/m3d.wav" "$TMP/m3.wav" 0.22
at "$TMP/mchordd.wav" "$TMP/mchord.wav" 0.36
mix "$TMP/mat.wav" "$TMP/m1.wav" "$TMP/m2d.wav" "$TMP/m3d.wav" "$TMP/mchordd.wav"
finish "$TMP/mat.wav" mat.wav 1.40 -5 reverb 30 50 45

# pat.wav: a calm cadence of two chords, F major resolving to C major.
for f in "$F4" "$A4" "$C5"; do soft "$TMP/p1$f.wav" "$f" 0.40 0.6; done
for f in "$E4" "$G4" "$C5"; do soft "$TMP/p2$f.wav" "$f" 0.65 0.6; done
mix "$TMP/pc1.wav" "$TMP/p1$F4.wav" "$TMP/p1$A4.wav" "$TMP/p1$C5.wav"
mix "$TMP/pc2.wav" "$TMP/p2$E4.wav" "$TMP/p2$G4.wav" "$TMP/p2$C5.wav"
at "$TMP/pc2d.wav" "$TMP/pc2.wav" 0.32
mix "$TMP/pat.wav" "$TMP/pc1.wav" "$TMP/pc2d.wav"
finish "$TMP/pat.wav" pat.wav 1.00 -7 reverb 30 50 40

# promotion.wav: a quick rising sparkle, G major up to the octave.
delay=0
parts=()
for f in "$G5" "$B5" "$D6" "$G6"; do
    bell "$TMP/pr$f.wav" "$f" 0.35 0.8
    at "$TMP/prd$f.wav" "$TMP/pr$f.wav" "$delay"
    parts+=("$TMP/prd$f.wav")
    delay="$(awk -v d="$delay" 'BEGIN { printf "%.3f", d + 0.07 }')"
done
mix "$TMP/promotion.wav" "${parts[@]}"
finish "$TMP/promotion.wav" promotion.wav 0.65 -6 reverb 20 50 30

# nouveau.wav: a bright chord rolled from the bottom, the pieces are set up.
delay=0
parts=()
for f in "$C5" "$E5" "$G5" "$C6"; do
    bell "$TMP/n$f.wav" "$f" 0.70 0.7
    at "$TMP/nd$f.wav" "$TMP/n$f.wav" "$delay"
    parts+=("$TMP/nd$f.wav")
    delay="$(awk -v d="$delay" 'BEGIN { printf "%.3f", d + 0.06 }')"
done
mix "$TMP/nouveau.wav" "${parts[@]}"
finish "$TMP/nouveau.wav" nouveau.wav 0.95 -6 reverb 25 50 40

echo "Sounds written to $OUT"

#!/usr/bin/env bash
# Draws the charts of BENCHMARKS.md from the figures that bench/run.sh and
# bench/cold.py wrote into bench/results/ (tab-separated, with the machine
# they came from in machine.txt and the device in cold_device.txt), as SVG
# beside them. The same figures give the same bytes:
# gnuplot's svg terminal writes no date.
#   bench/chart.sh
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
cd "$root/bench/results"
need_packages gnuplot-nox gawk

machine="$(cat machine.txt)"
floor="$(awk -F'\t' '$1 == "floor" { print $2 }' startup.tsv)"
md5sum="$(awk -F'\t' '$1 == "md5sum (the system'"'"'s)" { print $2 }' startup.tsv)"
# cold_device.txt: one line a device, its name (cold.tsv is "disk's",
# cold_NAME.tsv the others') and what it is.
device_of() { awk -F'\t' -v name="$1" '$1 == name { print $2 }' cold_device.txt; }

# What every chart shares: histograms of ratios from tab-separated figures.
common='set datafile separator "\t"
set datafile missing "-"
set style data histogram
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set key above
set bmargin 7
set grid ytics
'
# Debian 13's peers beside Debian 12's, where bench/run.sh measured them.
peers_file="" peers_small=""
if [ -f debian13/file.tsv ] && [ -f debian13/small_files.tsv ]; then
  peers_file=', "debian13/file.tsv" skip 1 using ($2/$3) title "against coreutils 9.7 (Debian 13)" linecolor rgb "#55a868"'
  peers_small=', "debian13/small_files.tsv" skip 1 using ($2/$3) title "against coreutils 9.7 (Debian 13)" linecolor rgb "#55a868"'
fi
gnuplot <<GNUPLOT
set terminal svg size 900,440 font "sans,12" noenhanced
${common}set ylabel "time, ours / theirs (below 1: ours is faster)"
set xtics rotate by -30 nomirror
set yrange [0:*]
set arrow 1 from graph 0, first 1 to graph 1, first 1 nohead dashtype 2 linewidth 1.5

set output "file.svg"
set title "Digest of a file in the page cache, against coreutils and openssl dgst\n${machine}"
plot "file.tsv" skip 1 using (\$2/\$3):xtic(1) title "against coreutils 9.1 (none for SHA-3)" linecolor rgb "#4c72b0", \
     "" skip 1 using (\$4/\$5) title "against openssl dgst" linecolor rgb "#dd8452"${peers_file}

set output "small_files.svg"
set title "Digests of 10,000 files of 1 KiB, one run, against coreutils and openssl dgst\n${machine}"
plot "small_files.tsv" skip 1 using (\$2/\$3):xtic(1) title "against coreutils 9.1 (none for SHA-3)" linecolor rgb "#4c72b0", \
     "" skip 1 using (\$4/\$5) title "against openssl dgst" linecolor rgb "#dd8452"${peers_small}

set output "startup.svg"
set title "Start-up: an empty run, against the system's md5sum and against the floor\n${machine}"
set ylabel "time, program / reference (below 1: faster)"
plot "startup.tsv" skip 1 using (\$2/${md5sum}):xtic(1) title "against md5sum (the system's)" linecolor rgb "#4c72b0", \
     "" skip 1 using (\$2/${floor}) title "against the floor (reads, writes one line)" linecolor rgb "#55a868"

GNUPLOT

# The floor of a cold run: the larger of the device's time and ours on the
# same files in memory. A chart for each device measured.
for name in disk disk-128k overlay hdd ssd hdd-loop ssd-loop; do
  data=cold_$name.tsv chart=cold_$name.svg
  [ "$name" = disk ] && data=cold.tsv chart=cold.svg
  [ -f "$data" ] || continue
  gnuplot <<GNUPLOT
set terminal svg size 1100,480 font "sans,12" noenhanced
${common}set xtics rotate by -30 nomirror
set yrange [0:*]
set arrow 1 from graph 0, first 1 to graph 1, first 1 nohead dashtype 2 linewidth 1.5
set output "${chart}"
set title "Files not in memory, against the floor (the device's time, or ours in memory if longer)\n${machine}\n$(device_of "$name")"
set ylabel "time, cold run / floor (1: the floor)"
plot "${data}" skip 1 using (\$2/(\$4 > \$5 ? \$4 : \$5)):xtic(1) title "ours" linecolor rgb "#4c72b0", \
     "" skip 1 using (\$3/(\$4 > \$5 ? \$4 : \$5)) title "coreutils (none for SHA-3)" linecolor rgb "#c44e52"
GNUPLOT
done

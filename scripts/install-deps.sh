#!/usr/bin/env bash
# Installs every system package the project needs on a fresh Debian machine.
# Run as root. Safe to run again: apt-get skips what is already there.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable real-time priority; the answer does not matter here.
echo "jackd2 jackd/tweak_rt_limits boolean false" | debconf-set-selections 2>/dev/null || true

packages=(
  # build
  build-essential cmake ninja-build pkg-config git python3
  # window toolkit, and the X11 window hints it has no API for
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core libxcb1-dev
  # audio: decoding, output, analysis, rate conversion
  libsndfile1-dev libpulse-dev portaudio19-dev libasound2-dev libfftw3-dev libsamplerate0-dev
  # tests: framework, virtual display, a window manager, paced sound device, real WAV fixtures
  googletest libgtest-dev xvfb xauth openbox jackd2 libasound2-plugins alsa-utils
  # the desktop route: a real PulseAudio server, and PipeWire with its pulse server
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus
  # the Debian package: its library dependencies, and the checks of the package, its menu
  # entries and its AppStream metadata
  dpkg-dev file lintian desktop-file-utils appstream
  # sanitizer builds and the fuzzer (clang with its libFuzzer runtime)
  clang libclang-rt-14-dev
  # screenshots of the program in action
  xdotool
)

apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"

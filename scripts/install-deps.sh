#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  cmake ninja-build g++ clang libclang-rt-14-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  flex libfl-dev libgraphviz-dev pkg-config \
  libgmime-3.0-dev libsoxr-dev \
  festvox-kallpc16k festvox-itapc16k festvox-italp16k festlex-cmu festlex-poslex festlex-ifd python3 python3-num2words python3-pint python3-pycountry lld acl e2fsprogs sox >/dev/null

#!/usr/bin/env bash
# Sets up the machine, builds, and starts the client on its embedded default: the demo sector and
# profile in run/ (created from data/ on first start), connected to a local kelm-sim with demo traffic.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
./scripts/setup.sh
./scripts/build.sh
exec ./scripts/start-demo.sh "$@"

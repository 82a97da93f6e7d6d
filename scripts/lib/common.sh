# Shared steps of the README's commands. Source it; it sets ROOT to the repository.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
JOBS=${QV7_JOBS:-$(nproc 2>/dev/null || echo 2)}

say() { printf '== %s\n' "$*" >&2; }

# Installs the packages of scripts/packages.txt that are missing, and only when some are.
ensure_packages() {
    local missing=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < "$ROOT/scripts/packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    say "installing ${missing[*]}"
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure DIR [cmake options...]
configure() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# configure_and_build DIR [cmake options...]: everything, tests and benchmarks included.
configure_and_build() {
    configure "$@"
    cmake --build "$1" -j "$JOBS"
}

# build_targets DIR TARGET...: configures DIR and builds only those targets (and what they need).
build_targets() {
    local dir=$1
    shift
    configure "$dir"
    cmake --build "$dir" -j "$JOBS" --target "$@"
}

# A pool of background jobs, at most as many at once as there are cores. Source it, start each
# job with `pool_run COMMAND...` and end with `pool_wait`, which fails if any job failed.
# Jobs are waited for by their process ids, oldest first: `wait -n` cannot be used, as it does
# not see a job that ended before it was called and then reports a failure (127).
pool_pids=()
pool_status=0

pool_run() {
    if [ "${#pool_pids[@]}" -ge "$(nproc)" ]; then
        wait "${pool_pids[0]}" || pool_status=1
        pool_pids=("${pool_pids[@]:1}")
    fi
    "$@" &
    pool_pids+=("$!")
}

pool_wait() {
    local pid
    for pid in "${pool_pids[@]}"; do
        wait "$pid" || pool_status=1
    done
    pool_pids=()
    return "$pool_status"
}

# Runs `FUNCTION N` for each N from 1 to COUNT in the pool, each one's standard output kept in a
# file of its own, and prints them in the order of N once all have ended; fails if any failed.
pool_for_each() {
    local function=$1 count=$2 reports n status=0
    reports=$(mktemp -d)
    for n in $(seq 1 "$count"); do
        pool_run pool_report_into "$reports/$n.txt" "$function" "$n"
    done
    pool_wait || status=1
    for n in $(seq 1 "$count"); do
        cat "$reports/$n.txt"
    done
    rm -rf "$reports"
    return "$status"
}

pool_report_into() {
    local file=$1
    shift
    "$@" >"$file"
}

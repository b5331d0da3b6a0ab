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

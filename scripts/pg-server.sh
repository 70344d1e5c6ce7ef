# A throwaway PostgreSQL server for tests and benchmarks; sourced by run-tests.sh and
# run-bench.sh. pg_server_start makes a cluster in a temporary folder (socket there and
# a free loopback port), a login role with a random password and its database, and
# exports:
#   VELTO_PG_CONN  the connection string of that database
#   VELTO_PG_CTL   a pg_ctl command line for this server; tests add "stop" or "start"
# It returns 2 when no server is installed here (its tests are then skipped) and 1 when
# one is installed but cannot be started. pg_server_stop stops the server and removes
# the folder. The server refuses to run as root, so as root it runs as the unprivileged
# account the server package makes.

pg_server_bindir() {
  local d
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && echo "$d" && return 0
  done
  command -v initdb >/dev/null 2>&1 && dirname "$(command -v initdb)" && return 0
  return 1
}

pg_server_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return 0; }
  done
  return 1
}

pg_server_start() {
  local bindir
  if ! bindir=$(pg_server_bindir); then
    echo "pg-server: no PostgreSQL server installed" >&2
    return 2
  fi
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
      echo "pg-server: running as root and no 'postgres' account to run the server" >&2
      return 2
    fi
    as=(runuser -u postgres --)
  fi
  PG_SERVER_DIR=$(mktemp -d /tmp/velto-pg.XXXXXX)
  [ ${#as[@]} -eq 0 ] || chown postgres: "$PG_SERVER_DIR"
  local data="$PG_SERVER_DIR/data" port password
  port=$(pg_server_free_port) || { echo "pg-server: no free port" >&2; return 1; }
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')

  "${as[@]}" "$bindir/initdb" -D "$data" -E UTF8 --locale=C -U postgres \
    --auth-local=peer --auth-host=scram-sha-256 >"$PG_SERVER_DIR/initdb.log" 2>&1 ||
    { cat "$PG_SERVER_DIR/initdb.log" >&2; return 1; }
  # Logins by password only, over the socket as over loopback; the cluster's own
  # account keeps peer for the set-up below.
  "${as[@]}" tee "$data/pg_hba.conf" >/dev/null <<EOF
local all postgres peer
local all all scram-sha-256
host all all 127.0.0.1/32 scram-sha-256
EOF
  # A throwaway server: durability traded for speed.
  "${as[@]}" tee -a "$data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$PG_SERVER_DIR'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
lc_messages = 'C'
EOF
  VELTO_PG_CTL="${as[*]} $bindir/pg_ctl -D $data -l $PG_SERVER_DIR/server.log -w -t 60"
  export VELTO_PG_CTL
  $VELTO_PG_CTL start >/dev/null || { cat "$PG_SERVER_DIR/server.log" >&2; return 1; }

  "${as[@]}" psql -X -q -v ON_ERROR_STOP=1 -h "$PG_SERVER_DIR" -p "$port" -U postgres -d postgres \
    -v password="$password" <<'EOF' || return 1
create role velto login createdb password :'password';
create database velto owner velto;
EOF
  VELTO_PG_CONN="Provider=PostgreSQL;Data Source=$PG_SERVER_DIR:$port/velto;User ID=velto;Password=$password"
  export VELTO_PG_CONN
  echo "pg-server: PostgreSQL running in $PG_SERVER_DIR (port $port)"
}

pg_server_stop() {
  [ -n "${PG_SERVER_DIR:-}" ] || return 0
  [ -z "${VELTO_PG_CTL:-}" ] || $VELTO_PG_CTL stop -m immediate >/dev/null 2>&1 || true
  rm -rf "$PG_SERVER_DIR"
  PG_SERVER_DIR=
}

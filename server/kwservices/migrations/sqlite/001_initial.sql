-- Accounts, sessions, saved games and leaderboards.

-- Names are unique without regard to case, so that no one can pass for "Bob" as "bob" on a
-- leaderboard; signing in still takes the name exactly as it was created.
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', 'now') AS INTEGER) * 1000)
);
CREATE UNIQUE INDEX accounts_name_nocase ON accounts (name COLLATE NOCASE);

-- A session is known only by the hash of its token.
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_account ON sessions (account_id);

-- Rows hold records of up to 8 KiB: a rowid table keeps the index on the key small.
CREATE TABLE saves (
    account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    description TEXT NOT NULL,
    play_time_ms INTEGER NOT NULL,
    version INTEGER NOT NULL,
    modified_at INTEGER NOT NULL,
    data TEXT NOT NULL,
    UNIQUE (account_id, name)
);
CREATE INDEX saves_recent ON saves (account_id, modified_at DESC, name);

-- One row per board and account, holding the best score and when it was first reached. The
-- index is the board's order, so a rank is one count over a range of it.
CREATE TABLE scores (
    board TEXT NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    score INTEGER NOT NULL,
    reached_at INTEGER NOT NULL,
    PRIMARY KEY (board, account_id)
) WITHOUT ROWID;
CREATE INDEX scores_rank ON scores (board, score DESC, reached_at, account_id);

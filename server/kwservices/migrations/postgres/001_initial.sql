-- Accounts, sessions, saved games and leaderboards.

-- Names are unique without regard to case, so that no one can pass for "Bob" as "bob" on a
-- leaderboard; signing in still takes the name exactly as it was created.
CREATE TABLE accounts (
    id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    name text NOT NULL UNIQUE,
    password_hash text NOT NULL,
    created_at bigint NOT NULL DEFAULT (extract(epoch FROM now()) * 1000)::bigint
);
CREATE UNIQUE INDEX accounts_name_nocase ON accounts (lower(name));

-- A session is known only by the hash of its token.
CREATE TABLE sessions (
    token_hash text PRIMARY KEY,
    account_id bigint NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    created_at bigint NOT NULL
);
CREATE INDEX sessions_account ON sessions (account_id);

CREATE TABLE saves (
    account_id bigint NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    name text NOT NULL,
    description text NOT NULL,
    play_time_ms bigint NOT NULL,
    version bigint NOT NULL,
    modified_at bigint NOT NULL,
    data text NOT NULL,
    PRIMARY KEY (account_id, name)
);
CREATE INDEX saves_recent ON saves (account_id, modified_at DESC, name);

-- One row per board and account, holding the best score and when it was first reached. The
-- index is the board's order, so a rank is one count over a range of it.
CREATE TABLE scores (
    board text NOT NULL,
    account_id bigint NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
    score bigint NOT NULL,
    reached_at bigint NOT NULL,
    PRIMARY KEY (board, account_id)
);
CREATE INDEX scores_rank ON scores (board, score DESC, reached_at, account_id);

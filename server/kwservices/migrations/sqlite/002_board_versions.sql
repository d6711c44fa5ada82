-- Raised in the transaction of every change to a board's scores, so that a process holding the
-- board in memory knows when another one changed it.
CREATE TABLE board_versions (
    board TEXT PRIMARY KEY,
    version INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO board_versions (board, version) SELECT DISTINCT board, 1 FROM scores;

-- Raised in the transaction of every change to a board's scores, so that a node holding the
-- board in memory knows when another one changed it.
CREATE TABLE board_versions (
    board text PRIMARY KEY,
    version bigint NOT NULL
);
INSERT INTO board_versions (board, version) SELECT DISTINCT board, 1 FROM scores;

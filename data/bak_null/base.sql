-- The account-set list database (data/base.db).
-- Applied on every open: each statement must be idempotent.

-- One row per account set; "选定" in flag marks the set chosen last.
CREATE TABLE IF NOT EXISTS zhangtao (
    name     TEXT COLLATE NOCASE,
    path     TEXT COLLATE NOCASE,
    date     TEXT,
    password TEXT,
    flag     TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS zhangtao_name ON zhangtao(name);

-- A create, rename, delete or clear of a set under way: written in one
-- transaction with the list's own change (a clear: before its first file
-- commits) and removed once the set's files are where, or as, the list says,
-- so that a program killed in between is finished (or its create undone) by
-- the next one that reads the list. While a row names a set, no other change
-- of that name is made. new_name Null: the set is deleted; name "..new-…":
-- the set is being made in that folder beside the sets; new_name
-- "..clear-…": the set's two files are being emptied.
CREATE TABLE IF NOT EXISTS zhangtao_change (
    name     TEXT COLLATE NOCASE,
    new_name TEXT COLLATE NOCASE
);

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

-- A rename or delete of a set under way: written in one transaction with
-- the list's own change and removed once the set's files are where the list
-- says, so that a program killed in between is finished by the next one that
-- reads the list. new_name Null: the set is deleted.
CREATE TABLE IF NOT EXISTS zhangtao_change (
    name     TEXT COLLATE NOCASE,
    new_name TEXT COLLATE NOCASE
);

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

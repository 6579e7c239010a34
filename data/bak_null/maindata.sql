-- The main database of an account set (data/<set>/<set>.db).
-- Applied when a set is created and again on every open, so each statement
-- is idempotent and an older set gains the tables it lacks. Text columns
-- compare without regard to case, as the original Jet files did.

-- ---------------------------------------------------------------------------
-- Shared state: barcode structure, company header, code tables, counters
-- ---------------------------------------------------------------------------

-- The barcode structure: none or one row; a start of 0 = segment not used.
CREATE TABLE IF NOT EXISTS config (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    barcodelen  INTEGER NOT NULL DEFAULT 0,
    sehao       INTEGER NOT NULL DEFAULT 0,
    sehaolen    INTEGER NOT NULL DEFAULT 0,
    chima       INTEGER NOT NULL DEFAULT 0,
    chimalen    INTEGER NOT NULL DEFAULT 0,
    ling        INTEGER NOT NULL DEFAULT 0,
    linglen     INTEGER NOT NULL DEFAULT 0,
    type        INTEGER NOT NULL DEFAULT 0,
    typelen     INTEGER NOT NULL DEFAULT 0,
    month       INTEGER NOT NULL DEFAULT 0,
    monthlen    INTEGER NOT NULL DEFAULT 0,
    year        INTEGER NOT NULL DEFAULT 0,
    yearlen     INTEGER NOT NULL DEFAULT 0,
    define1     INTEGER NOT NULL DEFAULT 0,
    define1len  INTEGER NOT NULL DEFAULT 0,
    define1name TEXT COLLATE NOCASE,
    define2     INTEGER NOT NULL DEFAULT 0,
    define2len  INTEGER NOT NULL DEFAULT 0,
    define2name TEXT COLLATE NOCASE,
    define3     INTEGER NOT NULL DEFAULT 0,
    define3len  INTEGER NOT NULL DEFAULT 0,
    define3name TEXT COLLATE NOCASE,
    man         INTEGER NOT NULL DEFAULT 0,
    manlen      INTEGER NOT NULL DEFAULT 0
);

-- The company's own record (at most one row).
CREATE TABLE IF NOT EXISTS company_base (
    name    TEXT COLLATE NOCASE,
    tel     TEXT COLLATE NOCASE,
    fax     TEXT COLLATE NOCASE,
    address TEXT COLLATE NOCASE,
    memo    TEXT COLLATE NOCASE
);

-- Code tables: the code of a barcode segment and its text.
CREATE TABLE IF NOT EXISTS m_sehao    (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_chima    (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_type     (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_ling     (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_month    (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_year     (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_define1  (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_define2  (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS m_define3  (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
-- Article numbers: the same layout as the code tables; no editor keeps it.
CREATE TABLE IF NOT EXISTS m_huohao   (id TEXT COLLATE NOCASE, memo TEXT COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS m_sehao_id   ON m_sehao(id);
CREATE INDEX IF NOT EXISTS m_chima_id   ON m_chima(id);
CREATE INDEX IF NOT EXISTS m_type_id    ON m_type(id);
CREATE INDEX IF NOT EXISTS m_ling_id    ON m_ling(id);
CREATE INDEX IF NOT EXISTS m_month_id   ON m_month(id);
CREATE INDEX IF NOT EXISTS m_year_id    ON m_year(id);
CREATE INDEX IF NOT EXISTS m_define1_id ON m_define1(id);
CREATE INDEX IF NOT EXISTS m_define2_id ON m_define2(id);
CREATE INDEX IF NOT EXISTS m_define3_id ON m_define3(id);

-- Stock counters: posted stock (amountkc) and the quantity held by entered,
-- unposted outgoing lines (amount1), per barcode and party.
CREATE TABLE IF NOT EXISTS company_amount  (barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE, amountkc REAL, amount1 REAL);
CREATE TABLE IF NOT EXISTS zhuangui_amount (barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE, amountkc REAL, amount1 REAL);
CREATE TABLE IF NOT EXISTS saler_amount    (barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE, amountkc REAL, amount1 REAL);
CREATE INDEX IF NOT EXISTS company_amount_key  ON company_amount(barcode, idname);
CREATE INDEX IF NOT EXISTS zhuangui_amount_key ON zhuangui_amount(barcode, idname);
CREATE INDEX IF NOT EXISTS saler_amount_key    ON saler_amount(barcode, idname);

-- ---------------------------------------------------------------------------
-- Users and rights
-- ---------------------------------------------------------------------------

-- One row per user; PASSWORD holds a password hash, never the password.
CREATE TABLE IF NOT EXISTS admin (
    ID         TEXT COLLATE NOCASE,
    NAME       TEXT COLLATE NOCASE,
    PASSWORD   TEXT,
    "group"    TEXT COLLATE NOCASE,
    baselook   INTEGER NOT NULL DEFAULT 0,
    gs         INTEGER NOT NULL DEFAULT 0,
    zg         INTEGER NOT NULL DEFAULT 0,
    jxs        INTEGER NOT NULL DEFAULT 0,
    gys        INTEGER NOT NULL DEFAULT 0,
    systemlook INTEGER NOT NULL DEFAULT 0,
    barcode    INTEGER NOT NULL DEFAULT 0,
    pricelook  INTEGER NOT NULL DEFAULT 0,
    price      INTEGER NOT NULL DEFAULT 0,
    viplook    INTEGER NOT NULL DEFAULT 0,
    vip        INTEGER NOT NULL DEFAULT 0,
    cwlook     INTEGER NOT NULL DEFAULT 0,
    cw         INTEGER NOT NULL DEFAULT 0,
    ch         INTEGER NOT NULL DEFAULT 0,
    link       INTEGER NOT NULL DEFAULT 0,
    userlook   INTEGER NOT NULL DEFAULT 0,
    user       INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS admin_id ON admin(ID);

-- ---------------------------------------------------------------------------
-- Master data
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS supplier_base (
    supplier_id INTEGER PRIMARY KEY AUTOINCREMENT,
    name        TEXT COLLATE NOCASE,
    tele        TEXT COLLATE NOCASE,
    fax         TEXT COLLATE NOCASE,
    address     TEXT COLLATE NOCASE,
    memo        TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS saler_base (
    saler_id INTEGER PRIMARY KEY AUTOINCREMENT,
    name     TEXT COLLATE NOCASE,
    tele     TEXT COLLATE NOCASE,
    fax      TEXT COLLATE NOCASE,
    address  TEXT COLLATE NOCASE,
    memo     TEXT COLLATE NOCASE
);

-- zhuanguiNo: the counter's four-digit POS shop number.
CREATE TABLE IF NOT EXISTS zhuangui_base (
    zhuangui_id INTEGER PRIMARY KEY AUTOINCREMENT,
    zhuanguiNo  TEXT COLLATE NOCASE,
    name        TEXT COLLATE NOCASE,
    tele        TEXT COLLATE NOCASE,
    fax         TEXT COLLATE NOCASE,
    address     TEXT COLLATE NOCASE,
    memo        TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------------------
-- Print scratch tables: every print empties and refills them, and the report
-- templates read them. report_body is filled by column position
-- ("insert into report_body select barcode, m_huohao, price, amount1,
-- summoneny from ..."), so its column order is fixed. report_head's columns
-- are text slots whose meaning each print and its template agree on; Num and
-- Moneny receive the totals already formatted.
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS report_head (
    table1      TEXT COLLATE NOCASE,
    Company_in  TEXT COLLATE NOCASE,
    Tel_in      TEXT COLLATE NOCASE,
    Fax_in      TEXT COLLATE NOCASE,
    Address_in  TEXT COLLATE NOCASE,
    Company_out TEXT COLLATE NOCASE,
    Tel_out     TEXT COLLATE NOCASE,
    Fax_out     TEXT COLLATE NOCASE,
    Address_out TEXT COLLATE NOCASE,
    date        TEXT COLLATE NOCASE,
    buydate     TEXT COLLATE NOCASE,
    backdate    TEXT COLLATE NOCASE,
    backto      TEXT COLLATE NOCASE,
    sort        TEXT COLLATE NOCASE,
    Num         TEXT COLLATE NOCASE,
    Moneny      TEXT COLLATE NOCASE
);

CREATE TABLE IF NOT EXISTS report_body (
    barcode   TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    price     REAL,
    amount1   REAL,
    summoneny REAL
);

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

-- ---------------------------------------------------------------------------
-- Company purchasing: heads, lines, reversal scratch, company stock, cost
-- ---------------------------------------------------------------------------
-- Tables of one copy group ("insert into A select * from B") must keep one
-- column list in one order; documents/layouts.h holds the same lists and a
-- test compares them with these tables. Line layout L-PUR: no1, barcode,
-- idname, price, amount1, summoneny, then the ten attribute columns.

-- Purchase heads. flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS cycg_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    date     TEXT,
    saler_id TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE,
    flag1    TEXT COLLATE NOCASE,
    mark     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS cycg_head_table1 ON cycg_head(table1);
-- The trend charts sum the lines per head date in the order this index
-- supplies (as every head table's *_date index), so no run sorts its lines.
CREATE INDEX IF NOT EXISTS cycg_head_date ON cycg_head(date);

-- Purchase lines (L-PUR); no1 is the head's no1 as text.
CREATE TABLE IF NOT EXISTS cycg_input (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS cycg_input_no1     ON cycg_input(no1);
CREATE INDEX IF NOT EXISTS cycg_input_barcode ON cycg_input(barcode);

-- Reversal scratch of purchases: exactly the columns of cycg_input.
CREATE TABLE IF NOT EXISTS chonghong_in_company (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);

-- Company stock, one row per barcode (S-CO = the delivery line layout,
-- with discount); purchases copy their lines into it by column name.
CREATE TABLE IF NOT EXISTS company_kc_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_kc_body_key ON company_kc_body(barcode, idname);

-- Cost history: one row per booked or reversed purchase line; a barcode's
-- row with the highest no1 holds its current moving-average cost.
CREATE TABLE IF NOT EXISTS price_table (
    no1     INTEGER PRIMARY KEY AUTOINCREMENT,
    barcode TEXT COLLATE NOCASE,
    price   REAL,
    amount1 REAL,
    date    TEXT
);
CREATE INDEX IF NOT EXISTS price_table_key ON price_table(barcode, no1);

-- ---------------------------------------------------------------------------
-- Purchase combined query and the scanned-barcode file import
-- ---------------------------------------------------------------------------

-- Work table of the purchase combined query: the purchase line layout
-- (L-PUR, copied column for column from cycg_input), then the stamps of the
-- document's date and supplier name.
CREATE TABLE IF NOT EXISTS cg_query (
    no1           TEXT COLLATE NOCASE,
    barcode       TEXT COLLATE NOCASE,
    idname        TEXT COLLATE NOCASE,
    price         REAL,
    amount1       REAL,
    summoneny     REAL,
    m_huohao      TEXT COLLATE NOCASE,
    m_year        TEXT COLLATE NOCASE,
    m_month       TEXT COLLATE NOCASE,
    m_type        TEXT COLLATE NOCASE,
    m_ling        TEXT COLLATE NOCASE,
    m_sehao       TEXT COLLATE NOCASE,
    m_chima       TEXT COLLATE NOCASE,
    m_define1     TEXT COLLATE NOCASE,
    m_define2     TEXT COLLATE NOCASE,
    m_define3     TEXT COLLATE NOCASE,
    rkdate        TEXT,
    supplier_name TEXT COLLATE NOCASE
);

-- Stocktaking scratch: pieces counted per barcode by the last import of
-- their side (company, counters, distributors); l_amount and memo are
-- rewritten by the stocktaking of the stock windows.
CREATE TABLE IF NOT EXISTS company_padian (
    barcode  TEXT COLLATE NOCASE,
    memo     TEXT COLLATE NOCASE,
    amount   REAL,
    l_amount REAL
);
CREATE INDEX IF NOT EXISTS company_padian_barcode ON company_padian(barcode);
CREATE TABLE IF NOT EXISTS zhuangui_padian (
    barcode  TEXT COLLATE NOCASE,
    memo     TEXT COLLATE NOCASE,
    amount   REAL,
    l_amount REAL
);
CREATE INDEX IF NOT EXISTS zhuangui_padian_barcode ON zhuangui_padian(barcode);
CREATE TABLE IF NOT EXISTS saler_padian (
    barcode  TEXT COLLATE NOCASE,
    memo     TEXT COLLATE NOCASE,
    amount   REAL,
    l_amount REAL
);
CREATE INDEX IF NOT EXISTS saler_padian_barcode ON saler_padian(barcode);
-- The program (a mark made anew by every run of a program) that last
-- emptied each of the three tables to fill it: a stocktaking tells its clerk
-- when the counts are no longer those his program filled.
CREATE TABLE IF NOT EXISTS scratch_fill (
    scratch TEXT COLLATE NOCASE PRIMARY KEY,
    program TEXT
);

-- Opening-stock staging lists. The company list has one row per barcode;
-- the counter and distributor lists one per barcode and party (id is the
-- party's key as text, "-1" for a typed name that matched no party; flag 1
-- on rows the import wrote).
CREATE TABLE IF NOT EXISTS company_init_kc (
    barcode   TEXT COLLATE NOCASE,
    price     REAL,
    amount1   REAL,
    summoneny REAL
);
CREATE INDEX IF NOT EXISTS company_init_kc_barcode ON company_init_kc(barcode);
CREATE TABLE IF NOT EXISTS zhuangui_init_kc (
    id        TEXT COLLATE NOCASE,
    name      TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    price     REAL,
    amount1   REAL,
    summoneny REAL,
    flag      INTEGER
);
CREATE INDEX IF NOT EXISTS zhuangui_init_kc_key ON zhuangui_init_kc(barcode, id);
CREATE TABLE IF NOT EXISTS saler_init_kc (
    id        TEXT COLLATE NOCASE,
    name      TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    price     REAL,
    amount1   REAL,
    summoneny REAL,
    flag      INTEGER
);
CREATE INDEX IF NOT EXISTS saler_init_kc_key ON saler_init_kc(barcode, id);

-- ---------------------------------------------------------------------------
-- Deliveries to counters: lines, heads, posted lines, counter stock,
-- reversal scratch, combined-query work table
-- ---------------------------------------------------------------------------
-- Copy group L-DEL: zhuangui_body, zhuangui_body_kc, chonghong_in_zgorsaler
-- (and the distributor deliveries' saler_body) keep one column list in one
-- order: no1, barcode, idname, price, discount, amount1, summoneny, then
-- the ten attribute columns. documents/layouts.h holds the same list.

-- Delivery lines (L-DEL); no1 is the head's no1 as text, idname the counter.
CREATE TABLE IF NOT EXISTS zhuangui_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_body_no1     ON zhuangui_body(no1);
CREATE INDEX IF NOT EXISTS zhuangui_body_barcode ON zhuangui_body(barcode, idname);

-- Delivery heads ("ZGJH"). flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS zhuangui_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    buydate  TEXT,
    id       TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE,
    flag1    TEXT COLLATE NOCASE,
    mark     TEXT COLLATE NOCASE,
    flag2    TEXT COLLATE NOCASE,
    mark1    TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_head_table1 ON zhuangui_head(table1);
CREATE INDEX IF NOT EXISTS zhuangui_head_date ON zhuangui_head(buydate);

-- Posted delivery lines: the lines of every posted and reversal document,
-- exactly the columns of zhuangui_body.
CREATE TABLE IF NOT EXISTS zhuangui_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_body_kc_key ON zhuangui_body_kc(barcode, idname);

-- Counter stock, one row per barcode and counter (S-PTY: the sales line
-- layout, with x_price); deliveries copy their lines into it by column name.
CREATE TABLE IF NOT EXISTS zhuangui_kc_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_kc_body_key ON zhuangui_kc_body(barcode, idname);

-- Distributor stock, one row per barcode and distributor: the layout of the
-- counter stock.
CREATE TABLE IF NOT EXISTS saler_kc_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_kc_body_key ON saler_kc_body(barcode, idname);

-- Reversal scratch of deliveries to counters and to distributors: exactly
-- the columns of zhuangui_body.
CREATE TABLE IF NOT EXISTS chonghong_in_zgorsaler (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);

-- Work table of the delivery combined query: the line columns, then the
-- head's date and counter stamped on each copied line.
CREATE TABLE IF NOT EXISTS query_zhuangui (
    no1         TEXT COLLATE NOCASE,
    barcode     TEXT COLLATE NOCASE,
    idname      TEXT COLLATE NOCASE,
    price       REAL,
    discount    REAL,
    amount1     REAL,
    summoneny   REAL,
    m_huohao    TEXT COLLATE NOCASE,
    m_year      TEXT COLLATE NOCASE,
    m_month     TEXT COLLATE NOCASE,
    m_type      TEXT COLLATE NOCASE,
    m_ling      TEXT COLLATE NOCASE,
    m_sehao     TEXT COLLATE NOCASE,
    m_chima     TEXT COLLATE NOCASE,
    m_define1   TEXT COLLATE NOCASE,
    m_define2   TEXT COLLATE NOCASE,
    m_define3   TEXT COLLATE NOCASE,
    buydate     TEXT,
    zhuangui_id TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------------------
-- Deliveries to distributors: heads, lines, posted lines, combined-query
-- work table. The lines belong to copy group L-DEL (the column list of
-- zhuangui_body) and share the reversal scratch chonghong_in_zgorsaler.
-- ---------------------------------------------------------------------------

-- Distributor delivery heads ("JXSJH"). flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS saler_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    buydate  TEXT,
    id       TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE,
    flag1    TEXT COLLATE NOCASE,
    mark     TEXT COLLATE NOCASE,
    flag2    TEXT COLLATE NOCASE,
    mark1    TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_head_table1 ON saler_head(table1);
CREATE INDEX IF NOT EXISTS saler_head_date ON saler_head(buydate);

-- Distributor delivery lines (L-DEL); no1 is the head's no1 as text, idname the distributor.
CREATE TABLE IF NOT EXISTS saler_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_body_no1     ON saler_body(no1);
CREATE INDEX IF NOT EXISTS saler_body_barcode ON saler_body(barcode, idname);

-- Posted distributor delivery lines: exactly the columns of saler_body.
CREATE TABLE IF NOT EXISTS saler_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_body_kc_key ON saler_body_kc(barcode, idname);

-- Work table of the distributor delivery combined query: the line columns,
-- then the head's date and distributor id stamped on each copied line.
CREATE TABLE IF NOT EXISTS query_saler (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    buydate   TEXT,
    saler_id  TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------------------
-- Counter sales: heads, lines, posted lines, reversal scratch, combined-query
-- work table, discount list
-- ---------------------------------------------------------------------------
-- Copy group L-SALE: zhuangui_body_sale, zhuangui_kc_body_sale and
-- chonghong_out_zgorsaler keep one column list in one order: no1, barcode,
-- idname, price (list), x_price (charged), discount, amount1, summoneny,
-- then the ten attribute columns. documents/layouts.h holds the same list.

-- Counter sales heads ("ZGXS"). flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS zhuangui_head_sale (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    date     TEXT,
    id       TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE,
    flag1    TEXT COLLATE NOCASE,
    mark     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_head_sale_table1 ON zhuangui_head_sale(table1);
CREATE INDEX IF NOT EXISTS zhuangui_head_sale_date ON zhuangui_head_sale(date);

-- The Sale rows (by ID) that the last till-sales import wrote into counter
-- sales documents, under its batch number (see product.sql).
CREATE TABLE IF NOT EXISTS till_import_batch (
    batch_no INTEGER NOT NULL,
    sale_id  INTEGER NOT NULL
);

-- Counter sales lines (L-SALE); no1 is the head's no1 as text, idname the counter.
CREATE TABLE IF NOT EXISTS zhuangui_body_sale (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_body_sale_no1     ON zhuangui_body_sale(no1);
CREATE INDEX IF NOT EXISTS zhuangui_body_sale_barcode ON zhuangui_body_sale(barcode, idname);

-- Posted counter sales lines: exactly the columns of zhuangui_body_sale.
CREATE TABLE IF NOT EXISTS zhuangui_kc_body_sale (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_kc_body_sale_key ON zhuangui_kc_body_sale(barcode, idname);

-- Reversal scratch of counter and distributor sales: exactly the columns of
-- zhuangui_body_sale.
CREATE TABLE IF NOT EXISTS chonghong_out_zgorsaler (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);

-- Work table of the counter sales combined query: the line columns, then the
-- head's date and counter stamped on each copied line.
CREATE TABLE IF NOT EXISTS query_zhuangui_sale (
    no1         TEXT COLLATE NOCASE,
    barcode     TEXT COLLATE NOCASE,
    idname      TEXT COLLATE NOCASE,
    price       REAL,
    x_price     REAL,
    discount    REAL,
    amount1     REAL,
    summoneny   REAL,
    m_huohao    TEXT COLLATE NOCASE,
    m_year      TEXT COLLATE NOCASE,
    m_month     TEXT COLLATE NOCASE,
    m_type      TEXT COLLATE NOCASE,
    m_ling      TEXT COLLATE NOCASE,
    m_sehao     TEXT COLLATE NOCASE,
    m_chima     TEXT COLLATE NOCASE,
    m_define1   TEXT COLLATE NOCASE,
    m_define2   TEXT COLLATE NOCASE,
    m_define3   TEXT COLLATE NOCASE,
    buydate     TEXT,
    zhuangui_id TEXT COLLATE NOCASE
);

-- Default discounts: the sales windows open the list, nothing reads it.
CREATE TABLE IF NOT EXISTS discounttable (discount REAL);

-- ---------------------------------------------------------------------------
-- Distributor sales: heads, lines, posted lines and the combined-query work
-- table. The lines belong to copy group L-SALE (the column list of
-- zhuangui_body_sale) and share the reversal scratch chonghong_out_zgorsaler.
-- ---------------------------------------------------------------------------

-- Distributor sales heads ("JXSXS"). flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS saler_head_sale (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    buydate  TEXT,
    id       TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE,
    flag1    TEXT COLLATE NOCASE,
    mark     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_head_sale_table1 ON saler_head_sale(table1);
CREATE INDEX IF NOT EXISTS saler_head_sale_date ON saler_head_sale(buydate);

-- Distributor sales lines (L-SALE); no1 is the head's no1 as text, idname the distributor.
CREATE TABLE IF NOT EXISTS saler_body_sale (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_body_sale_no1     ON saler_body_sale(no1);
CREATE INDEX IF NOT EXISTS saler_body_sale_barcode ON saler_body_sale(barcode, idname);

-- Posted distributor sales lines: exactly the columns of saler_body_sale.
CREATE TABLE IF NOT EXISTS saler_kc_body_sale (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_kc_body_sale_key ON saler_kc_body_sale(barcode, idname);

-- Work table of the distributor sales combined query: the line columns, then
-- the head's date and distributor stamped on each copied line.
CREATE TABLE IF NOT EXISTS query_saler_sale (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    buydate   TEXT,
    saler_id  TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------------------
-- Employee purchases: heads (no party), lines, posted lines, reversal
-- scratch and the combined-query work table
-- ---------------------------------------------------------------------------
-- work_body, work_body_kc and chonghong_out_company are copy group L-SALE
-- (documents/layouts.h kSalesLine); idname stays empty on every row.

-- Employee purchase heads ("GSXS"). flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS work_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    buydate  TEXT,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE,
    flag1    TEXT COLLATE NOCASE,
    mark     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS work_head_table1 ON work_head(table1);
CREATE INDEX IF NOT EXISTS work_head_date ON work_head(buydate);

-- Employee purchase lines (L-SALE); no1 is the head's no1 as text.
CREATE TABLE IF NOT EXISTS work_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS work_body_no1     ON work_body(no1);
CREATE INDEX IF NOT EXISTS work_body_barcode ON work_body(barcode);

-- Posted employee purchase lines: exactly the columns of work_body.
CREATE TABLE IF NOT EXISTS work_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS work_body_kc_barcode ON work_body_kc(barcode);

-- Reversal scratch of employee purchases: exactly the columns of work_body.
CREATE TABLE IF NOT EXISTS chonghong_out_company (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);

-- Work table of the employee purchase combined query: the line columns, then
-- the head's date stamped on each copied line.
CREATE TABLE IF NOT EXISTS query_work (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    x_price   REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    buydate   TEXT
);

-- ---------------------------------------------------------------------------
-- Settlement payments, company side: one row per payment, found by the
-- head's no1 (as text) and the document number; amounts to two decimals.
-- The four tables share one column list.
CREATE TABLE IF NOT EXISTS company_in_cwtable (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_in_cwtable_no1 ON company_in_cwtable(no1);
CREATE INDEX IF NOT EXISTS company_in_cwtable_table ON company_in_cwtable("table");
-- A statement lists payments in the exact (binary) order of their
-- numbers: the *_statement indexes supply it, so no run sorts.
CREATE INDEX IF NOT EXISTS company_in_cwtable_statement ON company_in_cwtable("table" COLLATE BINARY);
CREATE TABLE IF NOT EXISTS company_ysk_work (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_ysk_work_no1 ON company_ysk_work(no1);
CREATE INDEX IF NOT EXISTS company_ysk_work_table ON company_ysk_work("table");
CREATE INDEX IF NOT EXISTS company_ysk_work_statement ON company_ysk_work("table" COLLATE BINARY);
CREATE TABLE IF NOT EXISTS company_ysk_saler (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_ysk_saler_no1 ON company_ysk_saler(no1);
CREATE INDEX IF NOT EXISTS company_ysk_saler_table ON company_ysk_saler("table");
CREATE INDEX IF NOT EXISTS company_ysk_saler_statement ON company_ysk_saler("table" COLLATE BINARY);
CREATE TABLE IF NOT EXISTS company_ysk_zhuangui (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_ysk_zhuangui_no1 ON company_ysk_zhuangui(no1);
CREATE INDEX IF NOT EXISTS company_ysk_zhuangui_table ON company_ysk_zhuangui("table");
CREATE INDEX IF NOT EXISTS company_ysk_zhuangui_statement ON company_ysk_zhuangui("table" COLLATE BINARY);

-- Settlement payments, counter and distributor side: the same column list
-- as the company side's payment tables.
CREATE TABLE IF NOT EXISTS zhuangui_yfk_company (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_yfk_company_no1 ON zhuangui_yfk_company(no1);
CREATE INDEX IF NOT EXISTS zhuangui_yfk_company_table ON zhuangui_yfk_company("table");
CREATE INDEX IF NOT EXISTS zhuangui_yfk_company_statement ON zhuangui_yfk_company("table" COLLATE BINARY);
CREATE TABLE IF NOT EXISTS zhuangui_ysk_saler (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_ysk_saler_no1 ON zhuangui_ysk_saler(no1);
CREATE INDEX IF NOT EXISTS zhuangui_ysk_saler_table ON zhuangui_ysk_saler("table");
CREATE INDEX IF NOT EXISTS zhuangui_ysk_saler_statement ON zhuangui_ysk_saler("table" COLLATE BINARY);
CREATE TABLE IF NOT EXISTS saler_yfk_company (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_yfk_company_no1 ON saler_yfk_company(no1);
CREATE INDEX IF NOT EXISTS saler_yfk_company_table ON saler_yfk_company("table");
CREATE INDEX IF NOT EXISTS saler_yfk_company_statement ON saler_yfk_company("table" COLLATE BINARY);
CREATE TABLE IF NOT EXISTS saler_ysk_sale (
    no1       TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    "table"   TEXT COLLATE NOCASE,
    moneny    REAL,
    y_moneny  REAL,
    type      TEXT COLLATE NOCASE,
    date      TEXT,
    memo      TEXT COLLATE NOCASE,
    TableName TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_ysk_sale_no1 ON saler_ysk_sale(no1);
CREATE INDEX IF NOT EXISTS saler_ysk_sale_table ON saler_ysk_sale("table");
CREATE INDEX IF NOT EXISTS saler_ysk_sale_statement ON saler_ysk_sale("table" COLLATE BINARY);

-- Statement results: one table per payment table, refilled by its own
-- statement window on every run and kept after it closes.
CREATE TABLE IF NOT EXISTS company_in_cwtable_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS company_ysk_zhuangui_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS company_ysk_saler_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS company_ysk_work_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS zhuangui_yfk_company_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS zhuangui_ysk_saler_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS saler_yfk_company_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS saler_ysk_sale_sort (
    Name     TEXT COLLATE NOCASE,
    Moneny   REAL,
    Y_Moneny REAL,
    "Table"  TEXT COLLATE NOCASE,
    Date     TEXT,
    Type     TEXT COLLATE NOCASE
);

-- Counter profit runs: one head per run ("ZGTJ" + no1 in at least four
-- digits) and one row per barcode the counter sold; m_huohao, price,
-- amount1 and summoneny carry what the printed lines show.
CREATE TABLE IF NOT EXISTS zhuangui_moneny_head (
    no1           INTEGER PRIMARY KEY AUTOINCREMENT,
    zhuangui_name TEXT COLLATE NOCASE,
    Date          TEXT,
    Table1        TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_moneny_head_table1 ON zhuangui_moneny_head(Table1);
CREATE TABLE IF NOT EXISTS zhuangui_moneny (
    amount        TEXT,
    p_price       TEXT,
    p_SumMoneny   REAL,
    zhuangui_name TEXT COLLATE NOCASE,
    barcode       TEXT COLLATE NOCASE,
    Sale_amount   INTEGER,
    Sale_Price    REAL,
    Moneny        REAL,
    s_SumMoneny   REAL,
    x_price       TEXT,
    x_SumMoneny   REAL,
    tongji_date   TEXT,
    no1           TEXT COLLATE NOCASE,
    X_Moneny      REAL,
    m_huohao      TEXT COLLATE NOCASE,
    price         REAL,
    amount1       REAL,
    summoneny     REAL
);
CREATE INDEX IF NOT EXISTS zhuangui_moneny_no1 ON zhuangui_moneny(no1, barcode);

-- Company returns to suppliers: heads, lines, posted lines, the return
-- reversal scratch and the combined-query work table
-- ---------------------------------------------------------------------------
-- Copy group L-RET: company_back_body, company_back_body_kc and
-- chonghong_back_zgorsaler (shared by every return kind) keep one column list
-- in one order: no1, barcode, idname, price, discount, amount1, summoneny,
-- memo, then the ten attribute columns. documents/layouts.h holds the same list.

-- Company return heads ("GSTH"). flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS company_back_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    date     TEXT,
    saler_id TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_back_head_table1 ON company_back_head(table1);
CREATE INDEX IF NOT EXISTS company_back_head_date ON company_back_head(date);

-- Company return lines (L-RET); no1 is the head's no1 as text, idname the supplier.
CREATE TABLE IF NOT EXISTS company_back_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_back_body_no1     ON company_back_body(no1);
CREATE INDEX IF NOT EXISTS company_back_body_barcode ON company_back_body(barcode, idname);

-- Posted company return lines, exactly the columns of company_back_body.
CREATE TABLE IF NOT EXISTS company_back_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_back_body_kc_barcode ON company_back_body_kc(barcode, idname);

-- Reversal scratch of the return kinds: emptied and refilled by each reversal.
CREATE TABLE IF NOT EXISTS chonghong_back_zgorsaler (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);

-- Work table of the company return combined query: the line columns, then the
-- head's date; idname is overwritten with the supplier's name.
CREATE TABLE IF NOT EXISTS query_company_back (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    backdate  TEXT
);

-- ---------------------------------------------------------------------------
-- Counter returns: goods back from a counter's stock into the company. Heads,
-- lines and posted lines (copy group L-RET, see the company returns above)
-- and the combined-query work table.
-- ---------------------------------------------------------------------------

-- Counter return heads ("ZGTH"); id is the counter's zhuangui_id.
-- flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS zhuangui_back_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    date     TEXT,
    id       TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_back_head_table1 ON zhuangui_back_head(table1);
CREATE INDEX IF NOT EXISTS zhuangui_back_head_date ON zhuangui_back_head(date);

-- Counter return lines (L-RET); no1 is the head's no1 as text, idname the counter.
CREATE TABLE IF NOT EXISTS zhuangui_back_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_back_body_no1     ON zhuangui_back_body(no1);
CREATE INDEX IF NOT EXISTS zhuangui_back_body_barcode ON zhuangui_back_body(barcode, idname);

-- Posted counter return lines, exactly the columns of zhuangui_back_body.
CREATE TABLE IF NOT EXISTS zhuangui_back_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_back_body_kc_barcode ON zhuangui_back_body_kc(barcode, idname);

-- Work table of the counter return combined query: the line columns, then the
-- head's date; idname is stamped with the head's counter id.
CREATE TABLE IF NOT EXISTS query_zhuangui_back (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    backdate  TEXT
);

-- ---------------------------------------------------------------------------
-- Counter transfers ("ZGDH"): goods move from one counter's stock to another's.
-- Copy group L-TRF: zhuangui_diaohuo_body, zhuangui_diaohuo_body_kc and
-- chonghong_diaohuo_zgorsaler (shared with the distributor transfers) keep one
-- column list in one order: no1, barcode, idname, idtxt, idname1, idtxt1,
-- price, discount, amount1, summoneny, then the ten attribute columns.
-- documents/layouts.h holds the same list.

-- The head keeps both counters by name: id the sender, id1 the receiver.
-- flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS zhuangui_diaohuo_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    date     TEXT,
    id       TEXT COLLATE NOCASE,
    id1      TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_diaohuo_head_table1 ON zhuangui_diaohuo_head(table1);
CREATE INDEX IF NOT EXISTS zhuangui_diaohuo_head_date ON zhuangui_diaohuo_head(date);

-- Lines: idname/idtxt the sending counter's id and name, idname1/idtxt1 the receiver's.
CREATE TABLE IF NOT EXISTS zhuangui_diaohuo_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    idtxt     TEXT COLLATE NOCASE,
    idname1   TEXT COLLATE NOCASE,
    idtxt1    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_diaohuo_body_no1     ON zhuangui_diaohuo_body(no1);
CREATE INDEX IF NOT EXISTS zhuangui_diaohuo_body_barcode ON zhuangui_diaohuo_body(barcode, idname);

-- Posted transfer lines, exactly the columns of zhuangui_diaohuo_body.
CREATE TABLE IF NOT EXISTS zhuangui_diaohuo_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    idtxt     TEXT COLLATE NOCASE,
    idname1   TEXT COLLATE NOCASE,
    idtxt1    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_diaohuo_body_kc_barcode ON zhuangui_diaohuo_body_kc(barcode, idname);

-- Reversal scratch of the transfer kinds: emptied and refilled by each reversal.
CREATE TABLE IF NOT EXISTS chonghong_diaohuo_zgorsaler (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    idtxt     TEXT COLLATE NOCASE,
    idname1   TEXT COLLATE NOCASE,
    idtxt1    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);

-- Work table of the counter transfer combined query: the line columns, then
-- dhdate, the date of the line's document.
CREATE TABLE IF NOT EXISTS query_zhuangui_diaohuo (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    idtxt     TEXT COLLATE NOCASE,
    idname1   TEXT COLLATE NOCASE,
    idtxt1    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    dhdate    TEXT
);

-- Work table of the counter transfer reference: one row per counter of what
-- it received (export), sold (sale), returned (back) and holds (kc) of a barcode.
CREATE TABLE IF NOT EXISTS zhuangui_reference (
    barcode     TEXT COLLATE NOCASE,
    zhuangui_id TEXT COLLATE NOCASE,
    name        TEXT COLLATE NOCASE,
    export      REAL DEFAULT 0,
    sale        REAL DEFAULT 0,
    back        REAL DEFAULT 0,
    kc          REAL DEFAULT 0
);

-- ---------------------------------------------------------------------------
-- Distributor returns: goods back from a distributor's stock into the
-- company. Heads, lines and posted lines (copy group L-RET, see the company
-- returns above) and the combined-query work table.
-- ---------------------------------------------------------------------------

-- Distributor return heads ("JXSTH"); id is the distributor's saler_id.
-- flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS saler_back_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    date     TEXT,
    id       TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_back_head_table1 ON saler_back_head(table1);
CREATE INDEX IF NOT EXISTS saler_back_head_date ON saler_back_head(date);

-- Distributor return lines (L-RET); no1 is the head's no1 as text, idname the distributor.
CREATE TABLE IF NOT EXISTS saler_back_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_back_body_no1     ON saler_back_body(no1);
CREATE INDEX IF NOT EXISTS saler_back_body_barcode ON saler_back_body(barcode, idname);

-- Posted distributor return lines, exactly the columns of saler_back_body.
CREATE TABLE IF NOT EXISTS saler_back_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_back_body_kc_barcode ON saler_back_body_kc(barcode, idname);

-- Work table of the distributor return combined query: the line columns, then
-- the head's date; idname is stamped with the head's distributor id.
CREATE TABLE IF NOT EXISTS query_saler_back (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    memo      TEXT COLLATE NOCASE,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    backdate  TEXT
);

-- ---------------------------------------------------------------------------
-- Line queries: one work table per document kind, the kind's line columns
-- (same names and order as its line table) followed by the stamps copied
-- from the head. A run empties and refills it; the row order is copy order.
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS cg_query_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    rkdate TEXT, supplier_name TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS query_zhuangui_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    buydate TEXT, zhuangui_id TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS query_saler_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    buydate TEXT, saler_id TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS query_work_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, x_price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    rkdate TEXT
);
CREATE TABLE IF NOT EXISTS query_zhuangui_sale_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, x_price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    buydate TEXT, zhuangui_id TEXT COLLATE NOCASE
);

-- Line queries of distributor sales, returns and transfers. The company
-- returns' idname receives the supplier's name; the party returns keep the
-- head's party id in rkdate.
CREATE TABLE IF NOT EXISTS query_saler_sale_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, x_price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    buydate TEXT, saler_id TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS company_back_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL, memo TEXT COLLATE NOCASE,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    backdate TEXT
);
CREATE TABLE IF NOT EXISTS zhuangui_back_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL, memo TEXT COLLATE NOCASE,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    backdate TEXT, rkdate TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS saler_back_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL, memo TEXT COLLATE NOCASE,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    backdate TEXT, rkdate TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS query_zhuangui_diaohuo_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    idtxt TEXT COLLATE NOCASE, idname1 TEXT COLLATE NOCASE, idtxt1 TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    dhdate TEXT
);
CREATE TABLE IF NOT EXISTS query_saler_diaohuo_sort (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    idtxt TEXT COLLATE NOCASE, idname1 TEXT COLLATE NOCASE, idtxt1 TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    dhdate TEXT
);

-- ---------------------------------------------------------------------------
-- Stock statistics and carried opening stock, per side. A statistics table
-- takes whole stock rows (stock window) and whole archive rows (opening-stock
-- query) by column name: the side's stock columns, the archive's day, and for
-- a party side its name. The archives keep one row per barcode (and party)
-- and transfer day.
CREATE TABLE IF NOT EXISTS company_kc (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    rkdate TEXT
);
CREATE TABLE IF NOT EXISTS zhuangui_kc (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, x_price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    rkdate TEXT, zhuangui_name TEXT COLLATE NOCASE
);
CREATE TABLE IF NOT EXISTS saler_kc (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, x_price REAL, discount REAL, amount1 REAL, summoneny REAL,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    rkdate TEXT, saler_name TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_kc_barcode ON company_kc(barcode);
CREATE INDEX IF NOT EXISTS zhuangui_kc_barcode ON zhuangui_kc(barcode);
CREATE INDEX IF NOT EXISTS saler_kc_barcode ON saler_kc(barcode);
CREATE TABLE IF NOT EXISTS company_init_kc_all (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE,
    price REAL, amount1 REAL, summoneny REAL, rkdate TEXT,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS company_init_kc_all_key ON company_init_kc_all(barcode, rkdate);
CREATE TABLE IF NOT EXISTS zhuangui_init_kc_all (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, amount1 REAL, summoneny REAL, rkdate TEXT,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS zhuangui_init_kc_all_key ON zhuangui_init_kc_all(barcode, rkdate, idname);
CREATE TABLE IF NOT EXISTS saler_init_kc_all (
    no1 TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE, idname TEXT COLLATE NOCASE,
    price REAL, amount1 REAL, summoneny REAL, rkdate TEXT,
    m_huohao TEXT COLLATE NOCASE, m_year TEXT COLLATE NOCASE, m_month TEXT COLLATE NOCASE,
    m_type TEXT COLLATE NOCASE, m_ling TEXT COLLATE NOCASE, m_sehao TEXT COLLATE NOCASE,
    m_chima TEXT COLLATE NOCASE, m_define1 TEXT COLLATE NOCASE, m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_init_kc_all_key ON saler_init_kc_all(barcode, rkdate, idname);
-- Safety stock: settings per holder and barcode, the alarm list of the last
-- alarm run, the settings query's work table
-- ---------------------------------------------------------------------------

-- Settings of one kind of holder each. name: "0" for the company, else the
-- counter's or distributor's name; barcode "0" = the holder's default row.
-- One row per (name, barcode): saves overwrite the row of their pair.
CREATE TABLE IF NOT EXISTS setsafe_company (
    name TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE,
    maxkucuen INTEGER DEFAULT 0, safekucuen INTEGER DEFAULT 0,
    dateprv INTEGER DEFAULT 0, indate INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS setsafe_company_key ON setsafe_company(name, barcode);
CREATE TABLE IF NOT EXISTS setsafe_zhuangui (
    name TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE,
    maxkucuen INTEGER DEFAULT 0, safekucuen INTEGER DEFAULT 0,
    dateprv INTEGER DEFAULT 0, indate INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS setsafe_zhuangui_key ON setsafe_zhuangui(name, barcode);
CREATE TABLE IF NOT EXISTS setsafe_saler (
    name TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE,
    maxkucuen INTEGER DEFAULT 0, safekucuen INTEGER DEFAULT 0,
    dateprv INTEGER DEFAULT 0, indate INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS setsafe_saler_key ON setsafe_saler(name, barcode);

-- The rows of the settings query's last run, for its printout.
CREATE TABLE IF NOT EXISTS safesetquery (
    name TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE,
    maxkucuen INTEGER DEFAULT 0, safekucuen INTEGER DEFAULT 0,
    dateprv INTEGER DEFAULT 0, indate INTEGER DEFAULT 0
);

-- Alarm rows of the last alarm run of any stock window (emptied by each run).
-- name: "公司库存", or the counter's or distributor's name.
CREATE TABLE IF NOT EXISTS safequery (
    name TEXT COLLATE NOCASE, barcode TEXT COLLATE NOCASE,
    advanceshu INTEGER DEFAULT 0, nowshu REAL DEFAULT 0,
    maxshu INTEGER DEFAULT 0, safeshu INTEGER DEFAULT 0, saleshu REAL DEFAULT 0
);

-- ---------------------------------------------------------------------------
-- Barcode history traces: both trace windows empty and refill these tables
-- ---------------------------------------------------------------------------

-- Totals per traced barcode (one row of the whole selection, barcode empty,
-- for the trace by segments).
CREATE TABLE IF NOT EXISTS history_query (
    barcode TEXT COLLATE NOCASE,
    inputamt INTEGER DEFAULT 0, companykc REAL DEFAULT 0,
    zhuanguikc INTEGER DEFAULT 0, salerkc INTEGER DEFAULT 0,
    zgsale INTEGER DEFAULT 0, salersale INTEGER DEFAULT 0, worksale REAL DEFAULT 0
);
-- Stock and sales per party (and barcode); exactly one of the ids is set.
CREATE TABLE IF NOT EXISTS zhuangui_kc_sale (
    zhuangui_id TEXT COLLATE NOCASE, saler_id TEXT COLLATE NOCASE,
    barcode TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE,
    kc REAL DEFAULT 0, sale REAL DEFAULT 0
);

-- ---------------------------------------------------------------------------
-- Distributor transfers ("JXSDH"): goods moved from one distributor's stock
-- into another's. Heads keep both distributors by name; lines, posted lines
-- and the combined-query work table share copy group L-TRF (also the
-- column list of the counter transfers and of their shared reversal
-- scratch chonghong_diaohuo_zgorsaler).
-- ---------------------------------------------------------------------------

-- Distributor transfer heads; id is the sending distributor's name, id1 the
-- receiving one's. flag: Null = entered, "是" = posted, "冲" = reversal.
CREATE TABLE IF NOT EXISTS saler_diaohuo_head (
    no1      INTEGER PRIMARY KEY AUTOINCREMENT,
    table1   TEXT COLLATE NOCASE,
    date     TEXT,
    id       TEXT COLLATE NOCASE,
    id1      TEXT COLLATE NOCASE,
    name     TEXT COLLATE NOCASE,
    flag     TEXT COLLATE NOCASE,
    w_moneny REAL,
    f_moneny REAL,
    memo     TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_diaohuo_head_table1 ON saler_diaohuo_head(table1);
CREATE INDEX IF NOT EXISTS saler_diaohuo_head_date ON saler_diaohuo_head(date);

-- Distributor transfer lines (L-TRF); no1 is the head's no1 as text, idname
-- and idtxt the sender's id and name, idname1 and idtxt1 the receiver's.
CREATE TABLE IF NOT EXISTS saler_diaohuo_body (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    idtxt     TEXT COLLATE NOCASE,
    idname1   TEXT COLLATE NOCASE,
    idtxt1    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_diaohuo_body_no1     ON saler_diaohuo_body(no1);
CREATE INDEX IF NOT EXISTS saler_diaohuo_body_barcode ON saler_diaohuo_body(barcode, idname);

-- Posted distributor transfer lines: exactly the columns of saler_diaohuo_body.
CREATE TABLE IF NOT EXISTS saler_diaohuo_body_kc (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    idtxt     TEXT COLLATE NOCASE,
    idname1   TEXT COLLATE NOCASE,
    idtxt1    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS saler_diaohuo_body_kc_key ON saler_diaohuo_body_kc(barcode, idname);

-- Work table of the distributor transfer combined query: the line columns,
-- then the head's date stamped on each copied line.
CREATE TABLE IF NOT EXISTS query_saler_diaohuo (
    no1       TEXT COLLATE NOCASE,
    barcode   TEXT COLLATE NOCASE,
    idname    TEXT COLLATE NOCASE,
    idtxt     TEXT COLLATE NOCASE,
    idname1   TEXT COLLATE NOCASE,
    idtxt1    TEXT COLLATE NOCASE,
    price     REAL,
    discount  REAL,
    amount1   REAL,
    summoneny REAL,
    m_huohao  TEXT COLLATE NOCASE,
    m_year    TEXT COLLATE NOCASE,
    m_month   TEXT COLLATE NOCASE,
    m_type    TEXT COLLATE NOCASE,
    m_ling    TEXT COLLATE NOCASE,
    m_sehao   TEXT COLLATE NOCASE,
    m_chima   TEXT COLLATE NOCASE,
    m_define1 TEXT COLLATE NOCASE,
    m_define2 TEXT COLLATE NOCASE,
    m_define3 TEXT COLLATE NOCASE,
    dhdate    TEXT
);

-- ---------------------------------------------------------------------------
-- Distributor exchanges: the exchange window's three scratch tables, without
-- a key, emptied and refilled by the window (the last run wins).
-- ---------------------------------------------------------------------------

-- Allowance per barcode: goods delivered (moneny) and the rate times it (Mmoneny).
CREATE TABLE IF NOT EXISTS saler_huanhuo_body (
    barcode TEXT COLLATE NOCASE,
    name    TEXT COLLATE NOCASE,
    moneny  REAL,
    Mmoneny REAL,
    memo    TEXT COLLATE NOCASE
);

-- Goods the distributor gives back, one row per add.
CREATE TABLE IF NOT EXISTS saler_huanhuo_tui_temp (
    barcode   TEXT COLLATE NOCASE,
    name      TEXT COLLATE NOCASE,
    price     REAL,
    amount    REAL,
    summoneny REAL
);

-- Goods the distributor would receive; only ever emptied so far.
CREATE TABLE IF NOT EXISTS saler_huanhuo_jin_temp (
    barcode   TEXT COLLATE NOCASE,
    name      TEXT COLLATE NOCASE,
    price     REAL,
    amount    REAL,
    summoneny REAL
);

-- Trend charts: one table per chart window, one row per period, read back
-- in row_ order (the newest period first).
CREATE TABLE IF NOT EXISTS cycg_temp_report_in (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS zhuangui_temp_report_in (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS saler_temp_report_in (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS zhuangui_temp_report_sale (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS work_temp_report_sale (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS saler_temp_report_sale (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS zhuangui_diaohuo_temp_report (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS saler_diaohuo_temp_report (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS zhuangui_temp_report_back (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS saler_temp_report_back (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);
CREATE TABLE IF NOT EXISTS company_temp_report_back (price REAL, number REAL, date TEXT, row_ INTEGER PRIMARY KEY);

-- The product database of an account set (data/<set>/product.db), shared
-- with the POS server. Applied on every open: each statement is idempotent.

-- The barcode price list, one row per article.
CREATE TABLE IF NOT EXISTS bar (
    Barcode   TEXT COLLATE NOCASE PRIMARY KEY,
    Name      TEXT COLLATE NOCASE,
    Price     TEXT,
    costprice TEXT,
    Discount  NUMERIC
);

-- The POS tables, shared with the POS server (Tillvex), which writes them
-- from the tills' records while the office program reads and marks them.
-- Text columns hold the tills' text as received.

-- Price records chosen for sending to the tills: whole rows of bar, in
-- bar's column order.
CREATE TABLE IF NOT EXISTS Bar_Temp (
    Barcode   TEXT COLLATE NOCASE,
    Name      TEXT COLLATE NOCASE,
    Price     TEXT,
    costprice TEXT,
    Discount  TEXT
);
-- The program (a mark made anew by every run of a program) that last
-- emptied Bar_Temp to fill it: a window whose records another program's
-- query replaced changes nothing of them.
CREATE TABLE IF NOT EXISTS scratch_fill (
    scratch TEXT COLLATE NOCASE PRIMARY KEY,
    program TEXT
);

-- One row per sale line a till reported; mark1 stays Null until the
-- office imports the row ("是").
CREATE TABLE IF NOT EXISTS Sale (
    Barcode  TEXT COLLATE NOCASE,
    "Date"   DATETIME,
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Name     TEXT COLLATE NOCASE,
    nID      INTEGER,
    Number   TEXT,
    Price    TEXT,
    Discount TEXT,
    "Sum"    TEXT,
    Shop     TEXT COLLATE NOCASE,
    mark1    TEXT
);
-- VIP sales reach their sale lines by nID.
CREATE INDEX IF NOT EXISTS Sale_nID ON Sale (nID);
-- The till import takes a shop's unimported rows; the imported ones, nearly
-- all of them, stay out of this index.
CREATE INDEX IF NOT EXISTS Sale_unmarked ON Sale (Shop) WHERE mark1 IS NULL;

-- The Sale rows (by ID) that the last till-sales import of the account set
-- marked, under its batch number; the main database keeps the same list
-- beside the documents. A commit over both files is atomic per file only:
-- the next import compares the two lists and mends the marks.
CREATE TABLE IF NOT EXISTS till_import_batch (
    batch_no INTEGER NOT NULL,
    sale_id  INTEGER NOT NULL
);

-- One row per VIP sale; ID is the sale's nID as text.
CREATE TABLE IF NOT EXISTS Sale_VIP (
    "No"   INTEGER PRIMARY KEY AUTOINCREMENT,
    Zh_No  TEXT COLLATE NOCASE,
    ID     TEXT,
    CardNo TEXT COLLATE NOCASE,
    Cent   TEXT,
    "Date" TEXT
);

-- Points and discount of each VIP card (one row per card expected, not
-- enforced: a card registered twice has two rows).
CREATE TABLE IF NOT EXISTS Buy_VIP (
    "No"     INTEGER PRIMARY KEY AUTOINCREMENT,
    CardNo   TEXT COLLATE NOCASE,
    Cent     TEXT,
    Discount REAL,
    "Date"   TEXT
);
CREATE INDEX IF NOT EXISTS Buy_VIP_CardNo ON Buy_VIP (CardNo);

-- The VIP card register; CardNo is not unique.
CREATE TABLE IF NOT EXISTS VIP_Data (
    "No"     INTEGER PRIMARY KEY AUTOINCREMENT,
    CardNo   TEXT COLLATE NOCASE,
    Name     TEXT COLLATE NOCASE,
    ID_Card  TEXT COLLATE NOCASE,
    Sex      TEXT,
    Tele     TEXT,
    MoveTele TEXT,
    Address  TEXT,
    Birth    TEXT,
    Post     TEXT,
    "Date"   TEXT,
    Memo     TEXT
);

-- Card changes waiting to be passed on to the shops of the first port.
CREATE TABLE IF NOT EXISTS Transmit_Temp (
    ID     INTEGER PRIMARY KEY AUTOINCREMENT,
    nFlag  SMALLINT,
    Text1  TEXT,
    Text2  TEXT,
    Text3  TEXT,
    Text4  TEXT,
    Text5  TEXT,
    Text6  TEXT,
    Text7  TEXT,
    Text8  TEXT,
    Text9  TEXT,
    Text10 TEXT,
    Text11 TEXT,
    Text12 TEXT
);

-- Today's birthday members, rebuilt each time the VIP register opens.
CREATE TABLE IF NOT EXISTS shengri_name (
    CardNo TEXT COLLATE NOCASE,
    name   TEXT COLLATE NOCASE
);

-- The result of the VIP purchase query, in its grid's column order.
CREATE TABLE IF NOT EXISTS sale_sort (
    Barcode  TEXT COLLATE NOCASE,
    CardNo   TEXT COLLATE NOCASE,
    shop     TEXT COLLATE NOCASE,
    Name     TEXT COLLATE NOCASE,
    Price    TEXT,
    Number   TEXT,
    Discount TEXT,
    "Sum"    TEXT,
    "Date"   DATETIME
);

-- The stock-alarm control's history: one record appended each time its
-- stock dialog is saved; only appended and read.
CREATE TABLE IF NOT EXISTS RudivuzudStat (
    ID                    TEXT COLLATE NOCASE,
    Barcode               TEXT COLLATE NOCASE,
    "Date"                DATETIME,
    CurrentRudivuzud      INTEGER,
    CurrentRudivuzudMax   INTEGER,
    CurrentRudivuzudSafty INTEGER,
    InAdvance             INTEGER,
    InDate                INTEGER,
    InNumber              INTEGER,
    SaleNumber            INTEGER,
    StatDate              INTEGER
);

-- The database's identity: one row with a random id, made with the
-- database and made anew when it is emptied, so that the POS server stores
-- the records it received for this database into it wherever it lies, and
-- never into a cleared one or a new one under the same name.
CREATE TABLE IF NOT EXISTS DatabaseIdentity (
    Slot INTEGER PRIMARY KEY CHECK (Slot = 1),
    Id   TEXT NOT NULL
);

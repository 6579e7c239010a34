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

-- Takes the stored rows of a file of version 1 into the tables of version 2:
-- the toolkit's stock balances, until then tables of their own written by
-- the hosts, are kept from the movements since version 2, and the rows the
-- earlier tables held become its opening balances, in their order. The
-- views that take their names, and the balances, come with derived.sql.
CREATE TABLE STK_SERIES_Y_LOTES_INICIALES (
    IdArticulo  varchar(25) COLLATE NOCASE,
    IDDEPOSITO  varchar(4) COLLATE NOCASE,
    NroLote     varchar(25) COLLATE NOCASE,
    NroSerie    varchar(25) COLLATE NOCASE,
    IdPosicion  varchar(15) COLLATE NOCASE,
    CANTIDAD    numeric(18,4)
);
INSERT INTO STK_SERIES_Y_LOTES_INICIALES (IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD)
SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES ORDER BY rowid;
DROP TABLE STK_SERIES_Y_LOTES;
CREATE TABLE STK_SALDOS_UNIDADES_INICIALES (
    IDARTICULO    varchar(25) COLLATE NOCASE,
    EQUIVALENCIA  varchar(4) COLLATE NOCASE,
    IDDEPOSITO    varchar(4) COLLATE NOCASE,
    STOCK         numeric(18,4)
);
INSERT INTO STK_SALDOS_UNIDADES_INICIALES (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK)
SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES ORDER BY rowid;
DROP TABLE STK_SALDOS_UNIDADES;

-- What the embedded file derives from the rows it stores (schema.sql): the
-- triggers, the views, and the tables the file keeps from its stored rows,
-- with the fills that make them from those rows. A new file runs this after
-- schema.sql. A file of an earlier version, once the upgrade's steps have
-- moved its stored rows into this version's tables, has every object made
-- here dropped and runs this whole again, so that it holds what a new file
-- fed the same rows holds: an object here is written once, for both.

-- ==== codes stored without trailing blanks =============================

-- The codes that rows are joined and grouped by are stored without trailing
-- blanks: these triggers trim them whoever writes the row, so that "P1 "
-- meets "P1" in a join, a grouping or a key, as it does on the server, on
-- every route to the file and for the sqlite3 tool alike (built-in RTRIM only).
CREATE TRIGGER ta_usuarios_Codigos AFTER INSERT ON ta_usuarios
WHEN NEW.nombre GLOB '* ' OR NEW.UNegocio GLOB '* '
BEGIN
    UPDATE ta_usuarios SET nombre = RTRIM(nombre), UNegocio = RTRIM(UNegocio)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER ta_usuarios_CodigosCambiados AFTER UPDATE OF nombre, UNegocio ON ta_usuarios
WHEN NEW.nombre GLOB '* ' OR NEW.UNegocio GLOB '* '
BEGIN
    UPDATE ta_usuarios SET nombre = RTRIM(nombre), UNegocio = RTRIM(UNegocio)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MA_ARTICULOS_Codigos AFTER INSERT ON V_MA_ARTICULOS
WHEN NEW.IDARTICULO GLOB '* ' OR NEW.IDUNIDAD GLOB '* '
BEGIN
    UPDATE V_MA_ARTICULOS SET IDARTICULO = RTRIM(IDARTICULO), IDUNIDAD = RTRIM(IDUNIDAD)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MA_ARTICULOS_CodigosCambiados AFTER UPDATE OF IDARTICULO, IDUNIDAD ON V_MA_ARTICULOS
WHEN NEW.IDARTICULO GLOB '* ' OR NEW.IDUNIDAD GLOB '* '
BEGIN
    UPDATE V_MA_ARTICULOS SET IDARTICULO = RTRIM(IDARTICULO), IDUNIDAD = RTRIM(IDUNIDAD)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER S_TA_EQUIV_Codigos AFTER INSERT ON S_TA_EQUIV
WHEN NEW.IdArticulo GLOB '* ' OR NEW.IDUNIDAD GLOB '* ' OR NEW.IDUNIDAD_EQUIV GLOB '* '
BEGIN
    UPDATE S_TA_EQUIV SET IdArticulo = RTRIM(IdArticulo), IDUNIDAD = RTRIM(IDUNIDAD), IDUNIDAD_EQUIV = RTRIM(IDUNIDAD_EQUIV)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER S_TA_EQUIV_CodigosCambiados AFTER UPDATE OF IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV ON S_TA_EQUIV
WHEN NEW.IdArticulo GLOB '* ' OR NEW.IDUNIDAD GLOB '* ' OR NEW.IDUNIDAD_EQUIV GLOB '* '
BEGIN
    UPDATE S_TA_EQUIV SET IdArticulo = RTRIM(IdArticulo), IDUNIDAD = RTRIM(IDUNIDAD), IDUNIDAD_EQUIV = RTRIM(IDUNIDAD_EQUIV)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER MA_POSICIONES_Codigos AFTER INSERT ON MA_POSICIONES
WHEN NEW.IdDeposito GLOB '* ' OR NEW.IdPosicion GLOB '* ' OR NEW.IdArticulo GLOB '* ' OR NEW.IdFamilia GLOB '* '
  OR NEW.IdTipo GLOB '* ' OR NEW.IdRubro GLOB '* ' OR NEW.IdUnidad GLOB '* '
BEGIN
    UPDATE MA_POSICIONES SET IdDeposito = RTRIM(IdDeposito), IdPosicion = RTRIM(IdPosicion), IdArticulo = RTRIM(IdArticulo),
        IdFamilia = RTRIM(IdFamilia), IdTipo = RTRIM(IdTipo), IdRubro = RTRIM(IdRubro),
        IdUnidad = RTRIM(IdUnidad)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER MA_POSICIONES_CodigosCambiados AFTER UPDATE OF IdDeposito, IdPosicion, IdArticulo, IdFamilia, IdTipo, IdRubro, IdUnidad ON MA_POSICIONES
WHEN NEW.IdDeposito GLOB '* ' OR NEW.IdPosicion GLOB '* ' OR NEW.IdArticulo GLOB '* ' OR NEW.IdFamilia GLOB '* '
  OR NEW.IdTipo GLOB '* ' OR NEW.IdRubro GLOB '* ' OR NEW.IdUnidad GLOB '* '
BEGIN
    UPDATE MA_POSICIONES SET IdDeposito = RTRIM(IdDeposito), IdPosicion = RTRIM(IdPosicion), IdArticulo = RTRIM(IdArticulo),
        IdFamilia = RTRIM(IdFamilia), IdTipo = RTRIM(IdTipo), IdRubro = RTRIM(IdRubro),
        IdUnidad = RTRIM(IdUnidad)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER AC_SALDOSINICIALES_Codigos AFTER INSERT ON AC_SALDOSINICIALES
WHEN NEW.IdDeposito GLOB '* ' OR NEW.IdPosicion GLOB '* ' OR NEW.IdArticulo GLOB '* ' OR NEW.NroLote GLOB '* '
  OR NEW.IdUnidadBase GLOB '* '
BEGIN
    UPDATE AC_SALDOSINICIALES SET IdDeposito = RTRIM(IdDeposito), IdPosicion = RTRIM(IdPosicion), IdArticulo = RTRIM(IdArticulo),
        NroLote = RTRIM(NroLote), IdUnidadBase = RTRIM(IdUnidadBase)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER AC_SALDOSINICIALES_CodigosCambiados AFTER UPDATE OF IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase ON AC_SALDOSINICIALES
WHEN NEW.IdDeposito GLOB '* ' OR NEW.IdPosicion GLOB '* ' OR NEW.IdArticulo GLOB '* ' OR NEW.NroLote GLOB '* '
  OR NEW.IdUnidadBase GLOB '* '
BEGIN
    UPDATE AC_SALDOSINICIALES SET IdDeposito = RTRIM(IdDeposito), IdPosicion = RTRIM(IdPosicion), IdArticulo = RTRIM(IdArticulo),
        NroLote = RTRIM(NroLote), IdUnidadBase = RTRIM(IdUnidadBase)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_TA_Deposito_Codigos AFTER INSERT ON V_TA_Deposito
WHEN NEW.IdDeposito GLOB '* ' OR NEW.UnidadNegocio GLOB '* '
BEGIN
    UPDATE V_TA_Deposito SET IdDeposito = RTRIM(IdDeposito), UnidadNegocio = RTRIM(UnidadNegocio)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_TA_Deposito_CodigosCambiados AFTER UPDATE OF IdDeposito, UnidadNegocio ON V_TA_Deposito
WHEN NEW.IdDeposito GLOB '* ' OR NEW.UnidadNegocio GLOB '* '
BEGIN
    UPDATE V_TA_Deposito SET IdDeposito = RTRIM(IdDeposito), UnidadNegocio = RTRIM(UnidadNegocio)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MV_STOCK_DRAVELO_Codigos AFTER INSERT ON V_MV_STOCK_DRAVELO
WHEN NEW.TC GLOB '* ' OR NEW.SUCURSAL GLOB '* ' OR NEW.NUMERO GLOB '* ' OR NEW.LETRA GLOB '* '
  OR NEW.IDARTICULO GLOB '* ' OR NEW.IDUNIDADBASE GLOB '* ' OR NEW.NROLOTE GLOB '* ' OR NEW.IDDEPOSITO GLOB '* '
  OR NEW.IDPOSICION GLOB '* '
BEGIN
    UPDATE V_MV_STOCK_DRAVELO SET TC = RTRIM(TC), SUCURSAL = RTRIM(SUCURSAL), NUMERO = RTRIM(NUMERO),
        LETRA = RTRIM(LETRA), IDARTICULO = RTRIM(IDARTICULO), IDUNIDADBASE = RTRIM(IDUNIDADBASE),
        NROLOTE = RTRIM(NROLOTE), IDDEPOSITO = RTRIM(IDDEPOSITO), IDPOSICION = RTRIM(IDPOSICION)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MV_STOCK_DRAVELO_CodigosCambiados AFTER UPDATE OF TC, SUCURSAL, NUMERO, LETRA, IDARTICULO, IDUNIDADBASE, NROLOTE, IDDEPOSITO, IDPOSICION ON V_MV_STOCK_DRAVELO
WHEN NEW.TC GLOB '* ' OR NEW.SUCURSAL GLOB '* ' OR NEW.NUMERO GLOB '* ' OR NEW.LETRA GLOB '* '
  OR NEW.IDARTICULO GLOB '* ' OR NEW.IDUNIDADBASE GLOB '* ' OR NEW.NROLOTE GLOB '* ' OR NEW.IDDEPOSITO GLOB '* '
  OR NEW.IDPOSICION GLOB '* '
BEGIN
    UPDATE V_MV_STOCK_DRAVELO SET TC = RTRIM(TC), SUCURSAL = RTRIM(SUCURSAL), NUMERO = RTRIM(NUMERO),
        LETRA = RTRIM(LETRA), IDARTICULO = RTRIM(IDARTICULO), IDUNIDADBASE = RTRIM(IDUNIDADBASE),
        NROLOTE = RTRIM(NROLOTE), IDDEPOSITO = RTRIM(IDDEPOSITO), IDPOSICION = RTRIM(IDPOSICION)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MV_CPTE_Codigos AFTER INSERT ON V_MV_CPTE
WHEN NEW.TC GLOB '* ' OR NEW.IDCOMPROBANTE GLOB '* ' OR NEW.TCORIGEN GLOB '* ' OR NEW.COMPROBANTEORIGEN GLOB '* '
BEGIN
    UPDATE V_MV_CPTE SET TC = RTRIM(TC), IDCOMPROBANTE = RTRIM(IDCOMPROBANTE), TCORIGEN = RTRIM(TCORIGEN),
        COMPROBANTEORIGEN = RTRIM(COMPROBANTEORIGEN)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MV_CPTE_CodigosCambiados AFTER UPDATE OF TC, IDCOMPROBANTE, TCORIGEN, COMPROBANTEORIGEN ON V_MV_CPTE
WHEN NEW.TC GLOB '* ' OR NEW.IDCOMPROBANTE GLOB '* ' OR NEW.TCORIGEN GLOB '* ' OR NEW.COMPROBANTEORIGEN GLOB '* '
BEGIN
    UPDATE V_MV_CPTE SET TC = RTRIM(TC), IDCOMPROBANTE = RTRIM(IDCOMPROBANTE), TCORIGEN = RTRIM(TCORIGEN),
        COMPROBANTEORIGEN = RTRIM(COMPROBANTEORIGEN)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MV_CPTEINSUMOS_Codigos AFTER INSERT ON V_MV_CPTEINSUMOS
WHEN NEW.TC GLOB '* ' OR NEW.IDCOMPROBANTE GLOB '* ' OR NEW.IdArticulo GLOB '* '
BEGIN
    UPDATE V_MV_CPTEINSUMOS SET TC = RTRIM(TC), IDCOMPROBANTE = RTRIM(IDCOMPROBANTE), IdArticulo = RTRIM(IdArticulo)
     WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER V_MV_CPTEINSUMOS_CodigosCambiados AFTER UPDATE OF TC, IDCOMPROBANTE, IdArticulo ON V_MV_CPTEINSUMOS
WHEN NEW.TC GLOB '* ' OR NEW.IDCOMPROBANTE GLOB '* ' OR NEW.IdArticulo GLOB '* '
BEGIN
    UPDATE V_MV_CPTEINSUMOS SET TC = RTRIM(TC), IDCOMPROBANTE = RTRIM(IDCOMPROBANTE), IdArticulo = RTRIM(IdArticulo)
     WHERE rowid = NEW.rowid;
END;

-- ==== views over the stored tables ======================================

-- Synonym of the accounting entries shared by the company's systems.
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;

-- Article lookups read this view in place of V_MA_ARTICULOS.
CREATE VIEW VT_MA_ARTICULOS AS SELECT * FROM V_MA_ARTICULOS;
-- Shared-table synonym: the data layer sends every read of V_TA_FAMILIAS here.
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;
-- Shared-table synonym: the data layer sends every read of V_TA_Deposito here.
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_Deposito;

-- Delivery notes ("RM") still to be invoiced: not voided, and no voucher that is
-- not voided was issued from them. FINALIZADA plays no part here: a note
-- closed by hand but never invoiced is still pending, and one invoiced but
-- never closed is not.
CREATE VIEW V_RemitosPendientes AS
SELECT r.ID, r.CUENTA, r.ANULADA, r.Nombre, r.APROBADO, r.TC, r.IDCOMPROBANTE, r.IdComplemento, r.FECHA, r.Importe
FROM V_MV_CPTE r
WHERE TRIM(r.TC) = 'RM' AND r.ANULADA = 0
  AND NOT EXISTS (SELECT 1 FROM V_MV_CPTE h
                  WHERE h.TCORIGEN = r.TC AND h.COMPROBANTEORIGEN = r.IDCOMPROBANTE
                    AND h.COMPLEMENTOORIGEN = r.IdComplemento AND h.ANULADA = 0);

-- Purchase delivery notes ("RMC") not closed yet and not voided.
CREATE VIEW C_RemitosPendientes AS
SELECT ID, CUENTA, ANULADA, NOMBRE AS Nombre, TC, IDCOMPROBANTE, FECHA, Importe
FROM C_MV_CPTE
WHERE TRIM(TC) = 'RMC' AND FINALIZADO = 0 AND ANULADA = 0;

-- Work orders ("OT") still open: not closed and not voided.
CREATE VIEW V_OT_Pendientes AS
SELECT ID, CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, IdComplemento AS IDCOMPlemento, FECHA, Importe
FROM V_MV_CPTE
WHERE TRIM(TC) = 'OT' AND FINALIZADA = 0 AND ANULADA = 0;

-- Budgets ("PR") still open: not closed, not voided, and no voucher that is not
-- voided was issued from them yet.
CREATE VIEW V_PR_PENDIENTES AS
SELECT p.ID, p.CUENTA, p.ANULADA, p.Nombre, p.APROBADO, p.TC, p.IDCOMPROBANTE, p.FECHA, p.Importe, p.comentarios
FROM V_MV_CPTE p
WHERE TRIM(p.TC) = 'PR' AND p.FINALIZADA = 0 AND p.ANULADA = 0
  AND NOT EXISTS (SELECT 1 FROM V_MV_CPTE h
                  WHERE h.TCORIGEN = p.TC AND h.COMPROBANTEORIGEN = p.IDCOMPROBANTE AND h.ANULADA = 0);

-- What the later vouchers took over of an origin voucher, per origin and
-- article: the quantities of the article lines of every voucher that is not
-- voided and whose header names that origin (TCORIGEN, COMPROBANTEORIGEN),
-- added up. The origin's type comes trimmed, as the entry form holds it.
CREATE VIEW VT_V_MV_INSUMOS_APLICACION AS
SELECT TRIM(c.TCORIGEN) COLLATE NOCASE AS TCO_ORIGEN,
       c.COMPROBANTEORIGEN AS IDCOMPROBANTEORIGEN,
       i.IdArticulo AS IDARTICULO,
       ROUND(SUM(i.Cantidad), 4) AS CantidadAplicada
FROM V_MV_CPTE c
JOIN V_MV_CPTEINSUMOS i ON i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.IdComplemento = c.IdComplemento
WHERE c.ANULADA = 0 AND TRIM(IFNULL(c.TCORIGEN, '')) <> ''
GROUP BY TRIM(c.TCORIGEN) COLLATE NOCASE, c.COMPROBANTEORIGEN, i.IdArticulo;

-- What is still to be delivered of a voucher sent out over delivery runs
-- (IdReparto -1), per voucher and article: its lines' quantities less those
-- of the vouchers not voided that went out on a run (IdReparto above 0)
-- naming it as their origin. Only what is still pending has a row: an
-- article delivered in full has none.
CREATE VIEW VT_V_MV_Insumos_RepartoPendiente AS
WITH pedido AS (
    SELECT TRIM(c.TC) COLLATE NOCASE AS TC, c.IDCOMPROBANTE, i.IdArticulo AS IDARTICULO, SUM(i.Cantidad) AS cantidad
    FROM V_MV_CPTE c
    JOIN V_MV_CPTEINSUMOS i ON i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.IdComplemento = c.IdComplemento
    WHERE c.IdReparto = -1 AND c.ANULADA = 0
    GROUP BY TRIM(c.TC) COLLATE NOCASE, c.IDCOMPROBANTE, i.IdArticulo
),
entregado AS (
    SELECT TRIM(c.TCORIGEN) COLLATE NOCASE AS TC, c.COMPROBANTEORIGEN AS IDCOMPROBANTE, i.IdArticulo AS IDARTICULO,
           SUM(i.Cantidad) AS cantidad
    FROM V_MV_CPTE c
    JOIN V_MV_CPTEINSUMOS i ON i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.IdComplemento = c.IdComplemento
    WHERE c.IdReparto > 0 AND c.ANULADA = 0 AND TRIM(IFNULL(c.TCORIGEN, '')) <> ''
    GROUP BY TRIM(c.TCORIGEN) COLLATE NOCASE, c.COMPROBANTEORIGEN, i.IdArticulo
)
SELECT p.TC, p.IDCOMPROBANTE, p.IDARTICULO, ROUND(p.cantidad - IFNULL(e.cantidad, 0), 4) AS pendiente
FROM pedido p
LEFT JOIN entregado e ON e.TC = p.TC AND e.IDCOMPROBANTE = p.IDCOMPROBANTE AND e.IDARTICULO = p.IDARTICULO
WHERE ROUND(p.cantidad - IFNULL(e.cantidad, 0), 4) > 0;

-- ==== the kept balances =================================================

-- ---- The toolkit's stock balances ---------------------------------------
-- STK_SERIES_Y_LOTES: the stock by article, depot, lot, serial number and
-- position, in the article's own unit. STK_SALDOS_UNIDADES: the stock by
-- article, unit and depot, in each unit the article is counted in. Each is
-- its opening balances plus every movement of V_MV_STOCK, whose quantity
-- carries the sign the stock update gave it (in, out, each pass of a
-- transfer). The triggers below keep both in tables of their own, in the
-- transaction of each change, so that reading them is reading rows: one row
-- per key while rows are counted in it. Quantities are taken as whole
-- ten-thousandths (their whole part and their fraction apart, so that every
-- value a numeric(18,4) column holds counts exactly) and converted and added
-- up in whole numbers: every unit of an article is a whole number of parts
-- of one part they share (STK_UNIDADES_PARTES), so that a share of another
-- unit that is not a whole number of ten-thousandths (a unit of a box of
-- three) is kept as parts of one, and a balance is rounded to the
-- ten-thousandth once, whole, as it is shown: three units of a box of three
-- are one box, and what cancels leaves nothing. Codes keep their leading
-- blanks (right-justified) and compare without regard to case or trailing
-- blanks; a blank lot, serial number or position is NULL. A balance of 0 is
-- not shown. The rows of one lot and serial number stay in the order they
-- first came in. The work a movement's row costs is kept small: every
-- statement that writes one pays it again, as SQLite prepares its triggers
-- with it.
--
-- Whoever writes the tables these follow, and however: a row that INSERT OR
-- REPLACE, REPLACE or UPDATE OR REPLACE overwrites is deleted by SQLite
-- without its delete triggers (unless the connection turned
-- recursive_triggers on), so each such table notes, before a row is written
-- into a rowid or moved to one, the row that holds it (STK_REEMPLAZADAS),
-- and the row written takes out what the noted one had added once it took
-- its place. A row overwritten through a key of its own (the article's
-- code) has that key counted again, as any change to it has. No statement
-- of these triggers relies on a conflict clause of its own, which that of
-- the statement that fires them would override.
--
-- ---- The put-away balances ----------------------------------------------
-- AC_SALDOSDRAVELO: the lines without position and the balances by position
-- of the put-away movements (V_MV_STOCK_DRAVELO) and of the opening balances
-- (AC_SALDOSINICIALES), kept by the same means.
--
-- Below: the kept tables, and the views their fills read; the fills; the
-- kept tables' indexes, made once the tables are full; then the triggers
-- that keep the tables and the views that show them.

-- The units an article is counted in, each with how many of it make one of
-- the article's own unit, as a fraction in lowest terms (Numerador over
-- Denominador) of the coefficient as a numeric(18,6) column holds it, to the
-- millionth (Millonesimas; its greatest common divisor with a million,
-- Divisor, is a power of two times a power of five): its own unit (1), and
-- each unit an equivalence pairs with it, as the unit conversion reads
-- S_TA_EQUIV (a row from the article's unit wins over a row back to it; of
-- two rows for the same pair, the higher coefficient, then the first). A
-- blank unit, four blanks here, stands for its own. Units right-justified to
-- 4. The article is the master's row stored under its code without trailing
-- blanks (one whose trim was refused, as a duplicate, counts for nothing).
-- One row per unit, so that keeping them never meets a conflict. Kept per
-- article in STK_UNIDADES_ARTICULO.
CREATE VIEW STK_UNIDADES_EQUIVALENTES AS
SELECT IdArticulo, Unidad,
       CASE WHEN Directa THEN Millonesimas / Divisor ELSE 1000000 / Divisor END AS Numerador,
       CASE WHEN Directa THEN 1000000 / Divisor ELSE Millonesimas / Divisor END AS Denominador
FROM (SELECT IdArticulo, Unidad, Directa, Millonesimas,
             CASE WHEN Millonesimas % 1000000 = 0 THEN 1000000
                  ELSE (CASE WHEN Millonesimas % 64 = 0 THEN 64 WHEN Millonesimas % 32 = 0 THEN 32
                             WHEN Millonesimas % 16 = 0 THEN 16 WHEN Millonesimas % 8 = 0 THEN 8
                             WHEN Millonesimas % 4 = 0 THEN 4 WHEN Millonesimas % 2 = 0 THEN 2 ELSE 1 END)
                       * (CASE WHEN Millonesimas % 15625 = 0 THEN 15625 WHEN Millonesimas % 3125 = 0 THEN 3125
                               WHEN Millonesimas % 625 = 0 THEN 625 WHEN Millonesimas % 125 = 0 THEN 125
                               WHEN Millonesimas % 25 = 0 THEN 25 WHEN Millonesimas % 5 = 0 THEN 5 ELSE 1 END) END AS Divisor
      FROM (SELECT IdArticulo, Unidad, Directa,
                   CAST(Coeficiente AS INTEGER) * 1000000
                   + CAST(ROUND((Coeficiente - CAST(Coeficiente AS INTEGER)) * 1000000) AS INTEGER) AS Millonesimas
            FROM (SELECT a.IDARTICULO AS IdArticulo, printf('%4s', TRIM(a.IDUNIDAD)) AS Unidad, 1 AS Coeficiente, 1 AS Directa
                  FROM V_MA_ARTICULOS a
                  WHERE TRIM(IFNULL(a.IDUNIDAD, '')) <> '' AND a.IDARTICULO = RTRIM(a.IDARTICULO)
                  UNION ALL
                  SELECT a.IDARTICULO, '    ', 1, 1
                  FROM V_MA_ARTICULOS a
                  WHERE TRIM(IFNULL(a.IDUNIDAD, '')) <> '' AND a.IDARTICULO = RTRIM(a.IDARTICULO)
                  UNION ALL
                  -- From the article's unit: one of it is Coeficiente of the other.
                  SELECT e.IdArticulo, printf('%4s', TRIM(e.IDUNIDAD_EQUIV)), e.Coeficiente, 1
                  FROM S_TA_EQUIV e
                  JOIN V_MA_ARTICULOS a ON a.IDARTICULO = e.IdArticulo AND a.IDARTICULO = RTRIM(a.IDARTICULO)
                  WHERE e.Coeficiente <> 0 AND TRIM(e.IDUNIDAD) = TRIM(a.IDUNIDAD) COLLATE NOCASE
                    AND TRIM(e.IDUNIDAD_EQUIV) <> TRIM(a.IDUNIDAD) COLLATE NOCASE AND TRIM(e.IDUNIDAD_EQUIV) <> ''
                    AND NOT EXISTS (SELECT 1 FROM S_TA_EQUIV x
                                    WHERE x.IdArticulo = e.IdArticulo AND x.Coeficiente <> 0
                                      AND TRIM(x.IDUNIDAD) = TRIM(a.IDUNIDAD) COLLATE NOCASE
                                      AND TRIM(x.IDUNIDAD_EQUIV) = TRIM(e.IDUNIDAD_EQUIV) COLLATE NOCASE
                                      AND (x.Coeficiente > e.Coeficiente OR (x.Coeficiente = e.Coeficiente AND x.rowid < e.rowid)))
                  UNION ALL
                  -- Back to it: one of the other is Coeficiente of the article's unit.
                  SELECT e.IdArticulo, printf('%4s', TRIM(e.IDUNIDAD)), e.Coeficiente, 0
                  FROM S_TA_EQUIV e
                  JOIN V_MA_ARTICULOS a ON a.IDARTICULO = e.IdArticulo AND a.IDARTICULO = RTRIM(a.IDARTICULO)
                  WHERE e.Coeficiente <> 0 AND TRIM(e.IDUNIDAD_EQUIV) = TRIM(a.IDUNIDAD) COLLATE NOCASE
                    AND TRIM(e.IDUNIDAD) <> TRIM(a.IDUNIDAD) COLLATE NOCASE AND TRIM(e.IDUNIDAD) <> ''
                    AND NOT EXISTS (SELECT 1 FROM S_TA_EQUIV x
                                    WHERE x.IdArticulo = e.IdArticulo AND x.Coeficiente <> 0
                                      AND ((TRIM(x.IDUNIDAD) = TRIM(a.IDUNIDAD) COLLATE NOCASE
                                            AND TRIM(x.IDUNIDAD_EQUIV) = TRIM(e.IDUNIDAD) COLLATE NOCASE)
                                        OR (TRIM(x.IDUNIDAD) = TRIM(e.IDUNIDAD) COLLATE NOCASE
                                            AND TRIM(x.IDUNIDAD_EQUIV) = TRIM(a.IDUNIDAD) COLLATE NOCASE
                                            AND (x.Coeficiente > e.Coeficiente
                                                 OR (x.Coeficiente = e.Coeficiente AND x.rowid < e.rowid)))))))
      WHERE Millonesimas <> 0);
-- The units kept in STK_UNIDADES_ARTICULO, each with how many parts it
-- holds (Partes) of one part that every unit of its article holds a whole
-- number of times: then a quantity in one unit is one in another times a
-- ratio of two whole numbers, and a sum of them can be kept exactly. The
-- article's own unit holds as many parts (Comun) as the least common
-- multiple of the units' numerators, taken one unit after another by
-- Euclid's algorithm on (x, y). None (NULL) for every unit of an article
-- with a unit whose fraction is not positive or that would hold more than
-- 3037000499 parts, the most that two counts can be multiplied within an
-- integer: its balances are converted movement by movement. Where every
-- numerator is 1 (the usual case: the other units are whole numbers of the
-- article's own) and every denominator within that, each unit's parts are
-- its denominator, and the units are kept so without asking here.
CREATE VIEW STK_UNIDADES_PARTES AS
SELECT IdArticulo, Unidad,
       CASE WHEN Comun BETWEEN 1 AND 3037000499
             AND NOT EXISTS (SELECT 1 FROM STK_UNIDADES_ARTICULO o
                             WHERE o.IdArticulo = c.IdArticulo
                               AND (o.Numerador <= 0 OR o.Denominador <= 0
                                    OR c.Comun / o.Numerador * o.Denominador > 3037000499))
            THEN Comun / Numerador * Denominador END AS Partes
FROM (SELECT a.IdArticulo, a.Unidad, a.Numerador, a.Denominador,
             (WITH RECURSIVE multiplo (Unidad, Comun, x, y) AS (
                  SELECT Unidad, 1, 1, Numerador FROM STK_UNIDADES_ARTICULO
                  WHERE IdArticulo = a.IdArticulo
                    AND Unidad = (SELECT MIN(Unidad) FROM STK_UNIDADES_ARTICULO WHERE IdArticulo = a.IdArticulo)
                  UNION ALL
                  SELECT CASE WHEN m.y = 0 THEN s.Unidad ELSE m.Unidad END,
                         CASE WHEN m.y = 0 THEN m.Comun / m.x * u.Numerador ELSE m.Comun END,
                         CASE WHEN m.y = 0 THEN m.Comun / m.x * u.Numerador ELSE m.y END,
                         CASE WHEN m.y = 0 THEN s.Numerador ELSE m.x % m.y END
                  FROM multiplo m
                  JOIN STK_UNIDADES_ARTICULO u ON u.IdArticulo = a.IdArticulo AND u.Unidad = m.Unidad
                  LEFT JOIN STK_UNIDADES_ARTICULO s ON s.IdArticulo = a.IdArticulo
                       AND s.Unidad = (SELECT MIN(Unidad) FROM STK_UNIDADES_ARTICULO
                                       WHERE IdArticulo = a.IdArticulo AND Unidad > m.Unidad)
                  WHERE m.y IS NOT NULL AND m.Comun BETWEEN 1 AND 3037000499)
              SELECT Comun FROM multiplo WHERE y IS NULL) AS Comun
      FROM STK_UNIDADES_ARTICULO a) c;
CREATE TABLE STK_UNIDADES_ARTICULO (
    IdArticulo   varchar(25) COLLATE NOCASE NOT NULL,
    Unidad       varchar(4) COLLATE NOCASE NOT NULL,
    Numerador    integer NOT NULL,
    Denominador  integer NOT NULL,
    Partes       integer,
    PRIMARY KEY (IdArticulo, Unidad)
);

-- The kept balances: one row per key while rows are counted in it (Filas),
-- its sum exactly: whole ten-thousandths (Suma) and a share of one in
-- Partes parts (0 <= Resto < Partes: the parts a conversion leaves, Partes
-- being those of the unit of the balance, 1 where no conversion leaves
-- any). The balance (CANTIDAD, STOCK) is that sum rounded to the
-- ten-thousandth once, half away from zero, as the nearest floating value
-- (a whole number as an integer, as SQLite holds a numeric(18,4) column).
CREATE TABLE STK_SERIES_Y_LOTES_SALDOS (
    IdArticulo  varchar(25) COLLATE NOCASE NOT NULL,
    IDDEPOSITO  varchar(4) COLLATE NOCASE,
    NroLote     varchar(25) COLLATE NOCASE,
    NroSerie    varchar(25) COLLATE NOCASE,
    IdPosicion  varchar(15) COLLATE NOCASE,
    Suma        integer NOT NULL,
    Resto       integer NOT NULL,
    Partes      integer NOT NULL,
    Filas       integer NOT NULL,
    CANTIDAD    numeric(18,4) GENERATED ALWAYS AS
                ((Suma + CASE WHEN Suma >= 0 THEN 2 * Resto >= Partes ELSE 2 * Resto > Partes END) / 10000.0) STORED
);
CREATE TABLE STK_SALDOS_UNIDADES_SALDOS (
    IDARTICULO    varchar(25) COLLATE NOCASE NOT NULL,
    EQUIVALENCIA  varchar(4) COLLATE NOCASE,
    IDDEPOSITO    varchar(4) COLLATE NOCASE,
    Suma          integer NOT NULL,
    Resto         integer NOT NULL,
    Partes        integer NOT NULL,
    Filas         integer NOT NULL,
    STOCK         numeric(18,4) GENERATED ALWAYS AS
                  ((Suma + CASE WHEN Suma >= 0 THEN 2 * Resto >= Partes ELSE 2 * Resto > Partes END) / 10000.0) STORED
);

-- The rows these balances follow, overwritten by REPLACE: the row that held
-- the rowid a row is written into (Fila), as it stood, noted before the
-- write and taken out after it; the notes of a table go when the next row
-- is written into it, and a row deleted takes its note with it (with
-- recursive_triggers on, its delete triggers took it out already). Only
-- the triggers below write here.
CREATE TABLE STK_REEMPLAZADAS (
    Tabla       NOT NULL,
    Fila        NOT NULL,
    IdArticulo,
    IDDEPOSITO,
    NroLote,
    NroSerie,
    IdPosicion,
    Unidad,
    CANTIDAD
);

-- The balances of the put-away movements, kept as each movement is written,
-- in the transaction that writes it: the rows Stk_Dravelo_Sin_Asignar and
-- AC_SALDOSLAYOUT show, which would otherwise be summed again from every
-- movement on each read. Tipo 'D': a depot's stock in no position yet, per
-- article, lot (none read as '') and unit, from the receipts' and transfers'
-- movements without position; 'P': a position's balance per article, lot and
-- unit, from the transfers' positioned movements; 'I': a copy of each row of
-- AC_SALDOSINICIALES. A group's codes compare as their columns do ("L1" and
-- "l1" are one lot) and are shown as its first movement (`id`) wrote them;
-- Descripcion is the article's, as V_MA_ARTICULOS holds it.
-- Quantities are added up exactly, in whole ten-thousandths (Suma, of
-- Sumados quantities that are not NULL, over Filas movements); Saldo is
-- their sum, as the nearest floating value, SaldoPosicion the same times
-- Factor, the position's unit over the article's (AC_SALDOSDRAVELO_FACTOR),
-- to 4 decimals. Positions, lots, quantities and `id` carry no declared
-- type, as the sums and codes of the grouping these rows replace carried
-- none: a reader types them from their values. Only the triggers below
-- write here.
CREATE TABLE AC_SALDOSDRAVELO (
    Fila           integer PRIMARY KEY,
    Tipo           varchar(1) NOT NULL,
    IdDeposito     varchar(4) COLLATE NOCASE,
    IdPosicion     COLLATE NOCASE,
    IdArticulo     varchar(25) COLLATE NOCASE,
    Descripcion    varchar(100) COLLATE NOCASE,
    NroLote        COLLATE NOCASE,
    IdUnidadBase   varchar(4) COLLATE NOCASE,
    Saldo,
    SaldoPosicion,
    id,
    Filas          int,
    Suma           int,
    Sumados        int,
    Factor
);

-- Each position balance's factor from the article's base unit to the
-- position's unit: 1 for the same unit, else the article's equivalence from
-- the one to the other (times its coefficient) or back (divided by it); 0
-- without one, or for a position unknown or without unit: the position
-- cannot take the article. And the balance in the position's unit.
CREATE VIEW AC_SALDOSDRAVELO_FACTOR AS
SELECT Fila, Factor, CASE WHEN Sumados = 0 THEN NULL ELSE ROUND(Suma * Factor / 10000.0, 4) END AS SaldoPosicion
FROM (SELECT s.Fila, s.Suma, s.Sumados,
             CASE WHEN TRIM(s.IdUnidadBase) = TRIM(IFNULL(p.IdUnidad, '')) COLLATE NOCASE THEN 1
             ELSE COALESCE(
                 (SELECT MAX(e.Coeficiente) FROM S_TA_EQUIV e
                  WHERE e.IdArticulo = s.IdArticulo AND e.Coeficiente <> 0
                    AND TRIM(e.IDUNIDAD) = TRIM(s.IdUnidadBase) COLLATE NOCASE
                    AND TRIM(e.IDUNIDAD_EQUIV) = TRIM(p.IdUnidad) COLLATE NOCASE),
                 (SELECT 1.0 / MAX(e.Coeficiente) FROM S_TA_EQUIV e
                  WHERE e.IdArticulo = s.IdArticulo AND e.Coeficiente <> 0
                    AND TRIM(e.IDUNIDAD) = TRIM(p.IdUnidad) COLLATE NOCASE
                    AND TRIM(e.IDUNIDAD_EQUIV) = TRIM(s.IdUnidadBase) COLLATE NOCASE),
                 0) END AS Factor
      FROM AC_SALDOSDRAVELO s
      LEFT JOIN MA_POSICIONES p ON p.IdDeposito = s.IdDeposito AND p.IdPosicion = s.IdPosicion
      WHERE s.Tipo = 'P');

-- A movement to count into its group (Signo 1) or out of it (-1), with its
-- codes as the group takes them: without trailing blanks, and a lot without
-- position read as '' when there is none; its quantity in whole
-- ten-thousandths (Diezmil: its whole part and fraction apart, so that every
-- value a numeric(18,4) column holds counts exactly). Counted and removed at
-- once: the table is empty outside a statement.
CREATE TABLE AC_SALDOSDRAVELO_MOVIMIENTOS (
    Signo         int,
    ID,
    TC,
    IDDEPOSITO,
    IDARTICULO,
    IDPOSICION,
    NROLOTE,
    IDUNIDADBASE,
    CANTIDAD,
    ANULADO,
    Diezmil       GENERATED ALWAYS AS (CAST(CANTIDAD AS INTEGER) * 10000
                                       + CAST(ROUND((CANTIDAD - CAST(CANTIDAD AS INTEGER)) * 10000) AS INTEGER))
);

-- The rows these balances follow, overwritten by REPLACE, which SQLite
-- deletes without their delete triggers (unless the connection turned
-- recursive_triggers on): before a row is written, or moved to another
-- rowid, the row that holds that rowid (Fila) is noted here as it stood,
-- and the row written takes out what it had added once it took its place.
-- The notes of a table go when the next row is written into it, and a row
-- deleted takes its note with it. A movement is noted as it is counted,
-- an opening balance as it is stored, a position by its codes. The
-- article master and the equivalences are noted with the toolkit's stock
-- (STK_REEMPLAZADAS). Only the triggers below write here.
CREATE TABLE AC_SALDOSDRAVELO_REEMPLAZADAS (
    Tabla         NOT NULL,
    Fila          NOT NULL,
    ID,
    TC,
    IDDEPOSITO,
    IDARTICULO,
    IDPOSICION,
    NROLOTE,
    IDUNIDADBASE,
    CANTIDAD,
    ANULADO,
    Saldo,
    SaldoPosicion
);

-- A position's unit, and an article's equivalences, decide the factor of
-- its balances, and the article master its description: a change to any of
-- them has them taken again, also for a row another took the place of. A
-- position, or an article, to look at again; done and removed at once.
CREATE TABLE AC_SALDOSDRAVELO_REVISION (
    IdDeposito,
    IdPosicion,
    IdArticulo
);

-- The fills: each kept table made from the stored rows in a few statements
-- over the whole tables (grouped, not counted row by row), holding what the
-- triggers below would have made of the same rows written one by one. In a
-- new file they find no rows.
--
-- The balances of the put-away movements, grouped as the triggers group
-- them: each group shown as its first movement wrote it, its sums in
-- ten-thousandths; the copies of the opening balances after them.
INSERT INTO AC_SALDOSDRAVELO (Tipo, IdDeposito, IdPosicion, IdArticulo, Descripcion, NroLote, IdUnidadBase, id, Filas, Suma,
                              Sumados)
SELECT CASE WHEN g.IDPOSICION IS NULL THEN 'D' ELSE 'P' END, g.IDDEPOSITO, g.IDPOSICION, g.IDARTICULO,
       (SELECT a.DESCRIPCION FROM V_MA_ARTICULOS a WHERE a.IDARTICULO = g.IDARTICULO), g.NROLOTE, g.IDUNIDADBASE, g.ID,
       g.Filas, g.Suma, g.Sumados
FROM (SELECT RTRIM(IDDEPOSITO) AS IDDEPOSITO, RTRIM(IDPOSICION) AS IDPOSICION, RTRIM(IDARTICULO) AS IDARTICULO,
             CASE WHEN IDPOSICION IS NULL THEN IFNULL(RTRIM(NROLOTE), '') ELSE RTRIM(NROLOTE) END AS NROLOTE,
             RTRIM(IDUNIDADBASE) AS IDUNIDADBASE, MIN(ID) AS ID, COUNT(*) AS Filas,
             SUM(IFNULL(CAST(CANTIDAD AS INTEGER) * 10000
                        + CAST(ROUND((CANTIDAD - CAST(CANTIDAD AS INTEGER)) * 10000) AS INTEGER), 0)) AS Suma, COUNT(CANTIDAD) AS Sumados
      FROM V_MV_STOCK_DRAVELO
      WHERE ANULADO = 0 AND (RTRIM(TC) = 'TRP' COLLATE NOCASE OR (RTRIM(TC) = 'IR' COLLATE NOCASE AND IDPOSICION IS NULL))
      GROUP BY RTRIM(IDARTICULO) COLLATE NOCASE, RTRIM(IDDEPOSITO) COLLATE NOCASE, RTRIM(IDPOSICION) COLLATE NOCASE,
               CASE WHEN IDPOSICION IS NULL THEN IFNULL(RTRIM(NROLOTE), '') ELSE RTRIM(NROLOTE) END COLLATE NOCASE,
               RTRIM(IDUNIDADBASE) COLLATE NOCASE) g
ORDER BY g.ID;
UPDATE AC_SALDOSDRAVELO SET Factor = (SELECT f.Factor FROM AC_SALDOSDRAVELO_FACTOR f WHERE f.Fila = AC_SALDOSDRAVELO.Fila)
 WHERE Tipo = 'P';
UPDATE AC_SALDOSDRAVELO
   SET Saldo = CASE WHEN Sumados = 0 THEN NULL ELSE Suma / 10000.0 END,
       SaldoPosicion = CASE WHEN Sumados = 0 THEN NULL ELSE ROUND(Suma * Factor / 10000.0, 4) END;
INSERT INTO AC_SALDOSDRAVELO (Tipo, IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion)
SELECT 'I', IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion FROM AC_SALDOSINICIALES ORDER BY rowid;
-- The toolkit's: each article's units, then every opening balance and
-- movement counted into the balances it goes into, by lot and by unit, as
-- the triggers count it (a key shown as its first row wrote it; the opening
-- balances' keys before the movements'), the shares of a ten-thousandth
-- added up and carried into whole ones once per key.
INSERT INTO STK_UNIDADES_ARTICULO (IdArticulo, Unidad, Numerador, Denominador, Partes)
SELECT RTRIM(IdArticulo), Unidad, Numerador, Denominador, Denominador FROM STK_UNIDADES_EQUIVALENTES;
UPDATE STK_UNIDADES_ARTICULO
   SET Partes = (SELECT p.Partes FROM STK_UNIDADES_PARTES p
                 WHERE p.IdArticulo = STK_UNIDADES_ARTICULO.IdArticulo AND p.Unidad = STK_UNIDADES_ARTICULO.Unidad)
 WHERE IdArticulo IN (SELECT IdArticulo FROM STK_UNIDADES_ARTICULO
                      WHERE Numerador <> 1 OR Denominador NOT BETWEEN 1 AND 3037000499);
INSERT INTO STK_SERIES_Y_LOTES_SALDOS (IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, Suma, Resto, Partes, Filas)
SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, Suma + Resto / Partes, Resto % Partes, Partes, Filas
FROM (SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, SUM(Suma) AS Suma, SUM(Resto) AS Resto,
             MAX(Partes) AS Partes, COUNT(*) AS Filas, MIN(Orden) AS Orden
      FROM (SELECT Orden, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, Partes,
                   CASE WHEN Tics IS NOT NULL THEN Diezmil / Partes * Tics + Fraccion / Partes - (Fraccion % Partes < 0)
                        WHEN Conocida IS NULL THEN Diezmil ELSE CAST(ROUND(Diezmil * Razon) AS INTEGER) END AS Suma,
                   CASE WHEN Tics IS NULL THEN 0 ELSE (Fraccion % Partes + Partes) % Partes END AS Resto
            FROM (SELECT *, Diezmil % Partes * Tics AS Fraccion
                  FROM (SELECT i.rowid AS Orden, RTRIM(i.IdArticulo) AS IdArticulo, RTRIM(i.IDDEPOSITO) AS IDDEPOSITO,
                               NULLIF(RTRIM(i.NroLote), '') AS NroLote, NULLIF(RTRIM(i.NroSerie), '') AS NroSerie,
                               NULLIF(RTRIM(i.IdPosicion), '') AS IdPosicion,
                               CAST(i.CANTIDAD AS INTEGER) * 10000
                               + CAST(ROUND((i.CANTIDAD - CAST(i.CANTIDAD AS INTEGER)) * 10000) AS INTEGER) AS Diezmil,
                               IFNULL(a.Partes, 1) AS Partes, NULL AS Tics, NULL AS Conocida, NULL AS Razon
                        FROM STK_SERIES_Y_LOTES_INICIALES i
                        LEFT JOIN STK_UNIDADES_ARTICULO a ON a.IdArticulo = RTRIM(i.IdArticulo) AND a.Unidad = '    '
                        WHERE TRIM(IFNULL(i.IdArticulo, '')) <> ''
                        UNION ALL
                        SELECT 1000000000000000 + m.ID, RTRIM(m.IdArticulo), RTRIM(m.IdDeposito), NULLIF(RTRIM(m.NroLote), ''),
                               NULLIF(RTRIM(m.NroSerie), ''), NULL,
                               CAST(m.Cantidad AS INTEGER) * 10000
                               + CAST(ROUND((m.Cantidad - CAST(m.Cantidad AS INTEGER)) * 10000) AS INTEGER),
                               COALESCE(p.Partes / p.Denominador * p.Numerador,
                                        (SELECT Partes FROM STK_UNIDADES_ARTICULO
                                         WHERE IdArticulo = RTRIM(m.IdArticulo) AND Unidad = '    '), 1),
                               p.Partes, p.Unidad, p.Denominador * 1.0 / p.Numerador
                        FROM V_MV_STOCK m
                        LEFT JOIN STK_UNIDADES_ARTICULO p ON p.IdArticulo = RTRIM(m.IdArticulo)
                                                         AND p.Unidad = printf('%4s', TRIM(IFNULL(m.IdUnidad, '')))
                        WHERE TRIM(IFNULL(m.IdArticulo, '')) <> ''))
            WHERE Diezmil <> 0)
      GROUP BY IdArticulo COLLATE NOCASE, IFNULL(IDDEPOSITO, '') COLLATE NOCASE, IFNULL(NroLote, '') COLLATE NOCASE,
               IFNULL(NroSerie, '') COLLATE NOCASE, IFNULL(IdPosicion, '') COLLATE NOCASE)
ORDER BY Orden;
INSERT INTO STK_SALDOS_UNIDADES_SALDOS (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, Suma, Resto, Partes, Filas)
SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, Suma + Resto / Partes, Resto % Partes, Partes, Filas
FROM (SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, SUM(Suma) AS Suma, SUM(Resto) AS Resto, MAX(Partes) AS Partes,
             COUNT(*) AS Filas, MIN(Orden) AS Orden
      FROM (SELECT Orden, IDARTICULO, EQUIVALENCIA, IDDEPOSITO, Partes,
                   CASE WHEN Tics IS NOT NULL THEN Diezmil / Partes * Tics + Fraccion / Partes - (Fraccion % Partes < 0)
                        WHEN Conocida IS NULL THEN Diezmil ELSE CAST(ROUND(Diezmil * Razon) AS INTEGER) END AS Suma,
                   CASE WHEN Tics IS NULL THEN 0 ELSE (Fraccion % Partes + Partes) % Partes END AS Resto
            FROM (SELECT *, Diezmil % Partes * Tics AS Fraccion
                  FROM (SELECT i.rowid AS Orden, RTRIM(i.IDARTICULO) AS IDARTICULO, RTRIM(i.EQUIVALENCIA) AS EQUIVALENCIA,
                               RTRIM(i.IDDEPOSITO) AS IDDEPOSITO,
                               CAST(i.STOCK AS INTEGER) * 10000
                               + CAST(ROUND((i.STOCK - CAST(i.STOCK AS INTEGER)) * 10000) AS INTEGER) AS Diezmil,
                               IFNULL(u.Partes, 1) AS Partes, NULL AS Tics, NULL AS Conocida, NULL AS Razon
                        FROM STK_SALDOS_UNIDADES_INICIALES i
                        LEFT JOIN STK_UNIDADES_ARTICULO u ON u.IdArticulo = RTRIM(i.IDARTICULO) AND u.Unidad = RTRIM(i.EQUIVALENCIA)
                        WHERE TRIM(IFNULL(i.IDARTICULO, '')) <> ''
                        UNION ALL
                        SELECT 1000000000000000 + m.ID, RTRIM(m.IdArticulo), IFNULL(e.Unidad, m.Unidad), RTRIM(m.IdDeposito),
                               CAST(m.Cantidad AS INTEGER) * 10000
                               + CAST(ROUND((m.Cantidad - CAST(m.Cantidad AS INTEGER)) * 10000) AS INTEGER),
                               IFNULL(e.Partes, 1), p.Partes, p.Unidad,
                               e.Numerador * 1.0 / e.Denominador * p.Denominador / p.Numerador
                        FROM (SELECT ID, IdArticulo, IdDeposito, Cantidad, printf('%4s', TRIM(IFNULL(IdUnidad, ''))) AS Unidad
                              FROM V_MV_STOCK WHERE TRIM(IFNULL(IdArticulo, '')) <> '') m
                        LEFT JOIN STK_UNIDADES_ARTICULO p ON p.IdArticulo = RTRIM(m.IdArticulo) AND p.Unidad = m.Unidad
                        LEFT JOIN STK_UNIDADES_ARTICULO e ON e.IdArticulo = p.IdArticulo AND e.Unidad <> '    '
                        WHERE IFNULL(e.Unidad, m.Unidad) <> '    '))
            WHERE Diezmil <> 0)
      GROUP BY IDARTICULO COLLATE NOCASE, IFNULL(EQUIVALENCIA, '') COLLATE NOCASE, IFNULL(IDDEPOSITO, '') COLLATE NOCASE)
ORDER BY Orden;
-- The kept balances' keys.
CREATE UNIQUE INDEX IX_STK_SERIES_Y_LOTES_SALDOS_Clave ON STK_SERIES_Y_LOTES_SALDOS (IdArticulo,
    IFNULL(IDDEPOSITO, '') COLLATE NOCASE, IFNULL(NroLote, '') COLLATE NOCASE, IFNULL(NroSerie, '') COLLATE NOCASE,
    IFNULL(IdPosicion, '') COLLATE NOCASE);
CREATE UNIQUE INDEX IX_STK_SALDOS_UNIDADES_SALDOS_Clave ON STK_SALDOS_UNIDADES_SALDOS (IDARTICULO,
    IFNULL(EQUIVALENCIA, '') COLLATE NOCASE, IFNULL(IDDEPOSITO, '') COLLATE NOCASE);
-- A group by its codes (a position's have a position, a depot's none), and
-- an article's groups; a look-up names Tipo <> 'I' to be served here.
CREATE UNIQUE INDEX IX_AC_SALDOSDRAVELO_Grupo ON AC_SALDOSDRAVELO (IdArticulo, IdDeposito, IdPosicion, NroLote, IdUnidadBase)
    WHERE Tipo <> 'I';
-- The lines in no position with stock, by id: the start-up form's grid
-- counts them and chooses a page's keys here, without reading the table;
-- then it reads the page's lines by their keys.
CREATE INDEX IX_AC_SALDOSDRAVELO_Lineas ON AC_SALDOSDRAVELO (id, IdDeposito, Saldo, Tipo) WHERE Tipo = 'D' AND Saldo > 0;
CREATE INDEX IX_AC_SALDOSDRAVELO_Linea ON AC_SALDOSDRAVELO (id) WHERE Tipo = 'D';
-- A position's balances: the position dialog adds them up, the proposal
-- joins them.
CREATE INDEX IX_AC_SALDOSDRAVELO_Posicion ON AC_SALDOSDRAVELO (IdPosicion, IdDeposito, SaldoPosicion, Tipo, Saldo)
    WHERE IdPosicion IS NOT NULL;
-- The copies of the opening balances, found by what they hold.
CREATE INDEX IX_AC_SALDOSDRAVELO_Inicial ON AC_SALDOSDRAVELO (IdArticulo COLLATE BINARY, IdPosicion COLLATE BINARY)
    WHERE Tipo = 'I';

-- A kept balance whose rows are all counted out is gone.
CREATE TRIGGER STK_SERIES_Y_LOTES_SALDOS_Cero AFTER UPDATE OF Filas ON STK_SERIES_Y_LOTES_SALDOS
WHEN NEW.Filas = 0
BEGIN
    DELETE FROM STK_SERIES_Y_LOTES_SALDOS WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER STK_SALDOS_UNIDADES_SALDOS_Cero AFTER UPDATE OF Filas ON STK_SALDOS_UNIDADES_SALDOS
WHEN NEW.Filas = 0
BEGIN
    DELETE FROM STK_SALDOS_UNIDADES_SALDOS WHERE rowid = NEW.rowid;
END;

-- What the voucher rules read; a row inserted here is an opening balance.
CREATE VIEW STK_SERIES_Y_LOTES AS
SELECT IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES_SALDOS WHERE CANTIDAD <> 0;
CREATE TRIGGER STK_SERIES_Y_LOTES_Inicial INSTEAD OF INSERT ON STK_SERIES_Y_LOTES
BEGIN
    INSERT INTO STK_SERIES_Y_LOTES_INICIALES (IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD)
    VALUES (NEW.IdArticulo, NEW.IDDEPOSITO, NEW.NroLote, NEW.NroSerie, NEW.IdPosicion, NEW.CANTIDAD);
END;
CREATE VIEW STK_SALDOS_UNIDADES AS
SELECT IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES_SALDOS WHERE STOCK <> 0;
CREATE TRIGGER STK_SALDOS_UNIDADES_Inicial INSTEAD OF INSERT ON STK_SALDOS_UNIDADES
BEGIN
    INSERT INTO STK_SALDOS_UNIDADES_INICIALES (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK)
    VALUES (NEW.IDARTICULO, NEW.EQUIVALENCIA, NEW.IDDEPOSITO, NEW.STOCK);
END;

-- A row counted into a kept balance (Signo 1) or out of it (-1), inserted
-- here; nothing is stored in these views. An opening balance is whole
-- ten-thousandths of the balance's own unit, in a row of that unit's parts.
CREATE VIEW STK_CAMBIO_LOTES AS
SELECT 1 AS Signo, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES_INICIALES WHERE 0;
CREATE TRIGGER STK_CAMBIO_LOTES_Suma INSTEAD OF INSERT ON STK_CAMBIO_LOTES
WHEN TRIM(IFNULL(NEW.IdArticulo, '')) <> ''
BEGIN
    INSERT INTO STK_SERIES_Y_LOTES_SALDOS (IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, Suma, Resto, Partes, Filas)
    SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IDDEPOSITO), NULLIF(RTRIM(NEW.NroLote), ''), NULLIF(RTRIM(NEW.NroSerie), ''),
           NULLIF(RTRIM(NEW.IdPosicion), ''), NEW.Signo * Diezmil, 0,
           IFNULL((SELECT Partes FROM STK_UNIDADES_ARTICULO WHERE IdArticulo = RTRIM(NEW.IdArticulo) AND Unidad = '    '), 1),
           NEW.Signo
    FROM (SELECT CAST(NEW.CANTIDAD AS INTEGER) * 10000
                 + CAST(ROUND((NEW.CANTIDAD - CAST(NEW.CANTIDAD AS INTEGER)) * 10000) AS INTEGER) AS Diezmil)
    WHERE Diezmil <> 0
    ON CONFLICT (IdArticulo, IFNULL(IDDEPOSITO, '') COLLATE NOCASE, IFNULL(NroLote, '') COLLATE NOCASE,
                 IFNULL(NroSerie, '') COLLATE NOCASE, IFNULL(IdPosicion, '') COLLATE NOCASE)
    DO UPDATE SET Suma = Suma + excluded.Suma, Filas = Filas + excluded.Filas;
END;
CREATE VIEW STK_CAMBIO_UNIDADES AS
SELECT 1 AS Signo, IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES_INICIALES WHERE 0;
CREATE TRIGGER STK_CAMBIO_UNIDADES_Suma INSTEAD OF INSERT ON STK_CAMBIO_UNIDADES
WHEN TRIM(IFNULL(NEW.IDARTICULO, '')) <> ''
BEGIN
    INSERT INTO STK_SALDOS_UNIDADES_SALDOS (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, Suma, Resto, Partes, Filas)
    SELECT RTRIM(NEW.IDARTICULO), RTRIM(NEW.EQUIVALENCIA), RTRIM(NEW.IDDEPOSITO), NEW.Signo * Diezmil, 0,
           IFNULL((SELECT Partes FROM STK_UNIDADES_ARTICULO
                   WHERE IdArticulo = RTRIM(NEW.IDARTICULO) AND Unidad = RTRIM(NEW.EQUIVALENCIA)), 1),
           NEW.Signo
    FROM (SELECT CAST(NEW.STOCK AS INTEGER) * 10000
                 + CAST(ROUND((NEW.STOCK - CAST(NEW.STOCK AS INTEGER)) * 10000) AS INTEGER) AS Diezmil)
    WHERE Diezmil <> 0
    ON CONFLICT (IDARTICULO, IFNULL(EQUIVALENCIA, '') COLLATE NOCASE, IFNULL(IDDEPOSITO, '') COLLATE NOCASE)
    DO UPDATE SET Suma = Suma + excluded.Suma, Filas = Filas + excluded.Filas;
END;

-- A movement: by lot in the article's own unit; by unit in each unit the
-- article is counted in. A movement in a unit the article has no
-- equivalence for, or of an article without a unit, counts as it is: by
-- lot, and by unit in that unit alone. Its quantity in ten-thousandths
-- (Diezmil) goes into a balance times its unit's parts (Tics) over those
-- of the balance's unit (Partes): whole ten-thousandths and a share of one
-- in Partes parts, worked out without a product past an integer (Diezmil
-- is Partes * q + r: Tics * q whole, and r * Tics over Partes, Fraccion).
-- An article without parts converts each movement by the ratio of the
-- fractions and rounds it to the ten-thousandth. Written straight into the
-- kept tables, two statements: this is the work every movement written pays
-- (OFFSET 0 has SQLite work out the quantity and the parts once, rather
-- than copy their expressions into every place that uses them).
CREATE VIEW STK_CAMBIO_MOVIMIENTO AS
SELECT 1 AS Signo, IdArticulo, IdDeposito, NroLote, NroSerie, IdUnidad, Cantidad FROM V_MV_STOCK WHERE 0;
CREATE TRIGGER STK_CAMBIO_MOVIMIENTO_Suma INSTEAD OF INSERT ON STK_CAMBIO_MOVIMIENTO
WHEN TRIM(IFNULL(NEW.IdArticulo, '')) <> ''
BEGIN
    INSERT INTO STK_SERIES_Y_LOTES_SALDOS (IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, Suma, Resto, Partes, Filas)
    SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IdDeposito), NULLIF(RTRIM(NEW.NroLote), ''), NULLIF(RTRIM(NEW.NroSerie), ''), NULL,
           CASE WHEN Tics IS NOT NULL THEN Diezmil / Partes * Tics + Fraccion / Partes - (Fraccion % Partes < 0)
                WHEN Conocida IS NULL THEN Diezmil ELSE CAST(ROUND(Diezmil * Razon) AS INTEGER) END,
           CASE WHEN Tics IS NULL THEN 0 ELSE (Fraccion % Partes + Partes) % Partes END, Partes, NEW.Signo
    FROM (SELECT *, Diezmil % Partes * Tics AS Fraccion
          FROM (SELECT NEW.Signo * (CAST(NEW.Cantidad AS INTEGER) * 10000
                                    + CAST(ROUND((NEW.Cantidad - CAST(NEW.Cantidad AS INTEGER)) * 10000) AS INTEGER)) AS Diezmil,
                       COALESCE(p.Partes / p.Denominador * p.Numerador,
                                (SELECT Partes FROM STK_UNIDADES_ARTICULO
                                 WHERE IdArticulo = RTRIM(NEW.IdArticulo) AND Unidad = '    '), 1) AS Partes,
                       p.Partes AS Tics, p.Unidad AS Conocida, p.Denominador * 1.0 / p.Numerador AS Razon
                FROM (SELECT printf('%4s', TRIM(IFNULL(NEW.IdUnidad, ''))) AS Unidad) x
                LEFT JOIN STK_UNIDADES_ARTICULO p ON p.IdArticulo = RTRIM(NEW.IdArticulo) AND p.Unidad = x.Unidad
                LIMIT -1 OFFSET 0))
    WHERE Diezmil <> 0
    ON CONFLICT (IdArticulo, IFNULL(IDDEPOSITO, '') COLLATE NOCASE, IFNULL(NroLote, '') COLLATE NOCASE,
                 IFNULL(NroSerie, '') COLLATE NOCASE, IFNULL(IdPosicion, '') COLLATE NOCASE)
    DO UPDATE SET Suma = Suma + excluded.Suma + (Resto + excluded.Resto) / Partes, Resto = (Resto + excluded.Resto) % Partes,
                  Filas = Filas + excluded.Filas;
    INSERT INTO STK_SALDOS_UNIDADES_SALDOS (IDARTICULO, EQUIVALENCIA, IDDEPOSITO, Suma, Resto, Partes, Filas)
    SELECT RTRIM(NEW.IdArticulo), Unidad, RTRIM(NEW.IdDeposito),
           CASE WHEN Tics IS NOT NULL THEN Diezmil / Partes * Tics + Fraccion / Partes - (Fraccion % Partes < 0)
                WHEN Conocida IS NULL THEN Diezmil ELSE CAST(ROUND(Diezmil * Razon) AS INTEGER) END,
           CASE WHEN Tics IS NULL THEN 0 ELSE (Fraccion % Partes + Partes) % Partes END, Partes, NEW.Signo
    FROM (SELECT *, Diezmil % Partes * Tics AS Fraccion
          FROM (SELECT IFNULL(e.Unidad, x.Unidad) AS Unidad,
                       NEW.Signo * (CAST(NEW.Cantidad AS INTEGER) * 10000
                                    + CAST(ROUND((NEW.Cantidad - CAST(NEW.Cantidad AS INTEGER)) * 10000) AS INTEGER)) AS Diezmil,
                       IFNULL(e.Partes, 1) AS Partes, p.Partes AS Tics,
                       p.Unidad AS Conocida, e.Numerador * 1.0 / e.Denominador * p.Denominador / p.Numerador AS Razon
                FROM (SELECT printf('%4s', TRIM(IFNULL(NEW.IdUnidad, ''))) AS Unidad) x
                LEFT JOIN STK_UNIDADES_ARTICULO p ON p.IdArticulo = RTRIM(NEW.IdArticulo) AND p.Unidad = x.Unidad
                LEFT JOIN STK_UNIDADES_ARTICULO e ON e.IdArticulo = p.IdArticulo AND e.Unidad <> '    '
                LIMIT -1 OFFSET 0))
    WHERE Unidad <> '    ' AND Diezmil <> 0
    ON CONFLICT (IDARTICULO, IFNULL(EQUIVALENCIA, '') COLLATE NOCASE, IFNULL(IDDEPOSITO, '') COLLATE NOCASE)
    DO UPDATE SET Suma = Suma + excluded.Suma + (Resto + excluded.Resto) / Partes, Resto = (Resto + excluded.Resto) % Partes,
                  Filas = Filas + excluded.Filas;
END;

-- Every change to a row of opening balances or to a movement takes out what
-- it added as the row stood and adds what it adds as it stands.
CREATE TRIGGER STK_SERIES_Y_LOTES_INICIALES_Nota BEFORE INSERT ON STK_SERIES_Y_LOTES_INICIALES
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'L';
    INSERT INTO STK_REEMPLAZADAS SELECT 'L', rowid, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, NULL, CANTIDAD
    FROM STK_SERIES_Y_LOTES_INICIALES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER STK_SERIES_Y_LOTES_INICIALES_NotaMovida BEFORE UPDATE ON STK_SERIES_Y_LOTES_INICIALES
WHEN NEW.rowid IS NOT OLD.rowid
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'L';
    INSERT INTO STK_REEMPLAZADAS SELECT 'L', rowid, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, NULL, CANTIDAD
    FROM STK_SERIES_Y_LOTES_INICIALES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER STK_SERIES_Y_LOTES_INICIALES_Entra AFTER INSERT ON STK_SERIES_Y_LOTES_INICIALES
BEGIN
    INSERT INTO STK_CAMBIO_LOTES SELECT -1, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD
    FROM STK_REEMPLAZADAS WHERE Tabla = 'L' AND Fila = NEW.rowid;
    INSERT INTO STK_CAMBIO_LOTES VALUES (1, NEW.IdArticulo, NEW.IDDEPOSITO, NEW.NroLote, NEW.NroSerie, NEW.IdPosicion, NEW.CANTIDAD);
END;
CREATE TRIGGER STK_SERIES_Y_LOTES_INICIALES_Sale AFTER DELETE ON STK_SERIES_Y_LOTES_INICIALES
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'L' AND Fila = OLD.rowid;
    INSERT INTO STK_CAMBIO_LOTES VALUES (-1, OLD.IdArticulo, OLD.IDDEPOSITO, OLD.NroLote, OLD.NroSerie, OLD.IdPosicion, OLD.CANTIDAD);
END;
CREATE TRIGGER STK_SERIES_Y_LOTES_INICIALES_Cambia AFTER UPDATE ON STK_SERIES_Y_LOTES_INICIALES
BEGIN
    INSERT INTO STK_CAMBIO_LOTES SELECT -1, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD
    FROM STK_REEMPLAZADAS WHERE Tabla = 'L' AND Fila = NEW.rowid AND NEW.rowid IS NOT OLD.rowid;
    INSERT INTO STK_CAMBIO_LOTES VALUES (-1, OLD.IdArticulo, OLD.IDDEPOSITO, OLD.NroLote, OLD.NroSerie, OLD.IdPosicion, OLD.CANTIDAD);
    INSERT INTO STK_CAMBIO_LOTES VALUES (1, NEW.IdArticulo, NEW.IDDEPOSITO, NEW.NroLote, NEW.NroSerie, NEW.IdPosicion, NEW.CANTIDAD);
END;
CREATE TRIGGER STK_SALDOS_UNIDADES_INICIALES_Nota BEFORE INSERT ON STK_SALDOS_UNIDADES_INICIALES
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'U';
    INSERT INTO STK_REEMPLAZADAS SELECT 'U', rowid, IDARTICULO, IDDEPOSITO, NULL, NULL, NULL, EQUIVALENCIA, STOCK
    FROM STK_SALDOS_UNIDADES_INICIALES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER STK_SALDOS_UNIDADES_INICIALES_NotaMovida BEFORE UPDATE ON STK_SALDOS_UNIDADES_INICIALES
WHEN NEW.rowid IS NOT OLD.rowid
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'U';
    INSERT INTO STK_REEMPLAZADAS SELECT 'U', rowid, IDARTICULO, IDDEPOSITO, NULL, NULL, NULL, EQUIVALENCIA, STOCK
    FROM STK_SALDOS_UNIDADES_INICIALES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER STK_SALDOS_UNIDADES_INICIALES_Entra AFTER INSERT ON STK_SALDOS_UNIDADES_INICIALES
BEGIN
    INSERT INTO STK_CAMBIO_UNIDADES SELECT -1, IdArticulo, Unidad, IDDEPOSITO, CANTIDAD
    FROM STK_REEMPLAZADAS WHERE Tabla = 'U' AND Fila = NEW.rowid;
    INSERT INTO STK_CAMBIO_UNIDADES VALUES (1, NEW.IDARTICULO, NEW.EQUIVALENCIA, NEW.IDDEPOSITO, NEW.STOCK);
END;
CREATE TRIGGER STK_SALDOS_UNIDADES_INICIALES_Sale AFTER DELETE ON STK_SALDOS_UNIDADES_INICIALES
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'U' AND Fila = OLD.rowid;
    INSERT INTO STK_CAMBIO_UNIDADES VALUES (-1, OLD.IDARTICULO, OLD.EQUIVALENCIA, OLD.IDDEPOSITO, OLD.STOCK);
END;
CREATE TRIGGER STK_SALDOS_UNIDADES_INICIALES_Cambia AFTER UPDATE ON STK_SALDOS_UNIDADES_INICIALES
BEGIN
    INSERT INTO STK_CAMBIO_UNIDADES SELECT -1, IdArticulo, Unidad, IDDEPOSITO, CANTIDAD
    FROM STK_REEMPLAZADAS WHERE Tabla = 'U' AND Fila = NEW.rowid AND NEW.rowid IS NOT OLD.rowid;
    INSERT INTO STK_CAMBIO_UNIDADES VALUES (-1, OLD.IDARTICULO, OLD.EQUIVALENCIA, OLD.IDDEPOSITO, OLD.STOCK);
    INSERT INTO STK_CAMBIO_UNIDADES VALUES (1, NEW.IDARTICULO, NEW.EQUIVALENCIA, NEW.IDDEPOSITO, NEW.STOCK);
END;
CREATE TRIGGER V_MV_STOCK_Nota BEFORE INSERT ON V_MV_STOCK
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'M';
    INSERT INTO STK_REEMPLAZADAS SELECT 'M', ID, IdArticulo, IdDeposito, NroLote, NroSerie, NULL, IdUnidad, Cantidad
    FROM V_MV_STOCK WHERE ID = NEW.ID;
END;
CREATE TRIGGER V_MV_STOCK_NotaMovida BEFORE UPDATE ON V_MV_STOCK
WHEN NEW.ID IS NOT OLD.ID
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'M';
    INSERT INTO STK_REEMPLAZADAS SELECT 'M', ID, IdArticulo, IdDeposito, NroLote, NroSerie, NULL, IdUnidad, Cantidad
    FROM V_MV_STOCK WHERE ID = NEW.ID;
END;
CREATE TRIGGER V_MV_STOCK_Entra AFTER INSERT ON V_MV_STOCK
BEGIN
    INSERT INTO STK_CAMBIO_MOVIMIENTO SELECT -1, IdArticulo, IDDEPOSITO, NroLote, NroSerie, Unidad, CANTIDAD
    FROM STK_REEMPLAZADAS WHERE Tabla = 'M' AND Fila = NEW.ID;
    INSERT INTO STK_CAMBIO_MOVIMIENTO VALUES (1, NEW.IdArticulo, NEW.IdDeposito, NEW.NroLote, NEW.NroSerie, NEW.IdUnidad, NEW.Cantidad);
END;
CREATE TRIGGER V_MV_STOCK_Sale AFTER DELETE ON V_MV_STOCK
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'M' AND Fila = OLD.ID;
    INSERT INTO STK_CAMBIO_MOVIMIENTO VALUES (-1, OLD.IdArticulo, OLD.IdDeposito, OLD.NroLote, OLD.NroSerie, OLD.IdUnidad, OLD.Cantidad);
END;
CREATE TRIGGER V_MV_STOCK_Cambia AFTER UPDATE OF IdArticulo, IdDeposito, NroLote, NroSerie, IdUnidad, Cantidad ON V_MV_STOCK
BEGIN
    INSERT INTO STK_CAMBIO_MOVIMIENTO VALUES (-1, OLD.IdArticulo, OLD.IdDeposito, OLD.NroLote, OLD.NroSerie, OLD.IdUnidad, OLD.Cantidad);
    INSERT INTO STK_CAMBIO_MOVIMIENTO VALUES (1, NEW.IdArticulo, NEW.IdDeposito, NEW.NroLote, NEW.NroSerie, NEW.IdUnidad, NEW.Cantidad);
END;
CREATE TRIGGER V_MV_STOCK_Movida AFTER UPDATE ON V_MV_STOCK
WHEN NEW.ID IS NOT OLD.ID
BEGIN
    INSERT INTO STK_CAMBIO_MOVIMIENTO SELECT -1, IdArticulo, IDDEPOSITO, NroLote, NroSerie, Unidad, CANTIDAD
    FROM STK_REEMPLAZADAS WHERE Tabla = 'M' AND Fila = NEW.ID;
END;

-- An article counted again from its opening balances and its movements,
-- its units read again first: what a change to its unit or to one of its
-- equivalences moves. An insert here is the count; nothing is stored.
CREATE VIEW STK_RECUENTO AS SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE 0;
CREATE TRIGGER STK_RECUENTO_Articulo INSTEAD OF INSERT ON STK_RECUENTO
BEGIN
    DELETE FROM STK_UNIDADES_ARTICULO WHERE IdArticulo = RTRIM(NEW.IDARTICULO);
    INSERT INTO STK_UNIDADES_ARTICULO (IdArticulo, Unidad, Numerador, Denominador, Partes)
    SELECT RTRIM(IdArticulo), Unidad, Numerador, Denominador, Denominador FROM STK_UNIDADES_EQUIVALENTES
    WHERE IdArticulo = RTRIM(NEW.IDARTICULO);
    UPDATE STK_UNIDADES_ARTICULO
       SET Partes = (SELECT p.Partes FROM STK_UNIDADES_PARTES p
                     WHERE p.IdArticulo = STK_UNIDADES_ARTICULO.IdArticulo AND p.Unidad = STK_UNIDADES_ARTICULO.Unidad)
     WHERE IdArticulo = RTRIM(NEW.IDARTICULO)
       AND EXISTS (SELECT 1 FROM STK_UNIDADES_ARTICULO o
                   WHERE o.IdArticulo = STK_UNIDADES_ARTICULO.IdArticulo
                     AND (o.Numerador <> 1 OR o.Denominador NOT BETWEEN 1 AND 3037000499));
    DELETE FROM STK_SERIES_Y_LOTES_SALDOS WHERE IdArticulo = RTRIM(NEW.IDARTICULO);
    DELETE FROM STK_SALDOS_UNIDADES_SALDOS WHERE IDARTICULO = RTRIM(NEW.IDARTICULO);
    INSERT INTO STK_CAMBIO_LOTES (Signo, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD)
    SELECT 1, IdArticulo, IDDEPOSITO, NroLote, NroSerie, IdPosicion, CANTIDAD FROM STK_SERIES_Y_LOTES_INICIALES
    WHERE RTRIM(IdArticulo) = RTRIM(NEW.IDARTICULO) COLLATE NOCASE ORDER BY rowid;
    INSERT INTO STK_CAMBIO_UNIDADES (Signo, IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK)
    SELECT 1, IDARTICULO, EQUIVALENCIA, IDDEPOSITO, STOCK FROM STK_SALDOS_UNIDADES_INICIALES
    WHERE RTRIM(IDARTICULO) = RTRIM(NEW.IDARTICULO) COLLATE NOCASE ORDER BY rowid;
    INSERT INTO STK_CAMBIO_MOVIMIENTO (Signo, IdArticulo, IdDeposito, NroLote, NroSerie, IdUnidad, Cantidad)
    SELECT 1, IdArticulo, IdDeposito, NroLote, NroSerie, IdUnidad, Cantidad FROM V_MV_STOCK
    WHERE RTRIM(IdArticulo) = RTRIM(NEW.IDARTICULO) COLLATE NOCASE ORDER BY ID;
END;
-- The article master and the equivalences: a row overwritten by REPLACE
-- through its rowid is noted as the movements' are, and its article counted
-- again once the row that took its place is written.
CREATE TRIGGER V_MA_ARTICULOS_StockNota BEFORE INSERT ON V_MA_ARTICULOS
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'A';
    INSERT INTO STK_REEMPLAZADAS (Tabla, Fila, IdArticulo) SELECT 'A', ID, IDARTICULO FROM V_MA_ARTICULOS WHERE ID = NEW.ID;
END;
CREATE TRIGGER V_MA_ARTICULOS_StockNotaMovida BEFORE UPDATE ON V_MA_ARTICULOS
WHEN NEW.ID IS NOT OLD.ID
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'A';
    INSERT INTO STK_REEMPLAZADAS (Tabla, Fila, IdArticulo) SELECT 'A', ID, IDARTICULO FROM V_MA_ARTICULOS WHERE ID = NEW.ID;
END;
CREATE TRIGGER V_MA_ARTICULOS_Stock AFTER INSERT ON V_MA_ARTICULOS
BEGIN
    INSERT INTO STK_RECUENTO SELECT IdArticulo FROM STK_REEMPLAZADAS WHERE Tabla = 'A' AND Fila = NEW.ID;
    INSERT INTO STK_RECUENTO VALUES (NEW.IDARTICULO);
END;
CREATE TRIGGER V_MA_ARTICULOS_StockCambiado AFTER UPDATE OF IDARTICULO, IDUNIDAD ON V_MA_ARTICULOS
BEGIN
    INSERT INTO STK_RECUENTO VALUES (OLD.IDARTICULO);
    INSERT INTO STK_RECUENTO SELECT NEW.IDARTICULO WHERE RTRIM(NEW.IDARTICULO) IS NOT RTRIM(OLD.IDARTICULO) COLLATE NOCASE;
END;
CREATE TRIGGER V_MA_ARTICULOS_StockMovido AFTER UPDATE ON V_MA_ARTICULOS
WHEN NEW.ID IS NOT OLD.ID
BEGIN
    INSERT INTO STK_RECUENTO SELECT IdArticulo FROM STK_REEMPLAZADAS WHERE Tabla = 'A' AND Fila = NEW.ID;
END;
CREATE TRIGGER V_MA_ARTICULOS_StockBorrado AFTER DELETE ON V_MA_ARTICULOS
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'A' AND Fila = OLD.ID;
    INSERT INTO STK_RECUENTO VALUES (OLD.IDARTICULO);
END;
CREATE TRIGGER S_TA_EQUIV_StockNota BEFORE INSERT ON S_TA_EQUIV
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'E';
    INSERT INTO STK_REEMPLAZADAS (Tabla, Fila, IdArticulo) SELECT 'E', rowid, IdArticulo FROM S_TA_EQUIV WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER S_TA_EQUIV_StockNotaMovida BEFORE UPDATE ON S_TA_EQUIV
WHEN NEW.rowid IS NOT OLD.rowid
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'E';
    INSERT INTO STK_REEMPLAZADAS (Tabla, Fila, IdArticulo) SELECT 'E', rowid, IdArticulo FROM S_TA_EQUIV WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER S_TA_EQUIV_Stock AFTER INSERT ON S_TA_EQUIV
BEGIN
    INSERT INTO STK_RECUENTO SELECT IdArticulo FROM STK_REEMPLAZADAS WHERE Tabla = 'E' AND Fila = NEW.rowid;
    INSERT INTO STK_RECUENTO VALUES (NEW.IdArticulo);
END;
CREATE TRIGGER S_TA_EQUIV_StockCambiado AFTER UPDATE ON S_TA_EQUIV
BEGIN
    INSERT INTO STK_RECUENTO SELECT IdArticulo FROM STK_REEMPLAZADAS
     WHERE Tabla = 'E' AND Fila = NEW.rowid AND NEW.rowid IS NOT OLD.rowid;
    INSERT INTO STK_RECUENTO VALUES (OLD.IdArticulo);
    INSERT INTO STK_RECUENTO SELECT NEW.IdArticulo WHERE RTRIM(NEW.IdArticulo) IS NOT RTRIM(OLD.IdArticulo) COLLATE NOCASE;
END;
CREATE TRIGGER S_TA_EQUIV_StockBorrado AFTER DELETE ON S_TA_EQUIV
BEGIN
    DELETE FROM STK_REEMPLAZADAS WHERE Tabla = 'E' AND Fila = OLD.rowid;
    INSERT INTO STK_RECUENTO VALUES (OLD.IdArticulo);
END;
-- Only a receipt's movement without position, and any movement of a
-- transfer, not annulled, counts.
CREATE TRIGGER AC_SALDOSDRAVELO_MOVIMIENTOS_Cuenta AFTER INSERT ON AC_SALDOSDRAVELO_MOVIMIENTOS
WHEN NEW.ANULADO = 0 AND (NEW.TC = 'TRP' COLLATE NOCASE OR (NEW.TC = 'IR' COLLATE NOCASE AND NEW.IDPOSICION IS NULL))
BEGIN
    -- Into or out of its group; a movement older than the group's first
    -- becomes its first.
    UPDATE AC_SALDOSDRAVELO
       SET Filas = Filas + NEW.Signo,
           Suma = Suma + NEW.Signo * IFNULL(NEW.Diezmil, 0),
           Sumados = Sumados + NEW.Signo * (NEW.CANTIDAD IS NOT NULL),
           id = CASE WHEN NEW.Signo = 1 AND NEW.ID < id THEN NEW.ID ELSE id END,
           IdDeposito = CASE WHEN NEW.Signo = 1 AND NEW.ID < id THEN NEW.IDDEPOSITO ELSE IdDeposito END,
           IdArticulo = CASE WHEN NEW.Signo = 1 AND NEW.ID < id THEN NEW.IDARTICULO ELSE IdArticulo END,
           IdPosicion = CASE WHEN NEW.Signo = 1 AND NEW.ID < id THEN NEW.IDPOSICION ELSE IdPosicion END,
           NroLote = CASE WHEN NEW.Signo = 1 AND NEW.ID < id THEN NEW.NROLOTE ELSE NroLote END,
           IdUnidadBase = CASE WHEN NEW.Signo = 1 AND NEW.ID < id THEN NEW.IDUNIDADBASE ELSE IdUnidadBase END
     WHERE Tipo <> 'I' AND IdDeposito IS NEW.IDDEPOSITO AND IdArticulo IS NEW.IDARTICULO
       AND IdPosicion IS NEW.IDPOSICION AND NroLote IS NEW.NROLOTE AND IdUnidadBase IS NEW.IDUNIDADBASE;
    -- The first movement of a group.
    INSERT INTO AC_SALDOSDRAVELO (Tipo, IdDeposito, IdArticulo, Descripcion, IdPosicion, NroLote, IdUnidadBase, id, Filas,
                                  Suma, Sumados)
    SELECT CASE WHEN NEW.IDPOSICION IS NULL THEN 'D' ELSE 'P' END, NEW.IDDEPOSITO, NEW.IDARTICULO,
           (SELECT a.DESCRIPCION FROM V_MA_ARTICULOS a WHERE a.IDARTICULO = NEW.IDARTICULO), NEW.IDPOSICION,
           NEW.NROLOTE, NEW.IDUNIDADBASE, NEW.ID, 1, IFNULL(NEW.Diezmil, 0),
           NEW.CANTIDAD IS NOT NULL
    WHERE NEW.Signo = 1
      AND NOT EXISTS (SELECT 1 FROM AC_SALDOSDRAVELO
                      WHERE Tipo <> 'I' AND IdDeposito IS NEW.IDDEPOSITO AND IdArticulo IS NEW.IDARTICULO
                        AND IdPosicion IS NEW.IDPOSICION AND NroLote IS NEW.NROLOTE
                        AND IdUnidadBase IS NEW.IDUNIDADBASE);
    UPDATE AC_SALDOSDRAVELO
       SET Factor = (SELECT f.Factor FROM AC_SALDOSDRAVELO_FACTOR f WHERE f.Fila = AC_SALDOSDRAVELO.Fila)
     WHERE Tipo <> 'I' AND IdDeposito IS NEW.IDDEPOSITO AND IdArticulo IS NEW.IDARTICULO
       AND IdPosicion IS NEW.IDPOSICION AND NroLote IS NEW.NROLOTE AND IdUnidadBase IS NEW.IDUNIDADBASE
       AND Tipo = 'P' AND Factor IS NULL;
    -- A group without movements is gone.
    DELETE FROM AC_SALDOSDRAVELO
     WHERE Tipo <> 'I' AND IdDeposito IS NEW.IDDEPOSITO AND IdArticulo IS NEW.IDARTICULO
       AND IdPosicion IS NEW.IDPOSICION AND NroLote IS NEW.NROLOTE AND IdUnidadBase IS NEW.IDUNIDADBASE
       AND Filas = 0;
    -- A group that lost its first movement is shown as its next one wrote it.
    UPDATE AC_SALDOSDRAVELO
       SET (id, IdDeposito, IdArticulo, IdPosicion, NroLote, IdUnidadBase) =
           (SELECT m.ID, m.IDDEPOSITO, m.IDARTICULO, m.IDPOSICION,
                   CASE WHEN m.IDPOSICION IS NULL THEN IFNULL(m.NROLOTE, '') ELSE m.NROLOTE END, m.IDUNIDADBASE
            FROM V_MV_STOCK_DRAVELO m
            WHERE m.IDDEPOSITO IS AC_SALDOSDRAVELO.IdDeposito AND m.IDARTICULO IS AC_SALDOSDRAVELO.IdArticulo
              AND m.IDPOSICION IS AC_SALDOSDRAVELO.IdPosicion AND m.IDUNIDADBASE IS AC_SALDOSDRAVELO.IdUnidadBase
              AND CASE WHEN m.IDPOSICION IS NULL THEN IFNULL(m.NROLOTE, '') ELSE m.NROLOTE END
                  IS AC_SALDOSDRAVELO.NroLote COLLATE NOCASE
              AND m.ANULADO = 0 AND (m.TC = 'TRP' OR (m.TC = 'IR' AND m.IDPOSICION IS NULL))
            ORDER BY m.ID LIMIT 1)
     WHERE Tipo <> 'I' AND IdDeposito IS NEW.IDDEPOSITO AND IdArticulo IS NEW.IDARTICULO
       AND IdPosicion IS NEW.IDPOSICION AND NroLote IS NEW.NROLOTE AND IdUnidadBase IS NEW.IDUNIDADBASE
       AND NEW.Signo = -1 AND id = NEW.ID;
    UPDATE AC_SALDOSDRAVELO
       SET Saldo = CASE WHEN Sumados = 0 THEN NULL ELSE Suma / 10000.0 END,
           SaldoPosicion = CASE WHEN Sumados = 0 THEN NULL ELSE ROUND(Suma * Factor / 10000.0, 4) END
     WHERE Tipo <> 'I' AND IdDeposito IS NEW.IDDEPOSITO AND IdArticulo IS NEW.IDARTICULO
       AND IdPosicion IS NEW.IDPOSICION AND NroLote IS NEW.NROLOTE AND IdUnidadBase IS NEW.IDUNIDADBASE;
END;
CREATE TRIGGER AC_SALDOSDRAVELO_MOVIMIENTOS_Vacia AFTER INSERT ON AC_SALDOSDRAVELO_MOVIMIENTOS
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_MOVIMIENTOS WHERE rowid = NEW.rowid;
END;

-- Every movement written, changed or deleted is counted, whoever writes it.
-- Its codes are taken without trailing blanks, as the "_Codigos" triggers
-- store them, whichever of the two runs first; a change that only trims
-- them changes nothing here.
CREATE TRIGGER V_MV_STOCK_DRAVELO_Nota BEFORE INSERT ON V_MV_STOCK_DRAVELO
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'M';
    INSERT INTO AC_SALDOSDRAVELO_REEMPLAZADAS (Tabla, Fila, ID, TC, IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE,
                                               IDUNIDADBASE, CANTIDAD, ANULADO)
    SELECT 'M', ID, ID, RTRIM(TC), RTRIM(IDDEPOSITO), RTRIM(IDARTICULO), RTRIM(IDPOSICION),
           CASE WHEN IDPOSICION IS NULL THEN IFNULL(RTRIM(NROLOTE), '') ELSE RTRIM(NROLOTE) END,
           RTRIM(IDUNIDADBASE), CANTIDAD, ANULADO
    FROM V_MV_STOCK_DRAVELO WHERE ID = NEW.ID;
END;
CREATE TRIGGER V_MV_STOCK_DRAVELO_NotaMovida BEFORE UPDATE ON V_MV_STOCK_DRAVELO
WHEN NEW.ID IS NOT OLD.ID
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'M';
    INSERT INTO AC_SALDOSDRAVELO_REEMPLAZADAS (Tabla, Fila, ID, TC, IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE,
                                               IDUNIDADBASE, CANTIDAD, ANULADO)
    SELECT 'M', ID, ID, RTRIM(TC), RTRIM(IDDEPOSITO), RTRIM(IDARTICULO), RTRIM(IDPOSICION),
           CASE WHEN IDPOSICION IS NULL THEN IFNULL(RTRIM(NROLOTE), '') ELSE RTRIM(NROLOTE) END,
           RTRIM(IDUNIDADBASE), CANTIDAD, ANULADO
    FROM V_MV_STOCK_DRAVELO WHERE ID = NEW.ID;
END;
CREATE TRIGGER V_MV_STOCK_DRAVELO_Saldos AFTER INSERT ON V_MV_STOCK_DRAVELO
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_MOVIMIENTOS
    SELECT -1, ID, TC, IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE, IDUNIDADBASE, CANTIDAD, ANULADO
    FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'M' AND Fila = NEW.ID;
    INSERT INTO AC_SALDOSDRAVELO_MOVIMIENTOS
    VALUES (1, NEW.ID, RTRIM(NEW.TC), RTRIM(NEW.IDDEPOSITO), RTRIM(NEW.IDARTICULO), RTRIM(NEW.IDPOSICION),
            CASE WHEN NEW.IDPOSICION IS NULL THEN IFNULL(RTRIM(NEW.NROLOTE), '') ELSE RTRIM(NEW.NROLOTE) END,
            RTRIM(NEW.IDUNIDADBASE), NEW.CANTIDAD, NEW.ANULADO);
END;
CREATE TRIGGER V_MV_STOCK_DRAVELO_SaldosBorrados AFTER DELETE ON V_MV_STOCK_DRAVELO
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'M' AND Fila = OLD.ID;
    INSERT INTO AC_SALDOSDRAVELO_MOVIMIENTOS
    VALUES (-1, OLD.ID, RTRIM(OLD.TC), RTRIM(OLD.IDDEPOSITO), RTRIM(OLD.IDARTICULO), RTRIM(OLD.IDPOSICION),
            CASE WHEN OLD.IDPOSICION IS NULL THEN IFNULL(RTRIM(OLD.NROLOTE), '') ELSE RTRIM(OLD.NROLOTE) END,
            RTRIM(OLD.IDUNIDADBASE), OLD.CANTIDAD, OLD.ANULADO);
END;
-- Any column named or not (a row given another rowid names none).
CREATE TRIGGER V_MV_STOCK_DRAVELO_SaldosCambiados AFTER UPDATE ON V_MV_STOCK_DRAVELO
WHEN OLD.ID IS NOT NEW.ID OR RTRIM(OLD.TC) IS NOT RTRIM(NEW.TC) OR RTRIM(OLD.IDDEPOSITO) IS NOT RTRIM(NEW.IDDEPOSITO)
  OR RTRIM(OLD.IDARTICULO) IS NOT RTRIM(NEW.IDARTICULO) OR RTRIM(OLD.IDPOSICION) IS NOT RTRIM(NEW.IDPOSICION)
  OR RTRIM(OLD.NROLOTE) IS NOT RTRIM(NEW.NROLOTE) OR RTRIM(OLD.IDUNIDADBASE) IS NOT RTRIM(NEW.IDUNIDADBASE)
  OR OLD.CANTIDAD IS NOT NEW.CANTIDAD OR OLD.ANULADO IS NOT NEW.ANULADO
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_MOVIMIENTOS
    SELECT -1, ID, TC, IDDEPOSITO, IDARTICULO, IDPOSICION, NROLOTE, IDUNIDADBASE, CANTIDAD, ANULADO
    FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'M' AND Fila = NEW.ID AND NEW.ID IS NOT OLD.ID;
    INSERT INTO AC_SALDOSDRAVELO_MOVIMIENTOS
    VALUES (-1, OLD.ID, RTRIM(OLD.TC), RTRIM(OLD.IDDEPOSITO), RTRIM(OLD.IDARTICULO), RTRIM(OLD.IDPOSICION),
            CASE WHEN OLD.IDPOSICION IS NULL THEN IFNULL(RTRIM(OLD.NROLOTE), '') ELSE RTRIM(OLD.NROLOTE) END,
            RTRIM(OLD.IDUNIDADBASE), OLD.CANTIDAD, OLD.ANULADO);
    INSERT INTO AC_SALDOSDRAVELO_MOVIMIENTOS
    VALUES (1, NEW.ID, RTRIM(NEW.TC), RTRIM(NEW.IDDEPOSITO), RTRIM(NEW.IDARTICULO), RTRIM(NEW.IDPOSICION),
            CASE WHEN NEW.IDPOSICION IS NULL THEN IFNULL(RTRIM(NEW.NROLOTE), '') ELSE RTRIM(NEW.NROLOTE) END,
            RTRIM(NEW.IDUNIDADBASE), NEW.CANTIDAD, NEW.ANULADO);
END;

-- The opening balances are copied as they are stored: each copy is taken
-- from the stored row, so that it holds what the "_Codigos" trigger leaves
-- whichever of the two runs first, and a change or a removal takes one copy
-- of the same content (inserted into AC_SALDOSINICIALES_QUITADA).
CREATE VIEW AC_SALDOSINICIALES_QUITADA AS
SELECT IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion FROM AC_SALDOSINICIALES WHERE 0;
CREATE TRIGGER AC_SALDOSINICIALES_QUITADA_Copia INSTEAD OF INSERT ON AC_SALDOSINICIALES_QUITADA
BEGIN
    DELETE FROM AC_SALDOSDRAVELO
     WHERE Fila = (SELECT Fila FROM AC_SALDOSDRAVELO
                   WHERE Tipo = 'I' AND IdArticulo IS NEW.IdArticulo COLLATE BINARY
                     AND IdPosicion IS NEW.IdPosicion COLLATE BINARY AND IdDeposito IS NEW.IdDeposito COLLATE BINARY
                     AND NroLote IS NEW.NroLote COLLATE BINARY AND IdUnidadBase IS NEW.IdUnidadBase COLLATE BINARY
                     AND Saldo IS NEW.Saldo AND typeof(Saldo) = typeof(NEW.Saldo)
                     AND SaldoPosicion IS NEW.SaldoPosicion AND typeof(SaldoPosicion) = typeof(NEW.SaldoPosicion)
                   LIMIT 1);
END;
CREATE TRIGGER AC_SALDOSINICIALES_Nota BEFORE INSERT ON AC_SALDOSINICIALES
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'I';
    INSERT INTO AC_SALDOSDRAVELO_REEMPLAZADAS (Tabla, Fila, IDDEPOSITO, IDPOSICION, IDARTICULO, NROLOTE, IDUNIDADBASE,
                                               Saldo, SaldoPosicion)
    SELECT 'I', rowid, IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion
    FROM AC_SALDOSINICIALES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER AC_SALDOSINICIALES_NotaMovida BEFORE UPDATE ON AC_SALDOSINICIALES
WHEN NEW.rowid IS NOT OLD.rowid
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'I';
    INSERT INTO AC_SALDOSDRAVELO_REEMPLAZADAS (Tabla, Fila, IDDEPOSITO, IDPOSICION, IDARTICULO, NROLOTE, IDUNIDADBASE,
                                               Saldo, SaldoPosicion)
    SELECT 'I', rowid, IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion
    FROM AC_SALDOSINICIALES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER AC_SALDOSINICIALES_Saldos AFTER INSERT ON AC_SALDOSINICIALES
BEGIN
    INSERT INTO AC_SALDOSINICIALES_QUITADA
    SELECT IDDEPOSITO, IDPOSICION, IDARTICULO, NROLOTE, IDUNIDADBASE, Saldo, SaldoPosicion
    FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'I' AND Fila = NEW.rowid;
    INSERT INTO AC_SALDOSDRAVELO (Tipo, IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion)
    SELECT 'I', IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion
    FROM AC_SALDOSINICIALES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER AC_SALDOSINICIALES_SaldosCambiados AFTER UPDATE ON AC_SALDOSINICIALES
BEGIN
    INSERT INTO AC_SALDOSINICIALES_QUITADA
    SELECT IDDEPOSITO, IDPOSICION, IDARTICULO, NROLOTE, IDUNIDADBASE, Saldo, SaldoPosicion
    FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'I' AND Fila = NEW.rowid AND NEW.rowid IS NOT OLD.rowid;
    UPDATE AC_SALDOSDRAVELO
       SET (IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion) =
           (SELECT IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion
            FROM AC_SALDOSINICIALES WHERE rowid = NEW.rowid)
     WHERE Fila = (SELECT Fila FROM AC_SALDOSDRAVELO
                   WHERE Tipo = 'I' AND IdArticulo IS OLD.IdArticulo COLLATE BINARY
                     AND IdPosicion IS OLD.IdPosicion COLLATE BINARY AND IdDeposito IS OLD.IdDeposito COLLATE BINARY
                     AND NroLote IS OLD.NroLote COLLATE BINARY AND IdUnidadBase IS OLD.IdUnidadBase COLLATE BINARY
                     AND Saldo IS OLD.Saldo AND typeof(Saldo) = typeof(OLD.Saldo)
                     AND SaldoPosicion IS OLD.SaldoPosicion AND typeof(SaldoPosicion) = typeof(OLD.SaldoPosicion)
                   LIMIT 1);
END;
CREATE TRIGGER AC_SALDOSINICIALES_SaldosBorrados AFTER DELETE ON AC_SALDOSINICIALES
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'I' AND Fila = OLD.rowid;
    INSERT INTO AC_SALDOSINICIALES_QUITADA
    VALUES (OLD.IdDeposito, OLD.IdPosicion, OLD.IdArticulo, OLD.NroLote, OLD.IdUnidadBase, OLD.Saldo, OLD.SaldoPosicion);
END;
CREATE TRIGGER AC_SALDOSDRAVELO_REVISION_Factor AFTER INSERT ON AC_SALDOSDRAVELO_REVISION
BEGIN
    UPDATE AC_SALDOSDRAVELO
       SET (Factor, SaldoPosicion) =
           (SELECT f.Factor, f.SaldoPosicion FROM AC_SALDOSDRAVELO_FACTOR f WHERE f.Fila = AC_SALDOSDRAVELO.Fila)
     WHERE Tipo = 'P' AND IdPosicion = NEW.IdPosicion AND IdDeposito = NEW.IdDeposito;
    UPDATE AC_SALDOSDRAVELO
       SET (Factor, SaldoPosicion) =
           (SELECT f.Factor, f.SaldoPosicion FROM AC_SALDOSDRAVELO_FACTOR f WHERE f.Fila = AC_SALDOSDRAVELO.Fila)
     WHERE Tipo <> 'I' AND IdArticulo = NEW.IdArticulo AND Tipo = 'P';
    UPDATE AC_SALDOSDRAVELO
       SET Descripcion = (SELECT a.DESCRIPCION FROM V_MA_ARTICULOS a WHERE a.IDARTICULO = AC_SALDOSDRAVELO.IdArticulo)
     WHERE Tipo <> 'I' AND IdArticulo = NEW.IdArticulo;
    DELETE FROM AC_SALDOSDRAVELO_REVISION WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER MA_POSICIONES_Nota BEFORE INSERT ON MA_POSICIONES
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'P';
    INSERT INTO AC_SALDOSDRAVELO_REEMPLAZADAS (Tabla, Fila, IDDEPOSITO, IDPOSICION)
    SELECT 'P', rowid, RTRIM(IdDeposito), RTRIM(IdPosicion) FROM MA_POSICIONES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER MA_POSICIONES_NotaMovida BEFORE UPDATE ON MA_POSICIONES
WHEN NEW.rowid IS NOT OLD.rowid
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'P';
    INSERT INTO AC_SALDOSDRAVELO_REEMPLAZADAS (Tabla, Fila, IDDEPOSITO, IDPOSICION)
    SELECT 'P', rowid, RTRIM(IdDeposito), RTRIM(IdPosicion) FROM MA_POSICIONES WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER MA_POSICIONES_Saldos AFTER INSERT ON MA_POSICIONES
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION
    SELECT IDDEPOSITO, IDPOSICION, NULL FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'P' AND Fila = NEW.rowid;
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (RTRIM(NEW.IdDeposito), RTRIM(NEW.IdPosicion), NULL);
END;
CREATE TRIGGER MA_POSICIONES_SaldosCambiados AFTER UPDATE OF IdDeposito, IdPosicion, IdUnidad ON MA_POSICIONES
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (RTRIM(OLD.IdDeposito), RTRIM(OLD.IdPosicion), NULL),
                                                 (RTRIM(NEW.IdDeposito), RTRIM(NEW.IdPosicion), NULL);
END;
CREATE TRIGGER MA_POSICIONES_SaldosMovida AFTER UPDATE ON MA_POSICIONES
WHEN NEW.rowid IS NOT OLD.rowid
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION
    SELECT IDDEPOSITO, IDPOSICION, NULL FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'P' AND Fila = NEW.rowid;
END;
CREATE TRIGGER MA_POSICIONES_SaldosBorrados AFTER DELETE ON MA_POSICIONES
BEGIN
    DELETE FROM AC_SALDOSDRAVELO_REEMPLAZADAS WHERE Tabla = 'P' AND Fila = OLD.rowid;
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (RTRIM(OLD.IdDeposito), RTRIM(OLD.IdPosicion), NULL);
END;
CREATE TRIGGER V_MA_ARTICULOS_Saldos AFTER INSERT ON V_MA_ARTICULOS
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION
    SELECT NULL, NULL, RTRIM(IdArticulo) FROM STK_REEMPLAZADAS WHERE Tabla = 'A' AND Fila = NEW.ID;
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (NULL, NULL, RTRIM(NEW.IDARTICULO));
END;
CREATE TRIGGER V_MA_ARTICULOS_SaldosCambiados AFTER UPDATE OF IDARTICULO, DESCRIPCION ON V_MA_ARTICULOS
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (NULL, NULL, RTRIM(OLD.IDARTICULO)), (NULL, NULL, RTRIM(NEW.IDARTICULO));
END;
CREATE TRIGGER V_MA_ARTICULOS_SaldosMovido AFTER UPDATE ON V_MA_ARTICULOS
WHEN NEW.ID IS NOT OLD.ID
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION
    SELECT NULL, NULL, RTRIM(IdArticulo) FROM STK_REEMPLAZADAS WHERE Tabla = 'A' AND Fila = NEW.ID;
END;
CREATE TRIGGER V_MA_ARTICULOS_SaldosBorrados AFTER DELETE ON V_MA_ARTICULOS
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (NULL, NULL, RTRIM(OLD.IDARTICULO));
END;
CREATE TRIGGER S_TA_EQUIV_Saldos AFTER INSERT ON S_TA_EQUIV
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION
    SELECT NULL, NULL, RTRIM(IdArticulo) FROM STK_REEMPLAZADAS WHERE Tabla = 'E' AND Fila = NEW.rowid;
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (NULL, NULL, RTRIM(NEW.IdArticulo));
END;
CREATE TRIGGER S_TA_EQUIV_SaldosCambiados AFTER UPDATE ON S_TA_EQUIV
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION
    SELECT NULL, NULL, RTRIM(IdArticulo) FROM STK_REEMPLAZADAS WHERE Tabla = 'E' AND Fila = NEW.rowid AND NEW.rowid IS NOT OLD.rowid;
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (NULL, NULL, RTRIM(OLD.IdArticulo)), (NULL, NULL, RTRIM(NEW.IdArticulo));
END;
CREATE TRIGGER S_TA_EQUIV_SaldosBorrados AFTER DELETE ON S_TA_EQUIV
BEGIN
    INSERT INTO AC_SALDOSDRAVELO_REVISION VALUES (NULL, NULL, RTRIM(OLD.IdArticulo));
END;

-- The stock of each depot that has no position yet, one line per article,
-- lot and unit: what came in less what transfer vouchers moved out of "no
-- position" (kept in AC_SALDOSDRAVELO), with the article's description. A
-- line without lot shows an empty lot, its text compared and ordered as it
-- stands. `id` (the line's first movement) is unique per line: the start-up
-- form's grid pages by it. Tipo <> 'I' adds nothing to Tipo = 'D' but lets
-- the groups' index serve a look-up by article (what is left of a line, read
-- as it is saved and as a proposal places it).
CREATE VIEW Stk_Dravelo_Sin_Asignar AS
SELECT s.IdArticulo AS IdArticulo,
       s.Descripcion AS Descripcion,
       IFNULL(s.NroLote, '') AS NroLote,
       s.IdDeposito AS idDeposito,
       NULL AS idPosicion,
       s.IdUnidadBase AS idUnidadARTICULO,
       s.Saldo AS Cantidad,
       0 AS CantidadATransferir,
       '' AS Cantidades,
       '' AS Posiciones,
       s.id AS id
FROM AC_SALDOSDRAVELO s
WHERE s.Tipo = 'D' AND s.Tipo <> 'I';

-- The same stock per receiving voucher: one line per receipt row, `id` being
-- that row's. What transfers moved out of a depot's article, lot and unit is
-- taken from its receipts in the order they came in (date, then row; a
-- receipt without date first), so each receipt shows its own remainder; a
-- receipt placed in full shows 0. Each row adds up only its own article's
-- movements, so that the lines of one receiving voucher cost what its
-- articles hold, not what the whole table holds; the receipts are not
-- looked for through the voucher index (+r.TC): every receipt would match
-- it, and a page of lines is then read by its keys.
CREATE VIEW Stk_Dravelo_Sin_asignar_ir AS
SELECT r.IDARTICULO AS IdArticulo,
       a.DESCRIPCION AS Descripcion,
       IFNULL(r.NROLOTE, '') COLLATE NOCASE AS NroLote,
       r.IDDEPOSITO AS idDeposito,
       NULL AS idPosicion,
       r.IDUNIDADBASE AS idUnidadARTICULO,
       ROUND(r.CANTIDAD - MIN(MAX(
           -- moved out by transfers
           IFNULL((SELECT -SUM(t.CANTIDAD) FROM V_MV_STOCK_DRAVELO t
                   WHERE t.IDDEPOSITO = r.IDDEPOSITO AND t.IDARTICULO = r.IDARTICULO
                     AND IFNULL(t.NROLOTE, '') = IFNULL(r.NROLOTE, '') COLLATE NOCASE
                     AND t.IDUNIDADBASE = r.IDUNIDADBASE
                     AND t.TC = 'TRP' AND t.IDPOSICION IS NULL AND t.ANULADO = 0), 0)
           -- less what the receipts before this one brought
           - IFNULL((SELECT SUM(x.CANTIDAD) FROM V_MV_STOCK_DRAVELO x
                     WHERE x.IDDEPOSITO IS r.IDDEPOSITO AND x.IDARTICULO IS r.IDARTICULO
                       AND IFNULL(x.NROLOTE, '') = IFNULL(r.NROLOTE, '') COLLATE NOCASE
                       AND x.IDUNIDADBASE IS r.IDUNIDADBASE
                       AND x.TC = 'IR' AND x.IDPOSICION IS NULL AND x.ANULADO = 0 AND x.CANTIDAD > 0
                       AND (x.FECHA < r.FECHA OR (x.FECHA IS r.FECHA AND x.ID < r.ID)
                            OR (x.FECHA IS NULL AND r.FECHA IS NOT NULL))), 0),
           0), r.CANTIDAD), 4) AS Cantidad,
       0 AS CantidadATransferir,
       '' AS Cantidades,
       '' AS Posiciones,
       r.ID AS id,
       r.TC AS tc,
       r.SUCURSAL || r.NUMERO || r.LETRA AS idcomprobante
FROM V_MV_STOCK_DRAVELO r
LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = r.IDARTICULO
WHERE +r.TC = 'IR' AND r.IDPOSICION IS NULL AND r.ANULADO = 0 AND r.CANTIDAD > 0;

-- Stock balances per depot, position, article and lot (SaldoPosicion in the
-- position's unit, Saldo in the article's base unit), kept in
-- AC_SALDOSDRAVELO: the opening balances; the positioned rows of transfer
-- vouchers, live, so that a saved line takes its positions' free space at
-- once; and the depot's rows (IdPosicion null, no position unit), its stock
-- in no position yet per article, lot and unit as the lines without
-- position show it, where only a remainder above 0 is a balance (transfers
-- that placed more than the receipts brought took the rest from opening
-- balances). Rows inserted here are kept as opening balances.
CREATE VIEW AC_SALDOSLAYOUT AS
SELECT IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion
FROM AC_SALDOSDRAVELO
WHERE Tipo <> 'D' OR Saldo > 0;

CREATE TRIGGER AC_SALDOSLAYOUT_Inicial INSTEAD OF INSERT ON AC_SALDOSLAYOUT
BEGIN
    INSERT INTO AC_SALDOSINICIALES (IdDeposito, IdPosicion, IdArticulo, NroLote, IdUnidadBase, Saldo, SaldoPosicion)
    VALUES (NEW.IdDeposito, NEW.IdPosicion, NEW.IdArticulo, NEW.NroLote, NEW.IdUnidadBase, NEW.Saldo,
            NEW.SaldoPosicion);
END;

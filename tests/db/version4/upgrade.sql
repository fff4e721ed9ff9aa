-- Brings a file of the version before up to date: what is left of a line
-- without position is read through the groups' index, as the lines' view of
-- a new file lets it be.
DROP VIEW Stk_Dravelo_Sin_Asignar;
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

-- Embedded database schema (SQLite): the tables that hold what the programs,
-- the hosts and the stations write, and their indexes. What the file derives
-- from these rows (its triggers, its views and the tables it keeps) is
-- derived.sql, which a new file runs after this. Text columns carry COLLATE
-- NOCASE so that keys compare without regard to case, as on the company's SQL
-- Server; the data layer makes literals ignore trailing blanks as well. A
-- file of an earlier version keeps its tables as they are when it is brought
-- up to date, so a table's text here is the one such a file holds: a change
-- to a table is a step of the upgrade, which moves its rows.
-- Each subsystem keeps its tables in its own section below.

-- ==== core: configuration, users, error and access logs, articles ========

CREATE TABLE TA_CONFIGURACION (
    CLAVE  varchar(100) COLLATE NOCASE NOT NULL PRIMARY KEY,
    VALOR  varchar(1000) COLLATE NOCASE
);

CREATE TABLE ta_usuarios (
    nombre    varchar(50) COLLATE NOCASE NOT NULL PRIMARY KEY,
    UNegocio  varchar(4) COLLATE NOCASE,
    NombreCompleto varchar(100) COLLATE NOCASE
);

-- One row per failed SQL batch.
CREATE TABLE AUX_ERR (
    ID           integer PRIMARY KEY AUTOINCREMENT,
    Proceso      varchar(100) COLLATE NOCASE,
    Fecha        datetime,
    Error        int,
    Descripcion  varchar(250) COLLATE NOCASE,
    Sql          text COLLATE NOCASE,
    PC           varchar(100) COLLATE NOCASE,
    Usuario      varchar(50) COLLATE NOCASE
);

-- One row per run of a program: entry and exit.
CREATE TABLE CONTROL_ACCESO (
    ID       integer PRIMARY KEY AUTOINCREMENT,
    Usuario  varchar(50) COLLATE NOCASE,
    PC       varchar(100) COLLATE NOCASE,
    Sistema  varchar(100) COLLATE NOCASE,
    INGRESO  datetime,
    EGRESO   datetime
);

-- Articles; codes and barcodes right-justified to 25, units to 4.
CREATE TABLE V_MA_ARTICULOS (
    ID              integer PRIMARY KEY AUTOINCREMENT,
    IDARTICULO      varchar(25) COLLATE NOCASE NOT NULL UNIQUE,
    DESCRIPCION     varchar(100) COLLATE NOCASE,
    codigobarra     varchar(25) COLLATE NOCASE,
    CODIGOBARRADUN  varchar(25) COLLATE NOCASE,
    UD_TTE          varchar(4) COLLATE NOCASE,
    CODIGOBARRA1    varchar(25) COLLATE NOCASE,
    CODIGOBARRA2    varchar(25) COLLATE NOCASE,
    CODIGOBARRA3    varchar(25) COLLATE NOCASE,
    CODIGOBARRA4    varchar(25) COLLATE NOCASE,
    UMCB1           varchar(4) COLLATE NOCASE,
    UMCB2           varchar(4) COLLATE NOCASE,
    UMCB3           varchar(4) COLLATE NOCASE,
    UMCB4           varchar(4) COLLATE NOCASE,
    IDUNIDAD        varchar(4) COLLATE NOCASE,
    IdFamilia       varchar(20) COLLATE NOCASE,
    IdTipo          varchar(4) COLLATE NOCASE,
    idrubro         varchar(4) COLLATE NOCASE,
    USASERIE        bit NOT NULL DEFAULT 0,
    USALOTE         bit NOT NULL DEFAULT 0,
    Perecedero      bit NOT NULL DEFAULT 0,
    UsaTalle        bit NOT NULL DEFAULT 0,
    TalleDefault    varchar(10) COLLATE NOCASE,
    ColorDefault    varchar(10) COLLATE NOCASE,
    SexoDefault     varchar(10) COLLATE NOCASE,
    CuentaProveedor varchar(20) COLLATE NOCASE,
    Costo           decimal(18,4),
    SUSPENDIDO      bit NOT NULL DEFAULT 0,
    PRECIO1         decimal(18,4)
);

-- Voucher printer per type, letter and workstation; USUARIO null serves every station.
CREATE TABLE TA_CONFIG_IMP_CPTE (
    ID              integer PRIMARY KEY AUTOINCREMENT,
    TC              varchar(4) COLLATE NOCASE NOT NULL,
    LETRA           varchar(1) COLLATE NOCASE NOT NULL,
    USUARIO         varchar(100) COLLATE NOCASE,
    Impresora       varchar(200) COLLATE NOCASE,
    CantCopias      smallint,
    CantLineas      smallint,
    DestinoDefault  varchar(50) COLLATE NOCASE
);

-- ==== rules: talonarios, lots, inputs, equivalences, stock balances ======

-- Talonarios: one row per talonario of a voucher type (CODIGO right-justified
-- to 4). Per letter: default branch, number range, the next number to hand
-- out and the expiry of the range. V_TA_CPTE holds this system's voucher
-- types; TA_Comprobantes is the shared table of every system's types, read
-- when V_TA_CPTE has no row. A number is recorded in the table its row came from.
CREATE TABLE V_TA_CPTE (
    CODIGO                  varchar(4) COLLATE NOCASE NOT NULL,
    TALONARIO               smallint NOT NULL,
    DESCRIPCION             varchar(50) COLLATE NOCASE,
    SISTEMA                 varchar(20) COLLATE NOCASE,
    ES                      varchar(1) COLLATE NOCASE,
    Signo                   smallint,
    Letras                  varchar(7) COLLATE NOCASE,
    Modificanumeracion      varchar(5) COLLATE NOCASE,
    Externo                 varchar(5) COLLATE NOCASE,
    fechahora_modificacion  varchar(20) COLLATE NOCASE,
    A_SUC_DEFAULT numeric(4,0), A_NRO_DESDE numeric(8,0), A_NRO_HASTA numeric(8,0), A_ULTIMO_NRO numeric(8,0), AVence datetime,
    B_SUC_DEFAULT numeric(4,0), B_NRO_DESDE numeric(8,0), B_NRO_HASTA numeric(8,0), B_ULTIMO_NRO numeric(8,0), BVence datetime,
    C_SUC_DEFAULT numeric(4,0), C_NRO_DESDE numeric(8,0), C_NRO_HASTA numeric(8,0), C_ULTIMO_NRO numeric(8,0), CVence datetime,
    E_SUC_DEFAULT numeric(4,0), E_NRO_DESDE numeric(8,0), E_NRO_HASTA numeric(8,0), E_ULTIMO_NRO numeric(8,0), EVence datetime,
    R_SUC_DEFAULT numeric(4,0), R_NRO_DESDE numeric(8,0), R_NRO_HASTA numeric(8,0), R_ULTIMO_NRO numeric(8,0), RVence datetime,
    X_SUC_DEFAULT numeric(4,0), X_NRO_DESDE numeric(8,0), X_NRO_HASTA numeric(8,0), X_ULTIMO_NRO numeric(8,0), XVence datetime,
    M_SUC_DEFAULT numeric(4,0), M_NRO_DESDE numeric(8,0), M_NRO_HASTA numeric(8,0), M_ULTIMO_NRO numeric(8,0), MVence datetime,
    PRIMARY KEY (CODIGO, TALONARIO)
);

CREATE TABLE TA_Comprobantes (
    CODIGO                  varchar(4) COLLATE NOCASE NOT NULL,
    TALONARIO               smallint NOT NULL,
    DESCRIPCION             varchar(50) COLLATE NOCASE,
    SISTEMA                 varchar(20) COLLATE NOCASE,
    ES                      varchar(1) COLLATE NOCASE,
    Signo                   smallint,
    Letras                  varchar(7) COLLATE NOCASE,
    Modificanumeracion      varchar(5) COLLATE NOCASE,
    Externo                 varchar(5) COLLATE NOCASE,
    fechahora_modificacion  varchar(20) COLLATE NOCASE,
    A_SUC_DEFAULT numeric(4,0), A_NRO_DESDE numeric(8,0), A_NRO_HASTA numeric(8,0), A_ULTIMO_NRO numeric(8,0), AVence datetime,
    B_SUC_DEFAULT numeric(4,0), B_NRO_DESDE numeric(8,0), B_NRO_HASTA numeric(8,0), B_ULTIMO_NRO numeric(8,0), BVence datetime,
    C_SUC_DEFAULT numeric(4,0), C_NRO_DESDE numeric(8,0), C_NRO_HASTA numeric(8,0), C_ULTIMO_NRO numeric(8,0), CVence datetime,
    E_SUC_DEFAULT numeric(4,0), E_NRO_DESDE numeric(8,0), E_NRO_HASTA numeric(8,0), E_ULTIMO_NRO numeric(8,0), EVence datetime,
    R_SUC_DEFAULT numeric(4,0), R_NRO_DESDE numeric(8,0), R_NRO_HASTA numeric(8,0), R_ULTIMO_NRO numeric(8,0), RVence datetime,
    X_SUC_DEFAULT numeric(4,0), X_NRO_DESDE numeric(8,0), X_NRO_HASTA numeric(8,0), X_ULTIMO_NRO numeric(8,0), XVence datetime,
    M_SUC_DEFAULT numeric(4,0), M_NRO_DESDE numeric(8,0), M_NRO_HASTA numeric(8,0), M_ULTIMO_NRO numeric(8,0), MVence datetime,
    PRIMARY KEY (CODIGO, TALONARIO)
);

-- Numbers handed out to accounting vouchers and purchase orders.
CREATE TABLE V_MV_CTROL_CPTE (
    TC        varchar(4) COLLATE NOCASE,
    SUCURSAL  varchar(4) COLLATE NOCASE,
    NUMERO    varchar(8) COLLATE NOCASE,
    LETRA     varchar(1) COLLATE NOCASE
);

-- Accounting entries, shared by the company's systems: the data-access
-- object reads them through the synonym SS_MV_ASIENTOS.
CREATE TABLE MV_ASIENTOS (
    TC                varchar(4) COLLATE NOCASE,
    SUCURSAL          varchar(4) COLLATE NOCASE,
    NUMERO            varchar(8) COLLATE NOCASE,
    LETRA             varchar(1) COLLATE NOCASE,
    CUENTA            varchar(20) COLLATE NOCASE,
    MES_OPERATIVO     smallint,
    "NUMERO ASIENTO"  int,
    FECHA             datetime,
    Importe           numeric(18,4)
);

-- Purchase vouchers.
CREATE TABLE C_MV_CPTE (
    ID              integer PRIMARY KEY AUTOINCREMENT,
    TC              varchar(4) COLLATE NOCASE,
    IDCOMPROBANTE   varchar(13) COLLATE NOCASE,
    NUMERO          varchar(13) COLLATE NOCASE,
    fecharecepcion  datetime,
    FECHA           datetime,
    CUENTA          varchar(20) COLLATE NOCASE,
    NOMBRE          varchar(100) COLLATE NOCASE,
    ANULADA         bit NOT NULL DEFAULT 0,
    APROBADO        bit NOT NULL DEFAULT 0,
    Importe         numeric(18,4),
    comentarios     varchar(500) COLLATE NOCASE,
    Garantia        bit NOT NULL DEFAULT 0,
    FINALIZADO      bit NOT NULL DEFAULT 0,
    IdReparto       int,
    CondicionIVA    varchar(4) COLLATE NOCASE
);

-- Stock movements of the voucher toolkit; codes right-justified (articles,
-- lots and serial numbers 25; types, depots, units and reasons 4).
CREATE TABLE V_MV_STOCK (
    ID                    integer PRIMARY KEY AUTOINCREMENT,
    TC                    varchar(4) COLLATE NOCASE,
    IdComprobante         varchar(13) COLLATE NOCASE,
    IdComplemento         int,
    Secuencia             int,
    Fecha                 datetime,
    IdCaja                varchar(4) COLLATE NOCASE,
    IdDeposito            varchar(4) COLLATE NOCASE,
    IdArticulo            varchar(25) COLLATE NOCASE,
    Descripcion           varchar(100) COLLATE NOCASE,
    NroLote               varchar(25) COLLATE NOCASE,
    ControladoPor         varchar(25) COLLATE NOCASE,
    IdOrigen              varchar(25) COLLATE NOCASE,
    NroSerie              varchar(25) COLLATE NOCASE,
    IdUnidad              varchar(4) COLLATE NOCASE,
    Cantidad              numeric(18,4),
    CantidadUD            numeric(18,4),
    IdUnidadBase          varchar(4) COLLATE NOCASE,
    CuentaProveedor       varchar(20) COLLATE NOCASE,
    IdMotivoStock         varchar(4) COLLATE NOCASE,
    PrecioVenta           numeric(18,4),
    Costo                 numeric(18,4),
    Impuestos             numeric(18,4),
    DtoItem               numeric(18,4),
    Tc_Origen             varchar(4) COLLATE NOCASE,
    IdComprobante_Origen  varchar(13) COLLATE NOCASE,
    Id_Origen             int,
    IVARI                 numeric(18,4),
    IVARNI                numeric(18,4),
    IdTecnico             varchar(20) COLLATE NOCASE,
    EQUIV_UDBASE          numeric(18,4)
);


-- Inputs (components) of an article, as quantities per unit of the article.
CREATE TABLE V_MA_INSUMOS (
    IDARTICULO        varchar(25) COLLATE NOCASE,
    IdArticuloInsumo  varchar(25) COLLATE NOCASE,
    IdUnidadInsumo    varchar(4) COLLATE NOCASE,
    Cantidad          numeric(18,4)
);

-- Unit equivalences per article: one IDUNIDAD equals Coeficiente units of
-- IDUNIDAD_EQUIV; a row serves both ways.
CREATE TABLE S_TA_EQUIV (
    IdArticulo      varchar(25) COLLATE NOCASE,
    IDUNIDAD        varchar(4) COLLATE NOCASE,
    IDUNIDAD_EQUIV  varchar(4) COLLATE NOCASE,
    Coeficiente     numeric(18,6)
);
CREATE INDEX IX_S_TA_EQUIV_Articulo ON S_TA_EQUIV (IdArticulo);

-- The toolkit's opening stock balances, as rows of their own: the stock there
-- was before the movements the file holds. A row inserted into
-- STK_SERIES_Y_LOTES or STK_SALDOS_UNIDADES (derived.sql, which keeps the
-- balances) is kept here.
CREATE TABLE STK_SERIES_Y_LOTES_INICIALES (
    IdArticulo  varchar(25) COLLATE NOCASE,
    IDDEPOSITO  varchar(4) COLLATE NOCASE,
    NroLote     varchar(25) COLLATE NOCASE,
    NroSerie    varchar(25) COLLATE NOCASE,
    IdPosicion  varchar(15) COLLATE NOCASE,
    CANTIDAD    numeric(18,4)
);
CREATE INDEX IX_STK_SERIES_Y_LOTES_INICIALES_Articulo ON STK_SERIES_Y_LOTES_INICIALES (RTRIM(IdArticulo) COLLATE NOCASE);
CREATE TABLE STK_SALDOS_UNIDADES_INICIALES (
    IDARTICULO    varchar(25) COLLATE NOCASE,
    EQUIVALENCIA  varchar(4) COLLATE NOCASE,
    IDDEPOSITO    varchar(4) COLLATE NOCASE,
    STOCK         numeric(18,4)
);
CREATE INDEX IX_STK_SALDOS_UNIDADES_INICIALES_Articulo ON STK_SALDOS_UNIDADES_INICIALES (RTRIM(IDARTICULO) COLLATE NOCASE);
CREATE INDEX IX_V_MV_STOCK_Articulo ON V_MV_STOCK (RTRIM(IdArticulo) COLLATE NOCASE);

-- ==== lookups: families ===================================================

-- Article families; each level's code extends its parent's code.
CREATE TABLE V_TA_FAMILIAS (
    ID                   integer PRIMARY KEY AUTOINCREMENT,
    IDFAMILIA            varchar(20) COLLATE NOCASE NOT NULL UNIQUE,
    DESCRIPCION          varchar(50) COLLATE NOCASE,
    FECHAHORA_GRABACION  datetime
);

-- ==== positions: stock movements, positions, opening balances ==========

-- Storage positions of each depot. A position may be reserved for one article
-- (code right-justified to 25), one family at any level, one article type or
-- one rubro; NULL where it is not reserved that way. ORDENINGRESO orders the
-- positions for put-away, lowest first. CAPACIDAD is in the position's unit.
CREATE TABLE MA_POSICIONES (
    IdDeposito    varchar(4) COLLATE NOCASE NOT NULL,
    IdPosicion    varchar(15) COLLATE NOCASE NOT NULL,
    Descripcion   varchar(100) COLLATE NOCASE,
    IdArticulo    varchar(25) COLLATE NOCASE,
    IdFamilia     varchar(20) COLLATE NOCASE,
    IdTipo        varchar(4) COLLATE NOCASE,
    IdRubro       varchar(4) COLLATE NOCASE,
    ORDENINGRESO  int,
    IdUnidad      varchar(4) COLLATE NOCASE,
    HABILITADO    bit,
    CAPACIDAD     numeric(18,4),
    PRIMARY KEY (IdDeposito, IdPosicion)
);
CREATE INDEX IX_MA_POSICIONES_IdArticulo ON MA_POSICIONES (IdArticulo);
CREATE INDEX IX_MA_POSICIONES_IdFamilia ON MA_POSICIONES (IdFamilia);
-- The positions in put-away order: the proposal and the position dialog read
-- them so, with their balances joined, without sorting what they read.
CREATE INDEX IX_MA_POSICIONES_Orden ON MA_POSICIONES (ORDENINGRESO, IdPosicion);

-- Opening balances per depot, position, article and lot: stock that was in
-- its positions before any transfer voucher placed it (SaldoPosicion in the
-- position's unit, Saldo in the article's base unit). AC_SALDOSLAYOUT
-- (derived.sql) adds them to what transfers placed.
CREATE TABLE AC_SALDOSINICIALES (
    IdDeposito     varchar(4) COLLATE NOCASE NOT NULL,
    IdPosicion     varchar(15) COLLATE NOCASE,
    IdArticulo     varchar(25) COLLATE NOCASE,
    NroLote        varchar(25) COLLATE NOCASE,
    IdUnidadBase   varchar(4) COLLATE NOCASE,
    Saldo          numeric(18,4),
    SaldoPosicion  numeric(18,4)
);
CREATE INDEX IX_AC_SALDOSINICIALES_Posicion ON AC_SALDOSINICIALES (IdPosicion, IdDeposito);

-- Depots; codes right-justified to 4. The operators of a depot are the users
-- of its business unit (ta_usuarios.UNegocio).
CREATE TABLE V_TA_Deposito (
    IdDeposito     varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion    varchar(50) COLLATE NOCASE,
    UnidadNegocio  varchar(4) COLLATE NOCASE
);

-- Stock movements by storage position. A receiving voucher "IR" brings stock
-- into the depot without position (IDPOSICION NULL, positive quantity); a
-- transfer voucher "TRP" moves a line out of "no position" (one negative row
-- without position) into positions (one positive row per position), inside
-- the same depot, article, lot and unit. Receipts live here rather than in a
-- table of their own so that every balance, with or without position, is a
-- sum over this one table. Codes right-justified: articles 25, units and
-- depots 4; lots and positions as typed. Quantities in IDUNIDADBASE.
CREATE TABLE V_MV_STOCK_DRAVELO (
    ID            integer PRIMARY KEY AUTOINCREMENT,
    FECHA         datetime,
    TC            varchar(4) COLLATE NOCASE,
    SUCURSAL      varchar(4) COLLATE NOCASE,
    NUMERO        varchar(8) COLLATE NOCASE,
    LETRA         varchar(1) COLLATE NOCASE,
    IDARTICULO    varchar(25) COLLATE NOCASE,
    IDUNIDADBASE  varchar(4) COLLATE NOCASE,
    CANTIDAD      numeric(18,4),
    NROLOTE       varchar(25) COLLATE NOCASE,
    IDDEPOSITO    varchar(4) COLLATE NOCASE,
    IDPOSICION    varchar(15) COLLATE NOCASE,
    USUARIO       varchar(50) COLLATE NOCASE,
    ANULADO       bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_V_MV_STOCK_DRAVELO_Comprobante ON V_MV_STOCK_DRAVELO (TC, NUMERO, SUCURSAL, LETRA);
CREATE INDEX IX_V_MV_STOCK_DRAVELO_Linea ON V_MV_STOCK_DRAVELO (IDDEPOSITO, IDARTICULO, NROLOTE);

-- Lines of reopened TRP vouchers, one per article and lot of a voucher, with
-- the voucher's positions and quantities as "|"-lists. Stations reopen
-- vouchers of their own: each reopening replaces only its voucher's lines.
CREATE TABLE Aux_V_MV_STOCK_DRAVELO (
    id                   integer PRIMARY KEY AUTOINCREMENT,
    TC                   varchar(4) COLLATE NOCASE,
    SUCURSAL             varchar(4) COLLATE NOCASE,
    NUMERO               varchar(8) COLLATE NOCASE,
    LETRA                varchar(1) COLLATE NOCASE,
    IDARTICULO           varchar(25) COLLATE NOCASE,
    NROLOTE              varchar(25) COLLATE NOCASE,
    DESCRIPCION          varchar(100) COLLATE NOCASE,
    IDUNIDADBASE         varchar(4) COLLATE NOCASE,
    CANTIDAD             numeric(18,4),
    CANTIDADatransferir  numeric(18,4),
    CANTIDADES           text COLLATE NOCASE,
    POSICIONES           text COLLATE NOCASE,
    idDeposito           varchar(4) COLLATE NOCASE,
    idPosicion           varchar(15) COLLATE NOCASE
);
CREATE INDEX IX_Aux_V_MV_STOCK_DRAVELO_Comprobante ON Aux_V_MV_STOCK_DRAVELO (NUMERO, SUCURSAL, LETRA, TC);

-- ==== vouchers: voucher rules and detail dialogs =========================

-- The voucher rules read these tables of the sections above: the voucher
-- types (V_TA_CPTE: ES gives a type's stock direction, Signo its VAT-book
-- sign), the article flags (V_MA_ARTICULOS: USASERIE, USALOTE, Perecedero,
-- UsaTalle) and the lines a printed form holds (TA_CONFIG_IMP_CPTE.CantLineas);
-- and, kept in derived.sql, the stock by lot, serial number and position
-- (STK_SERIES_Y_LOTES) and the balances by unit (STK_SALDOS_UNIDADES). The
-- tables of their own follow here.

-- Voucher headers of sales (and of every kind that is not a purchase), keyed
-- by type (right-justified to 4), the 13-character id and the complement. A
-- voucher issued from another names it in TCORIGEN, COMPROBANTEORIGEN and
-- COMPLEMENTOORIGEN. FINALIZADA marks a voucher closed by hand.
CREATE TABLE V_MV_CPTE (
    ID                 integer PRIMARY KEY AUTOINCREMENT,
    TC                 varchar(4) COLLATE NOCASE,
    IDCOMPROBANTE      varchar(13) COLLATE NOCASE,
    IdComplemento      int NOT NULL DEFAULT 0,
    FECHA              datetime,
    CUENTA             varchar(20) COLLATE NOCASE,
    Nombre             varchar(100) COLLATE NOCASE,
    ANULADA            bit NOT NULL DEFAULT 0,
    APROBADO           bit NOT NULL DEFAULT 0,
    FINALIZADA         bit NOT NULL DEFAULT 0,
    Importe            numeric(18,4),
    comentarios        varchar(500) COLLATE NOCASE,
    IdReparto          int,
    CondicionIVA       varchar(4) COLLATE NOCASE,
    TCORIGEN           varchar(4) COLLATE NOCASE,
    COMPROBANTEORIGEN  varchar(13) COLLATE NOCASE,
    COMPLEMENTOORIGEN  int
);

-- Charges applied to an account, with what is still owed of each.
CREATE TABLE V_MV_CargosAplicados (
    ID      integer PRIMARY KEY AUTOINCREMENT,
    CUENTA  varchar(20) COLLATE NOCASE,
    SALDO   numeric(18,4)
);

-- Suppliers, by account code.
CREATE TABLE VT_PROVEEDORES (
    Codigo        varchar(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    RAZON_SOCIAL  varchar(100) COLLATE NOCASE
);

-- Vouchers sent to and received from third parties, numbered by ID.
CREATE TABLE V_MV_CPTETERCEROS (
    ID             integer PRIMARY KEY AUTOINCREMENT,
    IDCOMPROBANTE  varchar(13) COLLATE NOCASE,
    IDCOMPLEMENTO  int,
    Fecha          datetime,
    FECHAENVIADO   datetime,
    FECHARECIBIDO  datetime
);

-- Stored vouchers. A sales voucher lives in the tables with the prefix V_
-- (header V_MV_CPTE above) and is keyed by TC (right-justified to 4),
-- IDCOMPROBANTE (branch, number, letter) and IdComplemento (0 for the kinds
-- without complement); a purchase voucher lives in the same layout with the
-- prefix C_ (header C_MV_CPTE, rules section), keyed by the supplier's CUENTA
-- in place of the complement. IdReparto is the delivery run a voucher goes
-- out on; -1 marks a voucher to be delivered over several runs.
CREATE INDEX IX_V_MV_CPTE_Comprobante ON V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento);
CREATE INDEX IX_V_MV_CPTE_Origen ON V_MV_CPTE (COMPROBANTEORIGEN);

-- Task lines; Horas in minutes.
CREATE TABLE V_MV_CPTETAREAS (
    ID                    integer PRIMARY KEY AUTOINCREMENT,
    TC                    varchar(4) COLLATE NOCASE NOT NULL,
    IDCOMPROBANTE         varchar(13) COLLATE NOCASE NOT NULL,
    IdComplemento         int NOT NULL DEFAULT 0,
    IdTarea               varchar(4) COLLATE NOCASE,
    Descripcion           varchar(100) COLLATE NOCASE,
    Horas                 numeric(18,4),
    ValorHora             numeric(18,4),
    ValorHora_S_IVA       numeric(18,4),
    Total                 numeric(18,4),
    DescripcionAdicional  varchar(500) COLLATE NOCASE,
    FechaEstInicio        datetime,
    FechaEstFin           datetime,
    IdTecnico             varchar(20) COLLATE NOCASE
);
CREATE INDEX IX_V_MV_CPTETAREAS_Comprobante ON V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IdComplemento);

-- Article lines. Nro_Lote and Nro_Serie hold the line's lists of lots and of
-- serial numbers or quantities, as the entry grid keeps them; Exento may be
-- Null on lines stored by older programs.
CREATE TABLE V_MV_CPTEINSUMOS (
    ID             integer PRIMARY KEY AUTOINCREMENT,
    TC             varchar(4) COLLATE NOCASE NOT NULL,
    IDCOMPROBANTE  varchar(13) COLLATE NOCASE NOT NULL,
    IdComplemento  int NOT NULL DEFAULT 0,
    IdArticulo     varchar(25) COLLATE NOCASE,
    Descripcion    varchar(100) COLLATE NOCASE,
    IdUnidad       varchar(4) COLLATE NOCASE,
    Cantidad       numeric(18,4),
    IdUnidadBase   varchar(4) COLLATE NOCASE,
    cantidadud     numeric(18,4),
    Importe        numeric(18,4),
    Exento         bit,
    PorcDto        numeric(18,4),
    Costo          numeric(18,4),
    Importe_S_IVA  numeric(18,4),
    Impuestos      numeric(18,4),
    Total          numeric(18,4),
    Nro_Lote       varchar(2000) COLLATE NOCASE,
    Nro_Serie      varchar(2000) COLLATE NOCASE,
    CONTROLADOPOR  varchar(25) COLLATE NOCASE,
    IdOrigen       varchar(25) COLLATE NOCASE,
    AlicIVA        numeric(18,4)
);
CREATE INDEX IX_V_MV_CPTEINSUMOS_Comprobante ON V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdComplemento);

-- Observation lines; those of TIPO_OBS 'OC' are the voucher's other concepts.
CREATE TABLE V_MV_CPTE_Observ (
    ID             integer PRIMARY KEY AUTOINCREMENT,
    TC             varchar(4) COLLATE NOCASE NOT NULL,
    IDCOMPROBANTE  varchar(13) COLLATE NOCASE NOT NULL,
    IdComplemento  int NOT NULL DEFAULT 0,
    TIPO_OBS       varchar(2) COLLATE NOCASE,
    Observacion    varchar(500) COLLATE NOCASE,
    Importe        numeric(18,4),
    Importe_S_IVA  numeric(18,4)
);
CREATE INDEX IX_V_MV_CPTE_Observ_Comprobante ON V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IdComplemento);

-- The lines of purchase vouchers (headers: C_MV_CPTE, rules section).
CREATE TABLE C_MV_CPTETAREAS (
    ID                    integer PRIMARY KEY AUTOINCREMENT,
    TC                    varchar(4) COLLATE NOCASE NOT NULL,
    IDCOMPROBANTE         varchar(13) COLLATE NOCASE NOT NULL,
    CUENTA                varchar(20) COLLATE NOCASE,
    IdTarea               varchar(4) COLLATE NOCASE,
    Descripcion           varchar(100) COLLATE NOCASE,
    Horas                 numeric(18,4),
    ValorHora             numeric(18,4),
    ValorHora_S_IVA       numeric(18,4),
    Total                 numeric(18,4),
    DescripcionAdicional  varchar(500) COLLATE NOCASE,
    FechaEstInicio        datetime,
    FechaEstFin           datetime,
    IdTecnico             varchar(20) COLLATE NOCASE
);
CREATE INDEX IX_C_MV_CPTETAREAS_Comprobante ON C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA);

CREATE TABLE C_MV_CPTEINSUMOS (
    ID             integer PRIMARY KEY AUTOINCREMENT,
    TC             varchar(4) COLLATE NOCASE NOT NULL,
    IDCOMPROBANTE  varchar(13) COLLATE NOCASE NOT NULL,
    CUENTA         varchar(20) COLLATE NOCASE,
    IdArticulo     varchar(25) COLLATE NOCASE,
    Descripcion    varchar(100) COLLATE NOCASE,
    IdUnidad       varchar(4) COLLATE NOCASE,
    Cantidad       numeric(18,4),
    IdUnidadBase   varchar(4) COLLATE NOCASE,
    cantidadud     numeric(18,4),
    Importe        numeric(18,4),
    Exento         bit,
    PorcDto        numeric(18,4),
    Costo          numeric(18,4),
    Importe_S_IVA  numeric(18,4),
    Impuestos      numeric(18,4),
    Total          numeric(18,4),
    Nro_Lote       varchar(2000) COLLATE NOCASE,
    Nro_Serie      varchar(2000) COLLATE NOCASE,
    CONTROLADOPOR  varchar(25) COLLATE NOCASE,
    IdOrigen       varchar(25) COLLATE NOCASE,
    AlicIVA        numeric(18,4)
);
CREATE INDEX IX_C_MV_CPTEINSUMOS_Comprobante ON C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA);

CREATE TABLE C_MV_CPTE_Observ (
    ID             integer PRIMARY KEY AUTOINCREMENT,
    TC             varchar(4) COLLATE NOCASE NOT NULL,
    IDCOMPROBANTE  varchar(13) COLLATE NOCASE NOT NULL,
    CUENTA         varchar(20) COLLATE NOCASE,
    TIPO_OBS       varchar(2) COLLATE NOCASE,
    Observacion    varchar(500) COLLATE NOCASE,
    Importe        numeric(18,4),
    Importe_S_IVA  numeric(18,4)
);
CREATE INDEX IX_C_MV_CPTE_Observ_Comprobante ON C_MV_CPTE_Observ (TC, IDCOMPROBANTE, CUENTA);

-- Item families (rubros) and article types, by code, for the totals of a voucher.
CREATE TABLE V_ta_Rubros (
    IdRubro      varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion  varchar(50) COLLATE NOCASE
);

CREATE TABLE V_ta_TipoArticulo (
    Tipo         varchar(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Descripcion  varchar(50) COLLATE NOCASE
);

-- Who created (Tipo_accion "A"), changed ("M") or deleted ("B") a voucher,
-- from which computer and when; FECHAHORA holds the text "dd/mm/yy hh:mm".
CREATE TABLE V_MV_CPTEACCIONES (
    ID             integer PRIMARY KEY AUTOINCREMENT,
    TC             varchar(4) COLLATE NOCASE,
    IdComprobante  varchar(13) COLLATE NOCASE,
    IdComplemento  int,
    Tipo_accion    varchar(1) COLLATE NOCASE,
    FECHAHORA      varchar(14) COLLATE NOCASE,
    Usuario        varchar(50) COLLATE NOCASE,
    PC             varchar(100) COLLATE NOCASE,
    SYSTEMUSER     varchar(50) COLLATE NOCASE
);

-- ==== end of schema ======================================================

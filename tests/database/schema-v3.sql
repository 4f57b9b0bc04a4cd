-- roundness: the factory's database, schema version 3, as the program made it before its rows were named by their keys.
CREATE TABLE roundness_schema (
    version integer NOT NULL,
    database_uuid uuid NOT NULL DEFAULT gen_random_uuid(),
    created timestamptz NOT NULL DEFAULT now()
);
INSERT INTO roundness_schema (version) VALUES (3);

-- A station under each name it has sent with.
CREATE TABLE stations (
    station_uuid uuid NOT NULL,
    name text NOT NULL,
    registered timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (station_uuid, name)
);

-- One row per row of stages.csv (and stages-2.csv ...).
CREATE TABLE stages (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    stage integer NOT NULL,
    first_part bigint NOT NULL,
    started timestamptz NOT NULL,
    reason text NOT NULL,
    PRIMARY KEY (station_uuid, file, line)
);

-- One row per row of stage-limits.csv (and stage-limits-2.csv ...).
CREATE TABLE stage_limits (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    stage integer NOT NULL,
    characteristic text NOT NULL,
    status text NOT NULL,
    method text NOT NULL,
    base_first_part bigint NOT NULL,
    base_last_part bigint NOT NULL,
    base_parts integer NOT NULL,
    cl_mm numeric NOT NULL,
    ucl_mm numeric NOT NULL,
    lcl_mm numeric,
    mr_bar_mm numeric NOT NULL,
    mr_ucl_mm numeric NOT NULL,
    sigma_within_mm numeric NOT NULL,
    computed timestamptz NOT NULL,
    PRIMARY KEY (station_uuid, file, line)
);

-- One row per row of changes.csv (and changes-2.csv ...).
CREATE TABLE changes (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    time timestamptz NOT NULL,
    operator text NOT NULL,
    what text NOT NULL,
    old text NOT NULL,
    new text NOT NULL,
    reason text NOT NULL,
    program_version text NOT NULL,
    PRIMARY KEY (station_uuid, file, line)
);
CREATE INDEX changes_by_time ON changes (time);

-- One row per row of parts.csv (and parts-2.csv ...).
CREATE TABLE parts (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    part bigint NOT NULL,
    id text NOT NULL,
    started timestamptz,
    finished timestamptz,
    device text NOT NULL,
    samples integer NOT NULL,
    complete boolean NOT NULL,
    max_radius_mm numeric,
    min_radius_mm numeric,
    avg_radius_mm numeric,
    roundness_mm numeric,
    tolerance_mm numeric,
    verdict text NOT NULL,
    d01 numeric,
    d02 numeric,
    d03 numeric,
    d04 numeric,
    d05 numeric,
    d06 numeric,
    d07 numeric,
    d08 numeric,
    d09 numeric,
    d10 numeric,
    d11 numeric,
    d12 numeric,
    d13 numeric,
    d14 numeric,
    d15 numeric,
    d16 numeric,
    d17 numeric,
    d18 numeric,
    d19 numeric,
    d20 numeric,
    d21 numeric,
    d22 numeric,
    d23 numeric,
    d24 numeric,
    d25 numeric,
    d26 numeric,
    d27 numeric,
    d28 numeric,
    d29 numeric,
    d30 numeric,
    ovality_mm numeric,
    dominant_upr integer,
    revision integer NOT NULL,
    size_min_mm numeric,
    size_max_mm numeric,
    reasons text NOT NULL,
    signals text NOT NULL,
    operator text NOT NULL,
    program_version text NOT NULL,
    gauge text NOT NULL,
    PRIMARY KEY (station_uuid, file, line)
);
CREATE INDEX parts_by_part ON parts (station_uuid, part, revision);
CREATE INDEX parts_by_finished ON parts (finished);

-- One row per row of readings.csv (and readings-2.csv ...).
CREATE TABLE readings (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED,
    part bigint NOT NULL,
    time timestamptz NOT NULL,
    sample integer,
    angle_deg integer,
    text text NOT NULL,
    diameter_mm numeric,
    status text NOT NULL,
    message text NOT NULL,
    PRIMARY KEY (station_uuid, file, line)
);

-- Each one's latest row of stages the one written last.
CREATE VIEW stages_latest AS
SELECT DISTINCT ON (station_uuid, stage) station_uuid, file, line, file_number, stage, first_part, started, reason
FROM stages
ORDER BY station_uuid, stage, file_number DESC, line DESC;
-- Each one's latest row of stage_limits the one written last.
CREATE VIEW stage_limits_latest AS
SELECT DISTINCT ON (station_uuid, stage, characteristic) station_uuid, file, line, file_number, stage, characteristic, status, method, base_first_part, base_last_part, base_parts, cl_mm, ucl_mm, lcl_mm, mr_bar_mm, mr_ucl_mm, sigma_within_mm, computed
FROM stage_limits
ORDER BY station_uuid, stage, characteristic, file_number DESC, line DESC;
-- Each one's latest row of parts: the highest revision, on a tie the one written last.
CREATE VIEW parts_latest AS
SELECT DISTINCT ON (station_uuid, part) station_uuid, file, line, file_number, part, id, started, finished, device, samples, complete, max_radius_mm, min_radius_mm, avg_radius_mm, roundness_mm, tolerance_mm, verdict, d01, d02, d03, d04, d05, d06, d07, d08, d09, d10, d11, d12, d13, d14, d15, d16, d17, d18, d19, d20, d21, d22, d23, d24, d25, d26, d27, d28, d29, d30, ovality_mm, dominant_upr, revision, size_min_mm, size_max_mm, reasons, signals, operator, program_version, gauge
FROM parts
ORDER BY station_uuid, part, revision DESC, file_number DESC, line DESC;
-- Each station under the name it sent with last.
CREATE VIEW stations_latest AS
SELECT DISTINCT ON (station_uuid) station_uuid, name, registered
FROM stations
ORDER BY station_uuid, registered DESC;

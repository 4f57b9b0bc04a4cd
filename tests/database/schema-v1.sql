-- roundness: the factory's database, schema version 1.
CREATE TABLE roundness_schema (
    version integer NOT NULL,
    database_uuid uuid NOT NULL DEFAULT gen_random_uuid(),
    created timestamptz NOT NULL DEFAULT now()
);
INSERT INTO roundness_schema (version) VALUES (1);

-- A station under each name it has sent with.
CREATE TABLE stations (
    station_uuid uuid NOT NULL,
    name text NOT NULL,
    registered timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (station_uuid, name)
);

-- One row per parts.csv row: a part completed (complete) or left, in its revision.
CREATE TABLE parts (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    part bigint NOT NULL,
    revision integer NOT NULL,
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
    size_min_mm numeric,
    size_max_mm numeric,
    reasons text NOT NULL,
    signals text NOT NULL,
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
    PRIMARY KEY (station_uuid, file, line)
);
CREATE INDEX parts_by_part ON parts (station_uuid, part, revision);
CREATE INDEX parts_by_finished ON parts (finished);

-- One row per readings.csv row.
CREATE TABLE readings (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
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

-- One row per stages.csv row: a new baseline of the control charts.
CREATE TABLE stages (
    station_uuid uuid NOT NULL,
    file text COLLATE "C" NOT NULL,
    line bigint NOT NULL,
    stage integer NOT NULL,
    first_part bigint NOT NULL,
    started timestamptz NOT NULL,
    reason text NOT NULL,
    PRIMARY KEY (station_uuid, file, line)
);

-- Each part's result: its latest revision (on a tie, the later row).
CREATE VIEW parts_latest AS
SELECT DISTINCT ON (station_uuid, part) *
FROM parts
ORDER BY station_uuid, part, revision DESC,
         coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1) DESC, line DESC;

-- Each station under the name it sent with last.
CREATE VIEW stations_latest AS
SELECT DISTINCT ON (station_uuid) station_uuid, name, registered
FROM stations
ORDER BY station_uuid, registered DESC;
